// The anime tag: animation layers built frame by frame. "init" makes the animation at a layer
// path with its first frame, "add" appends a frame, "end" sets the loop length. Like the other
// layer tags it changes the back page; flip shows it.
#include "base/Charset.h"
#include "display/AnimationLayer.h"
#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/Surface.h"
#include "graphics/image/SurfaceManager.h"
#include "script/core/LayerAttributes.h"
#include "script/core/Velmora.h"

namespace {
const char* const FILE_FAILED = "指定されたファイルは見つからないか、非対応形式です。";
const char* const NO_ANIMATION = "指定されたアニメーションが見つかりません。";
const char* const BAD_PLACE = "指定された場所にはレイヤーを置けません。";

// A frame image taken from the surface manager; it goes back unless an animation adopts it.
class CFrameImage {
public:
    explicit CFrameImage(CSurfaceManager& manager) : manager(manager) {}
    ~CFrameImage()
    {
        if (image) manager.Release(image);
    }
    CFrameImage(const CFrameImage&) = delete;
    CFrameImage& operator=(const CFrameImage&) = delete;

    std::shared_ptr<ISurface> Take() { return std::move(image); }

    std::shared_ptr<ISurface> image;

private:
    CSurfaceManager& manager;
};

enum FRAME_RESULT { FRAME_MADE, FRAME_NO_FILE, FRAME_NO_MASK };

// The frame's image layer, made as lyc makes one (centred anchor), then given the tag's display
// attributes, so an explicit anchor wins over the centre.
FRAME_RESULT MakeFrame(CStage& stage, const CScriptBlock& block, CFrameImage& image, std::shared_ptr<ILayer>& frame)
{
    CSurfaceManager& surfaces = *stage.GetSurfaceManager();
    image.image = surfaces.Get(block.Get("file"));
    if (!image.image) return FRAME_NO_FILE;
    std::shared_ptr<ISurface> mask;
    if (block.Has("mask")) {
        // Any format is taken: the image layer decides whether it can use the mask.
        mask = surfaces.Get(block.Get("mask"));
        if (!mask) return FRAME_NO_MASK;
        // The layer keeps the mask's pixels alive by itself; only frame images are handed back
        // with the animation, so the mask is handed back now.
        surfaces.Release(mask);
    }
    image.image->Economize();
    frame = stage.GetRenderer()->CreateLayer();
    frame->SetSurface(image.image);
    if (mask) frame->SetMask(mask);
    frame->SetAnchorX(frame->GetWidth() / 2);
    frame->SetAnchorY(frame->GetHeight() / 2);
    LayerAttributes::ApplyDisplayProperties(*frame, block);
    return FRAME_MADE;
}

// The back page's animation at path (copied from the shown one on its first change), or null.
CAnimationLayer* FindAnimation(CVelmoraLayer& root, const std::string& path)
{
    auto* set = dynamic_cast<CLayerSet*>(root.Find(path).get());
    if (!set || set->GetKind() != CLayerSet::KIND_OBJECT || !dynamic_cast<CAnimationLayer*>(set->GetBackDisplay().get()))
        return nullptr;
    return dynamic_cast<CAnimationLayer*>(set->MakeBackDisplay().get());
}
}

void CVelmora::TagAnime(CScriptBlock& block, bool restoring)
{
    if (!stage) return;
    const std::string& mode = block.Get("mode");
    const std::string& id = block.Get("id");
    CFrameImage image(*stage->GetSurfaceManager());
    std::shared_ptr<ILayer> frame;
    if (mode != "end") {
        const FRAME_RESULT made = MakeFrame(*stage, block, image, frame);
        if (made == FRAME_NO_FILE) return LogTagProblem(1, block, "file", FILE_FAILED);
        if (made == FRAME_NO_MASK) return LogTagProblem(1, block, "mask", FILE_FAILED);
    }
    if (mode == "init") return InitAnimation(block, restoring, frame, image.Take());
    CAnimationLayer* animation = FindAnimation(*stage->GetRoot(), id);
    if (!animation) return LogTagProblem(1, block, "id", NO_ANIMATION);
    const auto time = static_cast<uint32_t>(LayerAttributes::ToInt(block.Get("time")));
    if (mode == "add") {
        animation->AddFrame(time, frame);
        animation->AdoptImage(image.Take());
    } else if (mode == "end") {
        animation->AddFrame(time, nullptr);
    }
    // Any other mode changes nothing but is recorded all the same.
    if (!restoring) layerRecord.Append(id, block);
}

// A new animation replaces what is at id; it starts now and shows after the next flip.
void CVelmora::InitAnimation(CScriptBlock& block, bool restoring, std::shared_ptr<ILayer> frame,
                             std::shared_ptr<ISurface> image)
{
    const std::string& id = block.Get("id");
    auto animation = std::make_shared<CAnimationLayer>([this] { return now; });
    animation->InitFrames(std::move(frame));
    animation->AdoptImage(std::move(image));
    // From here on the holder owns the frame images: destroying it hands them back, also when
    // it finds no place in the tree.
    auto layer = std::make_shared<CVelmoraLayer>(stage->GetRenderer(), CLayerSet::KIND_OBJECT, animation,
                                                 stage->GetSurfaceManager());
    if (!id.empty()) {
        RemoveLayerTree(id, restoring);
        stage->GetRoot()->Set(id, layer);
    }
    if (id.empty() || stage->GetRoot()->Find(id) != layer) return LogTagProblem(1, block, "id", BAD_PLACE);
    if (!restoring) layerRecord.Start(id, block);
}
