// Levels and the 2D visibility: the extended-data editor of open objects, the lift of a drawing
// by levels and its exact restore, the conversion for the light host and back, the level
// commands and the hidden edges of block references, on drawings built in this process.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/entlist.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "common/records.h"
#include "common/zelkoxdata.h"
#include "core/objectxdata.h"
#include "core/eventhandler.h"
#include "core/layersrv_impl.h"
#include "core/uisrv_impl.h"
#include "core/visibility.h"
#include "kernelfixture.h"
#include "win/files.h"

namespace {

using kerneltest::KernelTest;

// The tests depend on the numbers behind the names: a line without a level is lifted to 100 on
// layers 4 to 7 as far as they are tried (AXIS, DIMENSION, TEXT, INVISIBLE) and lowered by 0.01 on
// layer 15 (VISHIDE). System layer 9 is lifted even when it is off.
const char kLevelsCfg[] =
    "[General]\n"
    "Standards=ISO\n"
    "$Default=ISO\n"
    "[Layers]\n"
    "Layer0=CONTOUR\n"
    "Layer1=THIN\n"
    "Layer2=HIDDEN\n"
    "Layer3=HATCH\n"
    "Layer4=AXIS\n"
    "Layer5=DIMENSION\n"
    "Layer6=TEXT\n"
    "Layer7=INVISIBLE\n"
    "Layer8=ADJACENT\n"
    "Layer9=SURFACE\n"
    "Layer10=FRAME\n"
    "Layer11=SYMBOL\n"
    "Layer12=TITLE\n"
    "Layer13=PARTS\n"
    "Layer14=VIEWPORT\n"
    "Layer15=VISHIDE\n"
    "[SysLayers]\n"
    "Syslayer9=SYSVIS\n";

AcDbDatabase* db() { return acdbHostApplicationServices()->workingDatabase(); }

// An existing layer is left as it is, including its state, so append() can call this for each
// entity.
void makeLayer(const char* name) {
  if (tqLayerExists(name)) return;
  CTQLayer layer;
  ASSERT_TRUE(layer.create(name, "", 7, 0, 0, 0, 0, 1, -3));
}

// Appends the entity to the block (model space when empty) on the layer; its id.
AcDbObjectId append(AcDbEntity* entity, const char* layer, const char* block = "*Model_Space") {
  // The layer has to exist before the entity can be put on it.
  makeLayer(layer);
  AcDbBlockTable* table = nullptr;
  AcDbBlockTableRecord* record = nullptr;
  db()->getBlockTable(table, AcDb::kForRead);
  AcDbSymbolTableRecord* found = nullptr;
  // EXPECT is used because the ASSERT macros return without a value and this function returns an
  // id.
  EXPECT_EQ(table->getAt(block, found, AcDb::kForWrite), Acad::eOk);
  table->close();
  record = AcDbBlockTableRecord::cast(found);
  // The database defaults include the current layer, so they are set first; in the other order
  // they would replace the layer asked for.
  entity->setDatabaseDefaults(db());
  entity->setLayer(layer);
  AcDbObjectId id;
  EXPECT_EQ(record->appendAcDbEntity(id, entity), Acad::eOk);
  // Once appended, the entity belongs to the database. It is closed and not deleted, and later
  // reached through its id.
  entity->close();
  record->close();
  return id;
}

void makeBlock(const char* name) {
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db()->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  auto* record = new AcDbBlockTableRecord;
  record->setName(name);
  // The table takes over the new record, which is therefore closed and not deleted.
  ASSERT_EQ(table->add(record), Acad::eOk);
  record->close();
  table->close();
}

AcDbObjectId line(double z, const char* layer, const char* block = "*Model_Space") {
  return append(new AcDbLine(AcGePoint3d(0, 0, z), AcGePoint3d(10, 0, z)), layer, block);
}

// The reference is put into model space at 5,5,z. Its block must have been made before, as the id
// is looked up by name.
AcDbObjectId insert(const char* block, const char* layer, double z = 0.0) {
  AcDbBlockTable* table = nullptr;
  db()->getBlockTable(table, AcDb::kForRead);
  AcDbObjectId blockId;
  table->getAt(block, blockId);
  table->close();
  return append(new AcDbBlockReference(AcGePoint3d(5, 5, z), blockId), layer);
}

CTQEname enameOf(AcDbObjectId id) {
  ads_name name;
  acdbGetAdsName(name, id);
  return CTQEname(name);
}

// Gives the handle with a "#" in front, the form in which the scripts answer a selection prompt.
std::string handleOf(AcDbObjectId id) {
  CTQObject object;
  object.open(enameOf(id));
  return "#" + std::string(object.getHandle().GetString());
}

// A value read from the object of type T opened for read; the fallback when it is not one.
template <class T, class V, class F>
V readAs(AcDbObjectId id, V fallback, F read) {
  // Opening fails for an erased object and for one of another class, and both give the fallback.
  // The value is copied out before the object is closed.
  T* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return fallback;
  const V value = read(object);
  object->close();
  return value;
}

// NAN stands for an erased object as well as for one that is neither a line nor a block reference,
// so tests can also use it to see that an object is gone.
double startZ(AcDbObjectId id) {
  return readAs<AcDbEntity>(id, double(NAN), [](AcDbEntity* e) {
    if (auto* l = AcDbLine::cast(e)) return l->startPoint().z;
    if (auto* r = AcDbBlockReference::cast(e)) return r->position().z;
    return double(NAN);
  });
}

// NAN stands for no level, since 0 and negative numbers are levels.
double levelOf(AcDbObjectId id) {
  double level = NAN;
  return CTQVisibility::getObjectLevel(enameOf(id), level) ? level : NAN;
}

// The "ZELKO" extended data of the object as "code:value" items.
std::string zelkoItems(AcDbObjectId id) {
  AcDbObject* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return "?";
  // xData returns a list of its own, which stays valid after the object is closed and has to be
  // released here.
  resbuf* chain = object->xData("ZELKO");
  object->close();
  std::string out;
  for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
    out += std::to_string(rb->restype) + ":";
    if (rb->restype == 1001 || rb->restype == 1002) out += rb->resval.rstring;
    if (rb->restype == 1070) out += std::to_string(rb->resval.rint);
    if (rb->restype == 1040) out += std::to_string(rb->resval.rreal);
    out += " ";
  }
  acutRelRb(chain);
  return out;
}

