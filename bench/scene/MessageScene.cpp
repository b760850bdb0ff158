// The reference message window: the panel, the text layer's font chain and the page printed
// into it with several styles.
#include "bench/scene/MessageScene.h"

#include "files/FileFactory.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/Surface.h"
#include "display/ILayer.h"
#include "text/FontRenderer.h"
#include "text/FreeTypeFont.h"
#include "text/LinkableTextLayer.h"

// Callers pass this path, or another spelling of the same file, as the face argument of
// BuildMessageScene.
const char* const messageFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

namespace {

using CProperty = CTextLayer::CProperty;

void SetStyle(CLinkableTextLayer& text, int32_t style, uint32_t color)
{
    // Reads the whole property set and writes it back with only style and colour changed, so the
    // face, sizes, margins, outline and shadow colours set in BuildMessageScene stay as they are.
    CProperty p = text.GetProperty();
    p.style = style;
    p.color = color;
    text.SetProperty(p);
}

}

CMessageScene BuildMessageScene(const std::shared_ptr<IGraphicsRenderer>& renderer, int width, int height, int size,
                                const std::string& face)
{
    CMessageScene scene;
    std::shared_ptr<ISurface> panel = renderer->CreateSurface();
    panel->Create(width, height, ISurface::BITS_32, 0);
    {
        // The lock lives only in this block, so the surface is unlocked again before a layer takes
        // it.
        CSurfaceLock lock(*panel);
        panel->Fill(0xB0182848);
    }
    scene.panel = renderer->CreateLayer();
    scene.panel->SetSurface(panel);

    auto font = std::make_shared<CFreeTypeFont>(std::make_shared<CFileFactory>());
    auto fonts = std::make_shared<CFontRenderer>(std::vector<std::shared_ptr<CFont>>{font}, renderer);
    scene.text = std::make_shared<CLinkableTextLayer>(fonts, renderer, 2);
    CProperty p = scene.text->GetProperty();
    p.face = p.rubyFace = face;
    // Size is kept in a byte, so it must stay at most 255; with size 24 the ruby is 12, the text
    // starts 12 across and 8 down, and its box is width - 24 wide by height - 12 tall.
    p.size = static_cast<uint8_t>(size);
    p.rubySize = static_cast<uint8_t>(size / 2);
    p.left = size / 2;
    p.top = size / 3;
    p.width = width - size;
    p.height = height - size / 2;
    p.outlineColor = 0x402010;
    p.shadowColor = 0x000000;
    scene.text->SetProperty(p);
    scene.text->SetIndent({{"「", "」"}}, 0, false);
    return scene;
}

void PrintMessagePage(CLinkableTextLayer& text, int repeat)
{
    // Each repeat adds the same two lines, outlined and then shadowed; a style holds until the
    // next SetStyle, so the link below sets its own.
    for (int i = 0; i < repeat; ++i) {
        SetStyle(text, CProperty::STYLE_OUTLINE, 0xFFFFFF);
        text.Print("「");
        text.AddBlock("吾輩", "わがはい");
        text.Print("は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。」");
        text.NewLine();
        SetStyle(text, CProperty::STYLE_SHADOW, 0xFFE080);
        text.Print("Velmora sets ");
        text.AddBlock("日本語", "にほんご");
        text.Print(" and English side by side.");
        text.NewLine();
    }
    // The link combines both effects by or-ing the two style bits.
    SetStyle(text, CProperty::STYLE_SHADOW | CProperty::STYLE_OUTLINE, 0x80E0FF);
    text.BeginLink({});
    text.Print("→次へ進む");
    text.EndLink();
}
