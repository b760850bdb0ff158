// CDialog: a small box the engine draws itself over the game picture: a title bar, a message
// (or an edit field in its place) and OK and Cancel buttons, or OK alone. Return presses the
// focused button (OK from the field), Escape cancels, Tab moves the focus, and clicks press
// the buttons, but not in the first half second (a click meant for the game may still come).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/DisplayObject.h"
#include "text/ITextInput.h"
#include "text/WidgetText.h"

class CFontRenderer;
class CTextField;
class IGraphicsRenderer;
class ILayer;

class CDialog : public CDisplayObject, public ITextInput {
public:
    // 1 for OK, 0 for Cancel, with the field's text (game charset).
    using CResultCallback = std::function<void(int result, const std::string& text)>;
    using CClock = std::function<uint32_t()>;
    enum FOCUS { FOCUS_FIELD, FOCUS_OK, FOCUS_CANCEL };
    static constexpr uint32_t CLICK_DELAY = 500;

    CDialog(std::shared_ptr<IGraphicsRenderer> renderer, std::shared_ptr<CFontRenderer> fonts, int charsetMode,
            CClock clock);
    ~CDialog() override;

    // Lays the box out for `message` (lines split at "\n") centred on a screen of the given
    // size; with `textField` an empty edit field holding at most `limit` characters (0: any)
    // stands in place of the message. True when a box is open already.
    virtual bool Open(const std::string& title, const std::string& message, bool cancel, bool textField, size_t limit,
                      int32_t screenWidth, int32_t screenHeight);
    // Closes the box without a result.
    virtual void Close() { open = false; }
    bool IsOpen() const { return open; }
    void SetResultCallback(CResultCallback callback) { onResult = std::move(callback); }
    int GetFocus() const { return focus; }

    void OnText(const std::string& utf8) override;
    void OnComposition(const std::string& utf8) override;
    void OnKey(int virtualKey, bool shift) override;
    void OnClick(int x, int y) override;

    void OnDraw(const CMatrix2D& world, float alpha, int32_t dirtyFlags) override;

private:
    // Something drawn changed: built again at the next draw.
    void Touch();
    struct CButton {
        int32_t x = 0, y = 0;
        CWidgetText label;
    };
    void Finish(int result);
    void SetFocus(int value);
    bool OnButton(const CButton& button, float lx, float ly) const;
    // Builds the box, the buttons and the message again (after opening or a focus change).
    void Rebuild();

    std::shared_ptr<IGraphicsRenderer> renderer;
    std::shared_ptr<CFontRenderer> fonts;
    int charset;
    CClock clock;
    bool open = false;
    bool hasCancel = false;
    uint32_t openTime = 0;
    int focus = FOCUS_OK;
    int32_t width = 0, height = 0;   // the client area below the title bar
    CResultCallback onResult;
    std::shared_ptr<CTextField> field;
    std::string title;
    std::vector<std::string> lines;
    CWidgetText titleText;
    std::vector<CWidgetText> messageText;
    CButton ok, cancel;
    bool dirty = true;
    std::vector<std::shared_ptr<ILayer>> boxes;
};