// Runs the edit on the object opened for write.
template <class F>
int withObject(AcDbObjectId id, F edit) {
  // -1 means that the object could not be opened, apart from the 0 or 1 that the edits return.
  AcDbObject* object = nullptr;
  if (acdbOpenObject(object, id, AcDb::kForWrite) != Acad::eOk) return -1;
  const int result = edit(object);
  object->close();
  return result;
}

void setRawXData(AcDbObjectId id, resbuf* chain) {
  // Extended data is accepted only under a registered application name, so the name is registered
  // first. The object keeps a copy of the chain, and this function releases the caller's.
  acdbRegApp("ZELKO");
  withObject(id, [&](AcDbObject* o) { return o->setXData(chain) == Acad::eOk ? 1 : 0; });
  acutRelRb(chain);
}

class LevelsTest : public KernelTest {
 protected:
  // The order counts: the configuration is loaded, then the layer service is there to be found
  // through tqLayerSrv(), and only then are the settings read.
  void SetUp() override {
    KernelTest::SetUp();
    ASSERT_TRUE(start(kLevelsCfg));
    new CTQLayerSrv;
    engine.readSettings();
  }
  void TearDown() override {
    // Some tests use the shared engine from tqVisibility(). It goes before the kernel does, so
    // that a changed setting such as m_solveOnPlot does not reach the next test.
    tqDestroyVisibility();
    KernelTest::TearDown();
  }
  // An engine of the test's own, separate from the shared one that the plot hooks work on. Each of
  // the two needs its own readSettings().
  CTQVisibility engine;
};

// --- Extended data of open objects ----------------------------------------------------------

TEST_F(LevelsTest, SetLevelWritesTheBlockOnceAndRegistersTheApplication) {
  const AcDbObjectId id = line(0, "CONTOUR");
  // The second level must replace the first within the same block. Appending would leave two
  // blocks with id 110. setLevel changes the data in memory and save writes it to the object.
  for (double level : {2.5, -1.0}) {
    EXPECT_EQ(withObject(id, [&](AcDbObject* o) {
                CTQZelkoObjectXData data(o);
                return data.setLevel(level) && data.save(o);
              }),
              1);
  }
  EXPECT_EQ(zelkoItems(id), "1001:ZELKO 1002:{ 1070:110 1040:-1.000000 1002:} ");
  EXPECT_DOUBLE_EQ(levelOf(id), -1.0);
}

