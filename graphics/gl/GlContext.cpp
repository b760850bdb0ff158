// The hardware renderer's context: version check, shared objects, and the quad set-up common
// to every layer draw.
#include "graphics/gl/GlContext.h"

#include <cstddef>

#include "graphics/gl/GlApi.h"
#include "platform/IWindow.h"

CGlContext::CGlContext(IWindow& window) : window(window) {}

CGlContext::~CGlContext()
{
    if (layerProgram.program) glDeleteProgram(layerProgram.program);
    if (copyProgram.program) glDeleteProgram(copyProgram.program);
    if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
    if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
    if (samplers[0]) glDeleteSamplers(2, samplers);
    window.DestroyGlContext();
}

bool CGlContext::Init()
{
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major < 3 || (major == 3 && minor < 3)) return true;
    if (BuildPrograms(layerProgram, copyProgram)) return true;

    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(CVertex) * 4, nullptr, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(CVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(CVertex, maskU)));

    glGenSamplers(2, samplers);
    for (int k = 0; k < 2; ++k) {
        const GLint filter = k == 0 ? GL_NEAREST : GL_LINEAR;
        glSamplerParameteri(samplers[k], GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(samplers[k], GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(samplers[k], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(samplers[k], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Layers are flat quads drawn in order: no depth, no culling (mirrored quads turn over).
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    return glGetError() != GL_NO_ERROR;
}

void CGlContext::PrepareQuad(const CVertex (&corners)[4], bool linear)
{
    glUseProgram(layerProgram.program);
    BindQuad(corners, linear);
}

void CGlContext::PrepareCopyQuad(const CVertex (&corners)[4], bool linear, int targetWidth, int targetHeight)
{
    glUseProgram(copyProgram.program);
    glUniform2f(copyProgram.targetSize, static_cast<float>(targetWidth), static_cast<float>(targetHeight));
    BindQuad(corners, linear);
    glDisable(GL_BLEND);
}

void CGlContext::BindQuad(const CVertex (&corners)[4], bool linear)
{
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
    glBindSampler(0, samplers[linear ? 1 : 0]);
    glBindSampler(1, samplers[linear ? 1 : 0]);
}

// A quad through the copy program rather than a framebuffer blit: on software drivers the
// first blit builds a shader pipeline of its own, which costs far more than a frame.
void CGlContext::PresentTexture(unsigned texture, int width, int height, int drawableWidth, int drawableHeight)
{
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    const float w = static_cast<float>(drawableWidth), h = static_cast<float>(drawableHeight);
    // The window's row 0 is its bottom row: the quad's bottom edge takes the texture's last row.
    const CVertex corners[4] = {{0, 0, 0, 1, 0, 0}, {w, 0, 1, 1, 0, 0}, {w, h, 1, 0, 0, 0}, {0, h, 0, 0, 0, 0}};
    PrepareCopyQuad(corners, drawableWidth != width || drawableHeight != height, drawableWidth, drawableHeight);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

void CGlContext::PresentColor(uint32_t color)
{
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, (color & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}
