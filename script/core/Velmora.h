// CVelmora: the engine core. It owns the loaded scripts, the script position and call stack,
// the tag table and the interpreter status, and runs scenario blocks once per frame until a
// block makes the script wait.
//
// Sections: statuses and types; life cycle and the frame step; script control for handlers;
// the log; state (scripts, position, modes, subsystems).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "script/ScriptBlock.h"
#include "script/core/LayerRecord.h"
#include "script/core/LogBuffer.h"
#include "script/core/SoundRecord.h"

class CBackLog;
class CEngineInput;
class CFontRenderer;
class CFileFactory;
class CHttpSocket;
class CMimeMultiPart;
class CInput;
class CLinkableTextLayer;
class CProcessCommunication;
class CServerSocket;
struct CMessageState;
class CVarCommand;
class CVelmoraKeyConfig;
class CVelmoraVariables;
class CStage;
class CTweenQueue;
class CSoundLoaders;
class CSaveData;
class CSoundManager;
struct CSnapshot;
class CVideo;
class CVelmoraHttp;
class ISoundPlayerFactory;
class IEngineInput;
class ILayer;
class ISurface;
class IScriptHost;
class ITextInput;
struct CTextInputState;
template <class T> class TTween;
class IWindow;

class CVelmora {
public:
    enum STATUS {
        RUN = 0, CLICK_WAIT = 1, EFFECT_WAIT = 2, STOP = 3, WAIT = 4, HIDE = 5, BACKLOG = 6,
        VIDEO = 7, HTTP = 8, DIALOG = 9, LOADING = 12, EXIT = 13
    };
    // The system event blocks, in the order the setonX tags address them.
    enum SYSTEM_EVENT {
        AUTOMODE_IN, AUTOMODE_OUT, COMMAND_SKIP_IN, COMMAND_SKIP_OUT, CONTROL_SKIP_IN, CONTROL_SKIP_OUT,
        HIDE_IN, HIDE_OUT, BACKLOG_IN, BACKLOG_OUT, WINDOW_BUTTON, DIRECTION_CHANGE, SYSTEM_EVENT_COUNT
    };
    class CCaret;
    // A tag handler. The block may be the script's own (when none of its values needed
    // evaluating): handlers read it and never change it; copy it to keep or alter it.
    using Handler = void (CVelmora::*)(CScriptBlock& block, bool restoring);
    // Receives each log line (UTF-8, with its newline) in debug mode 1.
    using LogOutput = std::function<void(const std::string& line)>;
    // Shows a box with an OK button; caption and text in the game's charset.
    using MessageBox = std::function<void(const std::string& caption, const std::string& text)>;

    // `input` may be null: the engine then sees no player input.
    CVelmora(const CFileFactory& files, CInput* input);
    ~CVelmora();
    CVelmora(const CVelmora&) = delete;
    CVelmora& operator=(const CVelmora&) = delete;

    // Resets the engine state and loads the boot script; true on failure.
    bool Start();
    // One frame at `now` milliseconds.
    void Update(uint32_t now);
    // Whether the next frames would do nothing until input arrives: the script waits for a
    // click or is stopped, with no time limit, effect, sound or movie to wait for, no reading
    // mode or request pending, no sound playing, no Lua frame hook, no debugger attached and a
    // stage at rest. The window may then sleep until an event instead of running frames.
    bool IsAtRest() const;

    void ExecuteTag(CScriptBlock& block, bool restoring);
    bool LoadScript(std::string& name);
    bool Jump(const std::string& file, const std::string& label);
    bool Call(const std::string& file, const std::string& label);
    bool Return();
    void SetStatus(int status);
    void RestoreStatus();
    bool RunHandler(const CScriptBlock& event);
    void DispatchEvent(int kind, bool penetration, const CScriptBlock& block);
    bool OnWindowButton(int button);
    void Log(int level, const char* format, ...) __attribute__((format(printf, 3, 4)));

    int GetStatus() const;
    bool IsSkipping() const { return skipAllowed && (commandSkip || controlSkip); }

