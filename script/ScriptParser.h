// CScriptParser: the generic scanner of scenario text. It splits the text into tags in
// brackets, single-character tags, line commands, labels and text runs, strips comments, and
// reports each item through virtual callbacks that the engine's parser overrides. Its
// character classes (tag characters, brackets, comment markers, escape) are configurable.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "script/ByteSet.h"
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
    virtual void OnLineEnd(const std::string& lastChar);
    virtual void OnBlankLine();

    // The grammar: each runs with the cursor just after what introduced it.
    virtual void ParseLineCommand(char prefix);
    virtual void ParseTag(char open);
    virtual void ParseText();
    // Skips tabs and carriage returns (line-start is kept), spaces and newlines when asked,
    // and comments. Returns whether anything was skipped.
    virtual bool SkipBlank(bool spaces, bool newlines);
    // Appends characters to `out` up to one of `delimiters` (left at the cursor); the escape
    // character makes the next character literal.
    virtual void ReadRaw(const CByteSet& delimiters, std::string& out);
    // As ReadRaw, and the token also ends where SkipBlank(false, false) skips something.
    virtual void ReadToken(const CByteSet& delimiters, std::string& out);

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
    bool IsLead(unsigned char b) const { return leadBytes.Has(b); }
    // Byte length of the character at `p`, never past the end of the text.
    size_t CharLength(const char* p) const
    {
        size_t length = charLengths[static_cast<unsigned char>(*p)];
        size_t remaining = static_cast<size_t>(end - p);
        return length < remaining ? length : remaining;
    }
    // Skips a comment that starts at the cursor; false when none does.
    bool SkipComment();
    void SkipLineComment(size_t markerLength);
    void SkipBlockComment(const std::pair<std::string, std::string>& markers);
    // Appends the character after an escape (the escape is at the cursor) to `out`.
    void TakeEscaped(std::string& out);
    // The bytes that end a plain run for ReadRaw (and, with `atBlanks`, ReadToken).
    CByteSet StopsFor(const CByteSet& delimiters, bool atBlanks) const;
    // Appends the bytes before the next byte of `stops` (or the end) and moves past them.
    void TakePlainRun(const CByteSet& stops, std::string& out);
    void ReadUntil(const CByteSet& delimiters, bool atBlanks, std::string& out);
    // Collects one text run into `out`; returns what ended it (0 at the end of the text).
    char CollectText(std::string& out, const char*& lastChar, size_t& lastLength);
    // Bytes that make the token, raw and text loops leave their fast path.
    void RebuildStops();

    const char* start = nullptr;
    const char* cursor = nullptr;
    const char* end = nullptr;
    int line = 1;
    int lineStart = 1;
    int charset = 0;
    int commandLine = 0;

    CByteSet tagChars;
    CByteSet lineTagPrefixes;
    char closingBracket[256] = {};
    CByteSet openBrackets;
    std::vector<std::string> lineComments;
    std::vector<std::pair<std::string, std::string>> blockComments;
    bool letterLineCommands = true;
    char escape = '\\';

    const CByteSet blankDelimiters{" \n"};
    Attributes tagAttributes;   // scratch of ParseTag
    CByteSet leadBytes;
    unsigned char charLengths[256] = {};   // character length by first byte in this charset
    CByteSet commentStarts;   // first bytes of every comment marker
    CByteSet blankStops;      // bytes SkipBlank may act on without spaces and newlines
    CByteSet textStops;       // bytes a text run must look at one by one
    // How far a text run's fast path moves over a byte: 1 plain, the character's length for a
    // lead byte, 0 for a byte that stops it.
    unsigned char textAdvance[256] = {};
};
