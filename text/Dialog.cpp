// CDialog: layout, keys and clicks, and drawing of the engine's own dialog box.
#include "text/Dialog.h"

#include <algorithm>

#include "base/Charset.h"
#include "display/ChangeSignal.h"
#include "display/ILayer.h"
#include "graphics/IGraphicsRenderer.h"
#include "text/TextField.h"

namespace {
// Pixel sizes; the box is TITLE_HEIGHT plus `height` tall, since `height` covers only the client
// area below the title bar.
const int32_t TITLE_HEIGHT = 22;
const int32_t BUTTON_WIDTH = 100, BUTTON_HEIGHT = 30;
const int32_t LINE_HEIGHT = 20;
const int TEXT_SIZE = 16, TITLE_SIZE = 14;
const char* const FACE = "Tahoma";
const uint32_t FRAME_COLOR = 0x404040, TITLE_COLOR = 0x3C6EB4, TITLE_TEXT_COLOR = 0xFFFFFF;
const uint32_t FACE_COLOR = 0xF0F0F0, TEXT_COLOR = 0x000000;
const uint32_t BUTTON_COLOR = 0xE1E1E1, BUTTON_BORDER = 0xADADAD, FOCUS_BORDER = 0x0078D7;
enum KEY { KEY_TAB = 9, KEY_RETURN = 13, KEY_ESCAPE = 27 };

// Splits at "\n" and drops every "\r", so "a\r\nb" gives {"a", "b"}; the result always has at
// least one line, and a trailing "\n" adds an empty one.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines(1);
    for (char c : text) {
        if (c == '\n') lines.emplace_back();
        else if (c != '\r') lines.back() += c;
    }
    return lines;
}
}

CDialog::CDialog(std::shared_ptr<IGraphicsRenderer> renderer, std::shared_ptr<CFontRenderer> fonts, int charsetMode,
                 CClock clock)
    : renderer(std::move(renderer)), fonts(std::move(fonts)), charset(charsetMode), clock(std::move(clock))
{
}

CDialog::~CDialog() = default;

bool CDialog::Open(const std::string& caption, const std::string& message, bool withCancel, bool textField, size_t limit,
                   int32_t screenWidth, int32_t screenHeight)
{
    // A second Open leaves the box already shown as it is, with its text, focus and callback.
    if (open) return true;
    open = true;
    openTime = clock ? clock() : 0;
    title = caption;
    hasCancel = withCancel;
    lines = SplitLines(message);
    // The longest line is measured in bytes at 10 pixels each, with at least 22 of them; a 30-byte
    // line gives 30 * 10 + 20 = 320 wide, and the 100000 cap keeps the product inside int32_t.
    size_t characters = 22;
    for (const std::string& line : lines) characters = std::max(characters, line.size());
    // A box larger than the screen is cut to it.
    width = std::min(static_cast<int32_t>(std::min<size_t>(characters, 100000)) * 10 + 20, screenWidth);
    // Each line takes LINE_HEIGHT, plus 60 for margins and buttons, so 3 lines give 120; the title
    // bar's height is taken from the screen's first.
    height = std::min(static_cast<int32_t>(std::min<size_t>(lines.size(), 100000)) * LINE_HEIGHT + 60, screenHeight - TITLE_HEIGHT);
    // Centres the whole box with its title bar: on 640 x 480 a 320 x 120 box gets left 160 and top
    // (480 - 120 - 22) / 2 = 169.
    SetLeft((screenWidth - width) / 2);
    SetTop((screenHeight - height - TITLE_HEIGHT) / 2);
    // Drops the field of an earlier box, so a box opened without `textField` has none.
    field.reset();
    if (textField) {
        field = std::make_shared<CTextField>(renderer, fonts, charset, clock);
        field->SetLimit(limit);
        field->Show(10, TITLE_HEIGHT + 10, width - 20, height - 60, "");
    }
    // The buttons end 10 pixels above the bottom edge. OK is centred when alone; otherwise it sits
    // at the first quarter and Cancel at the third.
    const int32_t buttonY = TITLE_HEIGHT + height - 40;
    ok.x = (hasCancel ? width / 4 : width / 2) - BUTTON_WIDTH / 2;
    cancel.x = width * 3 / 4 - BUTTON_WIDTH / 2;
    ok.y = cancel.y = buttonY;
    SetFocus(field ? FOCUS_FIELD : FOCUS_OK);
    Touch();
    return false;
}

void CDialog::Touch()
{
    // Rebuild waits for the next OnDraw, so several changes in a row cause only one rebuild.
    dirty = true;
    CChangeSignal::Raise();
}

void CDialog::SetFocus(int value)
{
    focus = value;
    if (field) field->SetFocus(focus == FOCUS_FIELD);
    Touch();
}

void CDialog::Finish(int result)
{
    // The box is marked closed before the callback runs, so the callback can open a new box
    // without Open returning early.
    open = false;
    CChangeSignal::Raise();
    // Cancel passes the field's text too; without a field the text is empty.
    if (onResult) onResult(result, field ? field->GetText() : std::string());
}

void CDialog::OnText(const std::string& utf8)
{
    if (open && field && focus == FOCUS_FIELD) field->OnText(utf8);
}

void CDialog::OnComposition(const std::string& utf8)
{
    if (open && field && focus == FOCUS_FIELD) field->OnComposition(utf8);
}

