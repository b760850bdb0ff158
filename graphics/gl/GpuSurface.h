// CGpuSurface: a surface that is both system memory and an OpenGL texture. The memory copy keeps
// Lock, GetLine and the software blend family working (the software path draws into offscreen
// surfaces); whichever side changed last is copied to the other only when the other is used.
// The texture is made on first use; any surface can be drawn into by OpenGL (it gets a
// framebuffer on first use), and a RENDER_TARGET surface is also filled through OpenGL.
#pragma once

#include <memory>
#include <vector>

#include "graphics/MemorySurface.h"

class CGlContext;

class CGpuSurface : public CSurface {
public:
    // Without a context (a renderer that has not started) the surface is memory only.
    explicit CGpuSurface(std::shared_ptr<CGlContext> context);
    ~CGpuSurface() override;
    CGpuSurface(const CGpuSurface&) = delete;
    CGpuSurface& operator=(const CGpuSurface&) = delete;

    // Formats become textures as: BITS_8 one red channel (sampled as alpha), BITS_24 and BITS_32
    // RGBA (a BITS_24 surface is drawn as opaque).
    bool Create(int width, int height, PIXEL_BITS bits, int flags) override;
    // Memory access first brings back what OpenGL drew. GetLine hands out writable rows, so it
    // marks the memory as changed; GetPixel only reads.
    void Lock() override;
    uint8_t* GetLine(int y) override;
    int32_t GetPixel(const IPoint& point) override;
    void Fill(uint32_t color) override;
    void Clear() override;

    // Textures are the surface's size (OpenGL 3.3 has no power-of-two limit).
    int GetTextureWidth() const { return HasTexture() ? GetWidth() : 0; }
    int GetTextureHeight() const { return HasTexture() ? GetHeight() : 0; }
    bool IsRenderTarget() const { return (GetFlags() & RENDER_TARGET) != 0; }
    // Whether OpenGL uses the surface: it has a texture or gets one on first use. A texture
    // that then cannot be made leaves the surface memory only.
    bool HasTexture() const { return texture != 0 || textureDue; }
    // Makes the texture, and a render target's framebuffer, now rather than on first use;
    // true when they cannot be made.
    bool MakeTextureNow();

    // The texture holding the current pixels (uploaded first when the memory changed); 0 when
    // there is none.
    unsigned GetTexture();
    // Directs OpenGL draws into this surface (framebuffer and viewport) after uploading pending
    // memory changes; the texture then counts as changed. True on failure.
    bool BindForDrawing();
    // True, with the colour (0xAARRGGBB), while the whole surface is what its last Fill made
    // it: a render target filled through OpenGL that nothing has drawn or written on since.
    bool GetFillColor(uint32_t& color) const;
    // The current pixels, rows top first, 4 bytes a pixel (1 for BITS_8), without disturbing
    // which side is newer.
    void ReadPixels(std::vector<uint8_t>& out);

private:
    void ReleaseTexture();
    // True when there is no texture and none can be made; a new one takes the memory's pixels
    // when they are newer.
    bool MakeTexture();
    bool MakeFramebuffer();
    void Upload();
    // Memory gets what OpenGL drew.
    void ReadBack();

    std::shared_ptr<CGlContext> context;
    unsigned texture = 0;
    unsigned framebuffer = 0;
    bool memoryNewer = false;    // memory changed since the last upload
    bool textureNewer = false;   // OpenGL drew since the last read-back
    bool textureDue = false;     // the texture is made on first use
    bool filled = false;         // nothing but the last Fill since
    uint32_t fillColor = 0;
};
