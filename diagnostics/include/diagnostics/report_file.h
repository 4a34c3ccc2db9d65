// The report file of the main window: reading a saved report into the tree, Export and Send.
// The standard table holds the product's operations; tests put their own in their place.
#pragma once

#include <functional>

class DiagnosticsDialog;

struct ReportFileOps {
  // Reads the saved report named by the window into its tree; false closes the window.
  std::function<bool(DiagnosticsDialog&)> loadReport;
  std::function<void(DiagnosticsDialog&)> exportReport;
  std::function<void(DiagnosticsDialog&)> sendReport;

  static ReportFileOps standard();
};

bool loadSavedReport(DiagnosticsDialog& dialog);
void exportReport(DiagnosticsDialog& dialog);
void sendReport(DiagnosticsDialog& dialog);
