// Pictures from the surface manager under OpenGL: the stage's manager makes them with the
// renderer, so they are textures, and they show as the software renderer shows the same files.
#include "tests/graphics_gl/GlTestSupport.h"

#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "graphics/gl/GpuSurface.h"
#include "graphics/image/SurfaceManager.h"

namespace {
std::string Fixture(const char* name)
{
    return std::string(VELMORA_SOURCE_DIR) + "/tests/fixtures/images/" + name;
}

// A PNG with alpha and a JPEG side by side; the software renderer draws into an opaque 24-bit
// target, as the OpenGL screen composites.
gltest::CPicture DrawPictures(const std::shared_ptr<IGraphicsRenderer>& renderer, bool software, bool& textures)
{
    CStage stage(renderer, software, {64, 48, false});
    textures = true;
    const std::pair<const char*, int> pictures[] = {{"rgba8.png", 4}, {"rgb444.jpg", 30}};
    for (const auto& [file, left] : pictures) {
        std::shared_ptr<ISurface> surface = stage.GetSurfaceManager()->Get(Fixture(file));
        textures = textures && dynamic_cast<CGpuSurface*>(surface.get()) != nullptr;
        std::shared_ptr<ILayer> layer = renderer->CreateLayer();
        layer->SetSurface(surface);
        layer->SetLeft(left);
        layer->SetTop(10);
        stage.GetRoot()->Set(file, std::make_shared<CVelmoraLayer>(renderer, CLayerSet::KIND_LAYER, layer,
                                                                   stage.GetSurfaceManager()));
    }
    stage.Flip();
    auto screen24 = std::make_shared<CSurface>();
    screen24->Create(64, 48, ISurface::BITS_24, 0);
    screen24->Clear();
    if (software) renderer->SetRenderTarget(screen24);
    stage.Render();
    if (software) return gltest::ReadPicture(*screen24);
    return gltest::CopyScreen(*renderer);
}

using CImageGlFixture = gltest::CGlFixture;
}

TEST_F(CImageGlFixture, ManagedPicturesAreTexturesShownLikeSoftware)
{
    bool gpuTextures = false, softwareTextures = true;
    const gltest::CPicture onGpu = DrawPictures(gpu, false, gpuTextures);
    const gltest::CPicture inSoftware = DrawPictures(software, true, softwareTextures);
    EXPECT_TRUE(gpuTextures);
    EXPECT_FALSE(softwareTextures);
    EXPECT_EQ(gltest::FirstDifference(onGpu, inSoftware, 3), "");
    // Both pictures are there: the PNG's opaque right column and the JPEG's red top row.
    EXPECT_GT(onGpu.At(19, 10)[2], 200);
    EXPECT_GT(onGpu.At(30, 10)[2], 200);
}