TEST_F(LevelsTest, BlocksWithoutARealAreNoLevel) {
  struct Row {
    const char* what;
    resbuf* chain;
  };
  // A level is a block that starts with 1070:110 and holds a real. The rows lack the real, end the
  // chain early, or have a real under the id 111. Each chain is released by setRawXData.
  const Row rows[] = {
      {"empty block 110", acutBuildList(1001, "ZELKO", 1002, "{", 1070, 110, 1002, "}", RTNONE)},
      {"1070 ends the chain", acutBuildList(1001, "ZELKO", 1002, "{", 1070, 110, RTNONE)},
      {"another id", acutBuildList(1001, "ZELKO", 1002, "{", 1070, 111, 1040, 4.0, 1002, "}", RTNONE)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const AcDbObjectId id = line(0, "CONTOUR");
    setRawXData(id, row.chain);
    EXPECT_EQ(withObject(id, [](AcDbObject* o) {
                double level = 0;
                return CTQZelkoObjectXData(o).getLevel(level);
              }),
              0);
  }
}

TEST_F(LevelsTest, RemovingTheLevelKeepsOtherBlocks) {
  const AcDbObjectId id = line(0, "CONTOUR");
  setRawXData(id, acutBuildList(1001, "ZELKO", 1002, "{", 1070, 110, 1040, 3.0, 1002, "}", 1002, "{", 1070, 305,
                                1070, 1, 1002, "}", RTNONE));
  EXPECT_EQ(withObject(id, [](AcDbObject* o) {
              CTQZelkoObjectXData data(o);
              double level = 0;
              // getLevel comes first so that removeCurrent works on the item it found. Only the
              // real goes: the 110 block stays behind empty, which reads as no level, and block
              // 305 is untouched.
              return data.getLevel(level) && data.removeCurrent() && data.save(o);
            }),
            1);
  EXPECT_EQ(zelkoItems(id), "1001:ZELKO 1002:{ 1070:110 1002:} 1002:{ 1070:305 1070:1 1002:} ");
  EXPECT_TRUE(std::isnan(levelOf(id)));
}

// --- The lift and the restore ---------------------------------------------------------------

TEST_F(LevelsTest, SolveLiftsByLevelAndLayerAndRestoresToTheBase) {
  struct Row {
    const char* layer;
    double level;   // NAN: none
    double lifted;  // z while lifted; NAN: not moved
  };
  // A level lifts by a tenth of its value, so 3.0 gives 0.3 and -2.0 gives -0.2, while level 0
  // still gives 0.001. Without a level the layer decides, whatever its group: G1$AXIS goes to 100
  // like a plain AXIS.
  const Row rows[] = {
      {"CONTOUR", 3.0, 0.3},       {"CONTOUR", 0.0, 0.001},   {"CONTOUR", -2.0, -0.2},
      {"G1$AXIS", NAN, 100.0},     {"TEXT", NAN, 100.0},      {"G1$INVISIBLE", NAN, 100.0},
      {"DIMENSION", NAN, 100.0},   {"VISHIDE", NAN, -0.01},   {"CONTOUR", NAN, NAN},
  };
  std::vector<AcDbObjectId> ids;
  for (const Row& row : rows) {
    ids.push_back(line(0, row.layer));
    if (!std::isnan(row.level)) CTQVisibility::setObjectLevel(enameOf(ids.back()), row.level);
  }
  CTQSolveRecord record;
  ASSERT_EQ(engine.solveForView(record), 1);
  for (size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(startZ(ids[i]), std::isnan(rows[i].lifted) ? 0.0 : rows[i].lifted, 1e-12);
  }
  // Only moved objects are recorded: of the nine lines the CONTOUR line without a level is left
  // out.
  EXPECT_EQ(record.ids.length(), 8);
  ASSERT_EQ(engine.restoreAfterSolve(record), 1);
  for (AcDbObjectId id : ids) EXPECT_NEAR(startZ(id), 0.0, 1e-12);
}

TEST_F(LevelsTest, ALevelBeyondTheLiftIsRefusedAndTheObjectStaysExactly) {
  // The lift is added to z and subtracted again later. With 1e300 the sum 7.25 + 1e299 would lose
  // the 7.25 and the restore would end at 0, so such levels are refused before anything moves.
  const double levels[] = {1e300, -1e300, 1e8, INFINITY};
  std::vector<AcDbObjectId> ids;
  for (double level : levels) {
    ids.push_back(line(7.25, "CONTOUR"));
    CTQVisibility::setObjectLevel(enameOf(ids.back()), level);
  }
  // An ordinary level among the refused ones: the solve must go on and lift this line by 0.2.
  const AcDbObjectId lifted = line(7.25, "CONTOUR");
  CTQVisibility::setObjectLevel(enameOf(lifted), 2.0);
  // The warning's text comes from the message file, which has to be loaded before the solve.
  root.write("bin/torqvane.msg", win::readFile(std::string(std::getenv("TORQVANE_SOURCE")) + "/data/bin/torqvane.msg").value_or(""));
  kerneltest::useShippedMessages(winPath("bin/torqvane.msg"));
  cad::commandLine().clearTranscript();
  CTQSolveRecord record;
  ASSERT_EQ(engine.solveForView(record), 1);
  EXPECT_EQ(record.ids.length(), 1);
  const std::string said = cad::commandLine().transcript();
  EXPECT_NE(said.find("An object's level 1e+300 is beyond what a hidden view can lift"), std::string::npos) << said;
  // The refused lines are compared exactly, since they must not have been touched. The lifted one
  // may differ by the rounding of adding and subtracting 0.2.
  for (AcDbObjectId id : ids) EXPECT_EQ(startZ(id), 7.25);
  ASSERT_EQ(engine.restoreAfterSolve(record), 1);
  for (AcDbObjectId id : ids) EXPECT_EQ(startZ(id), 7.25);
  EXPECT_NEAR(startZ(lifted), 7.25, 1e-12);
}

TEST_F(LevelsTest, RestoreReversesTheAppliedOffsetWhateverChangedMeanwhile) {
  const AcDbObjectId relevelled = line(0, "CONTOUR"), switchedOff = line(0, "AXIS"), erased = line(0, "AXIS");
  CTQVisibility::setObjectLevel(enameOf(relevelled), 5.0);
  CTQSolveRecord record;
  engine.solveForView(record);
  // The restore must take back the recorded 0.5. Working it out again from the new level 9 would
  // subtract 0.9 and leave the line at -0.4.
  CTQVisibility::setObjectLevel(enameOf(relevelled), 9.0);
  CTQLayer axis;
  ASSERT_TRUE(axis.open("AXIS"));
  // The solve passes over layers that are off, but the restore must not, or this line would stay
  // at 100.
  axis.setOff(1);
  axis.update();
  // A recorded object that can no longer be opened must not keep the others from being restored.
  withObject(erased, [](AcDbObject* o) { return o->erase() == Acad::eOk ? 1 : 0; });
  engine.restoreAfterSolve(record);
  EXPECT_NEAR(startZ(relevelled), 0.0, 1e-12);
  EXPECT_NEAR(startZ(switchedOff), 0.0, 1e-12);
}

TEST_F(LevelsTest, LayersThatAreOffStayExceptTheSystemVisibilityLayer) {
  const AcDbObjectId off = line(0, "OFFLAYER"), system = line(0, "SYSVIS");
  CTQVisibility::setObjectLevel(enameOf(off), 2.0);
  CTQVisibility::setObjectLevel(enameOf(system), 2.0);
  // Both layers are switched off before the solve. Both lines have level 2, so only the layer
  // decides which one moves.
  for (const char* name : {"OFFLAYER", "SYSVIS"}) {
    CTQLayer layer;
    layer.open(name);
    layer.setOff(1);
    layer.update();
  }
  CTQSolveRecord record;
  engine.solveForView(record);
  EXPECT_NEAR(startZ(off), 0.0, 1e-12);
  EXPECT_NEAR(startZ(system), 0.2, 1e-12);
  engine.restoreAfterSolve(record);
  EXPECT_NEAR(startZ(system), 0.0, 1e-12);
}

TEST_F(LevelsTest, BlockContentsMoveInTheirBlockAndReferencesByTheirOwnLevel) {
  makeBlock("PART");
  // The line lies in the block definition and has no level, so its layer lifts it to 100 inside
  // the block. The reference moves separately, by a tenth of its own level 4.
  const AcDbObjectId inner = line(0, "AXIS", "PART");
  const AcDbObjectId reference = insert("PART", "CONTOUR");
  CTQVisibility::setObjectLevel(enameOf(reference), 4.0);
  CTQSolveRecord record;
  engine.solveForView(record);
  EXPECT_NEAR(startZ(inner), 100.0, 1e-12);
  EXPECT_NEAR(startZ(reference), 0.4, 1e-12);
  engine.restoreAfterSolve(record);
  EXPECT_NEAR(startZ(inner), 0.0, 1e-12);
  EXPECT_NEAR(startZ(reference), 0.0, 1e-12);
}

// An object the lift would move but that lies on a locked layer stays, and the solve says how
// many it left. Defined layer 2, which a plot locks itself, counts only when the user locked it.
TEST_F(LevelsTest, ObjectsOnALockedLayerStayAndAreCounted) {
  const AcDbObjectId contour = line(0, "CONTOUR"), axis = line(0, "AXIS"), thin = line(0, "THIN"),
                     hidden = line(0, "HIDDEN"), still = line(0, "STILL");
  CTQVisibility::setObjectLevel(enameOf(contour), 2.0);
  CTQVisibility::setObjectLevel(enameOf(thin), 1.0);
  CTQVisibility::setObjectLevel(enameOf(hidden), 3.0);
  TQLayerSrv* layers = tqLayerSrv();
  ASSERT_NE(layers, nullptr);
  // Locked, but nothing on it would move: not counted.
  ASSERT_TRUE(layers->setLayerState("STILL", kTQLayerLocked));
  const std::string messages = std::string(std::getenv("TORQVANE_SOURCE")) + "/data/bin/torqvane.msg";
  root.write("bin/torqvane.msg", win::readFile(messages).value_or(""));
  kerneltest::useShippedMessages(winPath("bin/torqvane.msg"));
  CTQVisibility& module = tqVisibility();
  module.readSettings();
  for (const bool userLockedHidden : {false, true}) {
    SCOPED_TRACE(userLockedHidden ? "the user locked HIDDEN" : "the plot locked HIDDEN");
    for (const char* name : {"CONTOUR", "AXIS"}) ASSERT_TRUE(layers->setLayerState(name, kTQLayerLocked));
    // This is the state before the plot, which decides the count. Unlocked, the message counts the
    // CONTOUR and AXIS lines, which makes 2; locked by the user, the HIDDEN line is added, which
    // makes 3.
    ASSERT_TRUE(layers->setLayerState("HIDDEN", userLockedHidden ? kTQLayerLocked : 0));
    cad::commandLine().clearTranscript();
    module.prepareForPlot();
    // The HIDDEN line stays in both passes, because its layer is locked during the lift whoever
    // locked it.
    for (AcDbObjectId id : {contour, axis, hidden, still}) EXPECT_EQ(startZ(id), 0.0);
    EXPECT_NEAR(startZ(thin), 0.1, 1e-12);
    const std::string said = cad::commandLine().transcript();
    const std::string count = userLockedHidden ? "\n3 object(s)" : "\n2 object(s)";
    EXPECT_NE(said.find(count + " on a locked layer were left where they lie"), std::string::npos) << said;
    module.endPlot();
    EXPECT_NEAR(startZ(thin), 0.0, 1e-12);
  }
  // With no locked layer in the way nothing is said.
  for (const char* name : {"CONTOUR", "AXIS", "HIDDEN", "STILL"}) ASSERT_TRUE(layers->setLayerState(name, 0));
  cad::commandLine().clearTranscript();
  CTQSolveRecord record;
  ASSERT_EQ(engine.solveForView(record), 1);
  EXPECT_EQ(cad::commandLine().transcript().find("locked layer"), std::string::npos);
  // With the locks gone all four that have a level or a lifting layer move: CONTOUR, AXIS, THIN
  // and HIDDEN.
  EXPECT_EQ(record.ids.length(), 4);
  engine.restoreAfterSolve(record);
}

TEST_F(LevelsTest, PlotLiftsOnceAndPlotEndRestoresOnce) {
  const AcDbObjectId id = line(0, "CONTOUR");
  CTQVisibility::setObjectLevel(enameOf(id), 1.0);
  CTQVisibility& module = tqVisibility();
  module.readSettings();
  module.endPlot();  // without a plot: nothing
  EXPECT_NEAR(startZ(id), 0.0, 1e-12);
  module.prepareForPlot();
  // A second call while lifted must do nothing, or the line would be at 0.2. In the same way a
  // second endPlot must not take it down to -0.1.
  module.prepareForPlot();
  EXPECT_NEAR(startZ(id), 0.1, 1e-12);
  module.endPlot();
  module.endPlot();
  EXPECT_NEAR(startZ(id), 0.0, 1e-12);
}

TEST_F(LevelsTest, HostPlotIsLiftedAroundItsRunWhenTheSettingAsks) {
  const AcDbObjectId id = line(0, "CONTOUR");
  CTQVisibility::setObjectLevel(enameOf(id), 2.0);
  CTQVisibility& module = tqVisibility();
  module.readSettings();
  CTQCoreEventHandler handler;
  // hook23 is called with the command's name before it runs and hook24 after it.
  handler.hook23("PLOT");  // the setting is off
  EXPECT_NEAR(startZ(id), 0.0, 1e-12);
  module.m_solveOnPlot = 1;
  // The names are compared with their case: PLOT and preview are lifted, plot is not.
  handler.hook23("plot");  // not the host's name of the command
  EXPECT_NEAR(startZ(id), 0.0, 1e-12);
  handler.hook23("preview");
  EXPECT_NEAR(startZ(id), 0.2, 1e-12);
  handler.hook24("preview");
  EXPECT_NEAR(startZ(id), 0.0, 1e-12);
  // A plot that TQPLOT lifted is not lifted again.
  module.prepareForPlot();
  // The drawing is lifted already, so the hook leaves it at 0.2 instead of adding another 0.2. The
  // restore then belongs to endPlot.
  handler.hook23("PLOT");
  EXPECT_NEAR(startZ(id), 0.2, 1e-12);
  module.endPlot();
  EXPECT_NEAR(startZ(id), 0.0, 1e-12);
}

// UNDO right after a plot takes back the user's last edit, not the restore: the lift and the
// restore leave the undo journal as the plot found it, around TQPLOT ... TQPLOTEND and around the
// host's own plot.
TEST_F(LevelsTest, UndoAfterAPlotTakesBackTheLastEdit) {
  const AcDbObjectId bolt = line(0, "CONTOUR");
  CTQVisibility::setObjectLevel(enameOf(bolt), 1.0);
  CTQVisibility& module = tqVisibility();
  module.readSettings();
  module.m_solveOnPlot = 1;
  CTQCoreEventHandler handler;
  cad::UndoJournal& journal = db()->undoJournal();
  // Three ways through a plot: the two module calls, the hooks with separate undo steps, and the
  // hooks with an undo scope open around the command.
  for (int road = 0; road < 3; ++road) {
    SCOPED_TRACE(road == 0 ? "TQPLOT and TQPLOTEND" : road == 1 ? "the host's PLOT" : "the host's PLOT as a command");
    journal.newStep();
    // This line is the user's last edit. It has no level and lies on CONTOUR, so the plot does not
    // move it, and undoing one step must remove just this line.
    const AcDbObjectId last = line(7, "CONTOUR");
    // The count is taken with the edit in the journal and before the plot begins, and must be the
    // same after the restore.
    const int steps = journal.stepCount();
    journal.newStep();
    // As the host runs a command: its scope opens before commandWillStart and is committed, as
    // one step, before commandEnded.
    if (road == 2) journal.openScope();
    if (road == 0) module.prepareForPlot();
    else handler.hook23("PLOT");
    EXPECT_NEAR(startZ(bolt), 0.1, 1e-12);
    // The step with the lift is closed before the restore runs, so the restore has to deal with a
    // finished step and not with one still open.
    if (road == 2) journal.commitScope();
    else journal.newStep();
    if (road == 0) module.endPlot();
    else handler.hook24("PLOT");
    EXPECT_NEAR(startZ(bolt), 0.0, 1e-12);
    EXPECT_NEAR(startZ(last), 7.0, 1e-12);
    EXPECT_EQ(journal.stepCount(), steps);
    journal.newStep();
    EXPECT_EQ(journal.undoSteps(1), 1);
    // The line is gone, so it can no longer be opened and NAN comes back. The bolt at 0 shows that
    // the undo did not bring back the lift.
    EXPECT_TRUE(std::isnan(startZ(last)));
    EXPECT_NEAR(startZ(bolt), 0.0, 1e-12);
  }
}

// --- The level commands ---------------------------------------------------------------------

TEST_F(LevelsTest, LevelArithmeticOfTheCommands) {
  // One command on three objects. NAN among the levels is an object without a level, and in these
  // rows it stays without one.
  struct Row {
    const char* what;
    int mode;            // 1 in front, 0 behind, 10 same level; -1 up, -2 down
    double reference;    // NAN: the reference has no level
    double levels[3];
    double expected[3];
  };
  // In front moves the lowest selected level to the reference plus 1 and keeps the distances: with
  // 10, the levels 4, 6, 9 move by 7 to 11, 13, 16. Behind moves the highest to the reference
  // minus 1: with 9, the levels 4, 6 move by 2 to 6, 8, while 9 is already right for 10. A
  // reference without a level counts as 0.
  const Row rows[] = {
      {"up", -1, NAN, {2, -0.5, NAN}, {3, 0.5, NAN}},
      {"down", -2, NAN, {2, -0.5, NAN}, {1, -1.5, NAN}},
      {"in front", 1, 10, {4, 6, 9}, {11, 13, 16}},
      {"behind", 0, 10, {4, 6, 9}, {4, 6, 9}},
      {"behind a lower one", 0, 9, {4, 6, NAN}, {6, 8, NAN}},
      {"same level", 10, 10, {4, 6, 9}, {10, 10, 10}},
      {"reference without level", 1, NAN, {4, 6, NAN}, {1, 3, NAN}},
      {"first without level", 1, 10, {NAN, 6, 9}, {NAN, 11, 14}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::string script;
    AcDbObjectId ids[3];
    for (int i = 0; i < 3; ++i) {
      ids[i] = line(0, "CONTOUR");
      if (!std::isnan(row.levels[i])) CTQVisibility::setObjectLevel(enameOf(ids[i]), row.levels[i]);
      script += handleOf(ids[i]) + "\n";
    }
    // The empty line ends the selection. Only the arranging modes then ask for a reference, so its
    // handle is added to the script for them alone.
    script += "\n";
    const AcDbObjectId reference = line(0, "CONTOUR");
    if (!std::isnan(row.reference)) CTQVisibility::setObjectLevel(enameOf(reference), row.reference);
    cad::commandLine().addScript(script + (row.mode >= 0 ? handleOf(reference) + "\n" : ""));
    if (row.mode == -1) engine.stepLevels(1.0, 35);
    if (row.mode == -2) engine.stepLevels(-1.0, 36);
    if (row.mode >= 0) engine.arrangeLevels(row.mode, 32);
    for (int i = 0; i < 3; ++i) {
      if (std::isnan(row.expected[i]))
        EXPECT_TRUE(std::isnan(levelOf(ids[i])));
      else
        EXPECT_DOUBLE_EQ(levelOf(ids[i]), row.expected[i]);
    }
  }
}

TEST_F(LevelsTest, EraseVisibilityTakesTheHidingGeometryOutOfTheBlock) {
  new CTQUISrv;
  makeBlock("PART");
  const AcDbObjectId outline = line(0, "CONTOUR", "PART"), hiding = line(0, "VISHIDE", "PART");
  // This filled area lies on CONTOUR, so it is not its layer that marks it as hiding geometry, but
  // its being an AcDbSolid.
  const AcDbObjectId region = append(new AcDbSolid(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0), AcGePoint3d(0, 1, 0)),
                                     "CONTOUR", "PART");
  const AcDbObjectId plain = insert("PART", "CONTOUR"), levelled = insert("PART", "CONTOUR");
  CTQVisibility::setObjectLevel(enameOf(levelled), 2.0);
  // Counts the objects of the block that can no longer be opened, which is how an erased one
  // shows.
  auto erasedCount = [&] {
    int count = 0;
    for (AcDbObjectId id : {outline, hiding, region}) {
      AcDbObject* o = nullptr;
      if (acdbOpenObject(o, id, AcDb::kForRead) != Acad::eOk) ++count;
      else o->close();
    }
    return count;
  };
  cad::commandLine().addScript(handleOf(plain) + "\n");
  // A reference without a level is refused with 0, and its block stays whole.
  EXPECT_EQ(engine.eraseVisibility(), 0);
  EXPECT_EQ(erasedCount(), 0);
  cad::commandLine().addScript(handleOf(levelled) + "\n");
  EXPECT_EQ(engine.eraseVisibility(), 1);
  // The line on VISHIDE and the filled area are gone and the outline stays. They are erased in the
  // definition, so the plain reference loses them too; the level of the chosen reference goes as
  // well.
  EXPECT_EQ(erasedCount(), 2);
  EXPECT_TRUE(std::isnan(levelOf(levelled)));
}

// --- Conversion for the light host ----------------------------------------------------------

double thicknessOf(AcDbObjectId id) {
  // Covers lines and circles; another class, or an object that cannot be opened, gives NAN.
  return readAs<AcDbEntity>(id, double(NAN), [](AcDbEntity* e) {
    if (auto* l = AcDbLine::cast(e)) return l->thickness();
    if (auto* c = AcDbCircle::cast(e)) return c->thickness();
    return double(NAN);
  });
}

AcGeScale3d scaleOf(AcDbObjectId id) {
  return readAs<AcDbBlockReference>(id, AcGeScale3d(NAN, NAN, NAN),
                                    [](AcDbBlockReference* r) { return r->scaleFactors(); });
}

double solidZ(AcDbObjectId id) {
  return readAs<AcDbSolid>(id, double(NAN), [](AcDbSolid* s) {
    AcGePoint3d p;
    s->getPointAt(0, p);
    return p.z;
  });
}

TEST_F(LevelsTest, ConversionGivesThicknessesAndTakesThemBack) {
  makeBlock("PART");
  const AcDbObjectId modelCircle = append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2), "CONTOUR");
  const AcDbObjectId modelAxis = line(0, "AXIS");
  const AcDbObjectId blockCircle =
      append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2), "CONTOUR", "PART");
  const AcDbObjectId blockAxis = line(0, "AXIS", "PART");
  const AcDbObjectId thickLine = line(0, "CONTOUR", "PART");
  // A thickness from before the conversion is not kept: the 7 becomes 1 like that of the circle in
  // the block, and converting back gives 0.
  withObject(thickLine, [](AcDbObject* o) { return AcDbLine::cast(o)->setThickness(7.0) == Acad::eOk ? 1 : 0; });
  // The argument gives the direction: 0 converts for the light host, 1 converts back. On CONTOUR
  // only entities inside a block get thickness 1, while AXIS gets 100 in model space as well.
  ASSERT_EQ(engine.convertDrawing(0), 1);
  EXPECT_EQ(thicknessOf(modelCircle), 0.0);
  EXPECT_EQ(thicknessOf(modelAxis), 100.0);
  EXPECT_EQ(thicknessOf(blockCircle), 1.0);
  EXPECT_EQ(thicknessOf(blockAxis), 100.0);
  EXPECT_EQ(thicknessOf(thickLine), 1.0);
  ASSERT_EQ(engine.convertDrawing(1), 1);
  for (AcDbObjectId id : {modelCircle, modelAxis, blockCircle, blockAxis, thickLine}) EXPECT_EQ(thicknessOf(id), 0.0);
}

