// A text layer over a font of known metrics for the text layer tests: every glyph is its cell
// (ASCII half the size wide, other characters the size), so positions can be worked out by
// hand. The layer runs in UTF-8 so that test strings read as they are.
#pragma once

#include <memory>
#include <string>

#include "graphics/GdiRenderer.h"
#include "script/variables/TextCodec.h"
#include "text/FontRenderer.h"
#include "text/LinkableTextLayer.h"

namespace textlayer_test {

class CFixedFont : public CFont {
public:
    bool Open(const std::string&, int, int newSize, bool, bool) override
    {
        size = newSize;
        return false;
    }
    bool GetGlyph(int code, CGlyph& glyph) override
    {
        const int width = code < 0x80 ? size / 2 : size;
        if (code == 0x20) {
            glyph = CGlyph::Blank(width, size);
            return false;
        }
        glyph = CGlyph();
        glyph.cellWidth = width;
        glyph.cellHeight = size;
        glyph.bitmap = ink;
        glyph.bitmapWidth = 1;
        glyph.bitmapRows = 1;
        glyph.pitch = 1;
        glyph.bytesPerPixel = 1;
        return false;
    }
    const uint8_t ink[1] = {255};
};

inline std::shared_ptr<CLinkableTextLayer> MakeLayer(std::shared_ptr<IGraphicsRenderer> renderer = nullptr)
{
    if (!renderer) renderer = std::make_shared<CGdiRenderer>();
    auto fonts = std::make_shared<CFontRenderer>(std::vector<std::shared_ptr<CFont>>{std::make_shared<CFixedFont>()}, renderer);
    auto layer = std::make_shared<CLinkableTextLayer>(fonts, renderer, 2);
    CTextLayer::CProperty property = layer->GetProperty();
    // A face of its own keeps these glyphs apart from other tests' in the process-wide cache.
    property.face = property.rubyFace = "fixed-metrics";
    layer->SetProperty(property);
    return layer;
}

// The UTF-8 text of a character code (the layer runs in UTF-8; codes are UTF-16 units).
inline std::string Utf8(int code)
{
    std::string out;
    AppendUtf8(out, static_cast<unsigned>(code));
    return out;
}

// The page as "あ(0,8) い(24,8) / う(0,40)": lines split by " / ", every character with its
// place relative to the text origin, ruby characters marked with "^" after their base.
inline std::string Dump(CTextLayer& layer)
{
    layer.UpdateLayout();
    std::string out;
    int32_t top = 0;
    for (size_t i = 0; i < layer.GetLines().size(); ++i) {
        const auto& line = *layer.GetLines()[i];
        if (i > 0) out += " /";
        for (const auto& block : line.blocks) {
            auto put = [&](const CTextLayer::COneChar& c, const char* mark) {
                out += std::string(" ") + mark + Utf8(c.code) + "(" + std::to_string(block->x + c.x) + "," +
                       std::to_string(top + block->y + c.y) + ")";
            };
            for (const auto& c : block->baseChars) put(*c, "");
            for (const auto& c : block->rubyChars) put(*c, "^");
        }
        top += line.height;
    }
    return out.empty() ? out : out.substr(1);
}

}