    // The reading modes (ReadingModes.cpp). Turning a mode on without force is refused while
    // the mode is not allowed; a change keeps its "s.status." variable true to the mode and
    // runs the mode's in or out event block. Disallowing a mode also turns it off.
    void SetAutomode(bool on, bool force);
    void AllowAutomode(bool allow);
    void SetCommandSkip(bool on, bool force);
    void SetControlSkip(bool on, bool force);
    void AllowSkip(bool allow);
    bool IsAutomode() const { return automode; }
    bool IsCommandSkip() const { return commandSkip; }
    bool IsControlSkip() const { return controlSkip; }
    CVelmoraVariables& GetVariables() { return *variables; }
    // Log text waiting for the debugger in debug mode 2 (bounded: the oldest text goes first).
    std::string GetLogBuffer() const { return logBuffer.GetText(); }
    void SetLogOutput(LogOutput output) { logOutput = std::move(output); }
    void SetMessageBox(MessageBox box) { messageBox = std::move(box); }
    // Replaces where roles and key presses come from (tests script them this way).
    void SetEngineInput(IEngineInput* source) { input = source; }
    CVelmoraKeyConfig* GetKeyConfig() { return keyConfig.get(); }
    // The handler block of a system event (what the setonX tags store; empty clears it).
    void SetSystemEvent(SYSTEM_EVENT which, const CScriptBlock& block) { systemEvents[which] = block; }
    const CCaret& GetCaret() const { return *caret; }
    size_t GetCallDepth() const;
    // Draws from the engine's generator: 0 to 65535.
    int Random();
    // What the layer tags recorded: per layer path, the blocks that built the layer.
    const CLayerRecord& GetLayerRecord() const { return layerRecord; }
    // The message layers, the font stacks, the effect lists and the page records (for save
    // data and the backlog).
    const CMessageState& GetMessageState() const { return *messages; }
    // What the sound tags recorded for a save: looping music and effect channels.
    CSoundRecord& GetSoundRecord() { return soundRecord; }
    // The pages read so far, their page-turn effects and the stack view (saved with a game).
    CBackLog& GetBackLog() { return *backlog; }
    // The save files (SaveData.h) and the automatic save mode: 0 off, 1 at the exit, 2 also at
    // every click wait and stop.
    CSaveData& GetSaveData() { return *saveData; }
    int GetAutosaveMode() const { return autosaveMode; }
    // The save when the game ends without the script asking (the window closed by the system,
    // the frame limit): the automatic slot when automatic saving is on, then the global files.
    void AutoSaveOnExit();

    // The graphics system for the window: the stage with its renderer (software when forced
    // or when the hardware renderer cannot start). True when no renderer starts.
    bool CreateStage(IWindow& window, bool forceSoftware);
    // The music and effect managers, playing through players of the factory, and the sound
    // tags that drive them (SoundTags.cpp).
    void CreateSound(std::shared_ptr<ISoundPlayerFactory> playerFactory);
    // Where the player's typing goes: the open dialog, else the edit field, else the message
    // layer input; null when no input is open.
    ITextInput* GetTextInput();
    // How long unison may take in all before it gives up (milliseconds; 30 s unless set).
    void SetUnisonTimeLimit(uint32_t milliseconds) { unisonTimeLimit = milliseconds; }
    // Null until CreateStage (the core also runs without a screen).
    CStage* GetStage() { return stage.get(); }
    // How scripts learn whether the window is in full screen.
    void SetFullScreenQuery(std::function<bool()> query) { isFullScreen = std::move(query); }
    // How the exec tag switches the window between full screen and a window.
    void SetFullScreenSwitch(std::function<void()> action) { switchFullScreen = std::move(action); }

    // The script host (Lua), owned by the core from here on; it makes the calllua tag known
    // and gets the lua blocks of every script loaded after this (CoreLua.cpp).
    void SetScriptHost(std::unique_ptr<IScriptHost> host);
    IScriptHost* GetScriptHost() { return scriptHost.get(); }
    // Hooks named by Lua; the names are plain state (saved with the game), not Lua references.
    enum LUA_HOOK { ON_ENTER_FRAME, ON_CLICK_WAIT_IN, ON_CLICK_WAIT_OUT, ON_SAVE, ON_LOAD, LUA_HOOK_COUNT };
    void SetLuaHook(LUA_HOOK hook, const std::string& function) { luaHooks[hook] = function; }
    const std::string& GetLuaHook(LUA_HOOK hook) const { return luaHooks[hook]; }
    // Calls the named hook, if any; a failing hook is logged and forgotten, so it fails once.
    void CallLuaHook(LUA_HOOK hook, const CAttributes& arguments = {});

