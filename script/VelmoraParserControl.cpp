// CVelmoraParser: if/elseif/else and loop compiled into blocks with jump targets, the lua body
// capture, and the directives &linetag, &scpsupport and &autoinsert.
#include "script/VelmoraParser.h"

#include <cstdlib>
#include <cstring>

namespace {
// UTF-8 message texts, converted by Localize to the parser's charset before AddMessage; the
// unknown-directive text is split so the directive's name goes between head and tail.
const char* const ELSEIF_WITHOUT_IF = "elseif に対応する if が見つかりません。";
const char* const ELSEIF_AFTER_ELSE = "else の次に elseif がきています。";
const char* const ELSE_WITHOUT_IF = "else に対応する if が見つかりません。";
const char* const ELSE_AFTER_ELSE = "else の次に else がきています。";
const char* const ENDIF_WITHOUT_IF = "/if に対応する if が見つかりません。";
const char* const ENDLOOP_WITHOUT_LOOP = "/loop に対応する loop が見つかりません。";
const char* const BAD_SCP_MODE = "&scpsupport modeパラメータが不正です。";
const char* const UNKNOWN_DIRECTIVE_HEAD = "未知のプリプロセッサ ";
const char* const UNKNOWN_DIRECTIVE_TAIL = " が見つかりました。無視されます。";
const char* const LUA_END = "[/lua]";

// Points into `attributes` itself, so the pointer is valid only while that map is unchanged;
// nullptr when the key is absent.
const std::string* Find(const CScriptBlock::Attributes& attributes, const char* key)
{
    auto found = attributes.find(key);
    return found == attributes.end() ? nullptr : &found->second;
}
}

// ---- if / elseif / else / /if -------------------------------------------------------------

void CVelmoraParser::OnIf(const std::string& name, Attributes& attributes)
{
    // ifStack holds, per open if, the test block whose false jump is still unset (-1 once else is
    // seen); exitLists collects the gotos that end each branch. For [if] A [else] B [/if]: if at
    // 0, A at 1, else adds goto 2 and sets if's index to 3; /if sets goto 2 to 4.
    ifStack.push_back(static_cast<int>(result.blocks.size()));
    exitLists.emplace_back();
    Append(name, attributes, 1);
}

void CVelmoraParser::OnElseIf(const std::string& name, Attributes& attributes)
{
    // Returning AddMessage's void result ends the method after the message; a stray elseif adds no
    // block.
    if (ifStack.empty()) return AddMessage(Localize(ELSEIF_WITHOUT_IF));
    if (ifStack.back() == -1) return AddMessage(Localize(ELSEIF_AFTER_ELSE));
    // The goto closes the previous branch; the pending test's false jump then lands on this
    // elseif's test block, which becomes the new pending one.
    exitLists.back().push_back(AppendGoto());
    const int next = static_cast<int>(result.blocks.size());
    SetIndex(ifStack.back(), next);
    ifStack.back() = next;
    Append(name, attributes, 1);
}

void CVelmoraParser::OnElse()
{
    if (ifStack.empty()) return AddMessage(Localize(ELSE_WITHOUT_IF));
    if (ifStack.back() == -1) return AddMessage(Localize(ELSE_AFTER_ELSE));
    exitLists.back().push_back(AppendGoto());
    SetIndex(ifStack.back(), static_cast<int>(result.blocks.size()));
    // -1 makes a later elseif or else an error and tells /if that no test is left to patch.
    ifStack.back() = -1;
}

void CVelmoraParser::OnEndIf()
{
    if (ifStack.empty()) return AddMessage(Localize(ENDIF_WITHOUT_IF));
    const int next = static_cast<int>(result.blocks.size());
    // Without an else the last test's false jump leaves the whole structure, as every branch's
    // goto does.
    if (ifStack.back() != -1) SetIndex(ifStack.back(), next);
    for (int jump : exitLists.back()) SetIndex(jump, next);
    ifStack.pop_back();
    exitLists.pop_back();
}

// ---- loop / /loop -------------------------------------------------------------------------

void CVelmoraParser::OnLoop(const std::string& name, Attributes& attributes)
{
    // For loop at 5 with body 6 and 7, /loop adds goto 8 back to 5 and gives the loop block index
    // 9, past that goto.
    loopStack.push_back(static_cast<int>(result.blocks.size()));
    Append(name, attributes, 1);
}

