// The reference scene drawn by the software renderer through the stage, compared exactly with
// the golden pictures in tests/stage/golden (first frame, and after 20 animated frames, when
// cached pictures have been reused and rebuilt). On a mismatch the actual and difference
// pictures are left in the build folder. VELMORA_UPDATE_GOLDEN=1 rewrites the goldens.
#include <gtest/gtest.h>

#include "bench/scene/ReferenceScene.h"
#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "tests/stage/StageGolden.h"
#include "tests/stage/StageTestUtil.h"

TEST(ReferenceScene, SoftwarePictureMatchesTheGoldens)
{
    CSoftwareScreen screen(320, 240);
    CStage stage(screen.renderer, true, {320, 240, false});
    std::shared_ptr<CVelmoraLayer> scene = BuildReferenceScene(screen.renderer, 320, 240);
    stage.GetRoot()->Set("scene", scene);
    stage.Flip();
    stage.Update();
    stage.Render();
    stagegolden::ExpectGolden(*screen.renderer, "reference-scene");
    for (int frame = 1; frame <= 20; ++frame) {
        AnimateReferenceScene(*scene, frame);
        stage.Update();
        stage.Render();
    }
    stagegolden::ExpectGolden(*screen.renderer, "reference-scene-20");
}
