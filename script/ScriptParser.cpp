// The generic scenario scanner: main loop, tags, line commands, text runs, comments, escapes.
// Every loop is bounded by the end of the text; multi-byte characters are passed whole so
// that no trail byte is ever taken for a delimiter, a bracket or the escape character.
//
// Sections: configuration; callbacks; moving (Advance, PassChar, ParseInserted); blanks and
// comments; raw text and tokens; grammar (Parse, ParseTag, ParseLineCommand, ParseText).
#include "script/ScriptParser.h"

#include <cstring>

#include "base/Charset.h"

CScriptParser::CScriptParser()
{
    start = cursor = end = "";
    for (unsigned char& length : charLengths) length = 1;
    RebuildClasses();
}

CScriptParser::~CScriptParser() = default;

void CScriptParser::Init(const std::string& text, int mode)
{
    start = cursor = text.data();
    end = start + strnlen(start, text.size());
    // A byte-order mark is an editor's artefact, not text to show.
    if (mode == CCharset::UTF_8 && end - start >= 3 && std::memcmp(start, "\xEF\xBB\xBF", 3) == 0)
        start = cursor = start + 3;
    line = 1;
    lineStart = 1;
    commandLine = 0;
    charset = mode;
    for (int b = 0; b < 256; ++b)
        charLengths[b] = static_cast<unsigned char>(1 + CCharset::TrailByteCount(mode, static_cast<unsigned char>(b)));
    RebuildClasses();
}

// ---- configuration ----------------------------------------------------------------------

void CScriptParser::AddTagChar(char c) { tagChars += c; RebuildClasses(); }
void CScriptParser::AddLineTagPrefix(char c) { lineTagPrefixes += c; RebuildClasses(); }

void CScriptParser::SetLineTagPrefixes(const char* prefixes)
{
    lineTagPrefixes = prefixes;
    RebuildClasses();
}

void CScriptParser::AddBracket(char open, char close)
{
    closingBracket[static_cast<unsigned char>(open)] = close;
    RebuildClasses();
}

void CScriptParser::AddLineComment(const std::string& marker)
{
    if (marker.empty()) return;
    lineComments.push_back(marker);
    RebuildClasses();
}

void CScriptParser::AddBlockComment(const std::string& open, const std::string& close)
{
    if (open.empty() || close.empty()) return;
    blockComments.emplace_back(open, close);
    RebuildClasses();
}

void CScriptParser::SetEscape(char c) { escape = c; RebuildClasses(); }

void CScriptParser::RebuildClasses()
{
    auto mark = [this](char c, uint16_t bits) { classes[static_cast<unsigned char>(c)] |= bits; };
    for (int b = 0; b < 256; ++b) {
        const unsigned char byte = static_cast<unsigned char>(b);
        classes[b] = CCharset::IsLeadByte(charset, byte) ? LEAD : 0;
        if (closingBracket[b]) classes[b] |= OPEN;
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '&') classes[b] |= LETTER;
    }
    for (int b = 0; b < 256; ++b)
        if (closingBracket[b]) mark(closingBracket[b], CLOSE);
    mark(' ', SPACE);
    mark('\n', NEWLINE);
    mark('=', EQUALS);
    mark('"', QUOTE);
    mark(',', COMMA);
    mark('\r', CARRIAGE_RETURN | BLANK);
    mark('\t', BLANK);
    for (char c : tagChars) mark(c, TAG_CHAR);
    for (char c : lineTagPrefixes) mark(c, LINE_PREFIX);
    for (const auto& marker : lineComments) mark(marker[0], COMMENT);
    for (const auto& markers : blockComments) mark(markers.first[0], COMMENT);
    mark(escape, ESCAPE);
    // A text run passes plain bytes and whole characters; anything it must look at stops it.
    const uint16_t textStops = TAG_CHAR | OPEN | BLANK | COMMENT | NEWLINE | ESCAPE;
    for (int b = 0; b < 256; ++b)
        textAdvance[b] = (classes[b] & LEAD) ? charLengths[b] : (classes[b] & textStops) || b == 0 ? 0 : 1;
}

