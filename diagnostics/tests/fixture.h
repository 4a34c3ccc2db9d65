// Test fixture of the diagnostics program: a fresh installation root, the application object
// with its resources, the UI input and output, and a main window with recording section fills.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/app.h"
#include "diagnostics/dialog.h"
#include "win/testing.h"

// Fills that append "filled <section>", log their order and what the window looked like while
// they ran. The operating-system fill adds the InstallShield, Installer and File Versions nodes,
// the File Versions fill adds System and System32, as the product's sections do.
struct FillLog {
  struct Entry {
    std::string section;
    bool progressVisible;
    int progressPos;
    bool treeEnabled;
  };
  std::vector<Entry> entries;
  std::vector<std::string> sections() const;
};
SectionFills recordingFills(FillLog& log);

class DiagnosticsTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // Creates the main window (OnInitDialog runs) with recording fills unless told otherwise.
  DiagnosticsDialog& open(bool recording = true, const std::function<void(DiagnosticsDialog&)>& prepare = {});
  // The whole tree as printed by the window model (every item).
  std::string treeText();
  // Runs a UI script line against the main window.
  void ui(const std::string& line);

  win::test::TempRoot root;
  DiagnosticsApp app;
  std::ostringstream out;
  FillLog log;
  std::unique_ptr<DiagnosticsDialog> dialog;
};
