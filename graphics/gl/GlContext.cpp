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
    if (BuildLayerProgram(layerProgram)) return true;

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
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STREAM_DRAW);
    glBindSampler(0, samplers[linear ? 1 : 0]);
    glBindSampler(1, samplers[linear ? 1 : 0]);
}

// A quad through the layer program rather than a framebuffer blit: on software drivers the
// first blit builds a shader pipeline of its own, which costs far more than a frame, while the
// layer program is already built.
void CGlContext::PresentTexture(unsigned texture, int width, int height, int drawableWidth, int drawableHeight)
{
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    const float w = static_cast<float>(drawableWidth), h = static_cast<float>(drawableHeight);
    // The window's row 0 is its bottom row: the quad's bottom edge takes the texture's last row.
    const CVertex corners[4] = {{0, 0, 0, 1, 0, 0}, {w, 0, 1, 1, 0, 0}, {w, h, 1, 0, 0, 0}, {0, h, 0, 0, 0, 0}};
    PrepareQuad(corners, drawableWidth != width || drawableHeight != height);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform2f(layerProgram.targetSize, w, h);
    glUniform1i(layerProgram.imageFormat, 1);   // opaque: the back buffer's alpha means nothing
    glUniform1i(layerProgram.maskFormat, -1);
    glUniform1f(layerProgram.opacity, 1.0f);
    glUniform1i(layerProgram.colorMode, 0);
    glDisable(GL_BLEND);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}