    // What the script API reads and changes.
    const CFileFactory& GetFiles() const { return files; }
    CInput* GetInput() { return rawInput; }
    int GetCharset() const { return charset; }
    // Appends a block to the current position's queue: it runs before the next block of the file.
    void EnqueueBlock(const CScriptBlock& block);
    // Sets the status as it stands, without what a change of status does.
    void ForceStatus(int status);
    struct CScriptPosition {
        std::string file;
        int index = 0;
    };
    // Every call level, outermost first, then the current position.
    std::vector<CScriptPosition> GetScriptStack() const;
    // Moves the current position; a file is loaded first. True when it cannot be loaded.
    bool SetScriptPosition(const std::optional<std::string>& file, std::optional<int> index);
    // A block of a loaded script ("" is the current script); null when there is none.
    const CScriptBlock* FindBlock(const std::string& file, int index) const;

    // Calls nested deeper than this are refused with a log line instead of growing forever.
    static constexpr size_t maxCallDepth = 10000;
    // Blocks run from inside a handler (the tag tag, Lua) nest on the machine stack: deeper
    // nesting is refused with a log line, so a tag that issues itself cannot overflow it.
    static constexpr int maxTagNesting = 200;

private:
    class CBlockRun;
    // Snapshots are made from and given back to the engine's state (SaveData.cpp, CoreSave.cpp).
    friend class CSaveData;

    // The frame step (CoreUpdate.cpp).
    bool RunPass();
    bool RunNextBlock();
    // The blocks of the caret's script, or nullptr when it is not loaded.
    std::vector<CScriptBlock>* CurrentScriptBlocks();
    enum UI_ACTION { UI_NONE, UI_NEXT_PASS, UI_END };
    UI_ACTION CheckUserInterface();
    void ReloadScripts();
    bool CheckWaits();
    bool IsAutomodeSoundPlaying() const;
    void TrackAlreadyRead(std::vector<bool>& read, int index, const CScriptBlock& block);
    void RunUnknownTag(CScriptBlock& block);
    // The handler and compiled "$" values of `block` (a CBlockRun), worked out on its first
    // run and kept in the block (BlockRun.cpp).
    const std::shared_ptr<const CScriptBlock::CRunCache>& PrepareRun(const CScriptBlock& block);
    // The integer a "data" value came to, for the var tag to store without reading its text back.
    struct CIntegerData {
        const CScriptBlock* block = nullptr;   // the evaluated block it belongs to (null: none)
        int32_t value = 0;
    };
    // `block` with its "$" values evaluated, in the working block of the current nesting level;
    // `data` is set when the "data" value is an integer.
    CScriptBlock& EvaluateAttributes(const CScriptBlock& block, const CBlockRun& run, CIntegerData& data);
    void TraceTag(const CScriptBlock& block, const CScriptBlock& evaluated);
    void ResetState();
    void ClearLayerTree();
    // Everything Start does before loading the boot script (a load starts from here too).
    void ResetToStart();
    // The volume defaults, then the global and system save files over them.
    void ReadGlobalFiles();

    // Save data (CoreSave.cpp): the save tags, the state a snapshot holds and its restoring.
    void RegisterSaveTags();
    void TagSave(CScriptBlock& block, bool restoring);
    void TagLoad(CScriptBlock& block, bool restoring);
    void TagAutoSave(CScriptBlock& block, bool restoring);
    bool RunSaveVarForm(const CScriptBlock::Attributes& attributes);
    // The already-read marks as script name to the indexes read, and back.
    std::map<std::string, std::set<int32_t>> GetAlreadyReadRecord() const;
    void SetAlreadyReadRecord(const std::map<std::string, std::set<int32_t>>& record);
    void CaptureSnapshot(CSnapshot& snapshot);
    // True when the snapshot cannot be used (a script it names does not load); the game is then
    // as it was.
    bool RestoreSnapshot(CSnapshot& snapshot, const std::string& file);
    void RepairCallStack();
    void ReplayMessagePages(const CSnapshot& snapshot);
    void ReplayLayers(const CSnapshot& snapshot);

