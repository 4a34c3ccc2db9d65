// The drawing-object wrappers with the core's utility service registered in this process: the
// writing rules of new and changed wrappers, the current space, record getters and their
// defaults, block definitions that are closed, refused or renamed, copies with and without
// extended data, transformations, arrays at their edges, and the utility service's
// system-variable, point and space slots.
#include <cmath>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "cad/commandline.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/hatch.h"
#include "cad/surfaces.h"
#include "cad/entlist.h"
#include "cad/sysvars.h"
#include "common/blockdef.h"
#include "common/records.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "core/registry.h"
#include "core/utilssrv_impl.h"
#include "testsupport/services.h"
#include "win/testing.h"

namespace {

// Runs the drawing-object wrappers against an in-process host document. SetUp binds the registry
// before it constructs the utility service, because the tests look that service up through the
// registry and nothing but its constructor runs in between. Tests mostly create entities with raw
// result-buffer lists, change them through a wrapper, and read them back through a second wrapper
// or the host's own list calls, so that what is checked is the stored entity and not the first
// wrapper's memory. Every test starts with a new document, which is why entity counts and block
// counts can be exact.
class WrapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::bindServiceRegistry();
    cad::newDocument("Test.dwg");
    utils = new CTQUtilsSrv;
    tqRegisterWrapperClasses();   // as a module's start does
  }
  void TearDown() override {
    testsupport::releaseServiceRegistry();
  }

  // A horizontal line from (0, y) to (10, y): y tells lines apart and makes their extents
  // predictable, so y = 4 gives (0,4,0) to (10,4,0). Without a layer the list carries no group 8.
  static CTQEname makeLine(double y, const char* layer = nullptr) {
    const double a[3] = {0, y, 0}, b[3] = {10, y, 0};
    resbuf* list = layer ? acutBuildList(RTDXF0, "LINE", 8, layer, 10, a, 11, b, RTNONE)
                         : acutBuildList(RTDXF0, "LINE", 10, a, 11, b, RTNONE);
    ads_name name = {0, 0};
    acdbEntMakeX(list, name);
    // The built list stays the caller's after the entity is made, so it is released here.
    acutRelRb(list);
    return CTQEname(name);
  }

  // The value of a group in the entity's list as text ("" when absent).
  static std::string group(const CTQEname& name, int code) {
    // A wrapper of its own reads the entity afresh, so a change still pending in the test's
    // wrapper does not show here.
    CTQObject object;
    object.open(name);
    const resbuf* item = object.find(code);
    if (!item) return "";
    // Codes 0, 6 and 8 are read as strings and all others through the integer member, so the
    // helper does not suit real or point groups, nor other text groups.
    if (item->restype == 8 || item->restype == 6 || item->restype == 0) return item->resval.rstring;
    return std::to_string(item->resval.rint);
  }

  static int entityCount() {
    int count = 0;
    ads_name name = {0, 0};
    // A null first argument starts at the first entity; after that the same name is both the
    // position and the result. Erased entities are passed over, so the count drops after an erase.
    for (int status = acdbEntNext(nullptr, name); status == RTNORM; status = acdbEntNext(name, name)) ++count;
    return count;
  }

  // Not deleted by the tests: the registry's sweep frees it, and the pointer must not be used
  // after a sweep.
  CTQUtilsSrv* utils = nullptr;
};

}  // namespace

