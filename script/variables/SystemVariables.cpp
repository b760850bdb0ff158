// Publication of the fixed system variables.
#include "script/variables/SystemVariables.h"

#include "script/variables/Variables.h"

// Each value goes through the store's setters, so every name is created when absent and
// overwritten when present; running it again after a load puts back the engine's own values.
void SystemVariables::Publish(CVariables& store, const std::string& dataPath, const std::string& savePath)
{
    store.SetInt(ENGINE_VERSION, ENGINE_VERSION_VALUE);
    store.SetInt(MINIMUM_SUPPORT_VERSION, MINIMUM_SUPPORT_VERSION_VALUE);
    store.SetInt(SAVE_DATA_VERSION, SAVE_DATA_VERSION_VALUE);
    store.SetString(DATA_PATH, dataPath);
    store.SetString(SAVE_PATH, savePath);
    store.SetString(COPYRIGHT, COPYRIGHT_TEXT);
    store.SetString(BUILD_DATE, BUILD_DATE_TEXT);
    // The four mode statuses start at 0 on every publication, whatever a loaded game held.
    for (const char* status : {AUTOMODE, COMMAND_SKIP, CONTROL_SKIP, ALREADY_READ}) store.SetInt(status, 0);
}