    // Every use of the variable store goes through these (CoreVariables.cpp).
    std::string Evaluate(const std::string& expression);
    void SetVariable(const std::string& name, int value);
    int GetIntVariable(const std::string& name);
    void OpenLocalScope();
    void CloseLocalScope();
    void SetLocalVariable(const std::string& name, const std::string& value);
    void ResetVariables();
    void PublishSystemVariables();
    void CreateVarCommand();
    // The var forms that read the screen and the layer tree (CoreGraphics.cpp); false when
    // the block is none of them.
    bool RunScreenVarForm(const CScriptBlock::Attributes& attributes);
    void StoreLayerInfo(const std::string& prefix, const std::string& path);

    // Tag handlers (FlowTags.cpp) and the table that names them. Tags are added in
    // RegisterTags, or later with RegisterTag.
    void RegisterTags();
    // Adds or replaces the handler of `name`; blocks find the new table on their next run.
    void RegisterTag(const std::string& name, Handler handler);
    void TagGoto(CScriptBlock& block, bool restoring);
    void TagTag(CScriptBlock& block, bool restoring);
    void TagStop(CScriptBlock& block, bool restoring);
    void TagJump(CScriptBlock& block, bool restoring);
    void TagCall(CScriptBlock& block, bool restoring);
    void TagReturn(CScriptBlock& block, bool restoring);
    void TagExit(CScriptBlock& block, bool restoring);
    void TagClickWait(CScriptBlock& block, bool restoring);
    void TagWait(CScriptBlock& block, bool restoring);
    void TagMacroAdd(CScriptBlock& block, bool restoring);
    void TagMacroDel(CScriptBlock& block, bool restoring);
    void TagCondition(CScriptBlock& block, bool restoring);
    void TagLua(CScriptBlock& block, bool restoring);
    void TagDebug(CScriptBlock& block, bool restoring);
    void TagDebugPrint(CScriptBlock& block, bool restoring);
    void TagVar(CScriptBlock& block, bool restoring);
    void TagCallLua(CScriptBlock& block, bool restoring);
    // Script host uses (CoreLua.cpp): lua bodies at load, and the tag filter (true: suppressed).
    void RunLuaBlocks(const std::string& script, std::vector<CScriptBlock>& blocks);
    bool FilterTag(const CScriptBlock& block);
    void TagKeyConfig(CScriptBlock& block, bool restoring);
    void TagMouse(CScriptBlock& block, bool restoring);
    // Layer tweens and tween queues (TweenTags.cpp).
    void RegisterTweenTags();
    void TagLyTween(CScriptBlock& block, bool restoring);
    void TagLyTweenDel(CScriptBlock& block, bool restoring);
    void TagTweenSet(CScriptBlock& block, bool restoring);
    void TagTweenSetEnd(CScriptBlock& block, bool restoring);
    std::function<void()> MakeTweenCompletion(const CScriptBlock& block, bool restoring);
    void RecordTween(const std::string& id, const CScriptBlock& block);
    void ResetTweens();
    // Layer tags (LayerTags.cpp, LayerEditTags.cpp) and event binding tags (EventTags.cpp).
    void RegisterLayerTags();
    void TagLyc(CScriptBlock& block, bool restoring);
    void TagLydel(CScriptBlock& block, bool restoring);
    void TagLyprop(CScriptBlock& block, bool restoring);
    void TagLyedit(CScriptBlock& block, bool restoring);
    void TagLydrag(CScriptBlock& block, bool restoring);
    void TagLyevent(CScriptBlock& block, bool restoring);
    void TagFlip(CScriptBlock& block, bool restoring);
    void TagSetOn(CScriptBlock& block, bool restoring);
    void TagDelOn(CScriptBlock& block, bool restoring);
    // Animation layers (AnimeTag.cpp).
    void TagAnime(CScriptBlock& block, bool restoring);
    void InitAnimation(CScriptBlock& block, bool restoring, std::shared_ptr<ILayer> frame,
                       std::shared_ptr<ISurface> image);
    // Removes the layer at id with everything below it and, unless restoring, its record.
    void RemoveLayerTree(const std::string& id, bool restoring);
    void LogSurfaceReport();
    // "script(line): [tag attribute="value"] text", text given in UTF-8.
    void LogTagProblem(int level, const CScriptBlock& block, const char* attribute, const char* text);
    // The event action of a binding tag: dispatches a copy of the block.
    std::function<void()> MakeEventAction(int kind, bool penetration, const CScriptBlock& block);
    // Message layers (MessageLayers.cpp): the registry, the current layer, the records of
    // the page, what waits hand to the text, and the click-wait glyph (GlyphTags.cpp).
    enum GENERAL_LAYER { GENERAL_KEEP, GENERAL_PLACE, GENERAL_REMOVE };
    void RegisterMessageTags();
    // The layer of that name, made on first use; null without a stage.
    CLinkableTextLayer* GetOrCreateMessageLayer(const std::string& name, GENERAL_LAYER general);
    // The layers "backlog" and "" with the stage, so its first picture has them.
    void CreateMessageLayers();
    void ResetMessageLayers();
    void SelectMessageLayer(const std::string& name);
    void RecordMessageTag(const CScriptBlock& block, bool restoring);
    // The printed text starts its in-effects (none while skipping) at a wait.
    void StartPrintedText();
    bool AreInEffectsDone() const;
    bool AreOutEffectsDone() const;
    void FinishInEffects();
    // Print and /ruby on a full layer: the rest waits for a click and a new page.
    void QueueOverflow(const CScriptBlock& again);
    bool RunMessageVarForm(const CScriptBlock::Attributes& attributes);
    void ShowClickGlyph();
    void TakeDownClickGlyph();
    void LogMessageProblem(int level, const CScriptBlock& block, const char* text);
    void LogLayerChange(const CScriptBlock& block, const std::string& name);
    void TagPrint(CScriptBlock& block, bool restoring);
    void TagRt(CScriptBlock& block, bool restoring);
    void TagRp(CScriptBlock& block, bool restoring);
    void TagSceInOut(CScriptBlock& block, bool restoring);
    void TagSceTween(CScriptBlock& block, bool restoring);
    void TagFontDefault(CScriptBlock& block, bool restoring);
    void TagFontInit(CScriptBlock& block, bool restoring);
    void TagFont(CScriptBlock& block, bool restoring);
    void TagFontEnd(CScriptBlock& block, bool restoring);
    void TagProhibit(CScriptBlock& block, bool restoring);
    void TagIndent(CScriptBlock& block, bool restoring);
    void TagRuby(CScriptBlock& block, bool restoring);
    void TagRubyEnd(CScriptBlock& block, bool restoring);
    void TagLink(CScriptBlock& block, bool restoring);
    void TagLinkEnd(CScriptBlock& block, bool restoring);
    void TagLinkEnable(CScriptBlock& block, bool restoring);
    void TagLinkDisable(CScriptBlock& block, bool restoring);
    void TagChgMsg(CScriptBlock& block, bool restoring);
    void TagChgMsgEnd(CScriptBlock& block, bool restoring);
    void TagGlyph(CScriptBlock& block, bool restoring);
    // The backlog (BacklogTags.cpp): its tags and var forms, the page end handing its page
    // over, and the player's backlog opened, paged and left.
    void RegisterBacklogTags();
    void TagWriteBacklog(CScriptBlock& block, bool restoring);
    void TagBacklog(CScriptBlock& block, bool restoring);
    void TagBacklogLayer(CScriptBlock& block, bool restoring);
    void BindBacklog(const std::string& name, const std::string& value);
    bool RunBacklogVarForm(const CScriptBlock::Attributes& attributes);
    void StoreBacklogPage(const CScriptBlock& rp);
    // Gives the backlog what it needs from the engine: text layers, voice links, the view.
    void ConnectBacklog();
    // Opens the player's backlog; false when there is nothing to show.
    bool OpenBacklog();
    // The BACKLOG status: closing, paging, and leaving past the newest page.
    void CheckBacklog();
    void LeaveBacklog();
    // A text layer with the message layers' font chain; null without a stage.
    std::shared_ptr<CLinkableTextLayer> NewTextLayer();
    // Screen transitions and screenshots (TransitionTags.cpp).
    void RegisterTransitionTags();
    void TagTrans(CScriptBlock& block, bool restoring);
    void TagTakeSs(CScriptBlock& block, bool restoring);
    void TagSaveSs(CScriptBlock& block, bool restoring);
    // The tween of a rule transition, or null when the rule picture cannot be used (logged).
    std::unique_ptr<TTween<int32_t>> StartRuleTransition(const CScriptBlock& block);
    // Fades the back page in over `time` ms; its end is EndEffect.
    void StartFadeEffect(int32_t time);
    // The end of a transition: the back page is shown and the script goes on.
    void EndEffect();
    // Cuts the running effect short: its tween completes (and so ends it) at once.
    void FinishEffect();
    void WriteScreenshot(const CScriptBlock& block, const std::string& file, int width, int height);
    // The system tags of the reading modes, exec, debugreload and reset (SystemTags.cpp).
    void RegisterSystemTags();
    void TagAutomode(CScriptBlock& block, bool restoring);
    void TagSkip(CScriptBlock& block, bool restoring);
    void TagHide(CScriptBlock& block, bool restoring);
    void TagRClick(CScriptBlock& block, bool restoring);
    void TagAlreadyRead(CScriptBlock& block, bool restoring);
    void TagExec(CScriptBlock& block, bool restoring);
    void TagDebugReload(CScriptBlock& block, bool restoring);
    void TagReset(CScriptBlock& block, bool restoring);
    // Services for the scenario (ServiceTags.cpp): the window title, a web page, files,
    // native plug-in calls, and the phone-only tags accepted as no-ops.
    void RegisterServiceTags();
    void TagCaption(CScriptBlock& block, bool restoring);
    void TagOpenBrowser(CScriptBlock& block, bool restoring);
    void TagFile(CScriptBlock& block, bool restoring);
    void TagCallNative(CScriptBlock& block, bool restoring);
    void TagNothing(CScriptBlock& block, bool restoring);
    void CopyFile(const CScriptBlock& block);
    void DeleteFile(const CScriptBlock& block);
    // Hiding the message window (Conceal.cpp): conceal hides the named tree layers (layer id
    // paths) and plays the current message layer's hide effects with its links off; reveal
    // undoes both with the show effects. Dragging is suspended in between.
    void Conceal(const std::set<std::string>& layers);
    void Reveal(const std::set<std::string>& layers);
    void ShowTreeLayers(const std::set<std::string>& layers, bool visible);
    // Shows or hides the tree layer at path; true when there is one.
    bool SetTreeLayerVisible(const std::string& path, bool visible);
    // Automode's indicator for the current message layer (ReadingModes.cpp).
    void ShowAutomodeIndicator(bool show);
    // Sliders among the stage's overlay objects (SliderTags.cpp).
    void RegisterSliderTags();
    void TagSlider(CScriptBlock& block, bool restoring);
    void TagUiDel(CScriptBlock& block, bool restoring);
    // Text input (TextInputTags.cpp): typing into the message layer, the edit field and the
    // dialog the engine draws, the waits they hold, and their slots.
    void RegisterTextInputTags();
    void TagIme(CScriptBlock& block, bool restoring);
    void TagDialog(CScriptBlock& block, bool restoring);
    CTextInputState& TextInput();
    std::shared_ptr<CFontRenderer> WidgetFonts() const;
    // Whether the message layer input or the field finished (once: the wait ends with it).
    bool IsTextInputFinished();
    void UpdateTextInput();
    void CloseDialog();
    void ResetTextInput();
    // The debug server on ini.DebugServer and the channel to the debugger (CoreDebug.cpp).
    void StartDebugServer();
    void OpenDebugChannel();
    void UpdateDebugging();
    void CloseDebugChannel();
    // Sound (SoundTags.cpp): the tags, the per-frame duties, and the waits on effects.
    void RegisterSoundTags();
    // Forgets every sound and the sound record; new managers, so everything falls silent.
    void ResetSound();
    void UpdateSound();
    bool IsSoundWaitOver();
    void TagSPlay(CScriptBlock& block, bool restoring);
    void TagSStop(CScriptBlock& block, bool restoring);
    void TagSePlay(CScriptBlock& block, bool restoring);
    void TagSeStop(CScriptBlock& block, bool restoring);
    void TagSXFade(CScriptBlock& block, bool restoring);
    void TagSFade(CScriptBlock& block, bool restoring);
    void TagSPan(CScriptBlock& block, bool restoring);
    void TagSeFade(CScriptBlock& block, bool restoring);
    void TagSePan(CScriptBlock& block, bool restoring);
    void TagVoice(CScriptBlock& block, bool restoring);
    void TagVoiceEnd(CScriptBlock& block, bool restoring);
    // "get_sound_info"; false when the block is another var form.
    bool RunSoundVarForm(const CScriptBlock::Attributes& attributes);
    void StoreSoundInfo(const std::string& prefix, int n);
    void TagSetOnSoundFinish(CScriptBlock& block, bool restoring);
    void TagDelOnSoundFinish(CScriptBlock& block, bool restoring);
    bool FindFinishTarget(const CScriptBlock& block, CSoundManager*& manager, int& n);
    // Gain, pan and play of a sound just created by a tag; false when it could not be made.
    bool StartSound(CSoundManager& manager, int n, const CScriptBlock& block, bool loop);
    int SeChannel(const std::string& id) const;
    // The network tags (HttpTags.cpp): the one HTTP request of httpget and httppost, advanced
    // in the HTTP status, and unison.
    void RegisterHttpTags();
    void TagHttp(CScriptBlock& block, bool restoring);
    void TagUnison(CScriptBlock& block, bool restoring);
    // Queues the tag's request on `request`; true when it cannot be queued.
    bool QueueHttpRequest(const CScriptBlock& block, CHttpSocket& request);
    // The httppost form: the URL-encoded text and the multipart parts; true when a part is a file.
    bool CollectFormFields(const CScriptBlock& block, std::string& encoded, std::vector<CMimeMultiPart>& parts);
    // Sets the tag's result variables, drops the request and continues as the tag says.
    void FinishHttp(const CScriptBlock& tag, int code, const std::string& text);
    // Advances the request; true once nothing is left to wait for (none, or cancelled).
    bool IsHttpDone();
    // Video (VideoTags.cpp): MJA animations on layers, full-window movies with the VIDEO
    // status and its skip input, and the wait on a video layer.
    void TagVideo(CScriptBlock& block, bool restoring);
    void ShowMja(CScriptBlock& block, bool restoring);
    void PlayMovie(CScriptBlock& block);
    void CheckMovie();
    void StopMovie();
    bool IsVideoLayerOver();

