// CTextEdit: character-wise editing of a one-line text.
#include "text/TextEdit.h"

#include <algorithm>

#include "base/Charset.h"

size_t CTextEdit::Next(size_t at) const
{
    // At or past the end the result is the text's end, so callers can step without checking.
    return at >= text.size() ? text.size() : at + CCharset::CharLength(charset, text.data() + at, text.size() - at);
}

// Walks from the start: in Shift_JIS a trail byte may look like a lead or a single byte, so
// the character before a place is only known from the characters ahead of it.
size_t CTextEdit::Previous(size_t at) const
{
    size_t start = 0;
    // Costs one walk from the start: for "aあb" with a two-byte "あ", starts are 0, 1 and 3, and
    // Previous(3) gives 1. Previous(0) gives 0.
    for (size_t p = 0; p < at && p < text.size(); p = Next(p)) start = p;
    return start;
}

size_t CTextEdit::CountCharacters(const std::string& value) const
{
    size_t count = 0;
    for (size_t p = 0; p < value.size(); ++count) p += CCharset::CharLength(charset, value.data() + p, value.size() - p);
    return count;
}

std::string CTextEdit::Cut(const std::string& value, size_t characters) const
{
    size_t p = 0;
    for (size_t n = 0; n < characters && p < value.size(); ++n)
        p += CCharset::CharLength(charset, value.data() + p, value.size() - p);
    return value.substr(0, p);
}

void CTextEdit::SetText(const std::string& value)
{
    // A limit of 0 keeps the whole value.
    text = limit > 0 ? Cut(value, limit) : value;
    caret = anchor = text.size();
}

void CTextEdit::SetLimit(size_t characters)
{
    limit = characters;
    // Re-cuts the current text to the new limit, which also puts the caret at the end.
    SetText(text);
}

void CTextEdit::EraseSelection()
{
    const size_t from = std::min(anchor, caret), to = std::max(anchor, caret);
    text.erase(from, to - from);
    caret = anchor = from;
}

bool CTextEdit::Insert(const std::string& typed)
{
    const bool had = HasSelection();
    EraseSelection();
    std::string fitting = typed;
    if (limit > 0) {
        const size_t used = CountCharacters(text);
        // The count comes after erasing the selection, so replaced characters free room: with
        // limit 5, 3 characters left and 4 typed, only the first 2 go in.
        fitting = used >= limit ? std::string() : Cut(typed, limit - used);
    }
    text.insert(caret, fitting);
    caret = anchor = caret + fitting.size();
    // Replacing a selection with nothing that fits still changed the text.
    return had || !fitting.empty();
}

bool CTextEdit::Backspace()
{
    if (!HasSelection()) {
        if (caret == 0) return false;
        // The anchor goes to the start of the previous character, so EraseSelection removes that
        // whole character.
        anchor = Previous(caret);
    }
    EraseSelection();
    return true;
}

bool CTextEdit::Delete()
{
    if (!HasSelection()) {
        if (caret >= text.size()) return false;
        anchor = Next(caret);
    }
    EraseSelection();
    return true;
}

void CTextEdit::MoveTo(size_t at, bool select)
{
    caret = at;
    if (!select) anchor = at;
}

void CTextEdit::Left(bool select)
{
    // Without Shift a selection collapses to its left end.
    if (!select && HasSelection()) return MoveTo(std::min(anchor, caret), false);
    MoveTo(Previous(caret), select);
}

void CTextEdit::Right(bool select)
{
    if (!select && HasSelection()) return MoveTo(std::max(anchor, caret), false);
    MoveTo(Next(caret), select);
}

void CTextEdit::Home(bool select) { MoveTo(0, select); }
void CTextEdit::End(bool select) { MoveTo(text.size(), select); }

void CTextEdit::Place(size_t byte)
{
    size_t p = 0;
    while (p < text.size() && Next(p) <= byte) p = Next(p);
    MoveTo(p, false);
}
