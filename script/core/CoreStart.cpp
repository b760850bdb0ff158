// Building the engine core and (re)starting it: the state every start resets, then the boot
// script. Subsystems that do not exist yet get their place here as they arrive.
#include <ctime>
#include <strings.h>

#include "base/DynamicVariables.h"
#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "display/TweenQueue.h"
#include "display/TweenRegistry.h"
#include "files/FileReport.h"
#include "input/EngineInput.h"
#include "input/VelmoraKeyConfig.h"
#include "net/ProcessCommunication.h"
#include "net/ServerSocket.h"
#include "script/core/Caret.h"
#include "script/core/IScriptHost.h"
#include "script/core/MessageState.h"
#include "script/core/SaveData.h"
#include "script/core/Velmora.h"
#include "script/core/VelmoraHttp.h"
#include "script/variables/SystemVariables.h"
#include "script/variables/VarCommand.h"
#include "script/variables/VelmoraVariables.h"
#include "sound/SoundManager.h"
#include "sound/movie/Video.h"
#include "text/BackLog.h"

CVelmora::CVelmora(const CFileFactory& files, CInput* rawInput)
    : files(files), rawInput(rawInput), variables(std::make_unique<CVelmoraVariables>()),
      random(static_cast<uint32_t>(std::time(nullptr))), caret(std::make_unique<CCaret>()),
      messages(std::make_unique<CMessageState>())
{
    saveData = std::make_unique<CSaveData>(*this);
    http = std::make_unique<CVelmoraHttp>();
    if (rawInput) {
        keyConfig = std::make_unique<CVelmoraKeyConfig>(*rawInput);
        keyConfig->SetDefaultRoles();
        engineInput = std::make_unique<CEngineInput>(*rawInput, *keyConfig);
        input = engineInput.get();
    }
    ConnectBacklog();
    RegisterTags();
    variables->AddQuoteCharacter('\'');
    CreateVarCommand();
    // Damaged game data found while opening files goes to the log like any other error.
    SetFileReporter([this](const std::string& message) { Log(1, "%s", message.c_str()); });
}

CVelmora::~CVelmora()
{
    CloseDebugChannel();
    SetFileReporter(nullptr);
    // Every tween belongs to the engine, and completions call back into it: none outlives it.
    DeleteAllTweens();
}

int CVelmora::GetStatus() const
{
    return caret->status;
}

int CVelmora::Random()
{
    return static_cast<int>(random() % 65536u);
}

bool CVelmora::Start()
{
    ResetToStart();
    StartDebugServer();
    return LoadScript(caret->file);
}

void CVelmora::ResetToStart()
{
    CDynamicVariables& config = CDynamicVariables::GetInstance();
    std::string boot = config.GetString("ini.Boot");
    charset = strcasecmp(config.GetString("ini.Charset").c_str(), "utf-8") == 0 ? 2 : 0;
    ResetState();
    // A request belongs to the game being left: its end would continue a script no longer there.
    http->Drop();
    *caret = CCaret();
    caret->file = boot;
    debugMode = config.GetInt("ini.DebugMode");
    debugLevel = config.GetInt("ini.DebugLevel");
    ReadGlobalFiles();
    // Skipping outlives a restart: its variables say so (automode is off, as published).
    SetVariable(SystemVariables::COMMAND_SKIP, commandSkip ? 1 : 0);
    SetVariable(SystemVariables::CONTROL_SKIP, controlSkip ? 1 : 0);
}

// The volumes and the automode delay start at their defaults, then the global and system
// save files bring back what the player set.
void CVelmora::ReadGlobalFiles()
{
    SetVariable("s.bgmvol", 1000);
    SetVariable("s.sevol", 1000);
    SetVariable("s.automodewait", 1000);
    saveData->Load(CSaveData::GLOBAL_FILE);
    saveData->Load(CSaveData::SYSTEM_FILE);
    PublishSystemVariables();
}

void CVelmora::ResetState()
{
    // Modes change here without their event blocks: those belong to the game being left.
    // Command skip, control skip and skip unread stay as they are.
    automode = false;
    automodeAllowed = false;
    automodeStopByClick = automodeStopByStop = true;
    automodeSounds.clear();
    automodeIndicators.clear();
    shownIndicator.clear();
    skipAllowed = true;
    hideAllowed = false;
    hideLayers.clear();
    ResetVariables();
    macroFiles = {"macro.iet"};
    alreadyReadTracking = true;
    lastAlreadyRead = 0;
    callStack.clear();
    deferredHandlers.clear();
    hideRequest = backlogRequest = rightClickRequest = false;
    rightClickEnabled = false;
    rightClickFile = "rclick.iet";
    rightClickMode = false;
    rightClickDepth = 0;
    autosaveMode = 0;
    keyEvents.clear();
    layerRecord.Clear();
    ResetSound();
    for (CScriptBlock& event : systemEvents) event = CScriptBlock();
    for (std::string& hook : luaHooks) hook.clear();
    ResetTweens();
    StopMovie();
    // The pages stay; the page-turn effects, page mode and the stack view go (the tree the
    // view was bound into is new).
    for (int k = 0; k < CBackLog::EFFECT_LISTS; ++k) backlog->EffectList(static_cast<CBackLog::EFFECT_LIST>(k)).clear();
    backlog->Close();
    backlogHolder.reset();
    ResetMessageLayers();
    ClearLayerTree();
    ResetTextInput();
}

// The tree starts empty again. Only the back page is emptied: the picture on the screen stays
// until the next flip (the reset tag fades it out).
void CVelmora::ClearLayerTree()
{
    if (!stage) return;
    std::vector<std::string> names;
    for (const auto& [name, layer] : stage->GetRoot()->GetBackChildren()) names.push_back(name);
    for (const std::string& name : names) stage->GetRoot()->Set(name, nullptr);
    stage->GetOverlays().clear();
}

size_t CVelmora::GetCallDepth() const
{
    return callStack.size();
}
