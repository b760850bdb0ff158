// The engine core's graphics system: starting the stage for the window and the var forms
// that read the screen size, the full-screen state and the layer tree.
#include "base/DynamicVariables.h"
#include "input/Input.h"
#include "display/Stage.h"
#include "display/VelmoraLayer.h"
#include "files/FileFactory.h"
#include "graphics/IGraphicsRenderer.h"
#include "script/core/Velmora.h"
#include "script/variables/VelmoraVariables.h"

bool CVelmora::CreateStage(IWindow& window, bool forceSoftware)
{
    CDynamicVariables& config = CDynamicVariables::GetInstance();
    CStage::CSettings settings;
    settings.gameWidth = config.GetInt("ini.Width");
    settings.gameHeight = config.GetInt("ini.Height");
    settings.sideCut = config.GetBool("ini.SideCut");
    // The factory belongs to whoever made the engine and outlives it: the stage only borrows it.
    settings.files = std::shared_ptr<const CFileFactory>(&files, [](const CFileFactory*) {});
    settings.surfaceCacheSize = config.GetInt("ini.SurfaceCacheSize");
    settings.sidePicture = config.GetString("ini.SidePicture");
    std::unique_ptr<CStage> created = CStage::Create(window, forceSoftware, settings);
    if (!created) return true;
    stage = std::move(created);
    this->window = &window;
    // Message layers are made only after a stage has been created and stored.
    CreateMessageLayers();
    // Without raw input the cursor gets no view mapping and the renderer gets no pointer.
    if (rawInput) {
        // Image layers hit-test against the cursor; the view tells the cursor how to map.
        stage->GetRenderer()->SetPointer(rawInput);
        CInput* cursor = rawInput;
        stage->SetViewListener([cursor](float scale, float offsetX, float offsetY) {
            cursor->SetViewScale(scale);
            cursor->SetViewOffsetX(offsetX);
            cursor->SetViewOffsetY(offsetY);
        });
        // UpdateView runs only after the listener is in place, so whatever view it reports reaches
        // the cursor.
        stage->UpdateView();
    }
    return false;
}

bool CVelmora::RunScreenVarForm(const CScriptBlock::Attributes& attributes)
{
    auto get = [&attributes](const char* key) {
        auto it = attributes.find(key);
        return it == attributes.end() ? std::string() : it->second;
    };
    const std::string form = get("system"), name = get("name");
    CDynamicVariables& config = CDynamicVariables::GetInstance();
    if (form == "screen_width") {
        SetVariable(name, stage ? stage->GetGameWidth() : config.GetInt("ini.Width"));
    } else if (form == "screen_height") {
        SetVariable(name, stage ? stage->GetGameHeight() : config.GetInt("ini.Height"));
    } else if (form == "fullscreen") {
        SetVariable(name, isFullScreen && isFullScreen() ? 1 : 0);
    } else if (form == "get_layer_info") {
        // Without a stage, get_layer_info counts as handled but writes nothing.
        if (!stage) return true;
        if (attributes.count("id")) {
            StoreLayerInfo(name, get("id"));
            return true;
        }
        CVelmoraLayer::CNamedLayers layers;
        // The layers are gathered from the back page's children, so changes made since the last
        // flip are already listed.
        for (const auto& [childName, child] : stage->GetRoot()->GetBackChildren())
            stage->GetRoot()->CollectNamed(childName, layers);
        // With style="map" each entry is keyed by its path, for example name.bg.left. Otherwise
        // entries are numbered name.0, name.1 and so on, in the order CollectNamed filled them.
        // name.size counts them either way.
        const bool byPath = get("style") == "map";
        int ordinal = 0;
        for (const auto& [path, layer] : layers) {
            const std::string prefix = name + "." + (byPath ? path : std::to_string(ordinal++));
            variables->SetString(prefix + ".id", path);
            StoreLayerInfo(prefix, path);
        }
        SetVariable(name + ".size", static_cast<int>(layers.size()));
    } else {
        return false;
    }
    return true;
}

// The layer's own properties as the tree keeps them (scales in 16.16 fixed point).
void CVelmora::StoreLayerInfo(const std::string& prefix, const std::string& path)
{
    std::shared_ptr<ILayer> layer = stage->GetRoot()->Find(path);
    // A path the tree does not hold writes nothing.
    if (!layer) return;
    // An xscale of 65536 stands for 1.0 and 98304 for 1.5. The visible flag is stored as 1 or 0.
    const std::pair<const char*, int32_t> fields[] = {
        {".left", layer->GetLeft()}, {".top", layer->GetTop()}, {".width", layer->GetWidth()},
        {".height", layer->GetHeight()}, {".alpha", layer->GetAlpha()}, {".xscale", layer->GetXScale()},
        {".yscale", layer->GetYScale()}, {".rotate", layer->GetRotate()}, {".layermode", layer->GetLayerMode()},
        {".visible", layer->GetVisible() ? 1 : 0},
    };
    for (const auto& [field, value] : fields) SetVariable(prefix + field, value);
}
