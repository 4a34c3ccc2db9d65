// The layer and layer-group commands against a drawing, with the user's answers scripted: what
// each does to the layer table and to the objects on the layers; the layer-group list built from
// the layer table, its states written back, new and renamed groups; unique names.
#include <cstdlib>
#include <string>
#include <vector>

#include "cad/commandline.h"
#include "cad/entlist.h"
#include "cad/selection.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/records.h"
#include "common/wrapperarrays.h"
#include "core/layercommands.h"
#include "core/layersrv_impl.h"
#include "core/superlayers.h"
#include "core/uisrv_impl.h"
#include "core/xavstring_impl.h"
#include "kernelfixture.h"
#include "win/clock.h"
#include "win/files.h"

namespace {

using kerneltest::KernelTest;
using kerneltest::useShippedMessages;

const char kLayerCommandsCfg[] =
    "[General]\n"
    "Standards=ISO\n"
    "$Default=ISO\n"
    "[Layers]\n"
    "Layer0=CONTOUR,7,CONTINUOUS,1,50\n"
    "Layer1=AXIS,1\n"
    "Layer2=HATCH,8\n"
    "Layer3=HID,2\n"
    "Layer4=L4\n"
    "Layer5=L5\n"
    "Layer6=L6\n"
    "Layer7=L7\n"
    "Layer8=L8\n"
    "Layer9=L9\n"
    "Layer10=L10\n"
    "Layer11=L11\n"
    "Layer12=L12\n"
    "Layer13=L13\n"
    "Layer14=L14\n"
    "Layer15=HID\n";

// The interaction service with the list choices scripted: each answer names the item chosen,
// "" cancels. The captions asked for are kept.
class ScriptedUI : public CTQUISrv {
 public:
  int selectFromList(const CStringList& items, const char* caption, const char*, int* index, CString* text) override {
    captions.push_back(caption ? caption : "");
    if (answers.empty()) return RTCAN;
    const std::string answer = answers.front();
    answers.erase(answers.begin());
    int i = 0;
    for (POSITION pos = items.GetHeadPosition(); pos; ++i) {
      if (items.GetNext(pos).str() == answer) {
        *index = i;
        *text = answer.c_str();
        return RTNORM;
      }
    }
    return RTCAN;
  }
  int updateDisplay() override { return 1; }
  std::vector<std::string> answers;
  std::vector<std::string> captions;
};

class LayerCommandTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    ASSERT_TRUE(start(kLayerCommandsCfg));
    const char* source = std::getenv("TORQVANE_SOURCE");
    ASSERT_NE(source, nullptr);
    root.write("bin/torqvane.msg", readShipped(std::string(source) + "/data/bin/torqvane.msg"));
    useShippedMessages(winPath("bin/torqvane.msg"));
    tqKernel().layerSeparator = '$';
    layers = new CTQLayerSrv;
    ui = new ScriptedUI;
  }

  // A plain layer (colour 7, CONTINUOUS) with the state flags.
  void addLayer(const char* name, int flags = 0, int color = 7) {
    if (!tqLayerExists(name)) {
      CTQLayer layer;
      ASSERT_TRUE(layer.create(name, "", color, 0, 0, 0, 0, 1, -3));
    }
    ASSERT_TRUE(layers->setLayerState(name, flags));
  }
  int state(const char* name) {
    int flags = -1;
    return layers->getLayerState(name, &flags) ? flags : -1;
  }
  // A line from (x, y) to (x + 10, y) on the layer.
  static CTQEname line(double y, const char* layer, double x = 0) {
    const double a[3] = {x, y, 0}, b[3] = {x + 10, y, 0};
    resbuf* list = acutBuildList(RTDXF0, "LINE", 8, layer, 10, a, 11, b, RTNONE);
    ads_name name = {0, 0};
    acdbEntMakeX(list, name);
    acutRelRb(list);
    return CTQEname(name);
  }
  // The layers of the drawing's lines, in drawing order.
  static std::vector<std::string> lineLayers() {
    std::vector<std::string> out;
    ads_name ss;
    if (acedSSGet("x", nullptr, nullptr, nullptr, ss) != RTNORM) return out;
    CTQEntityArray all;
    all.setFromSelectionSet(ss);
    acedSSFree(ss);
    for (int i = 0; i < all.GetSize(); ++i) out.push_back(all[i]->getLayer().str());
    return out;
  }
  static std::string clayer() {
    CTQLayer layer;
    return layer.getCurrentName().str();
  }
  static std::string readShipped(const std::string& path) { return win::readFile(path).value_or(""); }
  static void answer(const std::string& script) { cad::commandLine().addScript(script); }
  // PART holds lines on B, B and C (y 0, 2, 4); its reference at 0,100 lies on A.
  void makePart() {
    addLayer("A");
    addLayer("B");
    addLayer("C");
    CTQBlockDef part;
    ASSERT_TRUE(part.begin("PART", 0, tqOrigin));
    line(0, "B");
    line(2, "B");
    line(4, "C");
    ASSERT_TRUE(part.end());
    CTQBlock reference;
    ASSERT_TRUE(reference.createInsert("PART", CTQPoint3d(0, 100, 0), 0, 1, 1, 1, 0));
    reference.setLayer("A");
    reference.update();
  }

  CTQLayerSrv* layers = nullptr;
  ScriptedUI* ui = nullptr;
};

