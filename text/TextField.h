// CTextField: a one-line edit field the engine draws itself over the game picture: a framed
// box with the text in the engine's fonts, a caret, a selection made with Shift and the arrow
// keys, the input method's composition underlined at the caret, and an optional limit on the
// number of characters. Return finishes the input, but not in the first second after the
// field is shown (the key that started the input is often still coming in).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "display/DisplayObject.h"
#include "text/ITextInput.h"
#include "text/TextEdit.h"
#include "text/WidgetText.h"

class CFontRenderer;
class IGraphicsRenderer;
class ILayer;

class CTextField : public CDisplayObject, public ITextInput {
public:
    using CChangeCallback = std::function<void(const std::string& text)>;
    using CFinishCallback = std::function<void()>;
    // The engine's clock in milliseconds (the frame time).
    using CClock = std::function<uint32_t()>;
    static constexpr uint32_t RETURN_DELAY = 1000;

    CTextField(std::shared_ptr<IGraphicsRenderer> renderer, std::shared_ptr<CFontRenderer> fonts, int charsetMode,
               CClock clock);

    // Places the field at (left, top) of its parent, width x height pixels; a non-empty text
    // becomes the field's text. The first call starts the field's time.
    virtual void Show(int32_t left, int32_t top, int32_t width, int32_t height, const std::string& text);
    int32_t GetWidth() const override { return width; }
    int32_t GetHeight() const override { return height; }
    int32_t GetRight() const override { return GetLeft() + width - 1; }
    int32_t GetBottom() const override { return GetTop() + height - 1; }
    // The text in the game's charset.
    virtual const std::string& GetText() const { return edit.GetText(); }
    virtual void SetChangeCallback(CChangeCallback callback) { onChange = std::move(callback); }
    virtual void SetFinishCallback(CFinishCallback callback) { onFinish = std::move(callback); }
    void SetLimit(size_t characters);
    // A field without focus shows no caret (and the dialog gives it no keys).
    void SetFocus(bool value);
    const CTextEdit& GetEdit() const { return edit; }
    // Whether window pixels (x, y) lie on the field as last drawn.
    bool Contains(int x, int y) const;

    void OnText(const std::string& utf8) override;
    void OnComposition(const std::string& utf8) override;
    void OnKey(int virtualKey, bool shift) override;
    void OnClick(int x, int y) override;

    void OnDraw(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;

private:
    // Something drawn changed: built again at the next draw.
    void Touch();
    void Changed();
    // Builds the box, the glyphs, the selection and the caret again after a change.
    void Rebuild();
    bool Local(int x, int y, float& lx, float& ly) const;

    std::shared_ptr<IGraphicsRenderer> renderer;
    std::shared_ptr<CFontRenderer> fonts;
    int charset;
    CClock clock;
    CTextEdit edit;
    std::string composition;
    int32_t width = 0, height = 0;
    bool shown = false;
    uint32_t shownTime = 0;
    bool focus = true;
    bool finished = false;
    CChangeCallback onChange;
    CFinishCallback onFinish;
    // What is drawn: built again only when dirty.
    bool dirty = true;
    int32_t scroll = 0;
    CWidgetText run;
    std::shared_ptr<ILayer> frame, fill, selection, caret, underline;
};