TEST_F(WrapperTest, ChangedWrappersWriteWhenDroppedAndNewOnesOnlyWhenMade) {
  CTQEname line = makeLine(0);
  {
    // The inner scope matters: no update() is called, so leaving the scope is what writes the
    // colour.
    CTQEntity entity;
    entity.open(line);
    entity.setColor(3);
    EXPECT_EQ(entity.isUpToDate(), 0);
  }
  EXPECT_EQ(group(line, 62), "3");
  const int before = entityCount();
  {
    CTQEntity fresh;
    const double a[3] = {0, 0, 0}, b[3] = {1, 1, 0};
    // This wrapper has a list but no entity behind it yet. Dropping it without update() must leave
    // the entity count unchanged, even though setColor has altered it.
    fresh.setNewList(acutBuildList(RTDXF0, "LINE", 10, a, 11, b, RTNONE));
    fresh.setColor(5);
  }
  EXPECT_EQ(entityCount(), before);

  // setLinetype with an empty name, setVisible, a failing setter that still marks the change.
  CTQEntity entity;
  entity.open(line);
  EXPECT_EQ(entity.isVisible(), 1);
  entity.setLinetype("");
  entity.setVisible(0);
  EXPECT_EQ(entity.getLinetype(), "CONTINUOUS");
  // The setter answers 0 because there is no group to change, yet the update() that follows must
  // still succeed and write the linetype and visibility set before it.
  EXPECT_EQ(entity.setFlags(1), 0);   // a line has no group 70
  ASSERT_EQ(entity.update(), 1);
  // Group 60 holds the opposite of the setter's argument: setVisible(0) stores 1.
  EXPECT_EQ(group(line, 60), "1");
  EXPECT_EQ(group(line, 6), "CONTINUOUS");
}

TEST_F(WrapperTest, NewEntitiesTakeTheCurrentSpaceLayerAndLinetype) {
  acdbHostApplicationServices()->workingDatabase();
  CTQLayer layer;
  ASSERT_EQ(layer.create("AXES", "", 2, 0, 0, 0, 0, 1, -3), 1);
  layer.setCurrent();
  const double a[3] = {0, 0, 0}, b[3] = {1, 1, 0};
  // Group 67 is listed only in paper space.
  struct Row { const char* what; bool paper; bool ownSpace; const char* space; } rows[] = {
      {"model space", false, false, ""},
      {"paper space", true, false, "1"},
      {"a list with its own group 67", false, true, "1"},
  };
  // The rows share one document, so each sets TILEMODE itself; the third has to go back to 1 after
  // the paper space row, or its group 67 would prove nothing.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    utils->setVarInt("TILEMODE", row.paper ? 0 : 1);
    // With TILEMODE 0 the current space is paper space only when CVPORT is 1; a higher number
    // means working in model space through a viewport.
    if (row.paper) utils->setVarInt("CVPORT", 1);
    EXPECT_EQ(utils->isPaperSpace(), row.paper ? 1 : 0);
    CTQEntity entity;
    entity.setNewList(row.ownSpace ? acutBuildList(RTDXF0, "LINE", 67, 1, 10, a, 11, b, RTNONE)
                                   : acutBuildList(RTDXF0, "LINE", 10, a, 11, b, RTNONE));
    ASSERT_EQ(entity.update(), 1);
    EXPECT_EQ(group(entity.getEntityName(), 67), row.space);
    EXPECT_EQ(group(entity.getEntityName(), 8), "AXES");
  }
}

TEST_F(WrapperTest, EraseTwiceRestoresAndTheClassNameFallsBackToTheType) {
  CTQEname line = makeLine(1);
  CTQEntity entity;
  entity.open(line);
  EXPECT_EQ(entity.getClassName(), "AcDbLine");
  // Erasing works as a toggle on the same wrapper: the first call removes the entity, the second
  // brings it back under the same name. Both answer 1, so the return value does not tell which
  // happened.
  EXPECT_EQ(entity.erase(), 1);
  EXPECT_EQ(acdbEntGet(line.adsName()), nullptr);
  EXPECT_EQ(entity.erase(), 1);
  resbuf* back = acdbEntGet(line.adsName());
  EXPECT_NE(back, nullptr);
  acutRelRb(back);
  CTQObject bare;
  // Never written, so there is no database object to ask for a class, and the type in the list is
  // the answer.
  bare.setNewList(acutBuildList(RTDXF0, "POINT", RTNONE));
  EXPECT_EQ(bare.getClassName(), "POINT");
  EXPECT_EQ(CTQObject::createFromName(CTQEname()), nullptr);
}