TEST_F(LevelsTest, ConversionRaisesPlane2dSolidsOnly) {
  makeBlock("PART");
  // Makes a triangle at height z in the block PART, with its normal pointing up for 1 and down for
  // -1.
  auto solid = [](double z, double nz) {
    auto* s = new AcDbSolid(AcGePoint3d(0, 0, z), AcGePoint3d(1, 0, z), AcGePoint3d(0, 1, z));
    s->setNormal(AcGeVector3d(0, 0, nz));
    return append(s, "CONTOUR", "PART");
  };
  const AcDbObjectId up = solid(0.005, 1), down = solid(0.005, -1);
  // The height is read before the conversion and compared with itself afterwards, as this solid
  // must not move at all.
  const double downBefore = solidZ(down);
  engine.convertDrawing(0);
  EXPECT_DOUBLE_EQ(solidZ(up), 0.99);
  EXPECT_DOUBLE_EQ(solidZ(down), downBefore);
  engine.convertDrawing(1);
  // Converting back puts the solid at 0 and not at its former 0.005, because no record of the old
  // height is used.
  EXPECT_DOUBLE_EQ(solidZ(up), 0.0);
}

TEST_F(LevelsTest, ReferenceLevelBecomesItsZScaleAndComesBack) {
  makeBlock("HIDING");
  line(0, "VISHIDE", "HIDING");
  makeBlock("PLAIN");
  line(0, "CONTOUR", "PLAIN");
  const AcDbObjectId hiding = insert("HIDING", "CONTOUR"), plain = insert("PLAIN", "CONTOUR");
  CTQVisibility::setObjectLevel(enameOf(hiding), 3.0);
  CTQVisibility::setObjectLevel(enameOf(plain), 3.0);
  engine.convertDrawing(0);
  // The z scale is a tenth of the level, so 3.0 becomes 0.3, and the level itself is removed from
  // the object. On the way back 0.3 gives 3.0 again and the z scale becomes equal to the x scale.
  EXPECT_NEAR(scaleOf(hiding).sz, 0.3, 1e-12);
  EXPECT_NEAR(scaleOf(plain).sz, 0.3, 1e-12);
  EXPECT_TRUE(std::isnan(levelOf(hiding)));
  engine.convertDrawing(1);
  EXPECT_NEAR(levelOf(hiding), 3.0, 1e-12);
  EXPECT_EQ(scaleOf(hiding).sz, scaleOf(hiding).sx);
  EXPECT_TRUE(std::isnan(levelOf(plain)));  // only blocks with hiding geometry get it back
}

