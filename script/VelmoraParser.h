// CVelmoraParser: the engine's scenario parser. It configures the generic scanner for the
// scenario language and turns what it reports into blocks: text into "print" blocks, line
// commands through tag.ini into tags, labels into the label table, control structures into
// jump blocks, directives into parser settings, and problems into messages.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "script/ScriptContent.h"
#include "script/ScriptParser.h"

class CFileFactory;
class CIni;

class CVelmoraParser : public CScriptParser {
public:
    // Reads "tag.ini" through `files` (no line-command table when it cannot be opened).
    explicit CVelmoraParser(const CFileFactory& files);
    // Uses `lineCommands` as the tag.ini contents; nullptr stands for a missing tag.ini.
    explicit CVelmoraParser(std::shared_ptr<const CIni> lineCommands);
    ~CVelmoraParser() override;

    void Init(const std::string& text, int charset) override;
    void Init(std::string&& text, int charset) = delete;

    const CScriptContent& GetResult() const { return result; }
    // Hands the blocks, labels and messages over; the parser is done with them.
    CScriptContent TakeResult() { return std::move(result); }

    // Adds "(line): " + text to the messages; `text` is in the parser's charset.
    void AddMessage(const std::string& text);

protected:
    void OnTagChar(char c) override;
    void OnLineCommand(char prefix, const std::string& name, std::vector<std::string>& arguments) override;
    void OnTag(char open, char close, const std::string& name, Attributes& attributes) override;
    void OnTextStart() override;
    void OnText(std::string& text) override;
    void OnLineEnd(std::string_view lastChar) override;
    void OnBlankLine() override;
    void ParseText() override;

private:
    void Configure();
    // A UTF-8 message text in the parser's charset.
    std::string Localize(const char* utf8) const;
    // The line a new block or message carries: the line of the insertion point while inserted
    // text is parsed, the line command's own line while one is handled, else the cursor's line.
    int CurrentLine() const { return insideInserted ? insertLine : lineOverride ? lineOverride : GetLine(); }
    // `spare`: room kept in the block for attributes the parser adds later (a jump index).
    int Append(const std::string& name, Attributes& attributes, size_t spare = 0);
    int AppendGoto();
    // `name` from the name table, through a small cache of recent names: a script spells the
    // same few dozen tags over and over, and a hit costs one short compare.
    CBlockName Intern(std::string_view name);
    void SetIndex(int block, int target);

    // Control structures, lua bodies and directives (VelmoraParserControl.cpp).
    void OnIf(const std::string& name, Attributes& attributes);
    void OnElseIf(const std::string& name, Attributes& attributes);
    void OnElse();
    void OnEndIf();
    void OnLoop(const std::string& name, Attributes& attributes);
    void OnEndLoop();
    void OnLua(const std::string& name, Attributes& attributes);
    void OnDirective(const std::string& name, Attributes& attributes);
    void OnLineTagDirective(Attributes& attributes);
    void OnScpSupportDirective(Attributes& attributes);
    void OnAutoInsertDirective(Attributes& attributes);

    // Parses an automatically inserted command text at the cursor; never nested.
    void Insert(const std::string& command);

    CScriptContent result;
    CAttributePool attributePool;   // the attributes of the blocks, in a few shared chunks
    // Two names for each hash of length and outer bytes, the more recently used first: two
    // frequent names that share a hash would otherwise push each other out at every use.
    std::array<CBlockName, 128> recentNames;
    const CBlockName printName{ScriptNames::PRINT};
    const CBlockName gotoName{ScriptNames::GOTO};
    std::string blankLineCommand;
    std::string lineHeadCommand;
    std::string lineEndCommand;
    std::map<std::string, std::string, std::less<>> lineEndMap;
    std::shared_ptr<const CIni> lineCommands;
    const char* runStart = nullptr;
    std::vector<int> ifStack;
    std::vector<std::vector<int>> exitLists;
    std::vector<int> loopStack;
    bool insideInserted = false;
    int insertLine = 0;
    int lineOverride = 0;
};
