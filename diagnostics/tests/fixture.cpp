// The diagnostics test fixture.
#include "fixture.h"

#include "diagnostics/resources.h"
#include "mfc/uiscript.h"
#include "win/modules.h"

// Gives the dialog tests an open dialog whose sections can be filled by functions that log the
// call and insert one line, in place of real gathering. SetUp registers the resources, and open
// then builds the dialog, installs the fills, runs the test's own preparation and creates the
// window last. The log keeps the order of the calls, so tests can compare which sections were
// gathered and when.
std::vector<std::string> FillLog::sections() const {
  std::vector<std::string> names;
  for (const Entry& e : entries) names.push_back(e.section);
  return names;
}

SectionFills recordingFills(FillLog& log) {
  // The log is captured by reference and has to outlive every fill made from it; the name is a
  // pointer to a literal.
  auto fill = [&log](const char* name) {
    return [&log, name](DiagnosticsDialog& d, HTREEITEM node) {
      // The progress bar and the tree are recorded at the moment of the call, before the line is
      // inserted.
      log.entries.push_back({name, d.m_progress.IsWindowVisible() != 0, d.m_progress.GetPos(),
                             d.m_tree.IsWindowEnabled() != 0});
      d.m_tree.InsertItem(CString("filled ") + name, node);
    };
  };
  SectionFills f;
  // Also appends the child sections and stores their nodes in the dialog. Until this has run,
  // those three sections do not exist and cannot be filled.
  f.operatingSystem = [fill](DiagnosticsDialog& d, HTREEITEM node) {
    fill("operatingSystem")(d, node);
    d.m_nodeInstallShield = d.appendFillable("InstallShield Installation Information", node);
    d.m_nodeInstaller = d.appendFillable("Microsoft Installer Information", node);
    d.m_nodeFileVersions = d.appendFillable("File Versions", node);
  };
  f.fileVersions = [fill](DiagnosticsDialog& d, HTREEITEM node) {
    fill("fileVersions")(d, node);
    d.m_nodeSystem = d.appendFillable("System", node);
    d.m_nodeSystem32 = d.appendFillable("System32", node);
  };
  f.hardware = fill("hardware");
  f.system = fill("system");
  f.system32 = fill("system32");
  f.installShield = fill("installShield");
  f.installer = fill("installer");
  f.localMachine = fill("localMachine");
  f.currentUser = fill("currentUser");
  f.classesRoot = fill("classesRoot");
  f.cadSystems = fill("cadSystems");
  f.installations = fill("installations");
  f.knowledgeBase = fill("knowledgeBase");
  return f;
}

void DiagnosticsTest::SetUp() {
  app.m_hInstance = GetModuleHandle(nullptr);
  mfc::registerResources(app.m_hInstance, &diagnosticsResources());
  AfxSetResourceHandle(app.m_hInstance);
  app.initialize();
  mfc::uiInput().clear();
  mfc::uiInput().setOutput(&out);
}

void DiagnosticsTest::TearDown() {
  // The dialog is destroyed while the output is still attached; only then is the pointer to `out`
  // withdrawn.
  dialog.reset();
  mfc::uiInput().clear();
  mfc::uiInput().setOutput(nullptr);
}

DiagnosticsDialog& DiagnosticsTest::open(bool recording, const std::function<void(DiagnosticsDialog&)>& prepare) {
  dialog = std::make_unique<DiagnosticsDialog>(app);
  if (recording) dialog->m_fills = recordingFills(log);
  // Runs after the recording fills are set, so a test can still replace single ones before Create.
  if (prepare) prepare(*dialog);
  app.m_pMainWnd = dialog.get();
  EXPECT_TRUE(dialog->Create(IDD_DIAGNOSTICS));
  return *dialog;
}

std::string DiagnosticsTest::treeText() {
  std::ostringstream s;
  dialog->m_tree.Print(s, true);
  return s.str();
}

// Needs a dialog from open(); before that the pointer is null.
void DiagnosticsTest::ui(const std::string& line) { mfc::runUiLine(*dialog, line); }
