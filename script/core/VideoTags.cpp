// The video tag: with an id, an MJA animation becomes the content of a layer and plays in the
// tree while the script goes on; without one, a movie plays over the whole window while the
// script waits in the VIDEO status, which its end or (as the skip attribute allows) a click or
// skipping ends. Also the wait on a video layer.
#include <cstdlib>

#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "files/FileFactory.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/Surface.h"
#include "graphics/image/Mja.h"
#include "input/IEngineInput.h"
#include "script/core/Caret.h"
#include "script/core/LayerAttributes.h"
#include "script/core/Velmora.h"
#include "sound/movie/Video.h"

namespace {
const char* const NOT_FOUND = "指定されたファイルは見つかりません。";
const char* const NOT_SUPPORTED = "指定されたファイルは非対応形式です。";
const char* const BAD_PLACE = "指定された場所にはレイヤーを置けません。";
const int DECIDE_ROLE = 0;
const int RIGHT_CLICK_ROLE = 1;
}

void CVelmora::TagVideo(CScriptBlock& block, bool restoring)
{
    if (!stage) return;
    if (block.Has("id")) ShowMja(block, restoring);
    else PlayMovie(block);
}

void CVelmora::ShowMja(CScriptBlock& block, bool restoring)
{
    const std::string& name = block.Get("file");
    CFilePtr file = files.Create();
    if (file->Open(name.c_str()) && file->Open((name + ".mja").c_str())) return LogTagProblem(1, block, "file", NOT_FOUND);
    const std::shared_ptr<IGraphicsRenderer>& renderer = stage->GetRenderer();
    auto mja = std::make_shared<CMja>([this] { return now; }, [renderer] { return renderer->CreateSurface(); });
    const bool loop = block.Has("loop") && block.Get("loop") != "0";
    if (mja->Open(renderer->CreateSurface(), file, loop)) return LogTagProblem(1, block, "file", NOT_SUPPORTED);
    std::shared_ptr<ILayer> content = renderer->CreateLayer();
    content->SetSurface(mja->GetSurface());
    content->SetAnchorX(content->GetWidth() / 2);
    content->SetAnchorY(content->GetHeight() / 2);
    LayerAttributes::ApplyDisplayProperties(*content, block);
    const std::string& id = block.Get("id");
    RemoveLayerTree(id, restoring);
    // The frames are no images of the surface manager: the layer hands nothing back.
    auto layer = std::make_shared<CVelmoraLayer>(renderer, CLayerSet::KIND_LAYER, content);
    layer->SetAttachment(mja);
    stage->GetRoot()->Set(id, layer);
    if (id.empty() || stage->GetRoot()->Find(id) != layer) return LogTagProblem(1, block, "id", BAD_PLACE);
    if (!restoring) layerRecord.Start(id, block);
}

void CVelmora::PlayMovie(CScriptBlock& block)
{
    if (!video) video = std::make_unique<CVideo>(*stage, files, soundPlayerFactory);
    switch (video->Play(block.Get("file"), now)) {
    case CVideo::NOT_FOUND: return LogTagProblem(1, block, "file", NOT_FOUND);
    case CVideo::NOT_A_MOVIE: return LogTagProblem(1, block, "file", NOT_SUPPORTED);
    case CVideo::PLAYING: break;
    }
    videoSkip = block.Has("skip") ? std::atoi(block.Get("skip").c_str()) : 1;
    SetStatus(VIDEO);
}

// The VIDEO status, once per frame: the movie's end, or its skip input, ends it.
void CVelmora::CheckMovie()
{
    if (!video || !video->IsPlaying()) {
        RestoreStatus();
        return;
    }
    auto triggered = [this](int role) { return input && input->IsRoleTriggered(role); };
    const bool skipped = (videoSkip == 1 && (triggered(DECIDE_ROLE) || IsSkipping())) ||
                         (videoSkip == 2 && triggered(RIGHT_CLICK_ROLE));
    if (!skipped) return;
    video->Stop();
    RestoreStatus();
    SetVariable("s.clickskip", 1);
}

void CVelmora::StopMovie()
{
    if (video) video->Stop();
}

// A wait on a video layer ends when the layer is gone or its animation has ended.
bool CVelmora::IsVideoLayerOver()
{
    auto* layer = stage ? dynamic_cast<CVelmoraLayer*>(stage->GetRoot()->Find(caret->videoLayer).get()) : nullptr;
    return !layer || !layer->IsAttachmentBusy();
}
