// CVelmoraParser: configuration, text blocks, line commands, insertions and messages. The
// control structures and directives are in VelmoraParserControl.cpp.
#include "script/VelmoraParser.h"

#include <algorithm>

#include "base/Charset.h"
#include "files/Ini.h"
#include "platform/HugePages.h"
#include "script/TagIni.h"

namespace {
const char* const LINE_TAG_WITHOUT_INI =
    "スクリプト内にラインタグを見つけましたが、タグ設定ファイルが見つからないため、無視されます。";
const char* const LINE_TAG_NOT_CONFIGURED =
    "スクリプト内にラインタグを見つけましたが、タグ設定ファイルに該当のタグの設定が見つからないか、不足しているため、無視されます。";
}

namespace {
// The number of "[", "@" and newline bytes. Written without branches, in runs short enough for
// a byte-wide tally, so that the compiler can count many bytes at once.
size_t CountBlockStarts(const char* text, size_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    size_t total = 0;
    while (size) {
        const size_t run = size < 255 ? size : 255;
        unsigned char tally = 0;
        for (size_t i = 0; i < run; ++i) tally += (bytes[i] == '[') | (bytes[i] == '@') | (bytes[i] == '\n');
        total += tally;
        bytes += run;
        size -= run;
    }
    return total;
}
}

CVelmoraParser::CVelmoraParser(const CFileFactory& files) : CVelmoraParser(LoadTagIni(files)) {}

CVelmoraParser::CVelmoraParser(std::shared_ptr<const CIni> table) : lineCommands(std::move(table))
{
    Configure();
}

CVelmoraParser::~CVelmoraParser() = default;

void CVelmoraParser::Init(const std::string& text, int charset)
{
    CScriptParser::Init(text, charset);
    // Nearly every block starts at a bracket, an "@" or a line: counting them first spares the
    // block list its regrowth (moving every block) on large scripts.
    result.blocks.reserve(1 + CountBlockStarts(text.data(), text.size()));
    // The blocks are written once, front to back, into fresh memory: on a large script, taking
    // that memory in 4 KB pages costs about a fifth of the parse.
    AdviseHugePages(result.blocks.data(), result.blocks.capacity() * sizeof(CScriptBlock));
}

void CVelmoraParser::Configure()
{
    AddTagChar('@');
    SetLineTagPrefixes("*");
    AddBracket('[', ']');
    AddLineComment("//");
    AddLineComment(";");
    AddBlockComment("/*", "*/");
    SetLetterLineCommands(true);
    SetEscape('\\');
}

std::string CVelmoraParser::Localize(const char* utf8) const
{
    return CCharset::Literal(utf8, GetCharset());
}

void CVelmoraParser::AddMessage(const std::string& text)
{
    std::string message = "(";
    message += std::to_string(CurrentLine());
    message += "): ";
    message += text;
    result.messages.push_back(std::move(message));
}

CBlockName CVelmoraParser::Intern(std::string_view name)
{
    if (name.empty()) return CBlockName();
    const size_t set = (name.size() * 7 + static_cast<unsigned char>(name.front()) * 3
                        + static_cast<unsigned char>(name.back())) % (recentNames.size() / 2);
    CBlockName* recent = &recentNames[2 * set];
    if (recent[0].Text() == name) return recent[0];
    if (recent[1].Text() == name) {
        std::swap(recent[0], recent[1]);
        return recent[0];
    }
    recent[1] = recent[0];
    recent[0] = CBlockName(name);
    return recent[0];
}

int CVelmoraParser::Append(const std::string& name, Attributes& attributes, size_t spare)
{
    result.blocks.emplace_back(Intern(name), attributePool.File(attributes, spare), CurrentLine());
    return static_cast<int>(result.blocks.size()) - 1;
}

int CVelmoraParser::AppendGoto()
{
    CAttributes none;
    result.blocks.emplace_back(gotoName, attributePool.File(none, 1), 0);   // room for its index
    return static_cast<int>(result.blocks.size()) - 1;
}