void CDialog::OnKey(int key, bool shift)
{
    if (!open) return;
    switch (key) {
    // Return gives 0 only when Cancel has the focus; from OK or the field it gives 1.
    case KEY_RETURN: return Finish(focus == FOCUS_CANCEL ? 0 : 1);
    case KEY_ESCAPE: return Finish(0);
    case KEY_TAB:
        // Tab cycles field, OK, Cancel and back. It skips Cancel when the box has none and the
        // field when there is none.
        if (focus == FOCUS_FIELD) SetFocus(FOCUS_OK);
        else if (focus == FOCUS_OK && hasCancel) SetFocus(FOCUS_CANCEL);
        else SetFocus(field ? FOCUS_FIELD : FOCUS_OK);
        return;
    default:
        if (field && focus == FOCUS_FIELD) field->OnKey(key, shift);
    }
}

bool CDialog::OnButton(const CButton& button, float lx, float ly) const
{
    // Works in the box's local coordinates and is half-open: a button at x 60 covers 60 up to, but
    // not including, 160.
    return lx >= button.x && ly >= button.y && lx < button.x + BUTTON_WIDTH && ly < button.y + BUTTON_HEIGHT;
}

void CDialog::OnClick(int x, int y)
{
    // The subtraction is unsigned, so the elapsed time stays right across a clock wrap; clicks in
    // the first CLICK_DELAY after Open are dropped.
    if (!open || (clock ? clock() : 0) - openTime < CLICK_DELAY) return;
    // The inverse world matrix maps the centre of the clicked pixel into the box's own
    // coordinates, where the button positions are kept.
    const CPointF p = CMatrix2D(GetWorldMatrix(), true).TransformPoint(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    if (OnButton(ok, p.x, p.y)) return Finish(1);
    if (hasCancel && OnButton(cancel, p.x, p.y)) return Finish(0);
    // The field is tested and clicked with the screen coordinates as given, not the mapped ones.
    if (field && field->Contains(x, y)) {
        SetFocus(FOCUS_FIELD);
        field->OnClick(x, y);
    }
}

void CDialog::Rebuild()
{
    dirty = false;
    CChangeSignal::Raise();
    boxes.clear();
    if (!renderer) return;
    const int32_t outer = TITLE_HEIGHT + height;
    // The frame colour fills the whole box, then the title bar and the face are drawn inset by one
    // pixel, leaving a one-pixel frame; any box that MakeBox fails to make is skipped.
    for (const auto& made : {CWidgetText::MakeBox(*renderer, 0, 0, width, outer, FRAME_COLOR),
                             CWidgetText::MakeBox(*renderer, 1, 1, width - 2, TITLE_HEIGHT - 1, TITLE_COLOR),
                             CWidgetText::MakeBox(*renderer, 1, TITLE_HEIGHT, width - 2, height - 1, FACE_COLOR)})
        if (made) boxes.push_back(made);
    titleText.Set(fonts.get(), *renderer, title, CCharset::Literal(FACE, charset), TITLE_SIZE, TITLE_TEXT_COLOR);
    messageText.clear();
    if (!field) {
        for (const std::string& line : lines) {
            messageText.emplace_back();
            messageText.back().Set(fonts.get(), *renderer, line, CCharset::Literal(FACE, charset), TEXT_SIZE, TEXT_COLOR);
        }
    }
    const std::pair<CButton*, int> buttons[] = {{&ok, FOCUS_OK}, {&cancel, FOCUS_CANCEL}};
    for (const auto& [button, which] : buttons) {
        if (which == FOCUS_CANCEL && !hasCancel) continue;
        // The focused button gets a two-pixel FOCUS_BORDER and the others a one-pixel border, made
        // by insetting the fill box by that amount.
        const int32_t border = focus == which ? 2 : 1;
        for (const auto& made : {CWidgetText::MakeBox(*renderer, button->x, button->y, BUTTON_WIDTH, BUTTON_HEIGHT,
                                                      focus == which ? FOCUS_BORDER : BUTTON_BORDER),
                                 CWidgetText::MakeBox(*renderer, button->x + border, button->y + border,
                                                      BUTTON_WIDTH - 2 * border, BUTTON_HEIGHT - 2 * border, BUTTON_COLOR)})
            if (made) boxes.push_back(made);
        button->label.Set(fonts.get(), *renderer, which == FOCUS_OK ? "OK" : "Cancel", CCharset::Literal(FACE, charset),
                          TEXT_SIZE, TEXT_COLOR);
    }
}

void CDialog::OnDraw(const CMatrix2D& world, float alpha, int32_t)
{
    if (!open) return;
    if (dirty) Rebuild();
    for (const std::shared_ptr<ILayer>& box : boxes) box->Draw(world, alpha);
    // The title is centred vertically in its bar: (22 - 14) / 2 = 4.
    titleText.Draw(world, alpha, 6, (TITLE_HEIGHT - TITLE_SIZE) / 2, 1, width - 1);
    for (size_t k = 0; k < messageText.size(); ++k)
        messageText[k].Draw(world, alpha, 10, TITLE_HEIGHT + 10 + static_cast<int32_t>(k) * LINE_HEIGHT, 10, width - 10);
    if (field) field->Draw(world, alpha);
    const std::pair<const CButton*, bool> buttons[] = {{&ok, true}, {&cancel, hasCancel}};
    for (const auto& [button, shown] : buttons) {
        if (!shown) continue;
        // Labels are centred by their measured width; vertically they sit (30 - 16) / 2 = 7 pixels
        // below the button's top.
        button->label.Draw(world, alpha, button->x + (BUTTON_WIDTH - button->label.GetWidth()) / 2,
                           button->y + (BUTTON_HEIGHT - TEXT_SIZE) / 2, button->x, button->x + BUTTON_WIDTH);
    }
}
