// Formatting of velmora-lint's output; game text is converted to UTF-8 before escaping.
#include "tools/lint/Dump.h"

#include "base/Charset.h"

// Only these four characters are escaped, so one block stays on one line and its tab-separated
// fields stay apart; every other byte, including other controls, passes through.
std::string EscapeForDump(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\v': out += "\\v"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        default: out += c; break;
        }
    }
    return out;
}

namespace {
// Converts before escaping, so the escapes are written into the UTF-8 text.
std::string Show(const std::string& gameText)
{
    return EscapeForDump(CCharset::GameToUtf8(gameText));
}
}

void PrintMessages(FILE* out, const std::string& scriptName, const CScriptContent& content)
{
    // Messages are converted but not escaped, and the script name is printed straight before each
    // one with nothing between them.
    for (const std::string& message : content.messages)
        std::fprintf(out, "%s%s\n", scriptName.c_str(), CCharset::GameToUtf8(message).c_str());
}

void PrintDump(FILE* out, const CScriptContent& content)
{
    for (size_t i = 0; i < content.blocks.size(); ++i) {
        const CScriptBlock& block = content.blocks[i];
        // The first field is the block's position in `content.blocks`.
        std::string line = std::to_string(i) + "\t" + std::to_string(block.GetLine()) + "\t" + Show(block.GetName());
        for (const auto& [key, value] : block.GetAttributes()) line += "\t" + Show(key) + "=" + Show(value);
        std::fprintf(out, "%s\n", line.c_str());
    }
    // Labels come after all the blocks, in the iteration order of `content.labels`.
    for (const auto& [name, index] : content.labels)
        std::fprintf(out, "*%s\t%d\n", Show(name).c_str(), index);
}