// ---- callbacks: the scanner alone does nothing with what it finds -------------------------

void CScriptParser::OnTagChar(char) {}
void CScriptParser::OnLineCommand(char, const std::string&, std::vector<std::string>&) {}
void CScriptParser::OnTag(char, char, const std::string&, Attributes&) {}
void CScriptParser::OnTextStart() {}
void CScriptParser::OnText(std::string&) {}
void CScriptParser::OnLineEnd(std::string_view) {}
void CScriptParser::OnBlankLine() {}

// ---- moving -------------------------------------------------------------------------------

void CScriptParser::Advance()
{
    if (cursor >= end) return;
    if (*cursor == '\n') {
        ++line;
        ++lineStart;
    } else {
        lineStart = 0;
    }
    ++cursor;
}

void CScriptParser::PassChar()
{
    if (cursor >= end) return;
    size_t length = CharLength(cursor);
    if (length == 1) {
        Advance();
        return;
    }
    cursor += length;
    lineStart = 0;
}

void CScriptParser::PassTo(const char* to)
{
    while (cursor < to && cursor < end) Advance();
}

bool CScriptParser::LookingAt(const std::string& bytes) const
{
    // Markers are a byte or two: comparing in place beats a call to memcmp.
    const size_t length = bytes.size();
    if (static_cast<size_t>(end - cursor) < length) return false;
    for (size_t i = 0; i < length; ++i)
        if (cursor[i] != bytes[i]) return false;
    return true;
}

void CScriptParser::ParseInserted(const std::string& command)
{
    const std::string local = command;   // the inserted text lives while it is parsed
    const char* savedStart = start;
    const char* savedCursor = cursor;
    const char* savedEnd = end;
    int savedLine = line;
    int savedLineStart = lineStart;
    int savedCommandLine = commandLine;

    start = cursor = local.data();
    end = start + strnlen(start, local.size());
    lineStart = 1;
    Parse();

    start = savedStart;
    cursor = savedCursor;
    end = savedEnd;
    line = savedLine;
    lineStart = savedLineStart;
    commandLine = savedCommandLine;
}

// ---- blanks and comments ------------------------------------------------------------------

bool CScriptParser::SkipBlankRun(bool spaces, bool newlines)
{
    bool skipped = false;
    while (cursor < end) {
        const char c = *cursor;
        const uint16_t kind = ClassOf(c);
        if (kind & BLANK) {
            ++cursor;   // keeps line-start: indentation does not end the start of a line
        } else if ((c == ' ' && spaces) || (c == '\n' && newlines)) {
            Advance();
        } else if (!(kind & COMMENT) || !SkipComment()) {
            break;
        }
        skipped = true;
    }
    return skipped;
}

bool CScriptParser::SkipComment()
{
    for (const auto& marker : lineComments) {
        if (LookingAt(marker)) {
            SkipLineComment(marker.size());
            return true;
        }
    }
    for (const auto& markers : blockComments) {
        if (LookingAt(markers.first)) {
            SkipBlockComment(markers);
            return true;
        }
    }
    return false;
}

void CScriptParser::SkipLineComment(size_t markerLength)
{
    const char* p = cursor + markerLength;
    while (p < end && *p != '\n')
        p += IsLead(static_cast<unsigned char>(*p)) ? CharLength(p) : 1;
    cursor = p;
    lineStart = 0;
}

