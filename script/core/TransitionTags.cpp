// The transition and screenshot tags: trans shows the back page at once, by a fade or by a
// rule picture's sweep, driven by the effect tween; takess copies the screen and savess writes
// the copy as a PNG file in the save folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/Charset.h"
#include "base/DynamicVariables.h"
#include "display/ILayer.h"
#include "display/Stage.h"
#include "display/Tween.h"
#include "display/TweenRegistry.h"
#include "files/FileName.h"
#include "files/FileSystem.h"
#include "graphics/MemorySurface.h"
#include "graphics/image/ImageLoaders.h"
#include "graphics/image/Png.h"
#include "graphics/image/SurfaceManager.h"
#include "script/core/Caret.h"
#include "script/core/Velmora.h"

namespace {
const char* const RULE_FAILED = "エクスターナルトランジション用のルール画像が読み込めません。";
const char* const RULE_NOT_GREY = "エクスターナルトランジション用のルール画像のフォーマットがグレースケールではありません。";
const char* const BAD_PARAMETER = "不正なパラメータです。";
const char* const WRITE_FAILED = "ファイルを書き込めません。";

int Number(const CScriptBlock& block, const char* name)
{
    return std::atoi(block.Get(name).c_str());
}
}

void CVelmora::RegisterTransitionTags()
{
    tags["trans"] = &CVelmora::TagTrans;
    tags["takess"] = &CVelmora::TagTakeSs;
    tags["savess"] = &CVelmora::TagSaveSs;
}

void CVelmora::TagTrans(CScriptBlock& block, bool)
{
    if (!stage) return;
    const std::string& type = block.Get("type");
    if (type == "0") {
        stage->Flip();
        SetStatus(WAIT);
        // Ends at the next frame's wait check (0 would mean "no timed wait").
        caret->waitUntil = now == 0 ? 1 : now;
        return;
    }
    if (type != "1" && type != "2") return;
    int32_t time = Number(block, "time");
    if (time < 0) {
        LogTagProblem(2, block, "time", BAD_PARAMETER);
        time = 0;   // runs as an immediate transition: the script goes on two frames later
    }
    if (type == "1") {
        StartFadeEffect(time);
    } else {
        std::unique_ptr<TTween<int32_t>> tween = StartRuleTransition(block);
        if (!tween) return;
        tween->SetCompletion([this] { EndEffect(); });
        effectTween = RegisterTween(std::move(tween));
    }
    // "0": never cut short; "2": cut short only by skipping that is on already.
    const std::string& input = block.Get("input");
    const bool cuttable = input != "0" && (input != "2" || IsSkipping());
    SetStatus(cuttable ? EFFECT_WAIT : WAIT);
}

void CVelmora::StartFadeEffect(int32_t time)
{
    // Without a screen the tween only keeps the time, so the wait still ends.
    std::weak_ptr<ILayer> layer = stage ? stage->GetTransitionLayer() : nullptr;
    auto tween = std::make_unique<TTween<int32_t>>(
        [layer](int32_t v) {
            if (std::shared_ptr<ILayer> shown = layer.lock()) shown->SetAlpha(v);
        },
        0, 255, time, 0);
    if (stage) {
        stage->SetTransitionState(CStage::TRANSITION_FADE);
        if (stage->GetTransitionLayer()) stage->GetTransitionLayer()->SetAlpha(0);
    }
    tween->SetCompletion([this] { EndEffect(); });
    effectTween = RegisterTween(std::move(tween));
}