TEST_F(WrapperTest, RecordGettersAndTheirDefaults) {
  CTQLayer layer;
  // A layer that is off is stored with a negative colour: -5 means colour 5, off. The list has no
  // plot or lineweight group, so those getters must give their defaults.
  layer.setNewList(acutBuildList(RTDXF0, "LAYER", 2, "L", 70, 0, 62, -5, RTNONE));
  EXPECT_EQ(layer.isOff(), 1);
  EXPECT_EQ(layer.getColor(), 5);
  EXPECT_EQ(layer.isPlottable(), 1);
  EXPECT_EQ(layer.getLineweight(), -3);
  // Changing the colour keeps the sign, so the layer stays off: 3 is stored as -3 until setOff(0)
  // turns it into 3.
  layer.setColor(3);
  EXPECT_EQ(layer.find(62)->resval.rint, -3);
  layer.setOff(0);
  EXPECT_EQ(layer.find(62)->resval.rint, 3);
  // Frozen is bit 1 and locked is bit 4; the second setter must keep the first one's bit, giving
  // 5.
  layer.setFrozen(1);
  layer.setLocked(1);
  EXPECT_EQ(layer.getFlags(), 5);

  CTQDimstyle style;
  // The list holds just a name, so each getter below has to fall back to its default.
  style.setNewList(acutBuildList(RTDXF0, "DIMSTYLE", 2, "S", RTNONE));
  EXPECT_DOUBLE_EQ(style.getDimtxt(), 0.18);
  EXPECT_EQ(style.getDimtdec(), 4);
  EXPECT_EQ(style.getUnitFormat(), 2);
  EXPECT_EQ(style.getFitMode(), 3);
  // The text is split at the first "<>", the place of the measured value: "a<>b<>c" gives "a" and
  // "b<>c". Without that mark the whole text is the suffix.
  struct Post { const char* text; const char* prefix; const char* suffix; } posts[] = {
      {"P<>S", "P", "S"}, {"mm", "", "mm"}, {"", "", ""}, {"<>", "", ""}, {"a<>b<>c", "a", "b<>c"}};
  for (const Post& post : posts) {
    CTQDimstyle s;
    s.setNewList(acutBuildList(RTDXF0, "DIMSTYLE", 3, post.text, RTNONE));
    EXPECT_EQ(s.getDimpostPrefix(), post.prefix) << post.text;
    EXPECT_EQ(s.getDimpostSuffix(), post.suffix) << post.text;
  }
  // One answer is formed from two groups, 277 for the format and 276 for the fraction style; -1
  // here means that 276 is left out of the list. Format 4 gives 6 both with fraction 2 and with
  // none, while format 6 becomes 8.
  struct Unit { int format; int fraction; int answer; } units[] = {{4, -1, 6}, {4, 2, 6}, {5, 0, 5}, {6, -1, 8}, {3, -1, 3}};
  for (const Unit& unit : units) {
    CTQDimstyle s;
    s.setNewList(unit.fraction < 0 ? acutBuildList(RTDXF0, "DIMSTYLE", 277, unit.format, RTNONE)
                                   : acutBuildList(RTDXF0, "DIMSTYLE", 277, unit.format, 276, unit.fraction, RTNONE));
    EXPECT_EQ(s.getUnitFormat(), unit.answer) << unit.format << " " << unit.fraction;
  }
  EXPECT_EQ(tqTextStyleExists(""), 0);
  EXPECT_EQ(tqTextStyleExists("STANDARD"), 1);
  CTQTextStyle text;
  // The style is created with zero for its real values, but a width factor of zero is read back as
  // 1.
  ASSERT_EQ(text.create("NOWIDTH", 0.0, 0.0, 0.0, 0, "txt", ""), 1);
  EXPECT_EQ(text.getWidthFactor(), 1.0);
}

