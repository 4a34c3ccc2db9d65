// The parts tests' fixture: the bill's fixture with an active configuration of the parts settings
// (key NAME + DESIGNATION, the placeholder part's attribute sets), a list-format folder in the
// root answered by the parts program's service, and the module's dialogs' resources current.
#pragma once

#include <string>
#include <vector>

#include "bomfixture.h"
#include "mfc/resources.h"
#include "mfc/uiscript.h"
#include "partslist/dialogs.h"
#include "partslist/partreader.h"
#include "win/recorder.h"

namespace bomtest {

inline constexpr const char* kPartsConfig =
    "[General]\nStandards=ISO,DIN,ANSI\n"
    "[BomVariables]\nBOMMASS=MASS\nBOMCOUNT=QTY\nUPDPLIST=1\n"
    "[BomKey]\nKey1=NAME\nKey2=DESIGNATION\n"
    "[BomAttribs]\nBOMPOSITION=POS,ITEM\nQTY=QTY,QUANTITY\nNAME=NAME,DESCRIPTION\n"
    "DESIGNATION=DESIGNATION,PART_NO\nMATERIAL=MATERIAL,MAT\nMASS=MASS,WEIGHT\n"
    "[BomAttribsPrompt]\nBOMPOSITION=Item\nQTY=Quantity\nNAME=Name\nDESIGNATION=Reference\n"
    "MATERIAL=Material\nMASS=Mass\n";

// The texts of a list or an array, for comparing.
inline std::vector<std::string> texts(const CStringList& list) {
  std::vector<std::string> out;
  for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos).GetString());
  return out;
}
inline std::vector<std::string> texts(const CStringArray& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.GetSize(); ++i) out.push_back(list[i].GetString());
  return out;
}

// Every part of model space filed into the bill; the number filed.
inline int fileModelSpace(AcDbDatabase* db, AcDbObjectId bomId) {
  CTQPartReader reader;
  if (!reader.loadKeyDefinition()) return -1;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return -1;
  for (const AcDbObjectId& id : space->entityIds()) reader.selection.append(id);
  space->close();
  reader.collectPlaces();
  return reader.addPartsToBom(bomId);
}

// The module's message text, as the module looks it up.
inline std::string message(int number) { return testApp().getMessage(number); }

class PartsTest : public BomTest {
 protected:
  void SetUp() override {
    BomTest::SetUp();
    configure(kPartsConfig);
    ASSERT_TRUE(root.write("formats/.keep", ""));
    folder = root.native("formats") + "/";
    // The dialogs make the module's resources current themselves, or the test does.
    if (!testApp().m_hModule) testApp().m_hModule = reinterpret_cast<HINSTANCE>(0x7900);
    module = testApp().m_hModule;
    mfc::registerResources(module, &tqBomResources());
    savedResources = AfxGetResourceHandle();
    AfxSetResourceHandle(module);
    mfc::uiInput().clear();
    win::answers().clear();
  }
  void TearDown() override {
    AfxSetResourceHandle(savedResources);
    mfc::registerResources(module, nullptr);
    mfc::uiInput().clear();
    BomTest::TearDown();
  }

  void configure(const std::string& text, const char* standard = "ISO") {
    ASSERT_TRUE(root.write("bin/active.cfg", text));
    tqKernel().cfgFile = win::windowsPath(root.native("bin/active.cfg")).c_str();
    tqKernel().standardName = standard;
  }
  // The parts program answers the test's folder.
  void serveFolder() {
    FolderService::sent.clear();
    new FolderService(folder.c_str());
  }
  void writeFormat(const std::string& name, const std::string& text) {
    ASSERT_TRUE(root.write("formats/" + name, text));
  }
  static void uiLines(std::initializer_list<const char*> lines) {
    for (const char* line : lines) mfc::uiInput().push(line);
  }
  static std::vector<std::string> messageBoxes() {
    std::vector<std::string> texts;
    for (const win::Event& e : win::recorder().events("messagebox")) texts.push_back(e.field("text"));
    return texts;
  }

  HINSTANCE module = nullptr;
  HINSTANCE savedResources = nullptr;
  std::string folder;
};

}  // namespace bomtest
