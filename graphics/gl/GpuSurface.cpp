// CGpuSurface: texture and framebuffer creation, the memory/texture hand-over, and fills
// through OpenGL for render targets.
#include "graphics/gl/GpuSurface.h"

#include <cstring>

#include "graphics/gl/GlApi.h"
#include "graphics/gl/GlContext.h"

namespace {
// An 8-bit surface's single byte goes to the red channel of a GL_R8 texture, which the layer
// shader reads as `.r`; every other depth uploads four bytes into RGBA8.
GLenum UploadFormat(ISurface::PIXEL_BITS bits)
{
    // Memory holds blue, green, red, alpha: BGRA bytes.
    return bits == ISurface::BITS_8 ? GL_RED : GL_BGRA;
}
}

CGpuSurface::CGpuSurface(std::shared_ptr<CGlContext> glContext) : context(std::move(glContext)) {}

CGpuSurface::~CGpuSurface()
{
    ReleaseTexture();
}

// After this the memory copy is the only one: every flag is cleared, including textureDue, so
// MakeTexture fails until the next Create.
void CGpuSurface::ReleaseTexture()
{
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (texture) glDeleteTextures(1, &texture);
    framebuffer = texture = 0;
    memoryNewer = textureNewer = filled = textureDue = false;
}

bool CGpuSurface::Create(int width, int height, PIXEL_BITS bits, int flags)
{
    ReleaseTexture();
    if (CSurface::Create(width, height, bits, flags)) return true;
    // With no context or a zero size the surface still succeeds, but memory-only: textureDue stays
    // false, so GetTexture returns 0 and MakeFramebuffer fails.
    if (!context || width == 0 || height == 0) return false;
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    // A side over the driver's limit is a failure even though CSurface::Create has already made
    // the memory.
    if (width > largest || height > largest) return true;
    // The texture is made on first use: a surface nothing draws costs none, and an image's
    // texture is made with its pixels in one go.
    textureDue = true;
    return false;
}

bool CGpuSurface::MakeTexture()
{
    if (texture) return false;
    if (!textureDue) return true;
    textureDue = false;
    // Drains errors left by earlier calls, so the check after glTexImage2D sees only this upload's
    // failure.
    while (glGetError() != GL_NO_ERROR) {
    }
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 exists, so the texture is complete without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Rows are tightly packed: an 8-bit row of width 3 is 3 bytes, not padded to 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const PIXEL_BITS bits = GetPixelBits();
    glTexImage2D(GL_TEXTURE_2D, 0, bits == BITS_8 ? GL_R8 : GL_RGBA8, GetWidth(), GetHeight(), 0, UploadFormat(bits),
                 GL_UNSIGNED_BYTE, memoryNewer ? CSurface::GetLine(0) : nullptr);
    if (glGetError() != GL_NO_ERROR) {
        ReleaseTexture();   // memory only from now on
        return true;
    }
    memoryNewer = false;
    return false;
}

bool CGpuSurface::MakeTextureNow()
{
    // Render targets also need their framebuffer; true on the first step that fails.
    return MakeTexture() || (IsRenderTarget() && MakeFramebuffer());
}

bool CGpuSurface::MakeFramebuffer()
{
    if (framebuffer) return false;
    if (MakeTexture()) return true;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &framebuffer);
        framebuffer = 0;
        return true;
    }
    return false;
}

void CGpuSurface::Upload()
{
    // The flag is cleared even without a texture, so a failed surface does not retry the upload on
    // every call.
    memoryNewer = false;
    const uint8_t* pixels = CSurface::GetLine(0);
    if (!texture || !pixels) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GetWidth(), GetHeight(), UploadFormat(GetPixelBits()), GL_UNSIGNED_BYTE,
                    pixels);
}

void CGpuSurface::ReadBack()
{
    textureNewer = false;
    uint8_t* pixels = CSurface::GetLine(0);
    if (!framebuffer || !pixels) return;
    // Framebuffer row 0 is the top row, as in memory.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, GetWidth(), GetHeight(), UploadFormat(GetPixelBits()), GL_UNSIGNED_BYTE, pixels);
}

void CGpuSurface::Lock()
{
    if (textureNewer) ReadBack();
}

uint8_t* CGpuSurface::GetLine(int y)
{
    if (textureNewer) ReadBack();
    uint8_t* line = CSurface::GetLine(y);
    if (line) {
        memoryNewer = true;
        filled = false;
    }
    return line;
}

int32_t CGpuSurface::GetPixel(const IPoint& point)
{
    // Reads go through CSurface::GetLine so that reading does not mark memory newer; bytes 10 20
    // 30 FF pack as 0xFF302010.
    if (textureNewer) ReadBack();
    const int x = point.GetX(), y = point.GetY();
    if (x < 0 || x >= GetWidth()) return -1;
    const uint8_t* line = CSurface::GetLine(y);
    if (!line) return -1;
    if (GetPixelBits() == BITS_8) return line[x];
    const uint8_t* p = line + x * 4;
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

void CGpuSurface::Fill(uint32_t color)
{
    // Anything that is not a working render target is filled in memory.
    if (!IsRenderTarget() || MakeFramebuffer()) {
        CSurface::Fill(color);
        return;
    }
    if (filled && fillColor == color) return;   // nothing changed it since the same fill
    // Cleared where it lives; the memory copy is fetched only if someone reads it. The next
    // draw binds its own target again.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    const float red = ((color >> 16) & 0xFF) / 255.0f, green = ((color >> 8) & 0xFF) / 255.0f;
    const float blue = (color & 0xFF) / 255.0f, alpha = (color >> 24) / 255.0f;
    // An 8-bit target keeps only its low byte, in red: 0x000000C8 clears to 200/255.
    if (GetPixelBits() == BITS_8) glClearColor(blue, 0, 0, 0);
    else glClearColor(red, green, blue, alpha);
    glClear(GL_COLOR_BUFFER_BIT);
    memoryNewer = false;
    // The texture now holds the pixels, and `filled` lets EndFrame present with a clear instead of
    // a quad.
    textureNewer = true;
    filled = true;
    fillColor = color;
}

bool CGpuSurface::GetFillColor(uint32_t& color) const
{
    color = fillColor;
    return filled;
}

void CGpuSurface::Clear()
{
    if (IsRenderTarget() && !MakeFramebuffer()) Fill(0);
    else CSurface::Clear();
}

unsigned CGpuSurface::GetTexture()
{
    if (MakeTexture()) return 0;
    if (memoryNewer) Upload();
    return texture;
}

bool CGpuSurface::BindForDrawing()
{
    if (MakeFramebuffer()) return true;
    if (memoryNewer) Upload();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, GetWidth(), GetHeight());
    // The draw that follows changes the texture, so memory is stale and any fill record is void.
    textureNewer = true;
    filled = false;
    return false;
}

void CGpuSurface::ReadPixels(std::vector<uint8_t>& out)
{
    const size_t size = static_cast<size_t>(GetMemorySize());
    out.resize(size);
    if (size == 0) return;
    const uint8_t* memory = CSurface::GetLine(0);
    // The texture is read straight into `out`, leaving the surface's own memory and flags as they
    // were.
    if (textureNewer && framebuffer) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, GetWidth(), GetHeight(), UploadFormat(GetPixelBits()), GL_UNSIGNED_BYTE, out.data());
    } else if (memory) {
        std::memcpy(out.data(), memory, size);
    }
}