void CVelmoraParser::SetIndex(int block, int target)
{
    result.blocks[block].Set(ScriptNames::INDEX, std::to_string(target));
}

void CVelmoraParser::OnTagChar(char c)
{
    result.blocks.emplace_back(Intern(std::string_view(&c, 1)), CAttributes(), CurrentLine());
}

void CVelmoraParser::OnLineCommand(char prefix, const std::string& name, std::vector<std::string>& arguments)
{
    if (prefix == '*') {
        result.labels[name] = static_cast<int>(result.blocks.size());
        return;
    }
    const int savedOverride = lineOverride;
    lineOverride = GetCommandLine();
    Attributes attributes;
    bool usable = true;
    if (!arguments.empty() && !lineCommands) {
        AddMessage(Localize(LINE_TAG_WITHOUT_INI));
        usable = false;
    }
    for (size_t i = 0; usable && i < arguments.size(); ++i) {
        std::string key = lineCommands->GetString(name, std::to_string(i));
        if (key.empty()) {
            AddMessage(Localize(LINE_TAG_NOT_CONFIGURED));
            usable = false;
        } else {
            attributes[key] = std::move(arguments[i]);
        }
    }
    if (usable) OnTag('[', ']', name, attributes);
    lineOverride = savedOverride;
}

void CVelmoraParser::OnTag(char, char, const std::string& name, Attributes& attributes)
{
    // Most tags are ordinary: only names starting like a special one are compared in full.
    // Compared as views, which check the length before any byte.
    const char first = name.empty() ? '\0' : name[0];
    const std::string_view view = name;
    if (first != '&' && first != 'i' && first != 'e' && first != '/' && first != 'l') Append(name, attributes);
    else if (first == '&') OnDirective(name, attributes);
    else if (view == "if") OnIf(name, attributes);
    else if (view == "elseif") OnElseIf(name, attributes);
    else if (view == "else") OnElse();
    else if (view == "/if") OnEndIf();
    else if (view == "loop") OnLoop(name, attributes);
    else if (view == "/loop") OnEndLoop();
    else if (view == "lua") OnLua(name, attributes);
    else Append(name, attributes);
}

void CVelmoraParser::ParseText()
{
    runStart = GetCursor();
    CScriptParser::ParseText();
}

void CVelmoraParser::OnText(std::string& text)
{
    // Leading spaces go, unless the run was written as spaces, an escape and a space: then only
    // the spaces before the escape go and the escaped space stays.
    size_t strip = std::string::npos;
    const char* source = runStart;
    const char* sourceEnd = GetEnd();
    if (source) {
        size_t spaces = 0;
        while (source + spaces < sourceEnd && source[spaces] == ' ') ++spaces;
        if (source + spaces + 1 < sourceEnd && source[spaces] == GetEscape() && source[spaces + 1] == ' '
            && spaces < text.size())
            strip = spaces;
    }
    if (strip == std::string::npos) strip = text.find_first_not_of(' ');
    if (strip == std::string::npos || strip >= text.size()) return;
    text.erase(0, strip);
    result.blocks.emplace_back(printName, attributePool.FileOne(ScriptNames::DATA, std::move(text)), CurrentLine());
}

void CVelmoraParser::Insert(const std::string& command)
{
    if (command.empty() || insideInserted) return;
    insertLine = CurrentLine();
    insideInserted = true;
    const char* savedRunStart = runStart;
    ParseInserted(command);
    runStart = savedRunStart;
    insideInserted = false;
}

void CVelmoraParser::OnBlankLine()
{
    Insert(blankLineCommand);
}

void CVelmoraParser::OnTextStart()
{
    Insert(lineHeadCommand);
}

void CVelmoraParser::OnLineEnd(std::string_view lastChar)
{
    if (!lineEndMap.empty()) {
        auto found = lineEndMap.find(lastChar);
        if (found == lineEndMap.end()) found = lineEndMap.find(std::string_view());
        if (found != lineEndMap.end()) Insert(found->second);
    }
    Insert(lineEndCommand);
}