using Handler = void (*)();

struct PickRow {
  const char* what;
  Handler command;
  const char* keyword;   // the answer to the block question ("" is Enter: the object)
  int a, b, c;           // the states of A (the reference), B and C (the definition's lines)
  const char* current;
};

TEST_F(LayerCommandTest, LayersOfAPickedObjectInsideABlock) {
  // The pick hits the first B line.
  ASSERT_NO_FATAL_FAILURE(makePart());

  const int off = kTQLayerOff, locked = kTQLayerLocked;
  const PickRow rows[] = {
      {"off, the block", cmdSetLayOff, "Block", off, 0, 0, "0"},
      {"off, all of it", cmdSetLayOff, "All", off, off, off, "0"},
      {"off, the object", cmdSetLayOff, "", 0, off, 0, "0"},
      {"lock, all of it", cmdSetLayLock, "All", locked, locked, locked, "0"},
      {"current, the block", cmdSetCLay, "Block", 0, 0, 0, "A"},
      {"current, the object", cmdSetCLay, "Object", 0, 0, 0, "B"},
  };
  for (const PickRow& row : rows) {
    SCOPED_TRACE(row.what);
    layers->setCurrentLayerByName("0");
    // The layer made current is unlocked first.
    for (const char* name : {"A", "B", "C"}) addLayer(name, row.command == cmdSetCLay ? locked : 0);
    answer("5,100\n" + std::string(row.keyword) + "\n");
    row.command();
    if (row.command == cmdSetCLay) {
      EXPECT_EQ(state(row.current), 0);
    } else {
      EXPECT_EQ(state("A"), row.a);
      EXPECT_EQ(state("B"), row.b);
      EXPECT_EQ(state("C"), row.c);
    }
    EXPECT_EQ(clayer(), row.current);
  }
  // A pick of nothing changes nothing.
  addLayer("A");
  answer("500,500\n");
  cmdSetLayOff();
  EXPECT_EQ(state("A"), 0);
}

// A layer that is locked or off already is named, once, rather than passed over in silence; the
// other layers of the pick are changed.
TEST_F(LayerCommandTest, ALayerLockedOrOffAlreadyIsSaid) {
  ASSERT_NO_FATAL_FAILURE(makePart());
  addLayer("D");
  line(200, "D");

  const int off = kTQLayerOff, locked = kTQLayerLocked;
  struct Row {
    const char* what;
    Handler command;
    int already;         // the state B and D have before
    const char* answers;
    const char* said;    // "" when nothing is said
    int a, c, d;         // the states after
  };
  const Row rows[] = {
      {"lock, all of the block", cmdSetLayLock, locked, "5,104\nAll\n", "\nThe layer B is already a locked layer.",
       locked, locked, locked},
      {"lock, a plain object", cmdSetLayLock, locked, "5,200\n", "\nThe layer D is already a locked layer.", 0, 0,
       locked},
      {"lock, nothing so already", cmdSetLayLock, 0, "5,200\n", "", 0, 0, locked},
      {"off, all of the block", cmdSetLayOff, off, "5,104\nAll\n", "\nThe layer B is already switched off.", off,
       off, off},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    for (const char* name : {"A", "C"}) addLayer(name);
    addLayer("B", row.already);
    addLayer("D", row.already);
    cad::commandLine().clearTranscript();
    answer(row.answers);
    row.command();
    const std::string said = cad::commandLine().transcript();
    const std::string message = row.command == cmdSetLayLock ? "already a locked layer" : "already switched off";
    if (*row.said) {
      EXPECT_NE(said.find(row.said), std::string::npos) << said;
      EXPECT_EQ(said.find(message), said.rfind(message)) << said;
    } else {
      EXPECT_EQ(said.find(message), std::string::npos) << said;
    }
    EXPECT_EQ(state("A"), row.a);
    EXPECT_EQ(state("B"), row.already ? row.already : 0);
    EXPECT_EQ(state("C"), row.c);
    EXPECT_EQ(state("D"), row.d);
  }
}

