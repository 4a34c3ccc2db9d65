// The system sections of the report: operating system, hardware, system file versions,
// InstallShield and Windows Installer information. Not built yet: each records its stub.
#include "diagnostics/dialog.h"
#include "win/recorder.h"

SectionFills SectionFills::standard() {
  SectionFills f;
  f.operatingSystem = fillOperatingSystem;
  f.hardware = fillHardware;
  f.fileVersions = fillFileVersions;
  f.system = fillSystemFileVersions;
  f.system32 = fillSystem32FileVersions;
  f.installShield = fillInstallShield;
  f.installer = fillInstaller;
  f.localMachine = fillLocalMachine;
  f.currentUser = fillCurrentUser;
  f.classesRoot = fillClassesRoot;
  f.cadSystems = fillCadSystems;
  f.installations = fillInstallations;
  f.knowledgeBase = fillKnowledgeBase;
  return f;
}

void fillOperatingSystem(DiagnosticsDialog&, HTREEITEM) { win::recordStub("fillOperatingSystem"); }
void fillHardware(DiagnosticsDialog&, HTREEITEM) { win::recordStub("fillHardware"); }
void fillFileVersions(DiagnosticsDialog&, HTREEITEM) { win::recordStub("fillFileVersions"); }
void fillSystemFileVersions(DiagnosticsDialog&, HTREEITEM) { win::recordStub("fillSystemFileVersions"); }
void fillSystem32FileVersions(DiagnosticsDialog&, HTREEITEM) { win::recordStub("fillSystem32FileVersions"); }
void fillInstallShield(DiagnosticsDialog&, HTREEITEM) { win::recordStub("fillInstallShield"); }
void fillInstaller(DiagnosticsDialog&, HTREEITEM) { win::recordStub("fillInstaller"); }
