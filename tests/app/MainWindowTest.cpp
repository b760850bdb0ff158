// The main window on the headless platform: the close button with and without a script
// handler, Alt+Enter, and the frame loop's end when the script exits.
#include <gtest/gtest.h>

#include <functional>

#include "base/DynamicVariables.h"
#include "app/MainWindow.h"
#include "files/FileFactory.h"
#include "platform/IPlatform.h"
#include "platform/headless/HeadlessInput.h"
#include "platform/headless/HeadlessWindow.h"
#include "sound/Mixer.h"
#include "display/AnimationLayer.h"
#include "display/Stage.h"
#include "display/Tween.h"
#include "display/TweenRegistry.h"
#include "display/VelmoraLayer.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/MemorySurface.h"
#include "script/core/Velmora.h"
#include "script/variables/VelmoraVariables.h"
#include "tests/support/TempFolder.h"

namespace {
// The main window with its rest query in reach.
class CRestProbeWindow : public CMainWindow {
public:
    using CMainWindow::CMainWindow;
    using CMainWindow::GetRestLimit;
    using CMainWindow::IsAtRest;
};

// Each test gets a fresh game folder made current, a headless platform and a main window already
// created. Members are built in declaration order, so `here` needs `game` above it and `main`
// needs `platform` and `files` above it.
class CMainWindowFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // The boot script stops at a click wait straight away. The `closing` label sets `handled`
        // to 1 and then waits again, so a close routed there leaves the loop running and the
        // variable readable.
        game.Write("main.iet", "[@]\n*closing\n[var name=handled data=1][@]\n");
        // These settings are read by `CreateMain`, so they must be in place before it.
        CDynamicVariables& config = CDynamicVariables::GetInstance();
        config.SetString("ini.Boot", "main.iet");
        config.SetString("ini.Charset", "utf-8");
        config.SetInt("ini.DebugMode", 0);
        config.SetBool("ini.ScreenSaver", false);
        // `CreateMain` reports success as false; the shrunk-desktop test below expects true
        // together with an error text.
        ASSERT_FALSE(main.CreateMain(CWindow::CENTRE, CWindow::CENTRE, 320, 240, "", 0x00CA0000u));
    }

    // Runs up to `frames` frames with `event` waiting before the first; returns the frames run.
    int RunWith(CWindowEvent::TYPE type, int frames, bool alt = false, int key = 0)
    {
        CWindowEvent event;
        event.type = type;
        event.alt = alt;
        event.virtualKey = key;
        // The event is queued before `Run`, so the first frame already handles it.
        window().PushEvent(event);
        // The hook is called with the frame index and the loop goes on while it returns true.
        // `frame < frames` therefore allows exactly `frames` frames, unless the window ends the
        // loop sooner. Each call replaces the previous hook.
        main.SetFrameHook([frames](int frame) { return frame < frames; });
        main.Run();
        // This is the number of frames actually run: 0 when a close ends the loop before the first
        // frame.
        return main.GetFrame();
    }

    // This cast holds only because the platform below is made as "headless".
    CHeadlessWindow& window() { return static_cast<CHeadlessWindow&>(platform->GetWindow()); }

    CTempFolder game;
    CCurrentFolder here{game.Path()};
    std::unique_ptr<IPlatform> platform = CreatePlatform("headless");
    CFileFactory files;
    CRestProbeWindow main{*platform, files};
};
}

TEST_F(CMainWindowFixture, CloseWithoutHandlerEndsAtOnce)
{
    // With no handler, the close quits before any frame runs.
    EXPECT_EQ(RunWith(CWindowEvent::CLOSE, 10), 0);
    EXPECT_TRUE(main.IsQuitting());
}

TEST_F(CMainWindowFixture, CloseWithHandlerKeepsRunningTheHandler)
{
    // Routing the window button to the `closing` label turns the close into a script jump, so all
    // ten frames still run.
    main.GetEngine().SetSystemEvent(CVelmora::WINDOW_BUTTON, CScriptBlock("", {{"label", "closing"}}, 0));
    EXPECT_EQ(RunWith(CWindowEvent::CLOSE, 10), 10);
    EXPECT_EQ(main.GetEngine().GetVariables().GetString("handled"), "1");
}

TEST_F(CMainWindowFixture, SoftwareRendererKeepsTheWindowAsItIs)
{
    // Headless runs draw with the software renderer, whose picture keeps the first size.
    ASSERT_TRUE(main.GetEngine().GetStage()->IsSoftware());
    EXPECT_FALSE(window().GetStyle().resizable);
    // Alt with key 13 is Alt+Enter, which the software renderer refuses. A maximize request leaves
    // the client width at 320 as well.
    RunWith(CWindowEvent::KEY_DOWN, 2, true, 13);
    EXPECT_FALSE(window().IsFullScreen());
    RunWith(CWindowEvent::MAXIMIZE, 4);
    EXPECT_FALSE(window().IsFullScreen());
    int width, height;
    window().GetClientSize(width, height);
    EXPECT_EQ(width, 320);
}