TEST_F(LayerCommandTest, DefinedLayersByNumberInTheCurrentGroup) {
  addLayer("G$CONTOUR");
  layers->setCurrentLayerByName("G$CONTOUR");
  ASSERT_TRUE(layers->setCurrentLayer(2));
  EXPECT_EQ(clayer(), "G$HATCH");
  EXPECT_FALSE(tqLayerExists("HATCH"));
  EXPECT_FALSE(layers->setCurrentLayer(39));
  EXPECT_EQ(clayer(), "G$HATCH");
}

TEST_F(LayerCommandTest, ObjectsMovedCopiedAndErasedByLayer) {
  addLayer("X");
  addLayer("T");
  line(0, "X");
  line(20, "T");

  // Moved onto the layer of a picked object.
  answer("5,0\n\n5,20\n");
  cmdMoveToLay();
  EXPECT_EQ(lineLayers(), (std::vector<std::string>{"T", "T"}));

  // Copied onto a layer chosen from the list (Enter at the pick).
  ui->answers = {"X"};
  answer("5,0\n\n\n");
  cmdCopyToLay();
  EXPECT_EQ(lineLayers(), (std::vector<std::string>{"T", "T", "X"}));
  EXPECT_EQ(ui->captions.back(), tqKernel().getMessage(44));

  // Nothing selected: no target is asked for.
  ui->captions.clear();
  answer("\n");
  cmdMoveToLay();
  EXPECT_TRUE(ui->captions.empty());

  // Everything on the chosen layer erased; a cancelled list erases nothing.
  ui->answers = {""};
  cmdEraseLay();
  EXPECT_EQ(lineLayers().size(), 3u);
  ui->answers = {"T"};
  cmdEraseLay();
  EXPECT_EQ(lineLayers(), (std::vector<std::string>{"X"}));
}

TEST_F(LayerCommandTest, TheVisibilityLayerErasedInEveryGroup) {
  for (const char* name : {"HID", "G$HID", "XHID", "HIDX", "OTHER"}) {
    addLayer(name);
    line(0, name);
  }
  cmdEraseLayVis();
  EXPECT_EQ(lineLayers(), (std::vector<std::string>{"HIDX", "OTHER"}));
}

struct GroupRow {
  const char* name;
  int frozen, locked, off, frozenInNewViewports, plot;
  int layerCount;
};

TEST_F(LayerCommandTest, GroupsFoldTheStatesOfTheirLayers) {
  addLayer("A$AXIS");
  addLayer("A$HATCH", kTQLayerOff | kTQLayerFrozen);
  addLayer("A$HID", kTQLayerOff);   // the visibility layer does not count for "off"
  addLayer("B$AXIS", kTQLayerLocked | kTQLayerNotPlotted);
  addLayer("AXIS");
  CTQSuperLayerList groups;
  ASSERT_TRUE(groups.build());
  EXPECT_EQ(groups.m_visLayerName.str(), "HID");
  const GroupRow rows[] = {
      {"*0", 0, 0, 0, 0, 1, 2},
      {"A", 2, 0, 2, 0, 1, 3},
      {"B", 0, 1, 0, 0, 0, 1},
  };
  ASSERT_EQ(groups.count(), 3);
  for (int i = 0; i < 3; ++i) {
    const GroupRow& row = rows[i];
    const CTQSuperLayer* group = groups.lookup(i);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->name.str(), row.name);
    EXPECT_EQ(group->frozen, row.frozen) << row.name;
    EXPECT_EQ(group->locked, row.locked) << row.name;
    EXPECT_EQ(group->off, row.off) << row.name;
    EXPECT_EQ(group->frozenInNewViewports, row.frozenInNewViewports) << row.name;
    EXPECT_EQ(group->plot, row.plot) << row.name;
    EXPECT_EQ(group->layers.GetSize(), row.layerCount) << row.name;
  }
  EXPECT_EQ(groups.findByName("a"), groups.lookup(1));
  EXPECT_EQ(groups.lookup(3), nullptr);
  EXPECT_EQ(groups.freeNumericName().str(), "1");

  // Writing states: mixed values leave the layers alone; the visibility layer keeps its on/off.
  CTQSuperLayer* a = groups.findByName("A");
  a->set(2, 1, 0, -1, 2);
  ASSERT_TRUE(a->apply());
  EXPECT_EQ(state("A$AXIS"), kTQLayerLocked);
  EXPECT_EQ(state("A$HATCH"), kTQLayerFrozen | kTQLayerLocked);
  EXPECT_EQ(state("A$HID"), kTQLayerOff | kTQLayerLocked);
}

