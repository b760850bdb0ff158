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
    RebuildStops();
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
    leadBytes.Clear();
    for (int b = 0; b < 256; ++b) {
        const unsigned char byte = static_cast<unsigned char>(b);
        if (CCharset::IsLeadByte(mode, byte)) leadBytes.Add(byte);
        charLengths[b] = static_cast<unsigned char>(1 + CCharset::TrailByteCount(mode, byte));
    }
    RebuildStops();
}

// ---- configuration ----------------------------------------------------------------------

void CScriptParser::AddTagChar(char c) { tagChars.Add(static_cast<unsigned char>(c)); RebuildStops(); }
void CScriptParser::AddLineTagPrefix(char c) { lineTagPrefixes.Add(static_cast<unsigned char>(c)); }

void CScriptParser::SetLineTagPrefixes(const char* prefixes)
{
    lineTagPrefixes = CByteSet(prefixes);
}

void CScriptParser::AddBracket(char open, char close)
{
    closingBracket[static_cast<unsigned char>(open)] = close;
    openBrackets.Add(static_cast<unsigned char>(open));
    RebuildStops();
}

void CScriptParser::AddLineComment(const std::string& marker)
{
    if (marker.empty()) return;
    lineComments.push_back(marker);
    RebuildStops();
}

void CScriptParser::AddBlockComment(const std::string& open, const std::string& close)
{
    if (open.empty() || close.empty()) return;
    blockComments.emplace_back(open, close);
    RebuildStops();
}

void CScriptParser::SetEscape(char c) { escape = c; RebuildStops(); }

void CScriptParser::RebuildStops()
{
    commentStarts.Clear();
    for (const auto& marker : lineComments) commentStarts.Add(static_cast<unsigned char>(marker[0]));
    for (const auto& markers : blockComments) commentStarts.Add(static_cast<unsigned char>(markers.first[0]));
    blankStops = CByteSet("\t\r") | commentStarts;
    textStops = tagChars | openBrackets | blankStops | leadBytes;
    textStops.Add('\n');
    textStops.Add(static_cast<unsigned char>(escape));
    textStops.Add(0);
    for (int b = 0; b < 256; ++b) {
        const unsigned char byte = static_cast<unsigned char>(b);
        textAdvance[b] = leadBytes.Has(byte) ? charLengths[b] : textStops.Has(byte) ? 0 : 1;
    }
}

// ---- callbacks: the scanner alone does nothing with what it finds -------------------------

void CScriptParser::OnTagChar(char) {}
void CScriptParser::OnLineCommand(char, const std::string&, std::vector<std::string>&) {}
void CScriptParser::OnTag(char, char, const std::string&, Attributes&) {}
void CScriptParser::OnTextStart() {}
void CScriptParser::OnText(std::string&) {}
void CScriptParser::OnLineEnd(const std::string&) {}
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