TEST_F(CMainWindowFixture, ExecMinimizesTheWindow)
{
    // Minimize comes first and full screen second; the refused full screen must not undo the
    // minimize.
    for (const char* command : {"minimize", "fullscreen"}) {
        CScriptBlock block("exec", {{"command", command}}, 0);
        main.GetEngine().ExecuteTag(block, false);
    }
    EXPECT_TRUE(window().IsMinimized());
    EXPECT_FALSE(window().IsFullScreen());   // as Alt+Enter: not with the software renderer
}

TEST_F(CMainWindowFixture, ScriptsReadTheScreen)
{
    // `system` attributes copy engine state into variables: the width given to `CreateMain` and
    // "0" for a window that is not full screen.
    CScriptBlock block("var", {{"name", "w"}, {"system", "screen_width"}}, 0);
    main.GetEngine().ExecuteTag(block, false);
    block = CScriptBlock("var", {{"name", "f"}, {"system", "fullscreen"}}, 0);
    main.GetEngine().ExecuteTag(block, false);
    EXPECT_EQ(main.GetEngine().GetVariables().GetString("w"), "320");
    EXPECT_EQ(main.GetEngine().GetVariables().GetString("f"), "0");
}

TEST_F(CMainWindowFixture, LayerInfoForOneLayerAndForTheWholeTree)
{
    CStage& stage = *main.GetEngine().GetStage();
    std::shared_ptr<ILayer> image = stage.GetRenderer()->CreateLayer();
    auto picture = std::make_shared<CSurface>();
    picture->Create(30, 20, ISurface::BITS_32, 0);
    image->SetSurface(picture);
    // Setting the dotted path "bg.face" also puts its parent "bg" in the tree, which is why both
    // listings below count two layers.
    stage.GetRoot()->Set("bg.face", std::make_shared<CVelmoraLayer>(stage.GetRenderer(), CLayerSet::KIND_LAYER, image));
    stage.GetRoot()->Find("bg.face")->SetLeft(7);
    stage.GetRoot()->Find("bg.face")->SetXScale(98304);
    CVelmora& engine = main.GetEngine();
    // The three forms: an `id` fills fields of that one layer under `i`, `style=map` keys every
    // layer by its id under `t`, and neither gives a list in tree order under `n`.
    CScriptBlock one("var", {{"name", "i"}, {"system", "get_layer_info"}, {"id", "bg.face"}}, 0);
    engine.ExecuteTag(one, false);
    CScriptBlock all("var", {{"name", "t"}, {"system", "get_layer_info"}, {"style", "map"}}, 0);
    engine.ExecuteTag(all, false);
    CScriptBlock counted("var", {{"name", "n"}, {"system", "get_layer_info"}}, 0);
    engine.ExecuteTag(counted, false);
    // `n.1.alpha` reads 255 although no alpha was ever set on the layer.
    const std::pair<const char*, const char*> expected[] = {
        {"i.left", "7"}, {"i.width", "30"}, {"i.height", "20"}, {"i.xscale", "98304"}, {"i.visible", "1"},
        {"t.size", "2"}, {"t.bg.id", "bg"}, {"t.bg.face.id", "bg.face"}, {"t.bg.face.left", "7"},
        {"n.size", "2"}, {"n.0.id", "bg"}, {"n.1.id", "bg.face"}, {"n.1.alpha", "255"},
    };
    for (const auto& [name, value] : expected)
        EXPECT_EQ(engine.GetVariables().GetString(name), value) << name;
}

TEST_F(CMainWindowFixture, StillPictureIsPresentedOnceAndAgainOnExpose)
{
    // The script waits for a click: nothing changes after the first picture.
    main.SetFrameHook([](int frame) { return frame < 20; });
    main.Run();
    // After the first picture the script only waits, so the following frames present nothing new.
    EXPECT_EQ(window().GetPresentCount(), 1);
    // An expose forces exactly one more present and does not end the loop.
    EXPECT_EQ(RunWith(CWindowEvent::EXPOSED, 40), 40);
    EXPECT_EQ(window().GetPresentCount(), 2);
}