void CVelmoraParser::OnEndLoop()
{
    if (loopStack.empty()) return AddMessage(Localize(ENDLOOP_WITHOUT_LOOP));
    const int loop = loopStack.back();
    // The goto is appended before the size is read, so the loop's exit target skips it.
    SetIndex(AppendGoto(), loop);
    SetIndex(loop, static_cast<int>(result.blocks.size()));
    loopStack.pop_back();
}

// ---- lua ----------------------------------------------------------------------------------

void CVelmoraParser::OnLua(const std::string& name, Attributes& attributes)
{
    // The body is taken byte for byte up to "[/lua]", with no scanning of its own.
    const int line = CurrentLine();
    const char* body = GetCursor();
    const char* limit = GetEnd();
    const size_t endLength = std::strlen(LUA_END);
    const char* found = nullptr;
    // memchr jumps to each "[" and memcmp checks the whole marker; on a mismatch the loop's ++p
    // moves past that byte.
    for (const char* p = body; static_cast<size_t>(limit - p) >= endLength; ++p) {
        p = static_cast<const char*>(std::memchr(p, LUA_END[0], limit - p));
        if (!p || static_cast<size_t>(limit - p) < endLength) break;
        if (std::memcmp(p, LUA_END, endLength) == 0) {
            found = p;
            break;
        }
    }
    // Without "[/lua]" the rest of the text is consumed and no "script" attribute is set.
    if (found) {
        attributes["script"] = std::string(body, found);
        PassTo(found + endLength);
    } else {
        PassTo(limit);
    }
    result.blocks.emplace_back(Intern(name), std::move(attributes), line);
}

// ---- directives ---------------------------------------------------------------------------

void CVelmoraParser::OnDirective(const std::string& name, Attributes& attributes)
{
    if (name == "&linetag") OnLineTagDirective(attributes);
    else if (name == "&scpsupport") OnScpSupportDirective(attributes);
    else if (name == "&autoinsert") OnAutoInsertDirective(attributes);
    else AddMessage(Localize(UNKNOWN_DIRECTIVE_HEAD) + name + Localize(UNKNOWN_DIRECTIVE_TAIL));
}

void CVelmoraParser::OnLineTagDirective(Attributes& attributes)
{
    // A missing or zero allow (atoi gives 0 for non-numeric text too) leaves only the "*" label
    // prefix and turns letter line commands off.
    const std::string* allow = Find(attributes, "allow");
    if (!allow || std::atoi(allow->c_str()) == 0) {
        SetLineTagPrefixes("*");
        SetLetterLineCommands(false);
        return;
    }
    const std::string* prefix = Find(attributes, "prefix");
    if (prefix && !prefix->empty()) {
        // Only the first byte of prefix counts, added to the prefixes already set.
        AddLineTagPrefix((*prefix)[0]);
        SetLetterLineCommands(false);
    } else {
        SetLineTagPrefixes("*");
        SetLetterLineCommands(true);
    }
}

void CVelmoraParser::OnScpSupportDirective(Attributes& attributes)
{
    // A bare &scpsupport clears the table like mode=init.
    if (attributes.empty()) {
        lineEndMap.clear();
        return;
    }
    const std::string* mode = Find(attributes, "mode");
    if (mode && *mode == "init") {
        lineEndMap.clear();
    } else if (mode && (*mode == "add" || *mode == "addsp")) {
        const std::string* command = Find(attributes, "command");
        std::string text = command ? *command : std::string();
        // A command starting with "@" is stored as just "@"; any other is wrapped in brackets, so
        // command=r gives "[r]".
        text = (!text.empty() && text[0] == '@') ? std::string("@") : "[" + text + "]";
        const std::string* key = Find(attributes, "char");
        // Without char the entry goes under the empty key, OnLineEnd's fallback; repeated adds for
        // one key concatenate, e.g. "[r][l]".
        lineEndMap[key ? *key : std::string()] += text;
    } else {
        AddMessage(Localize(BAD_SCP_MODE));
    }
}

void CVelmoraParser::OnAutoInsertDirective(Attributes& attributes)
{
    const std::string* target = Find(attributes, "target");
    const std::string* command = Find(attributes, "command");
    std::string text = command ? *command : std::string();
    // An absent command stores an empty text, which Insert skips, so the insertion is turned off;
    // unknown targets change nothing.
    if (!target) return;
    if (*target == "blankline") blankLineCommand = text;
    else if (*target == "linehead") lineHeadCommand = text;
    else if (*target == "lineend") lineEndCommand = text;
}
