// The reference scene drawn through the stage by the OpenGL renderer and by the software
// renderer: the pictures agree within a few steps per channel (blending rounds on the GPU where
// the software formulas truncate, and the two resample rotated edges slightly differently).
// Also: a second Init on the same window only resizes the back buffer.
#include "tests/graphics_gl/GlTestSupport.h"

#include "bench/scene/ReferenceScene.h"
#include "display/Stage.h"
#include "display/VelmoraLayer.h"

namespace {
const int WIDTH = 320;
const int HEIGHT = 240;

// The scene after `frames` animated frames through a stage. The OpenGL screen composites as an
// opaque 24-bit picture, so the software renderer draws into a 24-bit screen-size target for
// the comparison (its own 32-bit screen keeps a true alpha, and a translucent add that
// saturates comes out differently there).
gltest::CPicture DrawScene(const std::shared_ptr<IGraphicsRenderer>& renderer, bool software, int frames)
{
    CStage stage(renderer, software, {WIDTH, HEIGHT, false});
    std::shared_ptr<CVelmoraLayer> scene = BuildReferenceScene(renderer, WIDTH, HEIGHT);
    stage.GetRoot()->Set("scene", scene);
    stage.Flip();
    auto screen24 = std::make_shared<CSurface>();
    screen24->Create(WIDTH, HEIGHT, ISurface::BITS_24, 0);
    for (int frame = 0; frame <= frames; ++frame) {
        AnimateReferenceScene(*scene, frame);
        stage.Update();
        if (software) {
            screen24->Clear();
            renderer->SetRenderTarget(screen24);
        }
        stage.Render();
    }
    if (software) return gltest::ReadPicture(*screen24);
    return gltest::CopyScreen(*renderer);
}

using CSceneFixture = gltest::TGlFixture<WIDTH, HEIGHT>;
}

// Pixels where some channel differs by more than `tolerance`.
int CountDifferences(const gltest::CPicture& a, const gltest::CPicture& b, int tolerance)
{
    int count = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int c = 0; c < 3; ++c)
                if (std::abs(a.At(x, y)[c] - b.At(x, y)[c]) > tolerance) {
                    ++count;
                    break;
                }
    return count;
}

TEST_F(CSceneFixture, OpenGlPictureMatchesTheSoftwarePicture)
{
    for (int frames : {0, 20}) {
        SCOPED_TRACE(frames);
        const gltest::CPicture soft = DrawScene(software, true, frames);
        const gltest::CPicture gl = DrawScene(gpu, false, frames);
        ASSERT_EQ(gl.width, WIDTH);
        // Blending rounds on the GPU where the software formulas truncate: within 3 steps. Along
        // the hard edges of turned pictures a sample may fall on the other side of the edge:
        // a few pixels of the 76,800 may differ by more.
        EXPECT_LT(CountDifferences(soft, gl, 3), 100) << gltest::FirstDifference(soft, gl, 3);
        EXPECT_LT(CountDifferences(soft, gl, 48), 8) << gltest::FirstDifference(soft, gl, 48);
    }
}

TEST_F(CSceneFixture, InitAgainResizesTheBackBufferAndKeepsTextures)
{
    std::shared_ptr<ISurface> picture = gltest::MakeImage(*gpu, 4, 4, ISurface::BITS_24,
                                                          [](int, int) { return gltest::Rgb(10, 200, 30); });
    std::shared_ptr<ILayer> layer = gpu->CreateLayer();
    layer->SetSurface(picture);
    platform->GetWindow().SetBounds(0, 0, WIDTH * 2, HEIGHT);
    ASSERT_FALSE(gpu->Init(platform->GetWindow()));
    EXPECT_EQ(gpu->GetWidth(), WIDTH * 2);
    gpu->BeginFrame();
    gpu->ClearScreen();
    layer->SetLeft(WIDTH * 2 - 4);
    layer->Draw(CMatrix2D(), 255);
    gpu->EndFrame();
    const gltest::CPicture screen = gltest::CopyScreen(*gpu);
    ASSERT_EQ(screen.width, WIDTH * 2);
    EXPECT_EQ(screen.At(WIDTH * 2 - 1, 3)[1], 200);
    EXPECT_EQ(screen.At(0, 0)[1], 0);
}
