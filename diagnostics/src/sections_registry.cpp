// The registry and CAD system sections of the report. Not built yet: each records its stub.
#include "diagnostics/dialog.h"
#include "win/recorder.h"

void fillLocalMachine(DiagnosticsDialog&, HTREEITEM) { win::recordStub("fillLocalMachine"); }
void fillCurrentUser(DiagnosticsDialog&, HTREEITEM) { win::recordStub("fillCurrentUser"); }
void fillClassesRoot(DiagnosticsDialog&, HTREEITEM) { win::recordStub("fillClassesRoot"); }
void fillCadSystems(DiagnosticsDialog&, HTREEITEM) { win::recordStub("fillCadSystems"); }
