// CTextLayer effects: clearing a page (with the old lines playing their out-effects), the
// sequence numbers of characters and blocks, and the tweens of in- and out-effects.
#include "text/TextLayer.h"

#include <algorithm>
#include <functional>
#include <random>

#include "display/ChangeSignal.h"
#include "display/Tween.h"
#include "display/TweenRegistry.h"

namespace {

using CTarget = CDisplayObject;

// Reads the current value of the property that `param` names; any value other than the five listed
// reads the rotation.
int32_t ValueOf(const CTarget& target, int32_t param)
{
    switch (param) {
    case CTextLayer::CTweenInfo::PARAM_LEFT: return target.GetLeft();
    case CTextLayer::CTweenInfo::PARAM_TOP: return target.GetTop();
    case CTextLayer::CTweenInfo::PARAM_ALPHA: return target.GetAlpha();
    case CTextLayer::CTweenInfo::PARAM_XSCALE: return target.GetXScale();
    case CTextLayer::CTweenInfo::PARAM_YSCALE: return target.GetYScale();
    default: return target.GetRotate();
    }
}

// The setter keeps a raw pointer to `target`, so the target must still exist whenever the tween
// calls it. Any other `param` value sets the rotation.
std::function<void(int32_t)> SetterOf(CTarget* target, int32_t param)
{
    switch (param) {
    case CTextLayer::CTweenInfo::PARAM_LEFT: return [target](int32_t v) { target->SetLeft(v); };
    case CTextLayer::CTweenInfo::PARAM_TOP: return [target](int32_t v) { target->SetTop(v); };
    case CTextLayer::CTweenInfo::PARAM_ALPHA: return [target](int32_t v) { target->SetAlpha(v); };
    case CTextLayer::CTweenInfo::PARAM_XSCALE: return [target](int32_t v) { target->SetXScale(v); };
    case CTextLayer::CTweenInfo::PARAM_YSCALE: return [target](int32_t v) { target->SetYScale(v); };
    default: return [target](int32_t v) { target->SetRotate(v); };
    }
}

// One tween of `effect` on `target` starting after `delay` milliseconds. An in-effect puts the
// target at its start value at once, so it waits there.
int32_t StartTween(const CTextLayer::CTweenInfo& effect, CTarget* target, int32_t delay)
{
    // Both ends of the tween come from the target's value now. Example: left 100, diff -20. An
    // out-effect tweens 100 to 80. An in-effect sets 80 at once and tweens 80 back to 100.
    const int32_t v = ValueOf(*target, effect.param);
    const int32_t moved = v + effect.diff;
    std::function<void(int32_t)> setter = SetterOf(target, effect.param);
    if (!effect.out) setter(moved);
    auto tween = std::make_unique<TTween<int32_t>>(setter, effect.out ? v : moved, effect.out ? moved : v, effect.time, delay);
    tween->SetEase(effect.ease);
    // `repeat` becomes the tween's yoyo count. The returned handle is what the handle lists keep.
    tween->SetYoyoCount(effect.repeat);
    return RegisterTween(std::move(tween));
}

// A single generator, seeded from `std::random_device` on the first call, is shared by every
// shuffle.
std::mt19937& Random()
{
    static std::mt19937 generator(std::random_device{}());
    return generator;
}

// Hands out the entries of one order from its start.
struct CCursor {
    const std::vector<double>* entries;
    size_t next = 0;
    double Take() { return next < entries->size() ? (*entries)[next++] : 0.0; }
};

}

// The member list is swapped into a local vector before any tween is completed. The loop then
// walks a vector nothing else holds, and the member list keeps only handles added while
// completing.
void CTextLayer::CompleteAll(std::vector<int32_t>& handles)
{
    std::vector<int32_t> ids;
    ids.swap(handles);
    for (int32_t id : ids) CompleteTween(id);
}

// Stops every handle in the list, then forgets them all.
void CTextLayer::StopAll(std::vector<int32_t>& handles)
{
    for (int32_t id : handles) StopTween(id);
    handles.clear();
}

bool CTextLayer::AllDone(std::vector<int32_t>& handles)
{
    // A finished tween stays finished: forget it, so the list only holds running ones.
    handles.erase(std::remove_if(handles.begin(), handles.end(), [](int32_t id) { return !IsTweenActive(id); }),
                  handles.end());
    // True when no listed tween is still active. StartEffects calls this only for its pruning.
    return handles.empty();
}

// Nothing to clear when the page has no characters and is still on its first line.
void CTextLayer::Clear(const CTweenList& outList)
{
    if (characterCount == 0 && lineIndex == 0) return;
    // Every in- and out-tween is completed and forgotten before the old leaving lines they may
    // point at are destroyed on the next line.
    CompleteAll(inEffects);
    CompleteAll(outEffects);
    leavingLines.clear();
    // With out-effects, the page is laid out and its tweens are started from character 0. The
    // lines then move to `leavingLines`, which are still updated and drawn until the next Clear.
    // Without out-effects, the old lines are destroyed here.
    if (!outList.empty()) {
        UpdateLayout();
        ApplyEffects(outList, lines, 0, outEffects);
        leavingLines = std::move(lines);
    }
    // After the move, `lines` is cleared so the new page starts from an empty vector.
    lines.clear();
    // The next layout applies values absolutely, which puts every laid coordinate and whole-text
    // value back.
    layoutClean = false;
    resetValues = true;
    characterCount = 0;
    effectStart = 0;
    lineIndex = 0;
    y = 0;
    // A page always holds at least one line. An open indent is carried onto the new page's first
    // line.
    lines.push_back(CreateLine());
    if (!indentStack.empty()) AddIndentSpacer(CurrentLine());
    CChangeSignal::Raise();
}

