// The reference message window drawn through the stage by the OpenGL renderer and by the
// software renderer: glyph sprites from the atlas pages agree within the tolerance of the
// reference scene.
#include "tests/graphics_gl/GlTestSupport.h"

#include "bench/scene/MessageScene.h"
#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "text/LinkableTextLayer.h"

namespace {
const int WIDTH = 320;
const int HEIGHT = 180;

// The glyph cache serves the whole process: each renderer gets a spelling of the font file of
// its own, so the OpenGL run draws from pages made by the OpenGL renderer.
gltest::CPicture DrawWindow(const std::shared_ptr<IGraphicsRenderer>& renderer, bool software)
{
    CStage stage(renderer, software, {WIDTH, HEIGHT, false});
    const std::string face = software ? messageFontFile : "/usr/share/fonts/opentype/ipafont-gothic/./ipag.ttf";
    CMessageScene scene = BuildMessageScene(renderer, WIDTH, HEIGHT, 16, face);
    stage.GetRoot()->Set("panel", std::make_shared<CVelmoraLayer>(renderer, CLayerSet::KIND_LAYER, scene.panel));
    stage.Flip();
    stage.GetMessageLayers()["message"] = {scene.text, false};
    PrintMessagePage(*scene.text, 1);
    auto screen24 = std::make_shared<CSurface>();
    screen24->Create(WIDTH, HEIGHT, ISurface::BITS_24, 0);
    stage.Update();
    if (software) {
        screen24->Clear();
        renderer->SetRenderTarget(screen24);
    }
    stage.Render();
    if (software) return gltest::ReadPicture(*screen24);
    return gltest::CopyScreen(*renderer);
}

using CWindowFixture = gltest::TGlFixture<WIDTH, HEIGHT>;
}

TEST_F(CWindowFixture, OpenGlMessageWindowMatchesTheSoftwareOne)
{
    const gltest::CPicture soft = DrawWindow(software, true);
    const gltest::CPicture gl = DrawWindow(gpu, false);
    ASSERT_EQ(gl.width, WIDTH);
    EXPECT_EQ(gltest::FirstDifference(soft, gl, 3), "");
}
