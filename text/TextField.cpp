// CTextField: typing, editing keys and clicks, and the drawn field.
#include "text/TextField.h"

#include <algorithm>

#include "base/Charset.h"
#include "display/ChangeSignal.h"
#include "display/ILayer.h"
#include "graphics/IGraphicsRenderer.h"

namespace {
// Inset in pixels on every side; Rebuild draws nothing at all when the width or height is 2 *
// PADDING or less.
const int32_t PADDING = 3;   // between the frame and the text
const uint32_t FRAME_COLOR = 0x7A7A7A;
const uint32_t FILL_COLOR = 0xFFFFFF;
const uint32_t TEXT_COLOR = 0x000000;
const uint32_t SELECTION_COLOR = 0x99C9FF;
const char* const FACE = "ＭＳ ゴシック";
enum KEY { KEY_BACK = 8, KEY_RETURN = 13, KEY_END = 35, KEY_HOME = 36, KEY_LEFT = 37, KEY_RIGHT = 39, KEY_DELETE = 46 };

// Typed text in the game's charset, without control characters (the keys do their work).
std::string GameText(const std::string& utf8, int charset)
{
    // Characters the target charset cannot hold are handled by ConvertLenient rather than failing
    // the whole text.
    std::string text = CCharset::ConvertLenient(utf8, "UTF-8", CCharset::EncodingName(charset));
    // Bytes of multi-byte characters are kept: only values 1 to 0x1F are dropped, so line breaks
    // and tabs arrive through OnKey, not as text.
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c > 0 && c < 0x20; }), text.end());
    return text;
}
}

CTextField::CTextField(std::shared_ptr<IGraphicsRenderer> renderer, std::shared_ptr<CFontRenderer> fonts, int charsetMode,
                       CClock clock)
    : renderer(std::move(renderer)), fonts(std::move(fonts)), charset(charsetMode), clock(std::move(clock)), edit(charsetMode)
{
}

void CTextField::Show(int32_t left, int32_t top, int32_t w, int32_t h, const std::string& text)
{
    if (!shown) {
        shown = true;
        // Only the first Show records the time, so the Return delay counts from the first Show;
        // without a clock the time is 0.
        shownTime = clock ? clock() : 0;
    }
    SetLeft(left);
    SetTop(top);
    width = std::max(w, 0);
    height = std::max(h, 0);
    // An empty text keeps what the field already holds, so Show cannot clear the field.
    if (!text.empty()) edit.SetText(text);
    Touch();
}

void CTextField::Touch()
{
    dirty = true;
    CChangeSignal::Raise();
}

void CTextField::SetLimit(size_t characters)
{
    edit.SetLimit(characters);
    Touch();
}

void CTextField::SetFocus(bool value)
{
    // Touches only on a real change, so setting the same focus repeatedly does not force a
    // rebuild.
    if (focus != value) Touch();
    focus = value;
}

void CTextField::Changed()
{
    Touch();
    if (onChange) onChange(edit.GetText());
}

void CTextField::OnText(const std::string& utf8)
{
    if (finished) return;
    // Committed text replaces the composition, and the composition must be empty again before
    // OnKey and OnClick act.
    composition.clear();
    Touch();
    // Insert reports whether the text changed (with a limit it may refuse); onChange fires only
    // then.
    if (edit.Insert(GameText(utf8, charset))) Changed();
}

void CTextField::OnComposition(const std::string& utf8)
{
    if (finished) return;
    composition = GameText(utf8, charset);
    Touch();
}

void CTextField::OnKey(int key, bool shift)
{
    // While the input method composes, the keys are its own.
    if (finished || !composition.empty()) return;
    switch (key) {
    // Only the edits that change the text call onChange; caret and selection moves just fall
    // through to Touch.
    case KEY_BACK: if (edit.Backspace()) Changed(); break;
    case KEY_DELETE: if (edit.Delete()) Changed(); break;
    case KEY_LEFT: edit.Left(shift); break;
    case KEY_RIGHT: edit.Right(shift); break;
    case KEY_HOME: edit.Home(shift); break;
    case KEY_END: edit.End(shift); break;
    case KEY_RETURN:
        // Unsigned subtraction also holds across clock wrap-around; for example, shown at 5000,
        // Return at 5800 gives 800 and is ignored, Return at 6200 gives 1200 and finishes the
        // input.
        if (!onFinish || (clock ? clock() : 0) - shownTime <= RETURN_DELAY) return;
        // Once finished, the field takes no more text, composition, keys or clicks.
        finished = true;
        if (onChange) onChange(edit.GetText());
        onFinish();
        return;
    default: return;
    }
    Touch();
}