TEST_F(WrapperTest, BlockDefinitionsAreClosedRefusedUnderTakenNamesAndMarkAttributes) {
  {
    CTQBlockDef open;
    ASSERT_EQ(open.begin("LEFT_OPEN", 0, tqOrigin), 1);
    // Made while the definition is open, so the line lands inside the block; that is why the block
    // holds one entity below.
    makeLine(0);
  }   // the destructor ends it
  EXPECT_EQ(tqBlockExists("LEFT_OPEN"), 1);
  CTQBlockDef block("LEFT_OPEN");
  CTQEntityArray inside;
  EXPECT_EQ(block.getEntities(inside), 1);
  EXPECT_EQ(inside.GetSize(), 1);
  CTQSelectionSet references;
  // Nothing inserts the block, so the answer is 0 and the set stays empty.
  EXPECT_EQ(block.getReferences(references), 0);
  EXPECT_EQ(references.GetSize(), 0);
  CTQBlockDef twice;
  EXPECT_EQ(twice.begin("LEFT_OPEN", 0, tqOrigin), 0);
  EXPECT_EQ(tqUniqueBlockName("LEFT_OPEN"), "LEFT_OPEN_2");
  EXPECT_EQ(tqUniqueBlockName("FREE"), "FREE");

  // Filling a block with an attribute definition among the entities.
  CTQBlockDef tagged;
  // Begun and ended at once: the block exists but is empty, ready to be filled by appendEntities.
  ASSERT_EQ(tagged.begin("TAGGED", 0, tqOrigin), 1);
  ASSERT_EQ(tagged.end(), 1);
  const double at[3] = {0, 0, 0};
  ads_name attdef = {0, 0};
  resbuf* list = acutBuildList(RTDXF0, "ATTDEF", 10, at, 40, 2.5, 1, "", 3, "Number?", 2, "NO", 70, 0, RTNONE);
  ASSERT_EQ(acdbEntMakeX(list, attdef), RTNORM);
  acutRelRb(list);
  CTQSelectionSet names;
  names.Add(CTQEname(attdef));
  names.Add(makeLine(3));
  CTQEntityArray moving;
  ASSERT_EQ(moving.setFromNameArray(names), 1);
  EXPECT_EQ(tagged.appendEntities(moving), 1);
  // Opened again so that the attribute mark is read from the stored definition after the filling.
  tagged.open("TAGGED");
  EXPECT_EQ(tagged.hasAttributes(), 1);
  CTQEntityArray held;
  tagged.getEntities(held);
  ASSERT_EQ(held.GetSize(), 2);   // the temporary definition is not kept
  // The order of the array is kept: the attribute definition was added first and comes first in
  // the block.
  EXPECT_EQ(held[0]->getType(), "ATTDEF");
  EXPECT_EQ(acdbEntGet(attdef), nullptr);   // the source is erased
}