TEST_F(LayerCommandTest, SwitchingAGroupOffComparesTheVisibilityLayerExactly) {
  // A$HIDDEN contains the visibility layer's name HID but is not that layer: it goes off too.
  addLayer("A$AXIS");
  addLayer("A$HIDDEN");
  addLayer("A$HID");
  CTQSuperLayerList groups;
  ASSERT_TRUE(groups.build());
  CTQSuperLayer* a = groups.findByName("A");
  a->set(0, 0, 1, 0, 1);
  ASSERT_TRUE(a->apply());
  EXPECT_EQ(state("A$AXIS"), kTQLayerOff);
  EXPECT_EQ(state("A$HIDDEN"), kTQLayerOff);
  EXPECT_EQ(state("A$HID"), 0);
}

TEST_F(LayerCommandTest, NewRenamedAndCurrentGroups) {
  addLayer("A$AXIS", 0, 3);
  addLayer("A$HATCH");
  addLayer("A$HID");
  layers->setCurrentLayerByName("A$AXIS");
  {
    CTQSuperLayerList groups;
    ASSERT_TRUE(groups.build());
    // A new group is a copy of the current layer under the group's name.
    CTQEname made;
    ASSERT_TRUE(groups.createGroup("B", 1, 0, 0, 0, 1, &made));
    EXPECT_FALSE(made.isNull());
    EXPECT_EQ(state("B$AXIS"), kTQLayerFrozen);
    CTQLayer copy;
    ASSERT_TRUE(copy.open("B$AXIS"));
    EXPECT_EQ(copy.getColor(), 3);
    EXPECT_FALSE(groups.createGroup("B", 0, 0, 0, 0, 1));
    EXPECT_EQ(groups.findByName("B")->frozen, 1);
    // Renamed: every layer of the group; the current layer stays current under its new name.
    ASSERT_TRUE(groups.findByName("A")->rename("SHAFT"));
  }
  EXPECT_EQ(clayer(), "SHAFT$AXIS");
  for (const char* name : {"SHAFT$AXIS", "SHAFT$HATCH", "SHAFT$HID"}) EXPECT_TRUE(tqLayerExists(name)) << name;
  EXPECT_FALSE(tqLayerExists("A$AXIS"));

  // From layer 0 a new group's layer is G$0; activating a missing group creates and selects it.
  layers->setCurrentLayerByName("0");
  ASSERT_TRUE(layers->activateSuperLayer("G"));
  EXPECT_EQ(clayer(), "G$0");
  ASSERT_TRUE(layers->activateSuperLayer("shaft"));
  EXPECT_EQ(clayer(), "SHAFT$AXIS");
}

TEST_F(LayerCommandTest, ObjectsMovedCopiedAndErasedByGroup) {
  addLayer("A$AXIS");
  addLayer("A$HATCH", 0, 5);
  addLayer("B$AXIS");
  addLayer("AXIS");
  line(0, "A$AXIS");
  line(10, "A$HATCH");
  line(20, "B$AXIS");
  line(30, "AXIS");

  // Nothing selected: the source group from the list, the target from a picked object on B.
  ui->answers = {"A"};
  answer("\n5,20\n");
  cmdMoveToSLay();
  EXPECT_EQ(lineLayers(), (std::vector<std::string>{"B$AXIS", "B$HATCH", "B$AXIS", "AXIS"}));
  CTQLayer hatch;
  ASSERT_TRUE(hatch.open("B$HATCH"));
  EXPECT_EQ(hatch.getColor(), 5);

  // A selected object copied into the group "*0" (chosen from the list), then into group C.
  ui->answers = {"*0"};
  answer("5,10\n\n\n");
  cmdCopyToSLay();
  EXPECT_EQ(lineLayers(), (std::vector<std::string>{"B$AXIS", "B$HATCH", "B$AXIS", "AXIS", "HATCH"}));
  addLayer("C$X");
  line(40, "C$X");
  answer("5,30\n\n5,40\n");
  cmdMoveToSLay();
  EXPECT_EQ(lineLayers()[3], "C$AXIS");

  // Erasing the pseudo-group "*0" erases the objects on layers without a group only.
  ui->answers = {"*0"};
  cmdEraseSLay();
  EXPECT_EQ(lineLayers(), (std::vector<std::string>{"B$AXIS", "B$HATCH", "B$AXIS", "C$AXIS", "C$X"}));
  ui->answers = {"B"};
  cmdEraseSLay();
  EXPECT_EQ(lineLayers(), (std::vector<std::string>{"C$AXIS", "C$X"}));
}

}  // namespace
