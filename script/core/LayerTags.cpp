// The tags that build the layer tree: lyc (image and colour layers, masks), lydel / animedel,
// lyprop and flip. Changes go to the back page; flip shows it.
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <string_view>

#include "base/Charset.h"
#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "graphics/IGraphicsRenderer.h"
#include "graphics/Surface.h"
#include "graphics/image/SurfaceManager.h"
#include "script/core/Caret.h"
#include "script/core/LayerAttributes.h"
#include "script/core/Velmora.h"

namespace {
const char* const FILE_FAILED = "指定されたファイルは見つからないか、非対応形式です。";
const char* const NO_LAYER = "指定されたレイヤーが見つかりません。";
const char* const BAD_PLACE = "指定された場所にはレイヤーを置けません。";

// A plain colour surface for lyc: six hex digits are an opaque colour, anything else carries
// its alpha in the top byte. Null when the description is incomplete or cannot be made.
std::shared_ptr<ISurface> MakeColorSurface(IGraphicsRenderer& renderer, const CScriptBlock& block)
{
    if (!block.Has("width") || !block.Has("height") || !block.Has("color")) return nullptr;
    uint32_t color = 0;
    if (LayerAttributes::ParseColor(block.Get("color"), color)) return nullptr;
    const bool opaque = block.Get("color").size() == 6;
    std::shared_ptr<ISurface> surface = renderer.CreateSurface();
    const int width = LayerAttributes::ToInt(block.Get("width"));
    const int height = LayerAttributes::ToInt(block.Get("height"));
    if (!surface || width < 1 || height < 1 ||
        surface->Create(width, height, opaque ? ISurface::BITS_24 : ISurface::BITS_32, 0))
        return nullptr;
    CSurfaceLock lock(*surface);
    surface->Fill(opaque ? (color | 0xFF000000u) : color);
    surface->Commit();
    return surface;
}

void AppendNames(std::string& out, const CSurfaceManager::CSurfaces& surfaces, double& megabytes)
{
    int64_t bytes = 0;
    for (const auto& [name, surface] : surfaces) {
        bytes += surface ? surface->GetMemorySize() : 0;
        out += name + ", ";
    }
    megabytes = static_cast<double>(bytes) / 1024 / 1024;
}
}

void CVelmora::RegisterLayerTags()
{
    static const std::pair<const char*, Handler> layerTags[] = {
        {"lyc", &CVelmora::TagLyc},         {"lydel", &CVelmora::TagLydel},
        {"animedel", &CVelmora::TagLydel},  {"lyprop", &CVelmora::TagLyprop},
        {"lyedit", &CVelmora::TagLyedit},   {"lydrag", &CVelmora::TagLydrag},
        {"lyevent", &CVelmora::TagLyevent}, {"flip", &CVelmora::TagFlip},
    };
    for (const auto& [name, handler] : layerTags) tags[name] = handler;
    for (const char* suffix : LayerAttributes::EVENT_SUFFIXES) {
        // Sound ends bind to the playing sound itself: the sound tags own that pair.
        if (std::string_view(suffix) == "soundfinish") continue;
        tags[std::string("seton") + suffix] = &CVelmora::TagSetOn;
        tags[std::string("delon") + suffix] = &CVelmora::TagDelOn;
    }
}

void CVelmora::LogTagProblem(int level, const CScriptBlock& block, const char* attribute, const char* text)
{
    Log(level, "%s(%d): [%s %s=\"%s\"] %s", caret->file.c_str(), block.GetLine(), block.GetName().c_str(), attribute,
        block.Get(attribute).c_str(), CCharset::Literal(text, charset));
}