TEST_F(LevelsTest, LiftedReferenceGoesBackByItsOwnHeight) {
  makeBlock("PLAIN");
  line(0, "CONTOUR", "PLAIN");
  // There is no record of a lift here, so the height alone tells: 1 and 100 are taken as lifted
  // and go to 0, while 3 is taken as the user's own and stays.
  const AcDbObjectId atOne = insert("PLAIN", "AXIS", 1.0), atAxis = insert("PLAIN", "AXIS", 100.0),
                     elsewhere = insert("PLAIN", "AXIS", 3.0);
  engine.convertDrawing(1);
  EXPECT_EQ(startZ(atOne), 0.0);
  EXPECT_EQ(startZ(atAxis), 0.0);
  EXPECT_EQ(startZ(elsewhere), 3.0);
}

TEST_F(LevelsTest, SolidBlocksAreNeverConverted) {
  makeBlock("SOLID");
  // The block holds hiding geometry and its reference has a level, so it would be converted but
  // for this 3D solid. Scale and level must both stay as they are.
  append(new AcDb3dSolid, "CONTOUR", "SOLID");
  line(0, "VISHIDE", "SOLID");
  const AcDbObjectId reference = insert("SOLID", "CONTOUR");
  CTQVisibility::setObjectLevel(enameOf(reference), 3.0);
  engine.convertDrawing(0);
  EXPECT_EQ(scaleOf(reference).sz, 1.0);
  EXPECT_EQ(levelOf(reference), 3.0);
}