void CScriptParser::SkipBlockComment(const std::pair<std::string, std::string>& markers)
{
    for (size_t i = 0; i < markers.first.size(); ++i) Advance();
    const char closeFirst = markers.second[0];
    while (cursor < end) {
        // Characters that can neither end the comment nor a line pass in one run, multi-byte
        // ones whole (a trail byte may equal the marker's first byte); the common widths by a
        // predictable branch, as in CollectText.
        const char* p = cursor;
        while (p < end && *p != closeFirst && *p != '\n') {
            const unsigned char length = charLengths[static_cast<unsigned char>(*p)];
            if (length == 1) p += 1;
            else if (length == 2) p += 2;
            else p += length;
        }
        if (p > end) p = end;   // a character cut off by the end of the text
        if (p > cursor) {
            cursor = p;
            lineStart = 0;
            if (cursor >= end) return;
        }
        if (LookingAt(markers.second)) {
            for (size_t i = 0; i < markers.second.size(); ++i) Advance();
            return;
        }
        PassChar();
    }
}

// ---- raw text and tokens ------------------------------------------------------------------

void CScriptParser::TakeEscaped(std::string& out)
{
    Advance();   // the escape character itself vanishes
    if (cursor >= end) return;
    size_t length = CharLength(cursor);
    out.append(cursor, length);
    if (length == 1) Advance();
    else PassChar();
}

void CScriptParser::ReadUntil(uint16_t delimiters, char close, bool atBlanks, std::string& out)
{
    // Every closing bracket stops the plain run; only `close` ends the read.
    const uint16_t stops = delimiters | LEAD | ESCAPE | NEWLINE | (atBlanks ? BLANK | COMMENT : 0);
    for (;;) {
        const char* p = cursor;
        while (p < end && !(ClassOf(*p) & stops)) ++p;
        if (p > cursor) {
            out.append(cursor, p - cursor);
            cursor = p;
            lineStart = 0;
        }
        if (cursor >= end) return;
        const char c = *cursor;
        const uint16_t kind = ClassOf(c);
        if ((kind & delimiters & ~CLOSE) || ((delimiters & CLOSE) && c == close)) return;
        if (atBlanks && (kind & (BLANK | COMMENT)) && SkipBlank(false, false)) return;
        if (c == escape) {
            TakeEscaped(out);
            continue;
        }
        size_t length = CharLength(cursor);
        out.append(cursor, length);
        PassChar();
    }
}

// ---- grammar ------------------------------------------------------------------------------

void CScriptParser::Parse()
{
    while (cursor < end) {
        SkipBlank(false, false);
        if (cursor >= end) break;
        const char c = *cursor;
        const uint16_t kind = ClassOf(c);
        if (kind & TAG_CHAR) {
            OnTagChar(c);
            Advance();
        } else if (kind & OPEN) {
            Advance();
            ParseTag(c);
        } else if (c == '\n') {
            if (lineStart) OnBlankLine();
            Advance();
        } else if (c != escape && lineStart && (kind & LINE_PREFIX)) {
            PassChar();
            ParseLineCommand(c);
        } else if (c != escape && lineStart && letterLineCommands && (kind & LETTER)) {
            ParseLineCommand(0);
        } else {
            ParseText();
        }
    }
}

void CScriptParser::ParseTag(char open)
{
    const char close = closingBracket[static_cast<unsigned char>(open)];
    const uint16_t valueDelimiters = SPACE | NEWLINE | CLOSE;
    const uint16_t nameDelimiters = valueDelimiters | EQUALS;

    SkipBlank(true, false);
    std::string name;
    ReadToken(valueDelimiters, close, name);
    // Collected in storage kept from tag to tag; the block takes an exactly sized copy.
    Attributes& attributes = tagAttributes;
    attributes.clear();
    if (cursor < end && *cursor == close) {
        Advance();
        if (!name.empty()) OnTag(open, close, name, attributes);
        return;
    }
    SkipBlank(true, true);
    int positional = 0;
    while (cursor < end) {
        const char* before = cursor;
        std::string key;
        ReadToken(nameDelimiters, close, key);
        if (cursor >= end) break;
        if (*cursor == close) {
            if (!key.empty()) attributes.Assign(std::to_string(positional), std::move(key));
            Advance();
            OnTag(open, close, name, attributes);
            return;
        }
        if (*cursor != '=') SkipBlank(true, true);
        if (cursor < end && *cursor == '=') {
            Advance();
            SkipBlank(true, true);
            std::string value;
            if (cursor < end && *cursor == '"') {
                Advance();
                ReadRaw(QUOTE, close, value);
                if (cursor >= end) break;   // unterminated quoted value: the tag is dropped
                Advance();
            } else {
                ReadToken(valueDelimiters, close, value);
                if (cursor < end && *cursor == close) {
                    if (!key.empty()) attributes.Assign(std::move(key), std::move(value));
                    Advance();
                    OnTag(open, close, name, attributes);
                    return;
                }
            }
            if (!key.empty()) attributes.Assign(std::move(key), std::move(value));
            SkipBlank(true, true);
        } else {
            if (!key.empty()) attributes.Assign(std::to_string(positional), std::move(key));
            ++positional;
        }
        if (cursor == before) Advance();   // never loop in place
    }
    // The text ended before the closing bracket: the tag is dropped.
}

