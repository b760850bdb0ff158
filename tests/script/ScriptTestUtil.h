// Helpers shared by the parser tests: parse a source text and render the result compactly, so
// expected block lists can be written as one string per case.
#pragma once

#include <memory>
#include <string>

#include "files/Ini.h"
#include "script/ScriptContent.h"
#include "script/VelmoraParser.h"

// Parses `source` in `charset` with `tagIni` as the tag.ini text (nullptr: no tag.ini).
inline CScriptContent ParseText(const std::string& source, int charset = 2, const char* tagIni = nullptr)
{
    std::shared_ptr<CIni> ini;
    if (tagIni) {
        ini = std::make_shared<CIni>();
        ini->Parse(tagIni);
    }
    CVelmoraParser parser(ini);
    parser.Init(source, charset);
    parser.Parse();
    return parser.TakeResult();
}

// Blocks as "name key=value ..." joined by " | ", with the byte 0x0B shown as "\v".
inline std::string Render(const CScriptContent& content)
{
    auto show = [](const std::string& s) {
        std::string out;
        for (char c : s) out += c == '\v' ? std::string("\\v") : std::string(1, c);
        return out;
    };
    std::string out;
    for (const CScriptBlock& block : content.blocks) {
        if (!out.empty()) out += " | ";
        out += show(block.GetName());
        for (const auto& [key, value] : block.GetAttributes()) out += " " + show(key) + "=" + show(value);
    }
    return out;
}

// Labels as "name=index ..." in name order.
inline std::string RenderLabels(const CScriptContent& content)
{
    std::string out;
    for (const auto& [name, index] : content.labels) {
        if (!out.empty()) out += " ";
        out += name + "=" + std::to_string(index);
    }
    return out;
}
