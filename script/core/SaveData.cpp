// Save files: where they go, the global and system files, snapshots written and read whole,
// the Lua hooks around them, and the file time scripts show beside a save slot.
#include "script/core/SaveData.h"

#include <set>
#include <sys/stat.h>

#include "base/Charset.h"
#include "base/DynamicVariables.h"
#include "files/FileSystem.h"
#include "files/NativePath.h"
#include "save/SaveFile.h"
#include "save/Serializer.h"
#include "script/core/Snapshot.h"
#include "script/core/Velmora.h"
#include "script/variables/VelmoraVariables.h"

namespace {
// Messages logged after the file name when a save file name is refused, a write fails or a read
// fails; Load picks one of the read messages by the result of SaveFile::Read.
const char* const WRITE_FAILED = "セーブデータを書き込めません。前のファイルはそのまま残ります。";
const char* const DAMAGED = "セーブデータが壊れているため読み込めません。";
const char* const WRONG_VERSION = "セーブデータのバージョンが対応していないため読み込めません。";
const char* const WRONG_KIND = "セーブデータの種類が不明なため読み込めません。";
const char* const BAD_NAME = "セーブデータのファイル名が不正です。";

// Text effect keys, in the order they are written.
enum TWEEN_KEY { OUT = 1, REPEAT = 2, DIFF = 3, EASE = 4, PARAM = 5, DELAY = 6, TIME = 7, ENTIRE = 8, RANDOM_DELAY = 9 };

// Already-read marks of a hostile file cannot make the engine allocate without bound.
constexpr int32_t MAX_READ_INDEX = 1 << 22;
}

// Accepts only a std::any holding a const CTextLayer::CTweenInfo pointer, which is what
// CTweenInfoValue::Serialize offers from its const method. Any other content, or a null pointer,
// returns false so the caller can offer the value to another extension. Each field goes under its
// own TWEEN_KEY number.
bool CSaveData::CTweenInfoSerializer::Serialize(CSerializer& s, const std::any& value)
{
    const auto* pointer = std::any_cast<const CTextLayer::CTweenInfo*>(&value);
    if (!pointer || !*pointer) return false;
    const CTextLayer::CTweenInfo& info = **pointer;
    s.WriteInt(PARAM, info.param);
    s.WriteBool(ENTIRE, info.entire);
    s.WriteInt(EASE, info.ease);
    s.WriteInt(DIFF, info.diff);
    s.WriteInt(TIME, info.time);
    s.WriteInt(DELAY, info.delay);
    s.WriteBool(RANDOM_DELAY, info.randomDelay);
    s.WriteInt(REPEAT, info.repeat);
    s.WriteBool(OUT, info.out);
    return true;
}

// Takes the pointer either non-const (what CTweenInfoValue::Deserialize passes) or const, and
// fills the fields under the same keys Serialize used. Returns false when the std::any holds
// neither, so another extension may take it.
bool CSaveData::CTweenInfoSerializer::Deserialize(CSerializer& s, const std::any& destination)
{
    auto* const* pointer = std::any_cast<CTextLayer::CTweenInfo*>(&destination);
    const auto* const* constPointer = std::any_cast<const CTextLayer::CTweenInfo*>(&destination);
    CTextLayer::CTweenInfo* info = pointer ? *pointer : constPointer ? const_cast<CTextLayer::CTweenInfo*>(*constPointer) : nullptr;
    if (!info) return false;
    s.ReadInt(PARAM, info->param);
    s.ReadBool(ENTIRE, info->entire);
    s.ReadInt(EASE, info->ease);
    s.ReadInt(DIFF, info->diff);
    s.ReadInt(TIME, info->time);
    s.ReadInt(DELAY, info->delay);
    s.ReadBool(RANDOM_DELAY, info->randomDelay);
    s.ReadInt(REPEAT, info->repeat);
    s.ReadBool(OUT, info->out);
    return true;
}

// The tween extension is registered for as long as this object exists; the destructor unregisters
// the same pointer.
CSaveData::CSaveData(CVelmora& engine) : engine(engine), tweenInfoSerializer(std::make_shared<CTweenInfoSerializer>())
{
    RegisterSerializerExtension(tweenInfoSerializer);
}

CSaveData::~CSaveData()
{
    UnregisterSerializerExtension(tweenInfoSerializer);
}

// Joins with a backslash, so folder "save" and file "a.dat" give "save\a.dat"; with no
// SaveDataPath set the name is used as it stands. An empty name, or one LeavesFolder rejects,
// gives "", which Save, Load, WriteFile and GetSaveFileTime all treat as a refusal.
std::string CSaveData::PathOf(const std::string& file) const
{
    // Scripts name save files inside the save folder only.
    if (file.empty() || LeavesFolder(file)) return std::string();
    const std::string folder = CDynamicVariables::GetInstance().GetString("SaveDataPath");
    return folder.empty() ? file : folder + "\\" + file;
}