TEST_F(WrapperTest, ArraysAtTheirEdges) {
  CTQEntityArray empty;
  // Preset to values no empty array would produce, so the check below shows that a failed call
  // leaves its outputs alone.
  CTQPoint3d low(1, 1, 1), high(2, 2, 2);
  EXPECT_EQ(empty.getExtents(low, high), 0);
  EXPECT_TRUE(low == CTQPoint3d(1, 1, 1));
  ads_name ss = {0, 0};
  EXPECT_EQ(empty.addToSelectionSet(ss), 0);
  CTQSelectionSet none;
  EXPECT_EQ(none.addToSelectionSet(ss), 0);

  // A layer record is no entity: an entity array leaves it out.
  ads_name layer0 = {0, 0};
  acdbTblObjName("LAYER", "0", layer0);
  CTQSelectionSet names;
  names.Add(CTQEname(layer0));
  names.Add(makeLine(4));
  names.Add(makeLine(9));
  CTQEntityArray entities;
  EXPECT_EQ(entities.setFromNameArray(names), 1);
  EXPECT_EQ(entities.GetSize(), 2);
  ASSERT_EQ(entities.getExtents(low, high), 1);
  // The box covers both lines, at y = 4 and y = 9, hence (0,4,0) to (10,9,0).
  EXPECT_TRUE(low == CTQPoint3d(0, 4, 0));
  EXPECT_TRUE(high == CTQPoint3d(10, 9, 0));
  CTQMatrix3d up(CTQPoint3d(0, 100, 0));
  entities.transformAllAtOnce(up);
  // The wrapper's list must follow the transformation: the second line stood at y = 9 and moved up
  // by 100.
  EXPECT_EQ(entities[1]->find(10)->resval.rpoint[1], 109.0);
  CTQObjectArray objects;
  EXPECT_EQ(objects.setFromNameArray(names), 1);
  // The general object array takes the layer record as well, so the same three names give three
  // objects here and two above.
  EXPECT_EQ(objects.GetSize(), 3);
}