// --- Hidden edges of block references -------------------------------------------------------

class HiddenEdgesTest : public LevelsTest {
 protected:
  // The block has two outlines on CONTOUR and one line on THIN, which gets no hidden copy. The
  // interaction service is needed by the commands.
  void SetUp() override {
    LevelsTest::SetUp();
    new CTQUISrv;
    makeBlock("PUMP");
    circle = append(new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 2), "CONTOUR", "PUMP");
    outline = line(0, "CONTOUR", "PUMP");
    line(0, "THIN", "PUMP");
  }

  // The entities of the block: "type layer mark" each, in block order.
  static std::vector<std::string> contents(const char* block) {
    std::vector<std::string> out;
    AcDbBlockTable* table = nullptr;
    db()->getBlockTable(table, AcDb::kForRead);
    AcDbObjectId blockId;
    table->getAt(block, blockId);
    table->close();
    AcDbBlockTableRecord* record = nullptr;
    if (acdbOpenObject(record, blockId, AcDb::kForRead) != Acad::eOk) return out;
    AcDbBlockTableRecordIterator* it = nullptr;
    record->newIterator(it);
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      it->getEntityId(id);
      CTQZelkoXData data(enameOf(id));
      int mark = 0;
      // Only the presence of block 305 is reported; the value of the mark is not looked at.
      const int marked = data.getInt305(mark);
      AcDbEntity* e = nullptr;
      acdbOpenObject(e, id, AcDb::kForRead);
      out.push_back(std::string(e->isA()->name()) + " " + tqEntityLayer(e).GetString() + (marked ? " 305" : ""));
      e->close();
    }
    // newIterator hands the iterator over to the caller, who has to delete it.
    delete it;
    record->close();
    return out;
  }

  AcDbObjectId circle, outline;
};

