// CTextEdit: the editing state of a one-line text field in the game's charset: the text, the
// caret and the selection as byte offsets that always lie between whole characters, and an
// optional limit on the number of characters.
#pragma once

#include <cstddef>
#include <string>

class CTextEdit {
public:
    explicit CTextEdit(int charsetMode) : charset(charsetMode) {}

    const std::string& GetText() const { return text; }
    // Replaces the text (cut to the limit); the caret goes to its end.
    void SetText(const std::string& value);
    // The most characters the text may hold; 0 for no limit. A longer text is cut.
    void SetLimit(size_t characters);
    size_t GetCaret() const { return caret; }
    // The selection runs between the anchor and the caret (empty when they meet).
    size_t GetAnchor() const { return anchor; }
    bool HasSelection() const { return anchor != caret; }

    // Puts `typed` at the caret in place of the selection, as far as the limit lets it; true
    // when the text changed.
    bool Insert(const std::string& typed);
    // Removes the selection, or the whole character before (Backspace) or after (Delete) the
    // caret; true when the text changed.
    bool Backspace();
    bool Delete();
    // Caret moves by one character or to an end; with `select` the anchor stays behind.
    void Left(bool select);
    void Right(bool select);
    void Home(bool select);
    void End(bool select);
    // Puts the caret at `byte` (moved back to the start of its character), no selection.
    void Place(size_t byte);

    // Characters in `value`, counted in the charset.
    size_t CountCharacters(const std::string& value) const;
    // The first `characters` characters of `value`.
    std::string Cut(const std::string& value, size_t characters) const;

private:
    size_t Next(size_t at) const;
    size_t Previous(size_t at) const;
    void MoveTo(size_t at, bool select);
    void EraseSelection();

    int charset;
    std::string text;
    size_t caret = 0;
    size_t anchor = 0;
    size_t limit = 0;
};
