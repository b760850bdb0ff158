// system.ini keys in reading order, with their stored names and defaults.
#include "app/Configuration.h"

#include <cstdlib>

#include "base/DynamicVariables.h"
#include "files/FileFactory.h"
#include "files/Ini.h"

namespace {
// The kind picks both how the text of a key is converted and which Set call stores it: INT and
// BOOL go through atoi, so "yes" or "abc" read as 0 and a BOOL of "2" is true.
enum KIND { INT, BOOL, STRING };

struct CConfigKey {
    const char* key;
    const char* name;
    KIND kind;
    int defaultNumber;           // for INT and BOOL
    const char* defaultText;     // for STRING
    // When false the entry stores no default, so its ini. name is set only if system.ini gives the
    // key; FONT_CACHE_SIZE is the one such entry.
    bool storeDefault;
};

// Each entry names its own stored variable, so the table order is only the order of the Set calls
// and reordering changes no resulting value.
const CConfigKey configTable[] = {
    {"WIDTH", "ini.Width", INT, 800, nullptr, true},
    {"HEIGHT", "ini.Height", INT, 600, nullptr, true},
    {"SIDECUT", "ini.SideCut", BOOL, 0, nullptr, true},
    {"SIDE_PICTURE", "ini.SidePicture", STRING, 0, "", true},
    {"SURFACE_CACHE_SIZE", "ini.SurfaceCacheSize", INT, 0, nullptr, true},
    {"FONT_CACHE_SIZE", "ini.FontCacheSize", INT, 0, nullptr, false},
    {"BOOT", "ini.Boot", STRING, 0, "main.iet", true},
    {"CHARSET", "ini.Charset", STRING, 0, "Shift_JIS", true},
    {"DEBUG_MODE", "ini.DebugMode", INT, 0, nullptr, true},
    {"DEBUG_LEVEL", "ini.DebugLevel", INT, 0, nullptr, true},
    {"DEBUG_SERVER", "ini.DebugServer", INT, 0, nullptr, true},
    {"SCREEN_SAVER", "ini.ScreenSaver", BOOL, 0, nullptr, true},
    {"SCREEN_SAVER_TITLE", "ini.ScreenSaverTitle", STRING, 0, "", true},
    {"SAVEPATH", "ini.SavePath", STRING, 0, "", true},
    {"SAVEPATH_CSIDL", "ini.SavePathCSIDL", INT, -1, nullptr, true},
    {"FRAMELESS", "ini.Frameless", BOOL, 0, nullptr, true},
    {"RESIZABLE", "ini.Resizable", BOOL, 0, nullptr, true},
    {"FIXED_ASPECT_RATIO", "ini.FixedAspectRatio", BOOL, 0, nullptr, true},
    {"FORCE_SOFTWARE_RENDER", "ini.ForceSoftwareRender", BOOL, 0, nullptr, true},
};

const char* const section = "WINDOWS";
}

void StoreConfigurationDefaults(CDynamicVariables& store)
{
    for (const CConfigKey& entry : configTable) {
        if (!entry.storeDefault) continue;
        switch (entry.kind) {
        case INT: store.SetInt(entry.name, entry.defaultNumber); break;
        case BOOL: store.SetBool(entry.name, entry.defaultNumber != 0); break;
        case STRING: store.SetString(entry.name, entry.defaultText); break;
        }
    }
}

void ReadConfiguration(CDynamicVariables& store, const CIni& ini)
{
    for (const CConfigKey& entry : configTable) {
        std::string text = ini.GetString(section, entry.key);
        if (text.empty()) continue;   // missing or empty: the stored value stays
        switch (entry.kind) {
        case INT: store.SetInt(entry.name, std::atoi(text.c_str())); break;
        case BOOL: store.SetBool(entry.name, std::atoi(text.c_str()) != 0); break;
        case STRING: store.SetString(entry.name, text); break;
        }
    }
}

std::string LoadSystemIni(CDynamicVariables& store, const CFileFactory& files)
{
    CFilePtr file = files.Create();
    // Open, like ReadAll below, reports failure as true; either way the stored values stay
    // untouched, so the defaults hold only if StoreConfigurationDefaults ran first.
    if (file->Open("system.ini")) return "system.ini not found; using the default configuration";
    std::string text;
    if (file->ReadAll(text)) text.clear();
    // The text ends at its first zero byte, as a C string would.
    text = text.c_str();
    // A file whose first byte is zero counts as empty here, since the truncation above leaves no
    // text.
    if (text.empty()) return "system.ini is empty; using the default configuration";
    CIni ini;
    ini.Parse(text);
    ReadConfiguration(store, ini);
    // The check comes after ReadConfiguration has run, so it changes nothing stored; it only picks
    // the notice returned.
    if (!ini.GetSections().count(section))
        return "system.ini has no [WINDOWS] section; using the default configuration";
    return {};
}