TEST_F(HiddenEdgesTest, OutlinesGetMarkedCopiesOnTheHiddenLineLayerAndGoAgain) {
  const AcDbObjectId reference = insert("PUMP", "CONTOUR");
  cad::commandLine().addScript(handleOf(reference) + "\n");
  cmdCreateInv();
  const std::vector<std::string> expected = {"AcDbCircle CONTOUR",    "AcDbLine CONTOUR",
                                             "AcDbLine THIN",         "AcDbArc INVISIBLE 305",
                                             "AcDbArc INVISIBLE 305", "AcDbLine INVISIBLE 305"};
  std::vector<std::string> got = contents("PUMP");
  // The three own entities keep their places at the front. The copies after them are sorted, so
  // the test does not depend on the order in which they are made.
  std::sort(got.begin() + 3, got.end());
  EXPECT_EQ(got, expected);
  cad::commandLine().addScript(handleOf(reference) + "\n");
  cmdCreateInv();
  // A second run adds another set and does not replace the first: 3 own entities and two sets of 3
  // make 9. Copies are not copied again, or there would be more.
  EXPECT_EQ(contents("PUMP").size(), 9u);
  cad::commandLine().addScript(handleOf(reference) + "\n");
  // The copies are recognised by their mark, so one call removes both sets.
  cmdEraseInv();
  EXPECT_EQ(contents("PUMP"), (std::vector<std::string>{"AcDbCircle CONTOUR", "AcDbLine CONTOUR", "AcDbLine THIN"}));
}

TEST_F(HiddenEdgesTest, CopyNamesAreFreeInTheDrawing) {
  // The number starts at 0 and goes up until the name is free, so once PUMP0 exists the answer is
  // PUMP1.
  EXPECT_EQ(tqMakeCopyBlockName("PUMP"), CString("PUMP0"));
  makeBlock("PUMP0");
  EXPECT_EQ(tqMakeCopyBlockName("PUMP"), CString("PUMP1"));
  // A name of this form is not simply extended: the first six characters stay and eight others
  // follow, 14 in all, in place of the old 123.
  const CString first = tqMakeCopyBlockName("ZELKAB123");
  EXPECT_EQ(first.Left(6), CString("ZELKAB"));
  EXPECT_EQ(first.GetLength(), 14);
  // The name is taken now, so the next call must give another one.
  makeBlock(first);
  EXPECT_NE(tqMakeCopyBlockName("ZELKAB123"), first);
}

}  // namespace