bool CTextField::Local(int x, int y, float& lx, float& ly) const
{
    // The pixel centre (+0.5) is mapped into the field's own space so it can be checked against
    // 0..width and 0..height.
    const CPointF p = CMatrix2D(GetWorldMatrix(), true).TransformPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    lx = p.x;
    ly = p.y;
    return lx >= 0 && ly >= 0 && lx < static_cast<float>(width) && ly < static_cast<float>(height);
}

bool CTextField::Contains(int x, int y) const
{
    float lx = 0, ly = 0;
    // A field never shown contains no point even if its geometry would match.
    return shown && Local(x, y, lx, ly);
}

void CTextField::OnClick(int x, int y)
{
    float lx = 0, ly = 0;
    if (finished || !composition.empty() || !Local(x, y, lx, ly)) return;
    // Local x is turned into an x along the text run by removing the padding and adding the scroll
    // before the byte is looked up.
    edit.Place(run.ByteAt(static_cast<int32_t>(lx) - PADDING + scroll));
    Touch();
}

void CTextField::Rebuild()
{
    // Clearing every layer first means a field too small to draw shows none of the previous
    // frame's pieces.
    dirty = false;
    CChangeSignal::Raise();
    frame = fill = selection = caret = underline = nullptr;
    // Too small for a line of text inside its frame: nothing is drawn.
    if (!renderer || width <= 2 * PADDING || height <= 2 * PADDING) return;
    frame = CWidgetText::MakeBox(*renderer, 0, 0, width, height, FRAME_COLOR);
    fill = CWidgetText::MakeBox(*renderer, 1, 1, width - 2, height - 2, FILL_COLOR);
    // The composition stands at the caret until it is committed.
    const std::string& text = edit.GetText();
    const size_t at = edit.GetCaret();
    // The drawn string differs from the edit text while composing, so every edit offset below must
    // be mapped with displayed.
    const std::string shown = text.substr(0, at) + composition + text.substr(at);
    // For example, height 30 gives size 24 and textTop (30 - 24) / 2 = 3; the size is kept within
    // 1..255.
    const int size = std::clamp(height - 2 * PADDING, 1, 255);
    run.Set(fonts.get(), *renderer, shown, CCharset::Literal(FACE, charset), size, TEXT_COLOR);
    // Maps an edit-text byte to the drawn string: with text "abc", caret 1 and composition "xy",
    // the drawn string is "axybc", byte 2 becomes 4 and the caret byte 1 stays 1.
    auto displayed = [&](size_t byte) { return byte > at ? byte + composition.size() : byte; };
    // The caret stands after the composition.
    const int32_t caretX = run.XOf(at + composition.size());
    // The caret stays in view: the text scrolls under the field.
    const int32_t inner = width - 2 * PADDING;
    // For example, width 100 gives inner 94; caretX 120 with scroll 0 sets scroll to 27, so the
    // caret lands at 120 - 27 + 3 = 96, the last inner column.
    if (caretX - scroll > inner - 1) scroll = caretX - inner + 1;
    if (caretX < scroll) scroll = caretX;
    const int32_t textTop = (height - size) / 2;
    const int32_t from = run.XOf(displayed(std::min(edit.GetAnchor(), at)));
    const int32_t to = run.XOf(displayed(std::max(edit.GetAnchor(), at)));
    // Run x to field x, kept within the inner area so boxes never cover the frame.
    auto visible = [&](int32_t x) { return std::clamp(x - scroll + PADDING, PADDING, width - PADDING); };
    // A selection scrolled fully out of view has zero visible width and gets no box.
    if (edit.HasSelection() && visible(to) > visible(from))
        selection = CWidgetText::MakeBox(*renderer, visible(from), textTop, visible(to) - visible(from), size, SELECTION_COLOR);
    if (!composition.empty()) {
        // The underline runs from the composition's start to the caret, one pixel high on the
        // text's bottom row.
        const int32_t start = visible(run.XOf(at)), end = visible(caretX);
        if (end > start) underline = CWidgetText::MakeBox(*renderer, start, textTop + size - 1, end - start, 1, TEXT_COLOR);
    }
    if (focus) caret = CWidgetText::MakeBox(*renderer, visible(caretX), textTop, 1, size, TEXT_COLOR);
}

void CTextField::OnDraw(const CMatrix2D& world, float alpha, int32_t)
{
    if (dirty) Rebuild();
    // Frame, fill and selection go under the glyphs; underline and caret go over them.
    for (const std::shared_ptr<ILayer>& layer : {frame, fill, selection})
        if (layer) layer->Draw(world, alpha);
    // The run is shifted by the scroll and centred vertically on its own height, within the same
    // inner bounds visible uses.
    run.Draw(world, alpha, PADDING - scroll, (height - run.GetHeight()) / 2, PADDING, width - PADDING);
    for (const std::shared_ptr<ILayer>& layer : {underline, caret})
        if (layer) layer->Draw(world, alpha);
}
