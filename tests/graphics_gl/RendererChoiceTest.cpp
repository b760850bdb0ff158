// The renderer table: OpenGL on a desktop window, the software renderer when forced or when the
// window has no OpenGL, and nothing for a window without a client area.
#include "tests/graphics_gl/GlTestSupport.h"

#include "graphics/RendererChoice.h"

TEST(RendererChoice, WindowWithoutOpenGlGetsTheSoftwareRendererSilently)
{
    CHeadlessWindow window;
    ASSERT_FALSE(window.Create(0, 0, 32, 24, {}, ""));
    bool software = false;
    // Standard error is captured around this one call only, so any warning printed by the fallback
    // makes the empty-string check fail.
    testing::internal::CaptureStderr();
    std::shared_ptr<IGraphicsRenderer> renderer = CreateRenderer(window, false, software);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(software);
    // The fallback must be the CGdiRenderer class, and it still takes its width of 32 from the
    // created window.
    EXPECT_TRUE(std::dynamic_pointer_cast<CGdiRenderer>(renderer));
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->GetWidth(), 32);
}

TEST(RendererChoice, WindowWithoutClientAreaGetsNone)
{
    // This window is never created, so CreateRenderer returns null; the out flag still comes back
    // true.
    CHeadlessWindow window;
    bool software = false;
    EXPECT_FALSE(CreateRenderer(window, false, software));
    EXPECT_TRUE(software);
}

TEST(RendererChoice, DesktopWindowGetsOpenGlUnlessSoftwareIsForced)
{
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    for (bool force : {false, true}) {
        SCOPED_TRACE(force);
        std::unique_ptr<IPlatform> platform = CreatePlatform("sdl");
        ASSERT_TRUE(platform);
        IWindow& window = platform->GetWindow();
        ASSERT_FALSE(window.Create(0, 0, 48, 32, {}, "velmora renderer choice"));
        // The flag starts as the opposite of the expected result, so the check below proves
        // CreateRenderer wrote it rather than left it alone.
        bool software = !force;
        std::shared_ptr<IGraphicsRenderer> renderer = CreateRenderer(window, force, software);
        ASSERT_TRUE(renderer);
        EXPECT_EQ(software, force);
        EXPECT_EQ(std::dynamic_pointer_cast<CGpuRenderer>(renderer) != nullptr, !force);
        EXPECT_EQ(renderer->GetHeight(), 32);
        // One begin, clear and end shows the chosen renderer can present a frame.
        renderer->BeginFrame();
        renderer->ClearScreen();
        renderer->EndFrame();
        // The renderer is released before its window is destroyed, and each pass makes a fresh
        // platform and window.
        renderer.reset();
        window.Destroy();
    }
}
