// The reference message window (ruby, outline, shadow, mixed Japanese and Latin text, a link)
// drawn by the software renderer through the stage as a message layer, against its golden
// picture; and the stage's change signal around it: typing draws, a still page does not.
#include <gtest/gtest.h>

#include "bench/scene/MessageScene.h"
#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "tests/stage/StageGolden.h"
#include "tests/stage/StageTestUtil.h"
#include "text/LinkableTextLayer.h"

TEST(MessageWindow, SoftwarePictureMatchesTheGoldenAndOnlyChangesAreDrawn)
{
    CSoftwareScreen screen(320, 180);
    CStage stage(screen.renderer, true, {320, 180, false});
    CMessageScene scene = BuildMessageScene(screen.renderer, 320, 180, 16, messageFontFile);
    stage.GetRoot()->Set("panel", std::make_shared<CVelmoraLayer>(screen.renderer, CLayerSet::KIND_LAYER, scene.panel));
    stage.Flip();
    stage.GetMessageLayers()["message"] = {scene.text, false};
    PrintMessagePage(*scene.text, 1);
    stage.Update();
    stage.Render();
    stagegolden::ExpectGolden(*screen.renderer, "message-window");

    stage.Update();
    EXPECT_FALSE(stage.HasChanged()) << "a still page";
    scene.text->Print("!");
    EXPECT_TRUE(stage.HasChanged()) << "a typed character";
    stage.Update();
    stage.Render();
    stage.Update();
    EXPECT_FALSE(stage.HasChanged()) << "still again";
}