std::unique_ptr<TTween<int32_t>> CVelmora::StartRuleTransition(const CScriptBlock& block)
{
    // Decoded for this transition alone: a rule is not kept in the image cache.
    auto rule = std::make_shared<CSurface>();
    if (stage->GetImageLoaders()->LoadNamed(rule, block.Get("rule"))) {
        Log(1, "%s(%d): %s", caret->file.c_str(), block.GetLine(), CCharset::Literal(RULE_FAILED, charset));
        return nullptr;
    }
    if (rule->GetPixelBits() != ISurface::BITS_8) {
        Log(1, "%s(%d): %s", caret->file.c_str(), block.GetLine(), CCharset::Literal(RULE_NOT_GREY, charset));
        return nullptr;
    }
    if (stage->SetRule(*rule)) {
        Log(1, "%s(%d): %s", caret->file.c_str(), block.GetLine(), CCharset::Literal(RULE_FAILED, charset));
        return nullptr;
    }
    const int32_t vague = Number(block, "vague");
    stage->SetTransitionState(CStage::TRANSITION_RULE);
    stage->SetVague(vague);
    stage->SetTransitionPosition(-vague);
    // A fade cut short earlier may have left the layer translucent; the mask alone decides here.
    if (stage->GetTransitionLayer()) stage->GetTransitionLayer()->SetAlpha(255);
    std::weak_ptr<CStage> weakStage = stage;
    const int32_t time = std::max(Number(block, "time"), 0);
    return std::make_unique<TTween<int32_t>>(
        [weakStage](int32_t v) {
            if (std::shared_ptr<CStage> shown = weakStage.lock()) shown->SetTransitionPosition(v);
        },
        -vague, 255 + vague, time, 0);
}

void CVelmora::EndEffect()
{
    if (stage) stage->Flip();
    RestoreStatus();
}

void CVelmora::FinishEffect()
{
    const int waiting = caret->status;
    if (effectTween != 0) CompleteTween(effectTween);
    // No tween was left to end it (it had already ended this frame): end the wait here.
    if (caret->status == waiting) {
        if (stage && stage->GetTransitionState() != CStage::TRANSITION_NONE) stage->Flip();
        RestoreStatus();
    }
}

void CVelmora::TagTakeSs(CScriptBlock&, bool)
{
    if (stage) stage->TakeScreenshot();
}

void CVelmora::TagSaveSs(CScriptBlock& block, bool)
{
    if (!stage) return;
    const int width = block.Has("width") ? Number(block, "width") : stage->GetGameWidth();
    const int height = block.Has("height") ? Number(block, "height") : stage->GetGameHeight();
    if (width < 1 || height < 1) {
        Log(1, "%s(%d): %s", caret->file.c_str(), block.GetLine(), CCharset::Literal(BAD_PARAMETER, charset));
        return;
    }
    // Scripts may only write inside the save folder.
    const std::string& named = block.Get("file");
    if (named.empty() || LeavesFolder(named)) return LogTagProblem(1, block, "file", BAD_PARAMETER);
    std::string file = named;
    if (CFileName(file).GetExtension().empty()) file += ".png";
    WriteScreenshot(block, file, width, height);
    // A layer that shows this file from now on reads the new picture.
    stage->GetSurfaceManager()->Uncache(named);
}

void CVelmora::WriteScreenshot(const CScriptBlock& block, const std::string& file, int width, int height)
{
    // Before any takess the picture on the screen now is what there is to save.
    if (stage->GetScreenshot()->GetWidth() <= 0) stage->TakeScreenshot();
    std::shared_ptr<CSurface> picture = stage->MakeScreenshot(width, height);
    CPng::CBuffer buffer;
    buffer.data.reserve(102400);
    if (!picture || CPng().Save(picture, buffer, -1)) return;
    const std::string folder = CDynamicVariables::GetInstance().GetString("SaveDataPath");
    const std::string path = folder.empty() ? file : folder + "\\" + file;
    FILE* stream = nullptr;
    bool failed = CreateFileForWrite(path, &stream);
    if (!failed) {
        failed = std::fwrite(buffer.data.data(), 1, buffer.data.size(), stream) != buffer.data.size();
        failed = std::fclose(stream) != 0 || failed;
    }
    if (failed) LogTagProblem(2, block, "file", WRITE_FAILED);
}
