// CGpuLayer: the OpenGL draw of an image layer (quad, texture coordinates, filtering, blend
// state per layer mode) and its fall-back to the software path.
#include "graphics/gl/GpuLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "display/Matrix2D.h"
#include "graphics/RuleMask.h"
#include "graphics/gl/GlApi.h"
#include "graphics/gl/GlContext.h"
#include "graphics/gl/GpuRenderer.h"
#include "graphics/gl/GpuSurface.h"

namespace {
// Blend factors of the colour channels per layer mode and what the shader does to the colour
// first, so that fixed blending gives the software formulas for opaque targets. The alpha
// channel always composites as src + dst x (1 - src), the alpha the software path writes.
struct CModeBlend {
    GLenum source, destination;
    int colorMode;   // 0 as is, 1 toward white by alpha, 2 toward black by alpha
};

CModeBlend BlendOf(int32_t mode)
{
    switch (mode) {
    case IDisplayObject::MODE_ADD: return {GL_SRC_ALPHA, GL_ONE, 0};
    case IDisplayObject::MODE_MULTIPLY: return {GL_ZERO, GL_SRC_COLOR, 1};
    case IDisplayObject::MODE_SCREEN: return {GL_ONE_MINUS_DST_COLOR, GL_ONE, 2};
    default: return {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, 0};   // normal and colour key
    }
}
}

CGpuLayer::CGpuLayer(std::shared_ptr<CGpuRenderer> renderer) : CLayer(renderer), gpu(std::move(renderer)) {}

std::shared_ptr<CLayer> CGpuLayer::NewLayer() const
{
    return std::make_shared<CGpuLayer>(gpu);
}

bool CGpuLayer::AcceptsMaskFormat(int bits) const
{
    return bits == ISurface::BITS_8 || bits == ISurface::BITS_32;
}

void CGpuLayer::SetRuleMask(const std::shared_ptr<ISurface>& ruleSurface, const std::shared_ptr<ISurface>& mask,
                            int position, int vague)
{
    if (!ruleSurface || !mask || ruleSurface->GetPixelBits() != ISurface::BITS_8 ||
        ruleSurface->GetWidth() != mask->GetWidth() || ruleSurface->GetHeight() != mask->GetHeight())
        return;
    CLayer::SetMask(mask);
    rule = ruleSurface;
    rulePosition = position;
    ruleVague = vague;
}

void CGpuLayer::SetMask(std::shared_ptr<ISurface> surface)
{
    rule.reset();
    CLayer::SetMask(std::move(surface));
}