TEST_F(WrapperTest, UtilitySlots) {
  TQUtilsSrv* service = tqUtilsSrv();
  ASSERT_EQ(service, utils);
  int asInt = 0;
  double real = 0;
  // VIEWSIZE is a real variable: the integer getter refuses it instead of rounding.
  EXPECT_EQ(service->getVarInt("VIEWSIZE", &asInt), 0);
  EXPECT_EQ(service->getVarReal("VIEWSIZE", &real), 1);
  // Points: 2D for the snap and limit variables, in any case, 3D otherwise.
  ASSERT_EQ(service->setVarPoint("SnapBase", CTQPoint3d(2, 3, 0)), 1);
  ASSERT_EQ(service->setVarPoint("INSBASE", CTQPoint3d(1, 2, 3)), 1);
  resbuf value = {};
  ASSERT_EQ(acedGetVar("SNAPBASE", &value), RTNORM);
  EXPECT_EQ(value.restype, RTPOINT);
  ASSERT_EQ(acedGetVar("INSBASE", &value), RTNORM);
  EXPECT_EQ(value.restype, RT3DPOINT);
  EXPECT_EQ(value.resval.rpoint[2], 3.0);

  // At least two numbers are needed, and a missing third is 0. Blanks around numbers are ignored,
  // as is anything from a fourth number on; a part that is no number fails the whole text.
  struct Row { const char* text; int ok; CTQPoint3d p; } rows[] = {
      {"1,2", 1, {1, 2, 0}}, {" 1 , 2 , 3 ", 1, {1, 2, 3}}, {"7", 0, {}}, {"1,x", 0, {}}, {"4,5,6,7", 1, {4, 5, 6}}};
  for (const Row& row : rows) {
    CTQPoint3d p;
    EXPECT_EQ(service->stringToPoint(row.text, &p), row.ok) << row.text;
    if (row.ok) {
      EXPECT_TRUE(p == row.p) << row.text;
    }
  }
  // Points as text: as short as "%g" where that reads back, else with the digits it takes.
  struct Shown { CTQPoint3d p; const char* text; } shown[] = {
      /* 0 */ {{1, 2, 0}, "1,2,0"},
      /* 1 */ {{-0.5, 0.25, 1e-7}, "-0.5,0.25,1e-07"},
      /* 2 */ {{12345.678, -98765.4321, 0}, "12345.678,-98765.4321,0"},
      /* 3 */ {{1234567.25, 0.1, 100000}, "1234567.25,0.1,100000"},
      /* 4 */ {{1.0 / 3, 2e20, -7}, "0.3333333333333333,2e+20,-7"}};
  // In row 2, "%g" would shorten 12345.678 to 12345.7, which reads back as another number, so more
  // digits are used. Each text must give exactly the same point when parsed again.
  for (const Shown& row : shown) {
    const CString text = service->pointToString(row.p);
    EXPECT_EQ(text, row.text);
    CTQPoint3d back;
    ASSERT_EQ(service->stringToPoint(text, &back), 1) << text.GetString();
    EXPECT_TRUE(back == row.p) << text.GetString();
  }
  EXPECT_DOUBLE_EQ(service->deg2Rad(180), 3.141592653589793);
  EXPECT_DOUBLE_EQ(service->rad2Deg(3.141592653589793), 180.0);
  EXPECT_EQ(service->toForwardSlashes("C:\\a\\b"), "C:/a/b");

  // Pick tolerances.
  int pickbox = 0;
  double viewsize = 0;
  ads_point screen;
  ASSERT_TRUE(service->getVarInt("PICKBOX", &pickbox) && service->getVarReal("VIEWSIZE", &viewsize) &&
              service->getVarPoint("SCREENSIZE", screen));
  CTQTol tol;
  ASSERT_EQ(tol.setFromPickbox(), 1);
  // The pick box is in pixels and is turned into drawing units by view height over screen height:
  // 10 pixels in a view 100 units high on a screen 1000 pixels high would give 1 unit.
  EXPECT_DOUBLE_EQ(tol.equalPoint(), pickbox * viewsize / screen[1]);

  // Space codes: 5 is no space for ids and model space for collecting.
  makeLine(0);
  AcDbObjectId id;
  EXPECT_EQ(service->getCurrentSpaceId(&id, 5), 0);
  EXPECT_EQ(service->getCurrentSpaceId(&id, kTQPaperSpace), 1);
  AcDbVoidPtrArray lines;
  EXPECT_EQ(service->collectSpaceEntities(nullptr, AcDbLine::desc(), &lines, 5), 1);
  EXPECT_EQ(lines.length(), 1);
  // The collected objects are handed over open, so the caller has to close each one.
  for (void* object : lines) static_cast<AcDbObject*>(object)->close();
  AcDbObjectIdArray blocks;
  EXPECT_EQ(service->getBlockIds(&blocks), 1);
  EXPECT_EQ(blocks.length(), 2);   // model and paper space

  // Command text goes to the current document and runs when the host is next idle.
  service->sendCommand("(setvar \"USERI1\" 7)", 1);
  service->queueExpression("(setvar \"USERI2\" 8)");
  // The variables are read only after this loop, since neither call above is expected to have run
  // its text yet.
  cad::runCommandLoop();
  int sent = 0, queued = 0;
  EXPECT_TRUE(service->getVarInt("USERI1", &sent) && sent == 7);
  EXPECT_TRUE(service->getVarInt("USERI2", &queued) && queued == 8);

  // Without the service the tolerance stays.
  tqSweepServiceRegistry();
  CTQTol kept;
  EXPECT_EQ(kept.setFromPickbox(), 0);
  EXPECT_EQ(kept.equalPoint(), 1e-10);
}

