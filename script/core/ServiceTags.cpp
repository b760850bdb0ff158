// The service tags: the window title, opening a web page, copying and deleting files and
// dropping the file cache, calling a function of a plug-in library, and the phone-only tags
// (status bar, vibration) that a desktop accepts and ignores.
#include <sys/stat.h>

#include <cstdio>
#include <vector>

#include "base/Charset.h"
#include "files/File.h"
#include "files/FileFactory.h"
#include "files/FileSystem.h"
#include "files/NativePath.h"
#include "files/pack/PackCache.h"
#include "platform/IWindow.h"
#include "platform/NativeLibrary.h"
#include "platform/OpenUrl.h"
#include "script/core/Caret.h"
#include "script/core/Velmora.h"
#include "script/variables/VelmoraVariables.h"

namespace {
const char* const SOURCE_MISSING = "ファイルが見つかりません。";
const char* const TARGET_FAILED = "書き込み先ファイルが作成できません。";
const char* const WRITE_FAILED = "ファイルを書き込めません。";
const char* const BAD_PARAMETER = "不正なパラメータです。";
const uint32_t COPY_CHUNK = 1048576;

// Whether two engine paths name the same file on disk (a copy onto itself would empty it).
bool SameFile(const std::string& a, const std::string& b)
{
    struct stat first {}, second {};
    if (stat(ResolveNativePath(a).c_str(), &first) != 0 || stat(ResolveNativePath(b).c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A plug-in named as on Windows ("x.dll") is looked for as the Linux library "x.so".
std::string LibraryName(const std::string& module)
{
    const std::string suffix = ".dll";
    if (module.size() >= suffix.size()) {
        std::string tail = module.substr(module.size() - suffix.size());
        for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (tail == suffix) return module.substr(0, module.size() - suffix.size()) + ".so";
    }
    return module;
}
}

void CVelmora::RegisterServiceTags()
{
    tags["caption"] = &CVelmora::TagCaption;
    tags["openbrowser"] = &CVelmora::TagOpenBrowser;
    tags["file"] = &CVelmora::TagFile;
    tags["callnative"] = &CVelmora::TagCallNative;
    // Phone features: a desktop has no status bar to show or hide and nothing to vibrate.
    tags["statusbar"] = &CVelmora::TagNothing;
    tags["vibrate"] = &CVelmora::TagNothing;
}

void CVelmora::TagNothing(CScriptBlock&, bool) {}

void CVelmora::TagCaption(CScriptBlock& block, bool)
{
    if (window) window->SetCaption(CCharset::ConvertLenient(block.Get("data"), CCharset::EncodingName(charset), "UTF-8"));
}

void CVelmora::TagOpenBrowser(CScriptBlock& block, bool)
{
    const std::string& url = block.Get("url");
    // The opener would take a leading "-" as one of its options, not as what to open.
    if (!url.empty() && url[0] == '-') return LogTagProblem(1, block, "url", BAD_PARAMETER);
    OpenWithDefaultProgram(CCharset::ConvertLenient(url, CCharset::EncodingName(charset), "UTF-8"));
}

void CVelmora::TagFile(CScriptBlock& block, bool)
{
    const std::string& command = block.Get("command");
    if (command == "copy") CopyFile(block);
    else if (command == "delete") DeleteFile(block);
    else if (command == "clear_cache") ClearFileCache();
}

void CVelmora::CopyFile(const CScriptBlock& block)
{
    const std::string& source = block.Get("src");
    const std::string& target = block.Get("dst");
    CFilePtr in = files.Create();
    if (source.empty() || in->Open(source.c_str())) {
        Log(1, "%s(%d): %s", caret->file.c_str(), block.GetLine(), CCharset::Literal(SOURCE_MISSING, charset));
        return;
    }
    // Scripts write only inside the game folder (the save folder is one of its folders).
    FILE* out = nullptr;
    const bool refused = target.empty() || LeavesFolder(target);
    // A loose file copied onto itself is already in place; creating the target would empty it.
    if (!refused && SameFile(source, target)) return;
    if (refused || CreateFileForWrite(target, &out)) {
        Log(1, "%s(%d): %s", caret->file.c_str(), block.GetLine(), CCharset::Literal(TARGET_FAILED, charset));
        return;
    }
    std::vector<char> chunk(COPY_CHUNK);
    bool failed = false;
    for (uint32_t got; !failed && (got = in->Read(chunk.data(), COPY_CHUNK)) > 0;)
        failed = std::fwrite(chunk.data(), 1, got, out) != got;
    failed = std::fclose(out) != 0 || failed;
    if (failed) Log(1, "%s(%d): %s", caret->file.c_str(), block.GetLine(), CCharset::Literal(WRITE_FAILED, charset));
}

void CVelmora::DeleteFile(const CScriptBlock& block)
{
    const std::string& target = block.Get("target");
    // Scripts remove only what lies inside the game folder; other failures go unreported.
    if (target.empty() || LeavesFolder(target)) return LogTagProblem(1, block, "target", BAD_PARAMETER);
    DeleteFileAt(target);
}

void CVelmora::TagCallNative(CScriptBlock& block, bool)
{
    const std::string& module = block.Get("module");
    std::string result;
    // Plug-ins load only from the game folder, by a path: never by the system's library search.
    if (module.empty() || LeavesFolder(module)) LogTagProblem(1, block, "module", BAD_PARAMETER);
    else CallNativeFunction("./" + ResolveNativePath(LibraryName(module)), block.Get("method"), block.Get("param"), result);
    if (block.Has("result")) variables->SetString(block.Get("result"), result);
}