void CTextLayer::StartEffects(const CTweenList& inList, bool continuing)
{
    // Layout runs first, so every tween starts from the characters' final places.
    UpdateLayout();
    // Without `continuing`, every character on the page is animated again from number 0. With it,
    // only characters numbered since the previous call are animated.
    if (!continuing) effectStart = 0;
    AllDone(inEffects);
    ApplyEffects(inList, lines, effectStart, inEffects);
    // The next continuing call starts after the characters counted now.
    effectStart = characterCount;
}

void CTextLayer::FinishInEffects()
{
    CompleteAll(inEffects);
}

// Completes only the in-effects and forces an absolute layout, so positions and the whole-text and
// per-character values go back to their laid state. Running out-effects are left alone.
void CTextLayer::FinishEffects()
{
    CompleteAll(inEffects);
    layoutClean = false;
    resetValues = true;
}

bool CTextLayer::IsInEffectDone() { return AllDone(inEffects); }
bool CTextLayer::IsOutEffectDone() { return AllDone(outEffects); }

void CTextLayer::NumberCharacters(int32_t start, std::vector<double>& baseOrder, std::vector<double>& rubyOrder,
                                  std::vector<double>& blockOrder)
{
    // `before` counts base characters over every block on the page. `sequence` counts only those
    // in blocks that are animated.
    int32_t sequence = 0, before = 0;
    for (const auto& line : lines) {
        for (const auto& block : line->blocks) {
            // `blockOrder` gets one entry for every block, skipped or not: the number of base
            // characters before it on the page.
            blockOrder.push_back(before);
            const int32_t baseCount = static_cast<int32_t>(block->baseChars.size());
            before += baseCount;
            // A block without base characters counts as number 0, so it is skipped whenever start
            // is above 0.
            const int32_t first = block->baseChars.empty() ? 0 : block->baseChars.front()->number;
            if (first < start) continue;
            const int32_t firstSequence = sequence;
            sequence += baseCount;
            // Example: kept blocks of 3 and 2 base characters give baseOrder 0, 1, 2, 3, 4.
            for (int32_t k = 0; k < baseCount; ++k) baseOrder.push_back(firstSequence + k);
            // Ruby runs in step with its base.
            const double step = block->rubyChars.empty() ? 0.0 : static_cast<double>(baseCount) / block->rubyChars.size();
            // Example: 3 base and 2 ruby characters give step 1.5, so the ruby entries are
            // firstSequence and firstSequence + 1.5. With 6 ruby characters the step is 0.5.
            for (size_t k = 0; k < block->rubyChars.size(); ++k) rubyOrder.push_back(firstSequence + k * step);
        }
    }
}

void CTextLayer::ApplyEffects(const CTweenList& effects, const std::vector<std::unique_ptr<COneLine>>& page,
                              int32_t start, std::vector<int32_t>& handles)
{
    // With no effects, nothing is numbered or shuffled.
    if (effects.empty()) return;
    // The page is always the current lines here (a leaving page is numbered before it leaves).
    COrders orders;
    NumberCharacters(start, orders.base, orders.ruby, orders.block);
    // The copies are shuffled once per call. Every effect with `randomDelay` in this call shares
    // the same random order.
    COrders shuffled = orders;
    std::shuffle(shuffled.base.begin(), shuffled.base.end(), Random());
    std::shuffle(shuffled.ruby.begin(), shuffled.ruby.end(), Random());
    std::shuffle(shuffled.block.begin(), shuffled.block.end(), Random());

    for (const CTweenInfo& effect : effects) {
        // Effects whose param lies outside the tweenable range start no tween.
        if (effect.param < CTweenInfo::PARAM_LEFT || effect.param >= CTweenInfo::PARAM_NONE) continue;
        const COrders& source = effect.randomDelay ? shuffled : orders;
        // Cursors are made fresh for each effect, so each effect starts from the first entry of
        // its order.
        CCursor base{&source.base}, ruby{&source.ruby}, blockCursor{&source.block};
        for (const auto& line : page) {
            for (const auto& block : line->blocks) {
                const int32_t first = block->baseChars.empty() ? 0 : block->baseChars.front()->number;
                if (first < start) continue;
                // An entire effect makes one tween for the block and draws its delay from the
                // block order. Otherwise each base and ruby character gets its own tween.
                if (effect.entire) {
                    const double entry = blockCursor.Take();
                    // The delay is `effect.delay` times the entry, truncated to whole
                    // milliseconds. Example: delay 30 and entry 1.5 give 45.
                    handles.push_back(StartTween(effect, block.get(), static_cast<int32_t>(effect.delay * entry)));
                    continue;
                }
                for (const auto& c : block->baseChars)
                    handles.push_back(StartTween(effect, c.get(), static_cast<int32_t>(effect.delay * base.Take())));
                for (const auto& c : block->rubyChars)
                    handles.push_back(StartTween(effect, c.get(), static_cast<int32_t>(effect.delay * ruby.Take())));
            }
        }
    }
}
