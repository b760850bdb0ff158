// Whether the interpreter and what it drives are at rest between inputs.
#include "display/Stage.h"
#include "script/core/Caret.h"
#include "script/core/TextInputState.h"
#include "script/core/Velmora.h"
#include "sound/SoundManager.h"
#include "sound/movie/Video.h"

bool CVelmora::IsAtRest() const
{
    // Only a wait that input alone ends: every other status moves on with time.
    if (caret->status != CLICK_WAIT && caret->status != STOP) return false;
    if (caret->HasTimedOrEffectWait() || caret->waitSound || caret->waitVideo || !caret->pending.empty()) return false;
    if (!deferredHandlers.empty() || !AreInEffectsDone() || !AreOutEffectsDone()) return false;
    if (automode || commandSkip || controlSkip) return false;   // reading modes move on by themselves
    if (hideRequest || backlogRequest || rightClickRequest) return false;
    if (!luaHooks[ON_ENTER_FRAME].empty() || debugChannel || debugServer) return false;
    if ((bgmManager && bgmManager->IsAnyPlaying()) || (seManager && seManager->IsAnyPlaying())) return false;
    if (video && video->IsPlaying()) return false;
    if (textInput && textInput->emptyNext) return false;   // the fields empty next frame
    return !stage || stage->IsAtRest();
}
