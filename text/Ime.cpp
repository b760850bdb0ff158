// CIme: typing into a message layer.
#include "text/Ime.h"

#include <algorithm>

#include "base/Charset.h"
#include "text/TextLayer.h"

namespace {
const int KEY_BACK = 8;
const int KEY_RETURN = 13;

// The text is converted to the layer's charset and bytes 1 to 31 are dropped, so tabs and newlines
// from the input never reach the layer; bytes of 0x80 and above are kept.
std::string GameText(const std::string& utf8, int charset)
{
    std::string text = CCharset::ConvertLenient(utf8, "UTF-8", CCharset::EncodingName(charset));
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c > 0 && c < 0x20; }), text.end());
    return text;
}
}

void CIme::Start(std::shared_ptr<CTextLayer> target, const std::string& initial)
{
    // Stop clears any earlier composition and the finished flag before the new layer is taken.
    Stop();
    layer = std::move(target);
    text = initial;
    Refresh();
}

void CIme::Stop()
{
    layer.reset();
    text.clear();
    composition.clear();
    finished = false;
}

void CIme::Refresh()
{
    // The text is reported even when there is no layer.
    if (onChange) onChange(text);
    if (!layer) return;
    layer->Clear();
    layer->Print(text.c_str());
    CTextLayer::CProperty property = layer->GetProperty();
    const CTextLayer::CProperty plain = property;
    property.style |= CTextLayer::CProperty::STYLE_UNDERLINE;
    layer->SetProperty(property);
    layer->Print(composition.c_str());
    // The property is restored before the cursor, so only the composition is underlined.
    layer->SetProperty(plain);
    layer->Print("_");
}

void CIme::OnText(const std::string& utf8)
{
    if (!Accepts()) return;
    text += GameText(utf8, layer->GetCharset());
    composition.clear();
    Refresh();
}

void CIme::OnComposition(const std::string& utf8)
{
    if (!Accepts()) return;
    composition = GameText(utf8, layer->GetCharset());
    Refresh();
}

void CIme::OnKey(int key, bool)
{
    // While the input method composes, Backspace and Return edit the composition.
    if (!Accepts() || !composition.empty()) return;
    if (key == KEY_BACK) {
        // The last character starts after every earlier whole character.
        size_t last = 0;
        // Each step advances by one whole character: "ab" followed by a two-byte character visits
        // 0, 1 and 2, so bytes from 2 on are erased; empty text erases nothing.
        for (size_t p = 0; p < text.size(); p += CCharset::CharLength(layer->GetCharset(), text.data() + p, text.size() - p))
            last = p;
        text.erase(last);
        Refresh();
    } else if (key == KEY_RETURN) {
        // The flag is set first, so typing is ignored from here on, even inside the callbacks; the
        // final text is reported before onFinish.
        finished = true;
        if (onChange) onChange(text);
        if (onFinish) onFinish();
    }
}