// True on failure, like Save and Load. A refused name never reaches the writer and is logged with
// the default error text; otherwise the writer fills `error` when it fails. Callers write every
// value into the serializer before calling, since the block is taken from it here.
bool CSaveData::WriteFile(const std::string& file, uint8_t kind, CSerializer& serializer)
{
    const std::string path = PathOf(file);
    std::string error = "no place in the save folder";
    CMemoryPtr block = serializer.GetBlock();
    if (!path.empty() && !SaveFile::Write(path, kind, *block, error)) return false;
    engine.Log(1, "%s: %s (%s)", file.c_str(), CCharset::Literal(WRITE_FAILED, engine.GetCharset()), error.c_str());
    return true;
}

bool CSaveData::Save(const std::string& file, bool withBacklog)
{
    // The name is checked first, so a refused name runs no ON_SAVE hook.
    if (PathOf(file).empty()) {
        engine.Log(1, "%s: %s", file.c_str(), CCharset::Literal(BAD_NAME, engine.GetCharset()));
        return true;
    }
    // The hook runs before the capture, so anything it changes becomes part of the save.
    engine.CallLuaHook(CVelmora::ON_SAVE, {{"file", file}});
    CSnapshot snapshot;
    engine.CaptureSnapshot(snapshot);
    // Only a pointer to the engine's backlog is stored, and only when withBacklog is set; without
    // it the file has no backlog entry.
    if (withBacklog) snapshot.liveBacklog = &engine.GetBackLog();
    CSerializer serializer;
    snapshot.Write(serializer);
    return WriteFile(file, SaveFile::SNAPSHOT, serializer);
}

void CSaveData::WriteGlobalData(bool force)
{
    CVelmoraVariables& variables = engine.GetVariables();
    if (!force && !variables.IsGlobalChanged()) return;
    // IsGlobalName is tested first, so a name passing both tests goes to saveg.dat; names passing
    // neither are not saved. Values are stored in their text form.
    std::map<std::string, std::string> globals, system;
    for (const auto& [name, value] : variables.GetAll()) {
        if (CVelmoraVariables::IsGlobalName(name)) globals.emplace(name, value.ToString());
        else if (CVelmoraVariables::IsSystemName(name)) system.emplace(name, value.ToString());
    }
    CSerializer global;
    // Keys 1 and 2 here are the ones ApplyGlobal reads back.
    global.Write(1, engine.GetAlreadyReadRecord());
    global.Write(2, globals);
    // A failed write keeps the flag: the next occasion tries again.
    if (!WriteFile(GLOBAL_FILE, SaveFile::GLOBAL, global)) variables.SetGlobalChanged(false);
    // system.dat is written whenever saveg.dat is; its result does not change the flag, and a
    // failure there is only logged.
    CSerializer systemBlock;
    systemBlock.Write(1, system);
    WriteFile(SYSTEM_FILE, SaveFile::SYSTEM, systemBlock);
}

// The kind stored in the file, not its name, decides what is applied, so any name may hold global,
// system or snapshot data.
bool CSaveData::Load(const std::string& file)
{
    const std::string path = PathOf(file);
    if (path.empty()) {
        engine.Log(1, "%s: %s", file.c_str(), CCharset::Literal(BAD_NAME, engine.GetCharset()));
        return true;
    }
    SaveFile::CContents contents;
    const char* problem = nullptr;
    switch (SaveFile::Read(path, contents)) {
    // A missing file returns true with no log entry.
    case SaveFile::READ_MISSING: return true;
    case SaveFile::READ_DAMAGED: problem = DAMAGED; break;
    case SaveFile::READ_VERSION: problem = WRONG_VERSION; break;
    case SaveFile::READ_OK: break;
    }
    CSerializer serializer;
    if (!problem) {
        serializer.SetBlock(contents.block);
        CSnapshot snapshot;
        switch (contents.kind) {
        case SaveFile::GLOBAL: ApplyGlobal(serializer); break;
        case SaveFile::SYSTEM: ApplySystem(serializer); break;
        case SaveFile::SNAPSHOT:
            // Read returns true when the data ran out, so the engine gets the snapshot only when
            // it was read whole. RestoreSnapshot logs its own failure, so Load returns without
            // adding a message.
            if (snapshot.Read(serializer)) problem = DAMAGED;
            else if (engine.RestoreSnapshot(snapshot, file)) return true;   // it said why
            break;
        default: problem = WRONG_KIND; break;
        }
        // ApplyGlobal and ApplySystem stop before changing anything when the block is truncated;
        // this check turns that case into a DAMAGED log entry.
        if (!problem && serializer.IsTruncated()) problem = DAMAGED;
    }
    if (problem) {
        engine.Log(1, "%s: %s", file.c_str(), CCharset::Literal(problem, engine.GetCharset()));
        return true;
    }
    // The version and the ON_LOAD hook follow only a successful load of any kind, so GetVersion
    // reports the last file applied.
    version = contents.version;
    engine.CallLuaHook(CVelmora::ON_LOAD, {{"file", file}});
    return false;
}