TEST_F(CMainWindowFixture, EachFrameAdvancesTheTweensAndShowsWhatTheyMoved)
{
    CStage& stage = *main.GetEngine().GetStage();
    std::shared_ptr<ILayer> image = stage.GetRenderer()->CreateLayer();
    auto picture = std::make_shared<CSurface>();
    picture->Create(8, 8, ISurface::BITS_32, 0);
    picture->Fill(0xFFFFFFFFu);
    image->SetSurface(picture);
    stage.GetRoot()->Set("x", std::make_shared<CVelmoraLayer>(stage.GetRenderer(), CLayerSet::KIND_LAYER, image));
    // The new layer is flipped in before `before` is taken, so the twelve presents counted below
    // belong to the frames alone.
    stage.Flip();
    std::shared_ptr<ILayer> x = stage.GetRoot()->Find("x");
    // The starting value -1 is recorded by the hook's first call, which comes before the tween's
    // first step. The next twelve calls record 0 to 11, thirteen values in all.
    x->SetLeft(-1);
    std::vector<int32_t> lefts;
    main.SetFrameHook([&](int frame) {
        lefts.push_back(x->GetLeft());
        return frame < 12;
    });
    // One step every 16 ms: one step per frame at 60 frames per second.
    RegisterTween(std::make_unique<TTween<int32_t>>([x](int32_t v) { x->SetLeft(v); }, 0, 1000, 16000, 0));
    const int before = window().GetPresentCount();
    main.Run();
    // The tween registry outlives the window, so leaving this tween registered would move a later
    // test's layers.
    DeleteAllTweens();
    EXPECT_EQ(window().GetPresentCount() - before, 12);
    EXPECT_EQ(lefts, (std::vector<int32_t>{-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(CMainWindowFixture, AHeldKeyAPlayingSoundOrARunningTweenIsNoRest)
{
    // This cast holds only on the headless platform.
    auto& keys = static_cast<CHeadlessInput&>(platform->GetInputDevice());
    std::shared_ptr<CMixerBuffer> sound = main.GetMixer()->CreateBuffer(44100, 16, 2, 44100 * 4);
    struct Case {
        const char* name;
        std::function<void(bool)> disturb;   // on (true) before the frames, off (false) after
    };
    const Case cases[] = {
        {"nothing", [](bool) {}},
        {"a held key", [&](bool on) { keys.SetKeyDown('A', on); }},
        {"a playing sound", [&](bool on) { on ? sound->Play(true) : sound->Stop(); }},
        {"a running tween", [](bool on) {
             // The tween's long duration keeps it running through both frames; its setter does
             // nothing.
             if (on) RegisterTween(std::make_unique<TTween<int32_t>>([](int32_t) {}, 0, 1, 100000, 0));
             else DeleteAllTweens();
         }},
    };
    // The counter counts the hook's own calls, so each `Run` stops after two frames whatever frame
    // numbers it passes. `run` lives until `Run` returns.
    auto twoFrames = [this] {
        int run = 0;
        main.SetFrameHook([&run](int) { return run++ < 2; });
        main.Run();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.disturb(true);
        twoFrames();
        // Only the undisturbed case is at rest. Two more frames after removing the disturbance
        // must return to rest, so every case starts from rest.
        EXPECT_EQ(main.IsAtRest(), std::string(c.name) == "nothing");
        c.disturb(false);
        twoFrames();
        EXPECT_TRUE(main.IsAtRest());
    }
}

TEST_F(CMainWindowFixture, ARestLastsUntilTheNextFrameOfAnAnimationAtMost)
{
    // Before any frame has run, no animation shortens the rest, and the limit is the plain cap.
    EXPECT_EQ(main.GetRestLimit(), CGameApplication::restLimit);
    uint32_t now = 0;
    // The animation reads its time from `now`, so the test moves it by hand. Its next frame is due
    // at 100 and the end marker at 900.
    CAnimationLayer animation([&now] { return now; });
    IGraphicsRenderer& renderer = *main.GetEngine().GetStage()->GetRenderer();
    animation.InitFrames(renderer.CreateLayer());
    animation.AddFrame(100, renderer.CreateLayer());
    animation.AddFrame(900, nullptr);   // the end marker
    main.SetFrameHook([](int frame) { return frame < 1; });
    main.Run();   // one frame, for the frame time
    // The animation counts from its clock's time, the window from its frame's: time spent
    // since the frame began is taken off (the headless clock moves only when told to).
    EXPECT_EQ(main.GetRestLimit(), 100u);
    platform->GetClock().Sleep(30);
    // After 30 ms of the frame have been spent, 100 − 30 leaves 70.
    EXPECT_EQ(main.GetRestLimit(), 70u);
    now = 80;
    // At `now` = 80 the next frame is 20 ms off, which is less than the 30 ms already spent, so
    // the limit is 0 and does not go below it.
    EXPECT_EQ(main.GetRestLimit(), 0u);   // due within the time already spent
    now = 150;
    // At `now` = 150 the next change is the end marker at 900, 750 ms away, which is more than the
    // cap, so the cap applies.
    EXPECT_EQ(main.GetRestLimit(), CGameApplication::restLimit);   // 750 ms to the loop's start
}

TEST(MainWindowSoftware, WindowShrunkToFitTheDesktopEndsStartUp)
{
    CTempFolder game;
    CCurrentFolder here{game.Path()};
    game.Write("main.iet", "[@]");
    CDynamicVariables::GetInstance().SetString("ini.Boot", "main.iet");
    std::unique_ptr<IPlatform> platform = CreatePlatform("headless");
    // A 300×200 desktop is smaller than the 320×240 game.
    static_cast<CHeadlessWindow&>(platform->GetWindow()).SetDesktopSize(300, 200);
    CFileFactory files;
    CMainWindow main{*platform, files};
    // Capture has to begin before `CreateMain`, because its error goes to stderr at once;
    // `GetCapturedStderr` ends the capture.
    testing::internal::CaptureStderr();
    // The software picture cannot follow a window smaller than the game.
    EXPECT_TRUE(main.CreateMain(CWindow::CENTRE, CWindow::CENTRE, 320, 240, "", 0x00CA0000u));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("デスクトップ解像度が不足しているため起動できません。"), std::string::npos);
}
