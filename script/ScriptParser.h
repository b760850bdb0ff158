// CScriptParser: the generic scanner of scenario text. It splits the text into tags in
// brackets, single-character tags, line commands, labels and text runs, strips comments, and
// reports each item through virtual callbacks that the engine's parser overrides. Its
// character classes (tag characters, brackets, comment markers, escape) are configurable;
// every scan loop reads them from one table of byte classes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "script/ScriptBlock.h"

class CScriptParser {
public:
    CScriptParser();
    virtual ~CScriptParser();

    // Sets the cursor to the start of `text` (past a UTF-8 byte-order mark in UTF-8 mode; parsing
    // ends at its first zero byte), line 1, at a
    // line start, in the charset mode `charset` (CCharset::MODE). The text is not copied: it
    // must outlive the parse, so temporaries are refused.
    virtual void Init(const std::string& text, int charset);
    void Init(std::string&& text, int charset) = delete;
    // Scans the whole text, calling the callbacks below in source order.
    virtual void Parse();

    int GetLine() const { return line; }

protected:
    using Attributes = CScriptBlock::Attributes;

    // Callbacks; the scanner itself does nothing with the items.
    virtual void OnTagChar(char c);
    virtual void OnLineCommand(char prefix, const std::string& name, std::vector<std::string>& arguments);
    virtual void OnTag(char open, char close, const std::string& name, Attributes& attributes);
    virtual void OnTextStart();
    // `text` may be taken over (moved from) by the callee.
    virtual void OnText(std::string& text);
    virtual void OnLineEnd(std::string_view lastChar);
    virtual void OnBlankLine();

    // Byte classes. The first group are the delimiters a read can stop at (CLOSE stands for
    // whichever closing bracket the read names); the rest are the scanner's own classes.
    enum BYTE_CLASS : uint16_t {
        SPACE = 1 << 0, NEWLINE = 1 << 1, CLOSE = 1 << 2, EQUALS = 1 << 3, QUOTE = 1 << 4, COMMA = 1 << 5,
        CARRIAGE_RETURN = 1 << 6,
        LEAD = 1 << 7, TAG_CHAR = 1 << 8, OPEN = 1 << 9, ESCAPE = 1 << 10, BLANK = 1 << 11, COMMENT = 1 << 12,
        LINE_PREFIX = 1 << 13, LETTER = 1 << 14,
    };

    // The grammar: each runs with the cursor just after what introduced it.
    virtual void ParseLineCommand(char prefix);
    virtual void ParseTag(char open);
    virtual void ParseText();
    // Skips tabs and carriage returns (line-start is kept), spaces and newlines when asked,
    // and comments. Returns whether anything was skipped.
    bool SkipBlank(bool spaces, bool newlines)
    {
        const uint16_t acts = BLANK | COMMENT | (spaces ? SPACE : 0) | (newlines ? NEWLINE : 0);
        if (cursor >= end || !(ClassOf(*cursor) & acts)) return false;
        return SkipBlankRun(spaces, newlines);
    }
    // Appends characters to `out` up to a byte of the `delimiters` classes (left at the
    // cursor; CLOSE means the byte `close`); the escape character makes the next character
    // literal.
    void ReadRaw(uint16_t delimiters, char close, std::string& out) { ReadUntil(delimiters, close, false, out); }
    // As ReadRaw, and the token also ends where SkipBlank(false, false) skips something.
    void ReadToken(uint16_t delimiters, char close, std::string& out) { ReadUntil(delimiters, close, true, out); }
    uint16_t ClassOf(char c) const { return classes[static_cast<unsigned char>(c)]; }

    // Passes one byte, counting lines.
    void Advance();
    // Passes one character, lead and trail bytes together.
    void PassChar();
    // Parses `command` with this parser as if it stood at the cursor, then resumes.
    void ParseInserted(const std::string& command);

    bool AtEnd() const { return cursor >= end; }
    // The byte at the cursor; 0 at the end.
    char Peek() const { return cursor < end ? *cursor : '\0'; }
    // Whether the text at the cursor begins with `bytes`.
    bool LookingAt(const std::string& bytes) const;
    const char* GetCursor() const { return cursor; }
    const char* GetEnd() const { return end; }
    // Moves the cursor forward to `to` (inside the text), counting lines.
    void PassTo(const char* to);
    bool AtLineStart() const { return lineStart != 0; }
    int GetCharset() const { return charset; }
    char GetEscape() const { return escape; }
    // Line on which the line command being reported began.
    int GetCommandLine() const { return commandLine; }

    // Configuration of the character classes.
    void AddTagChar(char c);
    void AddLineTagPrefix(char c);
    void SetLineTagPrefixes(const char* prefixes);
    void AddBracket(char open, char close);
    void AddLineComment(const std::string& marker);
    void AddBlockComment(const std::string& open, const std::string& close);
    void SetLetterLineCommands(bool on) { letterLineCommands = on; }
    bool GetLetterLineCommands() const { return letterLineCommands; }
    void SetEscape(char c);

private:
    bool IsLead(unsigned char b) const { return (classes[b] & LEAD) != 0; }
    // Byte length of the character at `p`, never past the end of the text.
    size_t CharLength(const char* p) const
    {
        size_t length = charLengths[static_cast<unsigned char>(*p)];
        size_t remaining = static_cast<size_t>(end - p);
        return length < remaining ? length : remaining;
    }
    bool SkipBlankRun(bool spaces, bool newlines);
    // Skips a comment that starts at the cursor; false when none does.
    bool SkipComment();
    void SkipLineComment(size_t markerLength);
    void SkipBlockComment(const std::pair<std::string, std::string>& markers);
    // Appends the character after an escape (the escape is at the cursor) to `out`.
    void TakeEscaped(std::string& out);
    void ReadUntil(uint16_t delimiters, char close, bool atBlanks, std::string& out);
    // Collects one text run into `out`; returns what ended it (0 at the end of the text).
    char CollectText(std::string& out, const char*& lastChar, size_t& lastLength);
    // The class table and the text loop's table, after any change of the configuration.
    void RebuildClasses();

    const char* start = nullptr;
    const char* cursor = nullptr;
    const char* end = nullptr;
    int line = 1;
    int lineStart = 1;
    int charset = 0;
    int commandLine = 0;

    std::string tagChars;
    std::string lineTagPrefixes;
    char closingBracket[256] = {};
    std::vector<std::string> lineComments;
    std::vector<std::pair<std::string, std::string>> blockComments;
    bool letterLineCommands = true;
    char escape = '\\';

    Attributes tagAttributes;   // scratch of ParseTag
    uint16_t classes[256] = {};            // BYTE_CLASS bits of every byte
    unsigned char charLengths[256] = {};   // character length by first byte in this charset
    // How far a text run's fast path moves over a byte: 1 plain, the character's length for a
    // lead byte, 0 for a byte that stops it.
    unsigned char textAdvance[256] = {};
};
