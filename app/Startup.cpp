// The start-up sequence in its fixed order, and the texts of the start-up failure boxes.
#include "app/Startup.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <strings.h>

#include "app/Configuration.h"
#include "app/StartupFolders.h"
#include "base/DynamicVariables.h"
#include "app/GameFolder.h"
#include "base/Charset.h"
#include "files/File.h"
#include "files/FileFactory.h"
#include "files/FileSystem.h"
#include "files/MainArchive.h"
#include "files/NativePath.h"
#include "files/pack/PackVolumes.h"
#include "platform/Folders.h"
#include "platform/IPlatform.h"

const char* const CStartup::failureCaption = "起動エラー";
const char* const CStartup::windowFailureText =
    "ウィンドウの生成に失敗しました。\nデスクトップ解像度が低すぎることが原因の可能性があります。";

namespace {
// An engine path (game charset, "\" separators) as a person reads it here: UTF-8 with "/".
std::string ForDisplay(const std::string& enginePath)
{
    return ToNativeSpelling(enginePath);
}
}

void CStartup::Notice(const std::string& line) const
{
    // Notices go straight to stderr, because the engine log does not exist yet.
    std::fprintf(stderr, "velmora: %s\n", line.c_str());
}

CStartup::RESULT CStartup::Configure(const std::map<std::string, std::string>& arguments)
{
    CDynamicVariables& store = CDynamicVariables::GetInstance();
    // The arguments are stored first, since ChooseFolders and HandleScreenSaver read them from the
    // store.
    store.SetStringMap("ApplicationArguments", arguments);
    std::error_code failed;
    // The error_code overload leaves an empty path on failure instead of throwing. It runs before
    // ChooseFolders makes the game folder current.
    launchFolder = std::filesystem::current_path(failed).string();
    if (ChooseFolders()) return END_FAILED;

    // Defaults go in before system.ini, so the file's values replace them; a loading notice is
    // printed but start-up goes on.
    StoreConfigurationDefaults(store);
    std::string notice = LoadSystemIni(store, files);
    if (!notice.empty()) Notice(notice);
    // The comparison ignores case, and any other value, an empty one included, selects Shift_JIS.
    bool utf8 = strcasecmp(store.GetString("ini.Charset").c_str(), "utf-8") == 0;
    CCharset::SetGameMode(utf8 ? CCharset::UTF_8 : CCharset::SHIFT_JIS);

    // This runs after the charset is set, because the screen-saver title is converted from the
    // game charset.
    RESULT screenSaver = HandleScreenSaver();
    if (screenSaver != CONTINUE) return screenSaver;
    FixSaveFolder();
    return CONTINUE;
}

bool CStartup::ChooseFolders()
{
    CDynamicVariables& store = CDynamicVariables::GetInstance();
    std::string executable = GetExecutablePath();
    std::string folder, reason;
    // The reason is printed here, and the true result becomes END_FAILED.
    if (ChooseGameFolder(store.GetStringMap("ApplicationArguments"), executable, folder, reason)) {
        Notice(reason);
        return true;
    }
    if (SetCurrentFolder(folder)) {
        Notice("cannot enter the game folder: " + folder);
        return true;
    }
    store.SetString("ApplicationPath", FromNativePath(executable));
    store.SetString("GameDataPath", FromNativePath(folder));
    // The archive is looked for inside the chosen folder, so this must follow the folder choice.
    SetMainArchive(FromNativePath(ChooseMainArchive(executable, folder)));
    return false;
}

CStartup::RESULT CStartup::HandleScreenSaver()
{
    CDynamicVariables& store = CDynamicVariables::GetInstance();
    if (!store.GetBool("ini.ScreenSaver")) return CONTINUE;
    auto arguments = store.GetStringMap("ApplicationArguments");
    // Preview ends quietly, "s"/"S" runs the game, and anything else shows the title box; both
    // endings are END_OK.
    if (arguments.count("p") || arguments.count("P")) return END_OK;   // the preview request
    if (!arguments.count("s") && !arguments.count("S")) {
        // Any other request (the settings request, for one) gets the title box.
        platform.GetMessageBox().Show("", CCharset::GameToUtf8(store.GetString("ini.ScreenSaverTitle")),
                                      IMessageBox::ICON_NONE);
        return END_OK;
    }
    return CONTINUE;
}

void CStartup::FixSaveFolder()
{
    CDynamicVariables& store = CDynamicVariables::GetInstance();
    std::string savePath = store.GetString("ini.SavePath");
    std::string gameFolder = store.GetString("GameDataPath");
    // With no SavePath, saves go in the game folder itself.
    if (savePath.empty()) {
        store.SetString("SaveDataPath", gameFolder);
        return;
    }
    int csidl = store.GetInt("ini.SavePathCSIDL");
    // A negative CSIDL makes the path relative to the game folder. For example, SavePath "save",
    // CSIDL -1 and game folder "C:\game" give "C:\game\save".
    std::string base = csidl < 0 ? gameFolder : FromNativePath(GetSpecialFolder(csidl));
    std::string folder = base + "\\" + savePath;
    // The folders are made one by one; a probe file inside could hit a file of the same name.
    if (MakeFolders(folder)) Notice("cannot create the save folder " + ForDisplay(folder));
    // Allowed, but worth a word to the author: saves land where the player may not look.
    if (LiesOutside(folder, base))
        logLines.push_back("SAVEPATH=" + savePath + ": the save folder " + folder + " lies outside " +
                           (csidl < 0 ? "the game folder" : "the user folder " + base));
    store.SetString("SaveDataPath", folder);
}

std::string CStartup::BuildBootFailureText() const
{
    CDynamicVariables& store = CDynamicVariables::GetInstance();
    const std::string& archive = GetMainArchive();
    std::string text = "起動スクリプトの読み込みに失敗しました。\n\nパックファイルパス: ";
    text += ForDisplay(archive);
    // OK or NG tells whether the main archive opens as a plain file.
    text += CFile::OpensAsPlainFile(archive) ? " <OK>" : " <NG>";
    text += "\nパッチファイル状況: ";
    // Volumes are "<archive>.000" to "<archive>.999"; their numbers are listed.
    for (const std::string& volume : FindPackVolumes(archive))
        if (CFile::OpensAsPlainFile(volume)) text += std::to_string(std::atoi(volume.c_str() + volume.size() - 3)) + " ";
    text += "\nホームディレクトリ: " + ForDisplay(store.GetString("GameDataPath"));
    text += "\nセーブディレクトリ: " + ForDisplay(store.GetString("SaveDataPath"));
    // The boot script path is converted from the game charset only, without the separator change
    // that ForDisplay makes.
    text += "\n起動スクリプトパス: " + CCharset::GameToUtf8(store.GetString("ini.Boot")) + "\n";
    return text;
}