void CScriptParser::ParseLineCommand(char prefix)
{
    commandLine = line;
    SkipBlank(true, false);
    std::string name;
    ReadToken(SPACE | NEWLINE, 0, name);
    std::vector<std::string> arguments;
    if (cursor < end && *cursor == '\n') {
        Advance();
    } else {
        while (cursor < end && *cursor == ' ') Advance();
        while (cursor < end) {
            arguments.emplace_back();
            ReadRaw(COMMA | CARRIAGE_RETURN | NEWLINE, 0, arguments.back());
            if (cursor < end && *cursor == ',') {
                Advance();
                continue;
            }
            Advance();   // the carriage return or newline that ends the command
            break;
        }
    }
    if (!name.empty()) OnLineCommand(prefix, name, arguments);
}

void CScriptParser::ParseText()
{
    if (lineStart) OnTextStart();
    std::string collected;
    const char* lastChar = nullptr;
    size_t lastLength = 0;
    char ended = CollectText(collected, lastChar, lastLength);
    OnText(collected);
    if (ended == '\n') {
        OnLineEnd(lastChar ? std::string_view(lastChar, lastLength) : std::string_view());
        Advance();
    }
}

char CScriptParser::CollectText(std::string& out, const char*& lastChar, size_t& lastLength)
{
    size_t lastIndex = std::string::npos;
    auto finish = [&](char how) {
        if (lastIndex != std::string::npos) {
            lastChar = out.data() + lastIndex;
            lastLength = out.size() - lastIndex;
        }
        return how;
    };
    SkipBlank(false, false);
    for (;;) {
        // Plain bytes and whole multi-byte characters, by one table lookup each. The common
        // widths are separate branches: a step the processor can predict lets it read ahead,
        // where adding the looked-up width would make every step wait for the last one.
        const char* p = cursor;
        const char* last = nullptr;
        while (p < end) {
            const unsigned char advance = textAdvance[static_cast<unsigned char>(*p)];
            if (advance == 0) break;
            last = p;
            if (advance == 2) p += 2;
            else if (advance == 1) p += 1;
            else p += advance;
        }
        if (p > end) p = end;   // a character cut off by the end of the text
        if (p > cursor) {
            lastIndex = out.size() + (last - cursor);
            out.append(cursor, p - cursor);
            cursor = p;
            lineStart = 0;
        }
        if (cursor >= end) return finish(0);
        const char c = *cursor;
        const uint16_t kind = ClassOf(c);
        if ((kind & (TAG_CHAR | OPEN)) || c == '\n') return finish(c);
        if (c == escape) {
            size_t before = out.size();
            TakeEscaped(out);
            if (out.size() > before) lastIndex = before;
            continue;
        }
        if ((kind & (BLANK | COMMENT)) && SkipBlank(false, false)) continue;
        lastIndex = out.size();   // a comment's first byte that starts no comment
        out += c;
        Advance();
    }
}
