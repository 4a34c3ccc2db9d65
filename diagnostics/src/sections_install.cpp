// The installation and knowledge-base sections of the report. Not built yet: each records its
// stub.
#include "diagnostics/dialog.h"
#include "win/recorder.h"

void fillInstallations(DiagnosticsDialog&, HTREEITEM) { win::recordStub("fillInstallations"); }
void fillKnowledgeBase(DiagnosticsDialog&, HTREEITEM) { win::recordStub("fillKnowledgeBase"); }