void CVelmora::TagLyc(CScriptBlock& block, bool restoring)
{
    if (!stage) return;
    const std::shared_ptr<CSurfaceManager>& surfaces = stage->GetSurfaceManager();
    const std::shared_ptr<IGraphicsRenderer>& renderer = stage->GetRenderer();
    const std::string& id = block.Get("id");
    // An empty path names no place below the root; refused before anything is obtained (a
    // layer stored under "" would still be drawn).
    if (id.empty()) return LogTagProblem(1, block, "id", BAD_PLACE);
    std::shared_ptr<ISurface> image = block.Has("file") ? surfaces->Get(block.Get("file")) : nullptr;
    if (!image) image = MakeColorSurface(*renderer, block);
    if (!image) return LogTagProblem(1, block, "file", FILE_FAILED);
    std::shared_ptr<ISurface> mask;
    if (block.Has("mask")) {
        mask = surfaces->Get(block.Get("mask"));
        if (!mask || mask->GetPixelBits() != ISurface::BITS_8) {
            if (mask) surfaces->Release(mask);
            surfaces->Release(image);
            return LogTagProblem(1, block, "mask", FILE_FAILED);
        }
        // The layer keeps the mask's pixels alive by itself; only the image is handed back
        // when the layer goes, so the mask is handed back now.
        surfaces->Release(mask);
    }
    if (block.Get("economize") == "1") image->Economize();
    std::shared_ptr<ILayer> content = renderer->CreateLayer();
    content->SetSurface(image);
    if (mask) content->SetMask(mask);
    content->SetAnchorX(content->GetWidth() / 2);
    content->SetAnchorY(content->GetHeight() / 2);
    RemoveLayerTree(id, restoring);
    // From here on the set owns the image: destroying it hands the image back.
    auto layer = std::make_shared<CVelmoraLayer>(renderer, CLayerSet::KIND_LAYER, content, surfaces);
    stage->GetRoot()->Set(id, layer);
    if (stage->GetRoot()->Find(id) != layer) return LogTagProblem(1, block, "id", BAD_PLACE);
    if (!restoring) layerRecord.Start(id, block);
}

void CVelmora::TagLydel(CScriptBlock& block, bool restoring)
{
    if (!stage) return;
    RemoveLayerTree(block.Get("id"), restoring);
    if (debugMode != 0) LogSurfaceReport();
}

void CVelmora::RemoveLayerTree(const std::string& id, bool restoring)
{
    if (id.empty()) return;
    std::set<std::string> removed;
    stage->RemoveLayer(id, removed);
    if (restoring) return;
    for (const std::string& path : removed) layerRecord.Remove(path);
}

void CVelmora::LogSurfaceReport()
{
    const CSurfaceManager& surfaces = *stage->GetSurfaceManager();
    std::string names;
    double megabytes = 0;
    AppendNames(names, surfaces.GetActive(), megabytes);
    Log(3, "Active(%fMB): %s", megabytes, names.c_str());
    names.clear();
    AppendNames(names, surfaces.GetCache(), megabytes);
    Log(3, "Cache (%fMB): %s", megabytes, names.c_str());
}

void CVelmora::TagLyprop(CScriptBlock& block, bool restoring)
{
    if (!stage) return;
    const std::string& id = block.Get("id");
    std::shared_ptr<ILayer> found = stage->GetRoot()->Find(id);
    if (!found && id == "!") found = stage->GetRoot();
    if (!found && !id.empty() && id[0] == '~') {
        auto message = stage->GetMessageLayers().find(id.substr(1));
        if (message != stage->GetMessageLayers().end() && message->second.layer) {
            LayerAttributes::ApplyDisplayProperties(*message->second.layer, block);
            if (!restoring) layerRecord.MergeProperties(id, block);
            return;
        }
    }
    auto* layer = dynamic_cast<CVelmoraLayer*>(found.get());
    if (!layer) return LogTagProblem(2, block, "id", NO_LAYER);
    LayerAttributes::ApplyDisplayProperties(*layer->MakeBackDisplay(), block);
    if (block.Has("clickablethreshold"))
        layer->SetClickableThreshold(LayerAttributes::ToInt(block.Get("clickablethreshold")));
    if (block.Has("draggable")) layer->SetDraggable(block.Get("draggable") != "0");
    if (block.Has("intermediate_render") && layer->GetKind() == CLayerSet::KIND_CONTAINER)
        layer->SetIntermediateRender(block.Get("intermediate_render") != "0");
    if (block.Has("alpha")) layer->SetAlphaThreshold(LayerAttributes::ToInt(block.Get("alpha")));
    if (!restoring) layerRecord.MergeProperties(id, block);
}

void CVelmora::TagFlip(CScriptBlock&, bool)
{
    if (stage) stage->Flip();
}
