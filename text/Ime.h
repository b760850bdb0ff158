// CIme: text typed straight into a message layer. Committed text is appended, the input
// method's composition is shown underlined after it, then a "_" cursor; Backspace removes
// the last whole character and Return finishes the input.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "text/ITextInput.h"

class CTextLayer;

class CIme : public ITextInput {
public:
    using CChangeCallback = std::function<void(const std::string& text)>;
    using CFinishCallback = std::function<void()>;

    virtual ~CIme() = default;
    // Types `text` (game charset) into `layer` and takes the player's typing from now on.
    virtual void Start(std::shared_ptr<CTextLayer> layer, const std::string& text);
    virtual const std::string& GetText() const { return text; }
    virtual void SetChangeCallback(CChangeCallback callback) { onChange = std::move(callback); }
    virtual void SetFinishCallback(CFinishCallback callback) { onFinish = std::move(callback); }
    // Typesets the text, the composition and the cursor into the layer (and reports the text).
    virtual void Refresh();
    // Forgets the layer and all input; typing is ignored from then on.
    virtual void Stop();
    bool IsFinished() const { return finished; }

    void OnText(const std::string& utf8) override;
    void OnComposition(const std::string& utf8) override;
    void OnKey(int virtualKey, bool shift) override;
    void OnClick(int, int) override {}

private:
    bool Accepts() const { return layer && !finished; }

    std::shared_ptr<CTextLayer> layer;
    std::string text;
    CChangeCallback onChange;
    CFinishCallback onFinish;
    bool finished = false;
    // The input method draws its own candidate list: only the composition reaches the game.
    std::string composition;
};
