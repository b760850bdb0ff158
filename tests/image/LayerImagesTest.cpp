// Images handed back to the surface manager: by layers when they are destroyed (once per image
// obtained, whatever their pages share), and the side picture the stage loads for its bars.
#include <gtest/gtest.h>

#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "graphics/image/SurfaceManager.h"
#include "tests/image/ImageTestUtil.h"
#include "tests/stage/StageTestUtil.h"
#include "tests/support/TempFolder.h"

namespace {
class CLayerImagesTest : public ::testing::Test {
public:
    void SetUp() override
    {
        folder.Write("pic.png", ReadBytes(FixturePath("rgba8.png")));
        folder.Write("side.png", ReadBytes(FixturePath("rgb8.png")));
        current = std::make_unique<CCurrentFolder>(folder.Path());
    }
    // An image-layer holder showing `name`, as a layer tag would make it.
    std::shared_ptr<CVelmoraLayer> ImageLayer(CStage& stage, const std::string& name)
    {
        std::shared_ptr<ILayer> layer = stage.GetRenderer()->CreateLayer();
        layer->SetSurface(stage.GetSurfaceManager()->Get(name));
        return std::make_shared<CVelmoraLayer>(stage.GetRenderer(), CLayerSet::KIND_LAYER, layer, stage.GetSurfaceManager());
    }

    CTempFolder folder;
    std::unique_ptr<CCurrentFolder> current;
};
}

TEST_F(CLayerImagesTest, DestroyedLayersHandTheirImageBackOnce)
{
    CSoftwareScreen screen(32, 24);
    CStage stage(screen.renderer, true, {32, 24, false});
    CSurfaceManager& manager = *stage.GetSurfaceManager();
    std::shared_ptr<CVelmoraLayer> one = ImageLayer(stage, "pic.png"), two = ImageLayer(stage, "pic.png");
    std::shared_ptr<ISurface> picture = one->GetSurface();
    ASSERT_TRUE(picture);
    EXPECT_EQ(manager.GetUserCount(picture), 2);
    // A changed back page is a copy sharing the image; the layer still holds it once.
    one->MakeBackDisplay()->SetLeft(5);
    // A copy of the layer shares the image without having obtained it.
    auto copy = std::dynamic_pointer_cast<CVelmoraLayer>(one->Clone(true));
    stage.GetRoot()->Set("one", one);
    stage.GetRoot()->Set("two", two);
    stage.Flip();
    one.reset();
    two.reset();
    copy.reset();
    stage.GetRoot()->Set("one", nullptr);
    stage.Flip();
    EXPECT_EQ(manager.GetUserCount(picture), 1);
    stage.GetRoot()->Set("two", nullptr);
    stage.Flip();
    EXPECT_EQ(manager.GetUserCount(picture), 0);
    EXPECT_TRUE(manager.GetActive().empty());
}

TEST_F(CLayerImagesTest, StageTilesTheSidePictureItLoaded)
{
    CSoftwareScreen screen(40, 10);   // a 10 x 10 game: bars 15 pixels wide
    CStage::CSettings settings{10, 10, false};
    settings.sidePicture = "side";
    CStage stage(screen.renderer, true, settings);
    EXPECT_EQ(stage.GetSurfaceManager()->GetActive().count("side"), 1u);
    stage.Render();
    // The bars show the picture from their left edges: row 3 of rgb8.png at columns 0 and 25.
    auto picture = std::make_shared<CSurface>();
    ASSERT_FALSE(EngineLoaders()->LoadNamed(picture, "side.png"));
    const uint32_t expected = static_cast<uint32_t>(picture->GetPixel(CPoint(0, 3))) | 0xFF000000u;
    EXPECT_EQ(screen.Presented(0, 3), expected);
    EXPECT_EQ(screen.Presented(25, 3), expected);
    // A picture that does not load leaves the bars black.
    CStage::CSettings missing{10, 10, false};
    missing.sidePicture = "nothing";
    CStage plain(screen.renderer, true, missing);
    plain.Render();
    EXPECT_EQ(screen.Presented(0, 3), 0xFF000000u);
}
