// The report sections that fill the nodes of the live report, one function per fillable node.
// A fill appends its lines under its node; the main window then removes the node's placeholder.
// The standard table holds the product's sections; tests put their own fills in its place.
#pragma once

#include <functional>

#include "mfc/treectrl.h"

class DiagnosticsDialog;

struct SectionFills {
  using Fill = std::function<void(DiagnosticsDialog&, HTREEITEM)>;
  Fill operatingSystem;   // may add the InstallShield, Installer and File Versions nodes
  Fill hardware;
  Fill fileVersions;      // may add the System and System32 nodes
  Fill system;
  Fill system32;
  Fill installShield;
  Fill installer;
  Fill localMachine;
  Fill currentUser;
  Fill classesRoot;
  Fill cadSystems;
  Fill installations;
  Fill knowledgeBase;

  static SectionFills standard();
};

// The standard sections (sections_*.cpp).
void fillOperatingSystem(DiagnosticsDialog& dialog, HTREEITEM node);
void fillHardware(DiagnosticsDialog& dialog, HTREEITEM node);
void fillFileVersions(DiagnosticsDialog& dialog, HTREEITEM node);
void fillSystemFileVersions(DiagnosticsDialog& dialog, HTREEITEM node);
void fillSystem32FileVersions(DiagnosticsDialog& dialog, HTREEITEM node);
void fillInstallShield(DiagnosticsDialog& dialog, HTREEITEM node);
void fillInstaller(DiagnosticsDialog& dialog, HTREEITEM node);
void fillLocalMachine(DiagnosticsDialog& dialog, HTREEITEM node);
void fillCurrentUser(DiagnosticsDialog& dialog, HTREEITEM node);
void fillClassesRoot(DiagnosticsDialog& dialog, HTREEITEM node);
void fillCadSystems(DiagnosticsDialog& dialog, HTREEITEM node);
void fillInstallations(DiagnosticsDialog& dialog, HTREEITEM node);
void fillKnowledgeBase(DiagnosticsDialog& dialog, HTREEITEM node);