    const CFileFactory& files;
    CInput* rawInput;
    std::unique_ptr<CVelmoraKeyConfig> keyConfig;
    std::unique_ptr<CEngineInput> engineInput;
    IEngineInput* input = nullptr;
    std::map<std::string, Handler> tags;
    uint64_t tableStamp = 0;   // changes with every change of the tag table
    std::unique_ptr<CVelmoraVariables> variables;
    std::unique_ptr<CVarCommand> varCommand;
    std::shared_ptr<CStage> stage;
    IWindow* window = nullptr;   // the stage's window (its title); null without a screen
    std::function<bool()> isFullScreen;
    std::function<void()> switchFullScreen;
    std::mt19937 random;

    // Scripts and position.
    std::map<std::string, std::vector<CScriptBlock>> scripts;
    std::map<std::string, std::map<std::string, int>> labels;
    // Scripts discarded while a block of theirs may still run; freed at the next frame.
    std::vector<std::map<std::string, std::vector<CScriptBlock>>> retiredScripts;
    // The caret's script and its read marks as last looked up (valid while the name matches).
    std::string cursorFile;
    std::vector<CScriptBlock>* cursorBlocks = nullptr;
    std::vector<bool>* cursorRead = nullptr;
    // Working copies of blocks whose values are evaluated, one per tag nesting level.
    std::vector<std::unique_ptr<CScriptBlock>> workingBlocks;
    // Set for the handler of the block being run (restored after a nested run).
    CIntegerData integerData;
    std::vector<std::string> macroFiles;
    std::unique_ptr<CCaret> caret;
    std::vector<CCaret> callStack;
    std::deque<CScriptBlock> deferredHandlers;
    CScriptBlock systemEvents[SYSTEM_EVENT_COUNT];
    std::map<int, CScriptBlock> keyEvents;
    CLayerRecord layerRecord;
    std::unique_ptr<CMessageState> messages;
    std::shared_ptr<CBackLog> backlog;
    // The tree layer that holds the bound stack view (null when unbound).
    std::shared_ptr<ILayer> backlogHolder;