TEST_F(WrapperTest, DuplicatesTransformsAndRenames) {
  // A copy with all extended data, one without, and the original as it was written.
  CTQEname line = makeLine(2, "0");
  // Extended data can be attached only under an application name that is registered in the
  // drawing, so this comes before the update.
  acdbRegApp("TQTEST");
  {
    CTQEntity entity;
    entity.open(line);
    entity.append(acutBuildList(-3, 1001, "TQTEST", 1000, "kept", RTNONE));
    ASSERT_EQ(entity.update(), 1);
  }
  CTQEntity copy;
  copy.open(line);
  copy.setColor(4);
  ASSERT_EQ(copy.duplicateWithXData(), 1);
  // After duplicating, the wrapper stands for the copy and no longer for the original.
  EXPECT_FALSE(copy.getEntityName() == line);
  CTQEntity plain;
  plain.open(line);
  ASSERT_EQ(plain.duplicate(), 1);
  // Asks for one application's data by name and returns its string, or an empty text when the
  // entity has none.
  auto xdataOf = [](const CTQEname& name) {
    resbuf* apps = acutBuildList(RTSTR, "TQTEST", RTNONE);
    resbuf* list = acdbEntGetX(name.adsName(), apps);
    acutRelRb(apps);
    std::string text;
    for (const resbuf* item = list; item; item = item->rbnext)
      if (item->restype == 1000) text = item->resval.rstring;
    acutRelRb(list);
    return text;
  };
  EXPECT_EQ(xdataOf(copy.getEntityName()), "kept");
  EXPECT_EQ(xdataOf(plain.getEntityName()), "");
  EXPECT_EQ(group(line, 62), "4");   // the pending change was written before copying
  EXPECT_EQ(group(copy.getEntityName(), 62), "4");
  // The original and the two copies.
  EXPECT_EQ(entityCount(), 3);

  // Moved by a matrix: the wrapper reads the moved entity.
  CTQPoint3d low, high;
  ASSERT_EQ(copy.transformBy(CTQMatrix3d(CTQPoint3d(0, 10, 0))), 1);
  ASSERT_EQ(copy.getExtents(low, high), 1);
  // The copied line stood at y = 2 and was moved by 10.
  EXPECT_TRUE(low == CTQPoint3d(0, 12, 0));
  EXPECT_TRUE(high == CTQPoint3d(10, 12, 0));

  // A record copied under another name; a block renamed.
  CTQLayer layer;
  ASSERT_EQ(layer.open("0"), 1);
  EXPECT_EQ(layer.duplicateAs("COPY_OF_0"), 1);
  EXPECT_EQ(tqLayerExists("COPY_OF_0"), 1);
  CTQBlockDef block;
  ASSERT_EQ(block.begin("OLD", 0, tqOrigin), 1);
  makeLine(0);
  ASSERT_EQ(block.end(), 1);
  EXPECT_EQ(block.setName("NEW"), 1);
  EXPECT_EQ(tqBlockExists("OLD"), 0);
  EXPECT_EQ(tqBlockExists("NEW"), 1);
  CTQBlockDef none;
  EXPECT_EQ(none.setName("OTHER"), 0);   // no block to rename
}

