// CGlContext: the OpenGL context of the hardware renderer and the objects every draw shares:
// the layer and copy programs, the quad's vertex buffer and the two samplers. Surfaces and
// layers hold it, so the context outlives every texture; the window it was made on must
// outlive it.
#pragma once

#include <cstdint>

class IWindow;

class CGlContext {
public:
    // Uniform locations of the layer program.
    struct CLayerProgram {
        unsigned program = 0;
        int targetSize = -1;
        int imageFormat = -1;
        int maskFormat = -1;
        int opacity = -1;
        int colorMode = -1;
        int rule = -1;
    };
    // The copy program: the image's colour, opaque, nothing else. Software drivers run every
    // path of the layer program for each pixel, so opaque copies (the back buffer to the
    // window, full-screen backgrounds) take this one at about half the cost.
    struct CCopyProgram {
        unsigned program = 0;
        int targetSize = -1;
    };
    // One corner of a layer quad: target pixels, image and mask texture coordinates.
    struct CVertex {
        float x, y;
        float u, v;
        float maskU, maskV;
    };

    // Takes over the context current on `window` (made by IWindow::CreateGlContext).
    explicit CGlContext(IWindow& window);
    // Deletes the shared objects, then the context itself.
    ~CGlContext();
    CGlContext(const CGlContext&) = delete;
    CGlContext& operator=(const CGlContext&) = delete;

    // Checks the version and builds the shared objects; true on failure.
    bool Init();
    IWindow& GetWindow() { return window; }
    const CLayerProgram& GetLayerProgram() const { return layerProgram; }
    // Binds the program, vertex array and samplers (linear or nearest, clamped) and uploads the
    // four corners; the caller sets uniforms, textures and blending, then draws a fan of 4.
    void PrepareQuad(const CVertex (&corners)[4], bool linear);
    // The same with the copy program, its target size set and blending off; the caller binds
    // the image texture to unit 0 and draws a fan of 4.
    void PrepareCopyQuad(const CVertex (&corners)[4], bool linear, int targetWidth, int targetHeight);
    // Draws `texture` (width x height, row 0 the picture's top) over the whole window
    // framebuffer of drawableWidth x drawableHeight, opaque and the right way up: pixel for
    // pixel at the same size, filtered when scaled.
    void PresentTexture(unsigned texture, int width, int height, int drawableWidth, int drawableHeight);
    // Fills the whole window framebuffer with one colour (0xAARRGGBB, shown opaque): the
    // present of a back buffer that is only a fill, without drawing a window-sized quad.
    void PresentColor(uint32_t color);

private:
    IWindow& window;
    CLayerProgram layerProgram;
    CCopyProgram copyProgram;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
    unsigned samplers[2] = {0, 0};   // nearest, linear

    void BindQuad(const CVertex (&corners)[4], bool linear);
};

// Compiles and links the layer and copy programs (GlShaders.cpp); true on failure, and then
// neither is kept.
bool BuildPrograms(CGlContext::CLayerProgram& layer, CGlContext::CCopyProgram& copy);