    // The tween queue open between tweenset and /tweenset, the paths its tweens drive, and
    // whether one of them makes the script wait once the queue starts.
    std::unique_ptr<CTweenQueue> openQueue;
    std::set<std::string> queuedPaths;
    bool queuedSync = false;
    // The tween that drives the running transition (0: none was started).
    int32_t effectTween = 0;

    // Sound: what the managers are made of, the music and effect managers, the current and
    // the fading previous track, the effect channels by name, and what a save keeps of them.
    std::shared_ptr<ISoundPlayerFactory> soundPlayerFactory;
    std::shared_ptr<CSoundLoaders> soundLoaders;
    std::unique_ptr<CSoundManager> bgmManager, seManager;
    int currentBgm = 0, previousBgm = 0;
    std::map<std::string, int> seChannels;
    CSoundRecord soundRecord;
    std::unique_ptr<CSaveData> saveData;
    int autosaveMode = 0;

    // The text input slots; null until the first text input tag.
    std::shared_ptr<CTextInputState> textInput;

    // The full-window movie (it draws on the stage, declared above, so it goes first) and
    // what ends it early: 0 nothing, 1 the decide role or skipping, 2 role 1.
    std::unique_ptr<CVideo> video;
    int videoSkip = 1;

    // The request of httpget/httppost, if one runs, and unison's time limit.
    std::unique_ptr<CVelmoraHttp> http;
    uint32_t unisonTimeLimit = 30000;

