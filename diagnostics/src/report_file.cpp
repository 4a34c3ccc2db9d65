// The report file operations of the main window: reading a saved report, Export and Send.
// Not built yet: each records its stub; a saved report that cannot be read closes the window.
#include "diagnostics/report_file.h"

#include "diagnostics/dialog.h"
#include "win/recorder.h"

ReportFileOps ReportFileOps::standard() { return ReportFileOps{::loadSavedReport, ::exportReport, ::sendReport}; }

bool loadSavedReport(DiagnosticsDialog&) {
  win::recordStub("loadSavedReport");
  return false;
}

void exportReport(DiagnosticsDialog&) { win::recordStub("exportReport"); }
void sendReport(DiagnosticsDialog&) { win::recordStub("sendReport"); }