// Global and system files apply nothing when they are damaged: their values are read whole first.
void CSaveData::ApplyGlobal(CSerializer& serializer)
{
    std::map<std::string, std::set<int32_t>> read;
    std::map<std::string, std::string> globals;
    // Both maps are read whole before anything is applied.
    serializer.Read(1, read);
    serializer.Read(2, globals);
    if (serializer.IsTruncated()) return;
    // lower_bound finds the first mark at or above MAX_READ_INDEX (4194304), and everything from
    // there on is dropped: {3, 5000000} keeps only {3}.
    for (auto& [script, indexes] : read)
        indexes.erase(indexes.lower_bound(MAX_READ_INDEX), indexes.end());
    engine.SetAlreadyReadRecord(read);
    CVelmoraVariables& variables = engine.GetVariables();
    // The flag is saved here and put back after the SetString calls, so a load leaves it as it
    // was, whatever SetString does to it.
    const bool changed = variables.IsGlobalChanged();
    for (const auto& [name, text] : globals)
        if (CVelmoraVariables::IsGlobalName(name)) variables.SetString(name, text);
    variables.SetGlobalChanged(changed);
}

// Same rules as ApplyGlobal, for system names, with no changed flag kept.
void CSaveData::ApplySystem(CSerializer& serializer)
{
    std::map<std::string, std::string> system;
    serializer.Read(1, system);
    if (serializer.IsTruncated()) return;
    CVelmoraVariables& variables = engine.GetVariables();
    for (const auto& [name, text] : system)
        if (CVelmoraVariables::IsSystemName(name)) variables.SetString(name, text);
}

bool CSaveData::GetSaveFileTime(const std::string& variable, const std::string& file, const std::string& format)
{
    const std::string path = PathOf(file);
    struct stat info;
    // True, with the variable untouched, when the name is refused or stat fails (for instance when
    // there is no such file).
    if (path.empty() || stat(ResolveNativePath(path).c_str(), &info) != 0) return true;
    std::tm local{};
    const time_t written = info.st_mtime;
    // The modification time is converted to local time before formatting.
    localtime_r(&written, &local);
    engine.GetVariables().SetString(variable, FormatFileTime(format, local));
    return false;
}

namespace {
// Replaces the first `twoDigit` token with the value in two digits, or else the first `oneDigit`
// token with the value as it is.
void ReplaceToken(std::string& text, const char* twoDigit, const char* oneDigit, int value, int width)
{
    // Example with width 2 and value 7: "MM/dd" becomes "07/dd"; with only "M" present, "M/d"
    // becomes "7/d". Only the first match of the chosen token is replaced.
    char digits[16];
    size_t at = text.find(twoDigit);
    if (at != std::string::npos) {
        std::snprintf(digits, sizeof digits, "%0*d", width, value);
        text.replace(at, std::char_traits<char>::length(twoDigit), digits);
        return;
    }
    at = text.find(oneDigit);
    if (at == std::string::npos) return;
    std::snprintf(digits, sizeof digits, "%d", value);
    text.replace(at, std::char_traits<char>::length(oneDigit), digits);
}
}

std::string CSaveData::FormatFileTime(const std::string& format, const std::tm& time)
{
    // tm_year counts from 1900 and tm_mon from 0, hence the +1900 and +1. Tokens are case
    // sensitive, so "MM"/"M" is the month and "mm"/"m" the minutes. A format with neither "yyyy"
    // nor "yy" shows no year; "yy" is the year modulo 100 in two digits.
    std::string text = format.empty() ? "yyyy/MM/dd hh:mm:ss" : format;
    const int year = time.tm_year + 1900;
    size_t at = text.find("yyyy");
    char digits[16];
    if (at != std::string::npos) {
        std::snprintf(digits, sizeof digits, "%04d", year);
        text.replace(at, 4, digits);
    } else if ((at = text.find("yy")) != std::string::npos) {
        std::snprintf(digits, sizeof digits, "%02d", year % 100);
        text.replace(at, 2, digits);
    }
    // Each field is replaced at most once, in the order month, day, hour, minute, second; a second
    // "MM" in the format stays as written.
    ReplaceToken(text, "MM", "M", time.tm_mon + 1, 2);
    ReplaceToken(text, "dd", "d", time.tm_mday, 2);
    ReplaceToken(text, "hh", "h", time.tm_hour, 2);
    ReplaceToken(text, "mm", "m", time.tm_min, 2);
    ReplaceToken(text, "ss", "s", time.tm_sec, 2);
    return text;
}