    // Already-read bookkeeping.
    std::map<std::string, std::vector<bool>> alreadyRead;   // script name to a mark per block
    bool alreadyReadTracking = true;
    int lastAlreadyRead = 0;

    // Modes.
    bool automodeAllowed = false, automode = false;
    // Whether a click (role 10, else role 11) and the stop tag end automode.
    bool automodeStopByClick = true, automodeStopByStop = true;
    // Effect channel ids whose sound holds automode's page turn while it plays.
    std::vector<std::string> automodeSounds;
    // Per message layer name, the layer id path shown while automode is on; and the one shown.
    std::map<std::string, std::string> automodeIndicators;
    std::string shownIndicator;
    bool hideAllowed = false;
    std::set<std::string> hideLayers;
    bool skipAllowed = true, commandSkip = false, controlSkip = false, skipUnread = false;
    bool hideRequest = false, backlogRequest = false, rightClickRequest = false;
    bool rightClickEnabled = false, rightClickMode = false;
    int rightClickDepth = 0;
    std::string rightClickFile = "rclick.iet";
    bool clickTaken[2] = {false, false};

    int currentLine = 0;   // line of the block being executed, for messages
    int tagNesting = 0;    // ExecuteTag calls on the machine stack
    int charset = 0;
    int debugMode = 0;
    int debugLevel = 0;
    CLogBuffer logBuffer;
    std::unique_ptr<CProcessCommunication> debugChannel;
    std::unique_ptr<CServerSocket> debugServer;
    // A server replaced while its own request ran (Lua restarting the engine) lives to the
    // end of that round.
    std::unique_ptr<CServerSocket> retiredServer;
    bool serverUpdating = false;
    LogOutput logOutput;
    MessageBox messageBox;
    uint32_t now = 0;
    std::string luaHooks[LUA_HOOK_COUNT];
    // Last, so it goes first: Lua code run while the state closes still finds the engine whole.
    std::unique_ptr<IScriptHost> scriptHost;
};
