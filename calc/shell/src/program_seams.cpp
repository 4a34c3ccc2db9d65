// The running program's object and the assistant installed by its subsystem (a switched-off
// assistant while none is installed).

#include "shell/assistant_seam.h"
#include "shell/calc_program.h"
#include "shell/ui_pending.h"
#include "vbrt/error.h"

namespace Common {

namespace {

CalcProgram* gProgram = nullptr;
AssistantSeam* gAssistant = nullptr;

}  // namespace

void SetProgram(CalcProgram* program) { gProgram = program; }

CalcProgram* Program() { return gProgram; }

CalcProgram& RequireProgram() {
    if (!gProgram) vbrt::Raise(vbrt::kObjectNotSet);
    return *gProgram;
}

void SetAssistant(AssistantSeam* assistant) { gAssistant = assistant; }

AssistantSeam& Assistant() {
    static AssistantSeam switchedOff;
    return gAssistant ? *gAssistant : switchedOff;
}

}  // namespace Common