TEST_F(WrapperTest, HatchExplodesIntoTheCurrentSpaceAndRegionsAreMeasured) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbObjectId circleId;
  auto* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 5);
  // The circle has to be in the database first, because the hatch takes its boundary as object
  // ids.
  ASSERT_EQ(utils->appendEntityId(circle, &circleId, kTQModelSpace), 1);
  circle->close();   // an appended entity stays open for write

  auto* hatch = new AcDbHatch;
  hatch->setDatabaseDefaults(db);
  hatch->setPattern(AcDbHatch::kUserDefined, "_USER");
  hatch->setPatternSpace(2.0);
  AcDbObjectIdArray boundary;
  boundary.append(circleId);
  ASSERT_EQ(hatch->appendLoop(AcDbHatch::kExternal, boundary), Acad::eOk);
  // Called after the pattern, spacing and loop are set, as the hatch lines are computed from all
  // three.
  hatch->evaluateHatch();
  AcDbObjectId hatchId;
  ASSERT_EQ(utils->appendEntityId(hatch, &hatchId, kTQCurrentSpace), 1);
  // Possible because the hatch is still open for write from the append; the pieces are later
  // expected to inherit this colour.
  hatch->setColorIndex(3);
  hatch->close();
  ads_name hatchName = {0, 0};
  acdbGetAdsName(hatchName, hatchId);
  CTQObject* wrapper = CTQObject::createFromName(CTQEname(hatchName));
  auto* hatchWrapper = dynamic_cast<CTQHatch*>(wrapper);
  ASSERT_NE(hatchWrapper, nullptr);
  const int before = entityCount();
  CTQEntityArray pieces;
  EXPECT_EQ(hatchWrapper->explode(pieces), 1);
  EXPECT_GT(pieces.GetSize(), 0);
  // The hatch itself stays: had exploding erased it, the count would be one lower.
  EXPECT_EQ(entityCount(), before + pieces.GetSize());
  for (int i = 0; i < pieces.GetSize(); ++i) EXPECT_EQ(pieces[i]->getColor(), 3);
  delete wrapper;

  AcDbVoidPtrArray curves, regions;
  auto* loop = new AcDbCircle(AcGePoint3d(20, 0, 0), AcGeVector3d(0, 0, 1), 2);
  curves.append(loop);
  ASSERT_EQ(AcDbRegion::createFromCurves(curves, regions), Acad::eOk);
  // The curve was never added to the database and the region does not take it over, so the test
  // deletes it; the region, once appended, belongs to the database and is only closed.
  delete loop;
  ASSERT_EQ(regions.length(), 1);
  AcDbObjectId regionId;
  auto* region = static_cast<AcDbRegion*>(regions[0]);
  ASSERT_EQ(utils->appendEntityId(region, &regionId, kTQModelSpace), 1);
  region->close();
  ads_name regionName = {0, 0};
  acdbGetAdsName(regionName, regionId);
  CTQObject* measured = CTQObject::createFromName(CTQEname(regionName));
  auto* regionWrapper = dynamic_cast<CTQRegion*>(measured);
  ASSERT_NE(regionWrapper, nullptr);
  double area = 0;
  EXPECT_EQ(regionWrapper->getRegionMeasure(area), 1);
  EXPECT_NEAR(area, 3.141592653589793 * 4, 0.05);   // the host measures the region as a fine polygon
  delete measured;
}

TEST_F(WrapperTest, ACancelledSelectionLeavesTheSet) {
  CTQSelectionSet set;
  set.Add(makeLine(0));
  // The scripted input cancels the prompt; the selection answers 0 and the line already in the set
  // stays.
  cad::commandLine().addScript("^C\n");
  EXPECT_EQ(set.select("\nSelect: "), 0);
  EXPECT_EQ(set.GetSize(), 1);
  const CTQEname second = makeLine(1);
  // "L" picks the last entity made and the empty line ends the selection. A successful selection
  // replaces the contents, so the set holds just the second line and not two.
  cad::commandLine().addScript("L\n\n");
  ASSERT_EQ(set.select(), 1);
  ASSERT_EQ(set.GetSize(), 1);
  EXPECT_TRUE(set[0] == second);
}

TEST_F(WrapperTest, ProgramsWithBlanksInTheirPathStart) {
  win::test::TempRoot root;
  // The second folder adds an apostrophe and double quotes to the blank, so both kinds of quoting
  // are put to the test.
  for (const char* folder : {"drive_c/My Tools", "drive_c/Tom's \"tools\""}) {
    SCOPED_TRACE(folder);
    const std::string file = std::string(folder) + "/mark.sh";
    ASSERT_TRUE(root.write(file, "#!/bin/sh\necho started > \"$1\"\n"));
    const std::string program = root.native(file);
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    // Emptied before each start, so that the text left by the previous folder's run cannot pass
    // for this one's.
    ASSERT_TRUE(root.write("mark.txt", ""));
    const std::string mark = root.native("mark.txt");
    EXPECT_EQ(utils->execProgram(program.c_str(), ("\"" + mark + "\"").c_str()), 1);
    // The program runs on its own after execProgram returns, so its mark is awaited for up to 200
    // × 10 ms, about two seconds.
    for (int i = 0; i < 200 && root.read("mark.txt").empty(); ++i) usleep(10000);
    EXPECT_EQ(root.read("mark.txt"), "started\n");
  }
  EXPECT_EQ(utils->execProgram(root.native("drive_c/none.sh").c_str(), ""), 0);
}
