// Guarded: the assistant's steps that talk to the character's control, with the first error
// of a run told in the log.

#include "assistant/guard.h"

#include "assistant/assistant.h"
#include "forms/errnum.h"
#include "forms/uiscript.h"
#include "win/recorder.h"

namespace {
bool gTold = false;
}

void Guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const forms::UiScriptError&) {
        throw;
    } catch (const forms::Error& e) {
        if (e.Number() == forms::kNoUserInput) throw;
        if (gTold) return;
        gTold = true;
        win::recorder().record("assistant", {{"error", e.Description()}});
        InfoWnd::GetInfoWnd().AddNewMessage("The calculation assistant failed: " + e.Description(),
                                            InfoWnd::CriticalMessageColor(), "", "", "", false);
    }
}

void ResetGuard() { gTold = false; }
