// velmora-lint: checks scenario scripts as the engine would load them and prints the parser's
// messages; with -dump also the blocks and labels. Run it in the game folder.
//   velmora-lint [-utf8] [-dump] FILE...
// Exit status: 0 no messages, 1 some file produced messages, 2 a file could not be opened.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/Charset.h"
#include "files/FileReport.h"
#include "files/pack/VelmoraPackFile.h"
#include "script/ScriptLoader.h"
#include "tools/lint/Dump.h"

namespace {
enum STATUS { CLEAN = 0, MESSAGES = 1, UNREADABLE = 2 };

// Opens `name` as the engine does (and then name + ".iet"); true on failure.
bool ReadScript(const CFileFactory& files, std::string& name, std::string& bytes)
{
    CFilePtr file = files.Create();
    if (file->Open(name.c_str())) {
        std::string withExtension = name + ".iet";
        if (file->Open(withExtension.c_str())) return true;
        name = withExtension;
    }
    return file->ReadAll(bytes);
}

STATUS LintFile(const CFileFactory& files, const std::string& argument, bool dump)
{
    std::string name = CCharset::Utf8ToGame(argument);
    std::string bytes;
    if (ReadScript(files, name, bytes)) {
        std::fprintf(stderr, "velmora-lint: cannot open %s\n", argument.c_str());
        return UNREADABLE;
    }
    CScriptContent content;
    LoadScriptContent(bytes, CCharset::GetGameMode(), files, content);
    PrintMessages(stdout, CCharset::GameToUtf8(name), content);
    if (dump) PrintDump(stdout, content);
    return content.messages.empty() ? CLEAN : MESSAGES;
}

int Usage()
{
    std::fprintf(stderr, "usage: velmora-lint [-utf8] [-dump] FILE...\n");
    return UNREADABLE;
}
}

int main(int argc, char** argv)
{
    bool dump = false;
    std::vector<std::string> names;
    CCharset::SetGameMode(CCharset::SHIFT_JIS);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-utf8") == 0) CCharset::SetGameMode(CCharset::UTF_8);
        else if (std::strcmp(argv[i], "-dump") == 0) dump = true;
        else if (argv[i][0] == '-' && argv[i][1] != '\0') return Usage();
        else names.emplace_back(argv[i]);
    }
    if (names.empty()) return Usage();

    // Loose files first, then the game folder's archives, as the engine reads game data.
    CVelmoraPackFileFactory files;
    SetFileReporter([](const std::string& message) {
        std::fprintf(stderr, "velmora-lint: %s\n", CCharset::GameToUtf8(message).c_str());
    });
    int status = CLEAN;
    for (const std::string& name : names) {
        STATUS result = LintFile(files, name, dump);
        if (result > status) status = result;
    }
    return status;
}