bool CScriptParser::SkipBlank(bool spaces, bool newlines)
{
    bool skipped = false;
    while (cursor < end) {
        char c = *cursor;
        if (c == '\t' || c == '\r') {
            ++cursor;   // keeps line-start: indentation does not end the start of a line
        } else if ((c == ' ' && spaces) || (c == '\n' && newlines)) {
            Advance();
        } else if (!commentStarts.Has(c) || !SkipComment()) {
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
    while (cursor < end) {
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

CByteSet CScriptParser::StopsFor(const CByteSet& delimiters, bool atBlanks) const
{
    CByteSet stops = delimiters | leadBytes;
    if (atBlanks) stops = stops | blankStops;
    stops.Add(static_cast<unsigned char>(escape));
    stops.Add('\n');
    stops.Add(0);
    return stops;
}

void CScriptParser::TakePlainRun(const CByteSet& stops, std::string& out)
{
    const char* p = cursor;
    while (p < end && !stops.Has(*p)) ++p;
    if (p > cursor) {
        out.append(cursor, p - cursor);
        cursor = p;
        lineStart = 0;
    }
}

void CScriptParser::ReadRaw(const CByteSet& delimiters, std::string& out)
{
    ReadUntil(delimiters, false, out);
}

void CScriptParser::ReadToken(const CByteSet& delimiters, std::string& out)
{
    ReadUntil(delimiters, true, out);
}

void CScriptParser::ReadUntil(const CByteSet& delimiters, bool atBlanks, std::string& out)
{
    const CByteSet stops = StopsFor(delimiters, atBlanks);
    for (;;) {
        TakePlainRun(stops, out);
        if (cursor >= end) return;
        char c = *cursor;
        if (delimiters.Has(c)) return;
        if (atBlanks && blankStops.Has(c) && SkipBlank(false, false)) return;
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
        char c = *cursor;
        unsigned char b = static_cast<unsigned char>(c);
        if (tagChars.Has(b)) {
            OnTagChar(c);
            Advance();
        } else if (openBrackets.Has(b)) {
            Advance();
            ParseTag(c);
        } else if (c == '\n') {
            if (lineStart) OnBlankLine();
            Advance();
        } else if (c != escape && lineStart && lineTagPrefixes.Has(b)) {
            PassChar();
            ParseLineCommand(c);
        } else if (c != escape && lineStart && letterLineCommands
                   && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '&')) {
            ParseLineCommand(0);
        } else {
            ParseText();
        }
    }
}

void CScriptParser::ParseTag(char open)
{
    const char close = closingBracket[static_cast<unsigned char>(open)];
    CByteSet valueDelimiters(blankDelimiters);
    valueDelimiters.Add(static_cast<unsigned char>(close));
    CByteSet nameDelimiters = valueDelimiters;
    nameDelimiters.Add('=');
    static const CByteSet quote("\"");

    SkipBlank(true, false);
    std::string name;
    ReadToken(valueDelimiters, name);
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
        ReadToken(nameDelimiters, key);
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
                ReadRaw(quote, value);
                if (cursor >= end) break;   // unterminated quoted value: the tag is dropped
                Advance();
            } else {
                ReadToken(valueDelimiters, value);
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
    static const CByteSet nameDelimiters(" \n");
    static const CByteSet argumentDelimiters(",\r\n");
    commandLine = line;
    SkipBlank(true, false);
    std::string name;
    ReadToken(nameDelimiters, name);
    std::vector<std::string> arguments;
    if (cursor < end && *cursor == '\n') {
        Advance();
    } else {
        while (cursor < end && *cursor == ' ') Advance();
        while (cursor < end) {
            arguments.emplace_back();
            ReadRaw(argumentDelimiters, arguments.back());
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
        OnLineEnd(lastChar ? std::string(lastChar, lastLength) : std::string());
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
        // Plain bytes and whole multi-byte characters, by one table lookup each.
        const char* p = cursor;
        const char* last = nullptr;
        while (p < end) {
            const unsigned char advance = textAdvance[static_cast<unsigned char>(*p)];
            if (advance == 0) break;
            last = p;
            p += advance;
        }
        if (p > end) p = end;   // a character cut off by the end of the text
        if (p > cursor) {
            lastIndex = out.size() + (last - cursor);
            out.append(cursor, p - cursor);
            cursor = p;
            lineStart = 0;
        }
        if (cursor >= end) return finish(0);
        char c = *cursor;
        unsigned char b = static_cast<unsigned char>(c);
        if (tagChars.Has(b) || openBrackets.Has(b) || c == '\n') return finish(c);
        if (c == escape) {
            size_t before = out.size();
            TakeEscaped(out);
            if (out.size() > before) lastIndex = before;
            continue;
        }
        if (blankStops.Has(b) && SkipBlank(false, false)) continue;
        lastIndex = out.size();   // a comment's first byte that starts no comment
        out += c;
        Advance();
    }
}