void CGpuLayer::OnDraw(const CMatrix2D& world, float alpha, int32_t dirtyFlags)
{
    CGpuSurface* target = gpu->GetOffscreenMode() == IGraphicsRenderer::OFFSCREEN_NONE ? gpu->GetDrawTarget() : nullptr;
    if (!target) {
        const std::shared_ptr<ISurface> mask = GetMask();
        if (rule && mask && !BuildRuleMask(*mask, *rule, rulePosition, ruleVague)) softwareStale = true;
        if (softwareStale) dirtyFlags |= DIRTY_SHAPE;
        softwareStale = false;
        CLayer::OnDraw(world, alpha, dirtyFlags);
        return;
    }
    if (dirtyFlags & DIRTY_SHAPE) softwareStale = true;
    const std::shared_ptr<ISurface> image = GetSurface();
    if (!image || image->GetWidth() <= 0 || image->GetHeight() <= 0) return;
    const int32_t mode = GetLayerMode();
    if (mode == MODE_COLOR_KEY) ApplyColorKey(*image, dirtyFlags);
    const int opacity = std::clamp(static_cast<int>(std::floor(alpha + 0.5f)), 0, 255);
    if (opacity == 0) return;

    const std::shared_ptr<ISurface> mask = UsableMask();
    CGpuSurface* imageTexture = TextureSurface(*image, 0);
    // A rule mask reads the rule (the mask's size) and turns its grey levels into opacity.
    const bool ruled = mask && rule;
    CGpuSurface* maskTexture = mask ? TextureSurface(ruled ? *rule : *mask, 1) : nullptr;
    if (!imageTexture || (mask && !maskTexture)) return;

    // Source rectangle: the clip when it has a size, else the whole image.
    const CRect clip = GetClip();
    const bool clipped = clip.GetWidth() != 0 && clip.GetHeight() != 0;
    const float sx = clipped ? clip.GetX() : 0.0f, sy = clipped ? clip.GetY() : 0.0f;
    const float sw = clipped ? clip.GetWidth() : image->GetWidth(), sh = clipped ? clip.GetHeight() : image->GetHeight();
    const float iw = imageTexture->GetTextureWidth(), ih = imageTexture->GetTextureHeight();
    const float mw = maskTexture ? maskTexture->GetTextureWidth() : 1.0f, mh = maskTexture ? maskTexture->GetTextureHeight() : 1.0f;
    // OpenGL samples pixel centres at +0.5, so the quad's corners map to pixel edges unshifted.
    CGlContext::CVertex corners[4];
    const float cornerX[4] = {0, sw, sw, 0}, cornerY[4] = {0, 0, sh, sh};
    for (int k = 0; k < 4; ++k) {
        const CPointF p = world.TransformPoint(cornerX[k], cornerY[k]);
        corners[k] = {p.x, p.y, (sx + cornerX[k]) / iw, (sy + cornerY[k]) / ih, (sx + cornerX[k]) / mw, (sy + cornerY[k]) / mh};
    }

    if (target->BindForDrawing()) return;
    const GLuint imageId = imageTexture->GetTexture();
    const GLuint maskId = maskTexture ? maskTexture->GetTexture() : 0;
    if (!imageId || (maskTexture && !maskId)) return;
    CGlContext& context = *gpu->GetContext();
    const ISurface::PIXEL_BITS bits = image->GetPixelBits();
    // Colour keying leaves the key in the alpha byte, which a 24-bit image otherwise ignores.
    const int imageFormat = bits == ISurface::BITS_8 ? 0 : bits == ISurface::BITS_24 && mode != MODE_COLOR_KEY ? 1 : 2;
    // An opaque 24-bit image in normal mode at full opacity is copied.
    if (opacity == 255 && mode == MODE_NORMAL && imageFormat == 1 && !mask) {
        context.PrepareCopyQuad(corners, world.HasLinearPart(), target->GetWidth(), target->GetHeight());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, imageId);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        return;
    }
    context.PrepareQuad(corners, world.HasLinearPart());
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, maskId);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, imageId);

    const CGlContext::CLayerProgram& program = context.GetLayerProgram();
    const CModeBlend blend = BlendOf(mode);
    glUniform2f(program.targetSize, static_cast<float>(target->GetWidth()), static_cast<float>(target->GetHeight()));
    glUniform1i(program.imageFormat, imageFormat);
    glUniform1i(program.maskFormat, !mask ? -1 : ruled ? 3 : mask->GetPixelBits() == ISurface::BITS_8 ? 0 : 2);
    if (ruled) {
        const float vague = static_cast<float>(ruleVague), position = static_cast<float>(rulePosition);
        glUniform3f(program.rule, position - vague, position + vague, ruleVague > 0 ? 256.0f / (2.0f * vague) : 0.0f);
    }
    glUniform1f(program.opacity, opacity / 255.0f);
    glUniform1i(program.colorMode, blend.colorMode);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(blend.source, blend.destination, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

void CGpuLayer::ApplyColorKey(ISurface& image, int32_t dirtyFlags)
{
    const int32_t key = GetColorKey() & 0xFFFFFF;
    const bool sameImage = keyedImage.lock().get() == &image;
    if (!(dirtyFlags & DIRTY_COLOR_KEY) && sameImage && keyedColor == key) return;
    ClearDirtyFlags(DIRTY_COLOR_KEY);
    keyedImage = GetSurface();
    keyedColor = key;
    if (image.GetPixelBits() == ISurface::BITS_8) return;
    CSurfaceLock lock(image);
    for (int y = 0; y < image.GetHeight(); ++y) {
        uint8_t* p = image.GetLine(y);
        if (!p) return;
        for (int x = 0; x < image.GetWidth(); ++x, p += 4) {
            const int32_t color = p[0] | p[1] << 8 | p[2] << 16;
            p[3] = color == key ? 0 : 255;
        }
    }
}

CGpuSurface* CGpuLayer::TextureSurface(ISurface& surface, int slot)
{
    auto* own = dynamic_cast<CGpuSurface*>(&surface);
    if (own && own->HasTexture()) return own;
    // A surface of another kind: its pixels go through a scratch texture at every draw, since
    // nothing tells when they change.
    std::shared_ptr<CGpuSurface>& copy = scratch[slot];
    if (!copy) copy = std::make_shared<CGpuSurface>(gpu->GetContext());
    const int width = surface.GetWidth(), height = surface.GetHeight();
    if (copy->GetWidth() != width || copy->GetHeight() != height || copy->GetPixelBits() != surface.GetPixelBits()) {
        if (copy->Create(width, height, surface.GetPixelBits(), 0)) return nullptr;
    }
    CSurfaceLock lock(surface);
    const size_t rowBytes = static_cast<size_t>(width) * surface.GetBytesPerPixel();
    for (int y = 0; y < height; ++y) {
        const uint8_t* from = surface.GetLine(y);
        uint8_t* into = copy->GetLine(y);
        if (!from || !into) return nullptr;
        std::memcpy(into, from, rowBytes);
    }
    return copy->HasTexture() ? copy.get() : nullptr;
}
