// The visibility engine: its settings, the lift of a drawing by levels for a hidden view or a
// plot and the exact restore, and the commands TQQHIDE, TQPLOT, TQPREVIEW and TQPLOTEND.
#include "core/visibility.h"

#include <cmath>
#include <memory>

#include "cad/blocks.h"
#include "cad/commands.h"
#include "cad/convert.h"
#include "cad/database.h"
#include "cad/dimensions.h"
#include "cad/documents.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "cad/transactions.h"
#include "common/layersrv.h"
#include "common/records.h"
#include "common/transaction.h"
#include "common/utilssrv.h"
#include "core/kernel.h"
#include "core/objectxdata.h"
#include "core/vislayers.h"

namespace {

// Defined layers of the patterns, in pattern order: axes, dimensions, texts, hidden lines, and
// the visibility layer.
const int kPatternLayers[5] = {4, 5, 6, 7, 15};
// The index of layer 15 in kPatternLayers, and so in m_patterns; it must follow if the order
// changes.
const int kVisibilityPattern = 4;
// The largest lift by a level: a position lifted further comes back changed (its digits are
// lost in the sum), so such a level is refused.
const double kMaxLevelLift = 1e6;
constexpr int kMsgLockedNotLifted = 152;

// One engine serves the whole session. It has to outlive a single command because it keeps the
// plot record between prepareForPlot and endPlot.
std::unique_ptr<CTQVisibility> g_engine;

const char* visibilityMessage(int number) { return tqKernel().getMessage(number); }

// Moves an entity open through a transaction by dz; 1 when it moved.
int liftEntity(AcDbEntity* entity, double dz) {
  if (!entity->isWriteEnabled() && entity->upgradeOpen() != Acad::eOk) return 0;
  return entity->transformBy(AcGeMatrix3d::translation(AcGeVector3d(0, 0, dz))) == Acad::eOk ? 1 : 0;
}

}  // namespace

AcDbTransactionManager* tqCurrentTransactions() {
  AcApDocument* doc = curDoc();
  return doc ? doc->transactionManager() : nullptr;
}

CString tqEntityLayer(const AcDbEntity* entity) {
  // layer() hands out a string that the caller must free, so it is copied first and then released.
  char* name = entity->layer();
  CString layer(name ? name : "");
  acutDelString(name);
  return layer;
}

// Leaves the undo mark and the saved layer states alone. setPlotLayers calls it after both were
// noted, and endPlot still needs them.
void CTQSolveRecord::clear() {
  ids.setLogicalLength(0);
  flags.RemoveAll();
  offsets.RemoveAll();
  ownLock.Empty();
  lockedLeft = 0;
}

// When the journal isn't recording, undoMarked stays null and endPlot restores step by step
// instead. The entry count is taken after the mark, so that a shorter journal later shows the mark
// is gone.
void tqMarkBeforePlot(CTQSolveRecord& record) {
  record.undoMarked = nullptr;
  AcApDocument* doc = curDoc();
  AcDbDatabase* db = doc ? doc->database() : nullptr;
  if (!db || !db->undoJournal().recording()) return;
  db->undoJournal().mark();
  record.undoMarked = db;
  record.undoMarkedAt = db->undoJournal().entryCount();
}

bool tqUndoToPlotMark(CTQSolveRecord& record) {
  AcDbDatabase* db = record.undoMarked;
  // Taken out of the record at once, so one mark is used for at most one undo, even if the checks
  // below fail.
  record.undoMarked = nullptr;
  AcApDocument* doc = curDoc();
  // A journal shorter than just after the mark has lost it (emptied or undone past it).
  if (!db || !doc || doc->database() != db || !db->undoJournal().recording() ||
      db->undoJournal().entryCount() < record.undoMarkedAt)
    return false;
  return db->undoJournal().backToMark();
}

// Inside a command scope no mark is set. The database and the present journal length are noted
// instead, so that tqUndoHostPlotStep can tell whether a step was added.
void tqNoteBeforeHostPlot(CTQSolveRecord& record) {
  AcApDocument* doc = curDoc();
  AcDbDatabase* db = doc ? doc->database() : nullptr;
  // Outside a command (no scope to end) a mark holds as before.
  record.hostStep = db && db->undoJournal().scopeDepth() > 0;
  if (!record.hostStep) {
    tqMarkBeforePlot(record);
    return;
  }
  record.undoMarked = db;
  record.undoMarkedAt = db->undoJournal().entryCount();
}

bool tqUndoHostPlotStep(CTQSolveRecord& record) {
  if (!record.hostStep) return tqUndoToPlotMark(record);
  record.hostStep = false;
  AcDbDatabase* db = record.undoMarked;
  record.undoMarked = nullptr;
  AcApDocument* doc = curDoc();
  if (!db || !doc || doc->database() != db) return false;
  cad::UndoJournal& journal = db->undoJournal();
  // The scope must have ended and the journal must have grown. With 12 entries noted and still 12
  // now, nothing was recorded, and an undo would take back an earlier step of the user.
  if (journal.scopeDepth() != 0 || journal.entryCount() <= record.undoMarkedAt) return false;
  return journal.undoSteps(1) == 1;
}

CTQVisibility& tqVisibility() {
  if (!g_engine) g_engine = std::make_unique<CTQVisibility>();
  return *g_engine;
}

void tqDestroyVisibility() { g_engine.reset(); }

// The same defaults that readSettings sets before it reads the profile.
CTQVisibility::CTQVisibility() : m_axisThickness(100.0), m_levelSize(0.1) {}

// pattern is an index from 0 to 4. A pattern that has not been filled matches no layer.
int CTQVisibility::matchesPattern(const char* layer, int pattern) const {
  return !m_patterns[pattern].IsEmpty() && acutWcMatch(layer, m_patterns[pattern]) == RTNORM ? 1 : 0;
}

// Must run before entities are matched or moved. Returns 0 at the first layer name that can't be
// had, and the settings after it are then not read.
int CTQVisibility::readSettings() {
  for (int i = 0; i < 5; ++i) {
    CString name;
    if (!tqVisLayerName(kPatternLayers[i], name, 0)) return 0;
    m_patterns[i] = "*" + name;
  }
  if (!tqVisSysLayerName(9, m_sysLayer9)) return 0;
  CTQKernel& kernel = tqKernel();
  // Reset before reading, so that a value from an earlier call isn't carried over if the profile
  // gives none.
  m_axisThickness = 100.0;
  kernel.getProfileDist("Drawing", "axisThickness", &m_axisThickness);
  m_levelSize = 0.1;
  kernel.getProfileDist("General", "levelSize", &m_levelSize);
  kernel.getProfileBool("General", "SolveVisibilityOnPlot", &m_solveOnPlot, kernel.iniFile);
  kernel.getProfileBool("General", "HideHelpLayOnPlot", &m_hideHelpOnPlot);
  // After this endPlot does nothing until prepareForPlot has run again.
  m_plotPrepared = 0;
  return 1;
}

int CTQVisibility::isDimensionBlock(AcTransaction* tr, AcDbObjectId blockId) {
  AcDbObject* object = nullptr;
  if (!tr || tr->getObject(object, blockId, AcDb::kForRead) != Acad::eOk) return 0;
  auto* record = AcDbBlockTableRecord::cast(object);
  std::string name;
  if (!record || record->getName(name) != Acad::eOk) return 0;
  // The blocks that hold a dimension's graphics have names such as *D12.
  return name.compare(0, 2, "*D") == 0 ? 1 : 0;
}

// Finds the lift from the level if there is one, else from the layer, and moves the entity by it,
// or by its opposite when apply is 0. Returns 1 only if the entity moved, and offset is set only
// then.
int CTQVisibility::moveEntity(AcDbEntity* entity, int apply, int dimensionBlock, double* offset,
                              CString* lockedLayer) {
  // Dimensions themselves stay put; the entities in their blocks are lifted through
  // dimensionBlock.
  if (!entity || AcDbDimension::cast(entity)) return 0;
  const CString layerName = tqEntityLayer(entity);
  CTQLayer layer;
  const bool known = layer.open(layerName) != 0;
  // Entities on a layer that is off are not moved, except on layers that match m_sysLayer9.
  if (known && layer.isOff() && acutWcMatch(layerName, m_sysLayer9) != RTNORM) return 0;
  double level = 0.0, dz = 0.0;
  CTQZelkoObjectXData data(entity);
  if (data.getLevel(level)) {
    // Level 0 still gets a tiny lift, 0.001 at a level size of 0.1, so it lies above geometry
    // without a level.
    if (level == 0.0) level = 0.01;
    dz = m_levelSize * level;
    // Written as a negated test so that a level that is not a number is refused as well. At a
    // level size of 0.1 the limit is reached at level 10,000,000.
    if (!(std::fabs(dz) <= kMaxLevelLift)) {
      if (apply) acutPrintf(visibilityMessage(130), level);
      return 0;
    }
  } else if (dimensionBlock || matchesPattern(layerName, 0) || matchesPattern(layerName, 1) ||
             matchesPattern(layerName, 2) || matchesPattern(layerName, 3)) {
    dz = m_axisThickness;
  } else if (matchesPattern(layerName, kVisibilityPattern)) {
    // Slightly below zero, so this geometry lies under what has no lift at all.
    dz = -0.01;
  } else {
    return 0;
  }
  if (!apply) dz = -dz;
  if (AcDbViewport::cast(entity)) return 0;
  // Tested after the lift is known, so lockedLayer names a layer only for an entity that would
  // otherwise have been moved.
  if (known && layer.isLocked()) {
    if (lockedLayer) *lockedLayer = layerName;
    return 0;
  }
  if (!liftEntity(entity, dz)) return 0;
  if (offset) *offset = dz;
  return 1;
}

// Lifts the entities of one block and notes each move in the record. A locked entity is counted,
// not moved.
int CTQVisibility::solveBlock(AcTransaction* tr, AcDbObjectId blockId, CTQSolveRecord& record) {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!tr || !utils) return 0;
  const int dim = isDimensionBlock(tr, blockId);
  const int paper = utils->isPaperSpace();
  AcDbObject* object = nullptr;
  if (tr->getObject(object, blockId, AcDb::kForRead) != Acad::eOk) return 0;
  auto* block = AcDbBlockTableRecord::cast(object);
  if (!block) return 0;
  std::string name;
  block->getName(name);
  // The space that is not active is skipped, which counts as success.
  if ((paper && name == "*Model_Space") || (!paper && name == "*Paper_Space")) return 1;
  AcDbVoidPtrArray entities;
  if (!utils->collectBlockEntities(tr, AcDbEntity::desc(), &entities, block)) return 0;
  for (int i = 0; i < entities.length(); ++i) {
    double dz = 0.0;
    CString locked;
    if (moveEntity(static_cast<AcDbEntity*>(entities[i]), 1, dim, &dz, &locked)) {
      // ids, flags and offsets run in parallel: restoreAfterSolve takes the offset with the same
      // index as the id, so they must grow together.
      record.ids.append(static_cast<AcDbEntity*>(entities[i])->objectId());
      record.flags.Add(dim);
      record.offsets.Add(dz);
    } else if (!locked.IsEmpty() && locked.CompareNoCase(record.ownLock) != 0) {
      // Entities on the layer that the command locked itself are not counted, so the user isn't
      // told about a lock of the program's making.
      ++record.lockedLeft;
    }
  }
  return 1;
}

int CTQVisibility::solveForView(CTQSolveRecord& record) {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return 0;
  CTQPoint3d direction;
  // Levels are lifts along z and matter only when looking along z. For another view direction
  // nothing is moved and the result is still 1.
  if (utils->getVarPoint3d("VIEWDIR", &direction) && !direction.isParallelTo(CTQPoint3d(0, 0, 1))) return 1;
  AcDbObjectIdArray blocks;
  if (!utils->getBlockIds(&blocks)) return 0;
  AcDbTransactionManager* manager = tqCurrentTransactions();
  AcTransaction* tr = manager ? manager->startTransaction() : nullptr;
  if (!tr) return 0;
  record.lockedLeft = 0;
  const int meter = acedSetStatusBarProgressMeter(visibilityMessage(29), 0, blocks.length()) == 0;
  for (int i = 0; i < blocks.length(); ++i) {
    if (meter) acedSetStatusBarProgressMeterPos(i);
    solveBlock(tr, blocks[i], record);
  }
  if (meter) acedRestoreStatusBar();
  // The lift must be committed before the caller hides or plots.
  manager->endTransaction();
  if (record.lockedLeft) acutPrintf(visibilityMessage(kMsgLockedNotLifted), record.lockedLeft);
  return 1;
}

// Works from the record alone and does not work out the lifts again, since levels, layers or
// settings may have changed. Objects that can't be opened any more are skipped.
int CTQVisibility::restoreAfterSolve(CTQSolveRecord& record) {
  AcDbTransactionManager* manager = tqCurrentTransactions();
  AcTransaction* tr = manager ? manager->startTransaction() : nullptr;
  if (!tr) return 0;
  const int count = record.ids.length();
  const int meter = acedSetStatusBarProgressMeter(visibilityMessage(30), 0, count) == 0;
  for (int i = 0; i < count; ++i) {
    if (meter) acedSetStatusBarProgressMeterPos(i);
    AcDbObject* object = nullptr;
    if (tr->getObject(object, record.ids[i], AcDb::kForRead) != Acad::eOk) continue;
    // Back by what the lift applied, whatever changed on the object since.
    if (auto* entity = AcDbEntity::cast(object)) liftEntity(entity, -record.offsets[i]);
  }
  if (meter) acedRestoreStatusBar();
  manager->endTransaction();
  return 1;
}

// state2 must be the state from before the command locked the layer. If it was locked by then, the
// lock is the user's, ownLock stays empty and the entities left behind are reported.
void CTQVisibility::noteOwnLock(CTQSolveRecord& record, int state2) {
  record.ownLock.Empty();
  if (!(state2 & kTQLayerLocked)) tqVisLayerName(2, record.ownLock, 1);
}

// The order matters: the states are read before they are changed, and clear comes before
// noteOwnLock because it empties ownLock.
void CTQVisibility::setPlotLayers(CTQSolveRecord& record) {
  tqVisLayerState(10, record.state10);
  tqVisLayerState(3, record.state3);
  tqVisLayerState(2, record.state2);
  record.clear();
  noteOwnLock(record, record.state2);
  tqVisSetLayerState(10, 4);
  tqVisSetLayerState(2, 2);
  // The flag is added to the saved state, so the other flags of this layer stay as they were.
  if (m_hideHelpOnPlot) tqVisSetLayerState(3, record.state3 | 4);
}

void CTQVisibility::restorePlotLayers(CTQSolveRecord& record) {
  tqVisSetLayerState(10, record.state10);
  tqVisSetLayerState(2, record.state2);
  if (m_hideHelpOnPlot) tqVisSetLayerState(3, record.state3);
}

// Does nothing if the drawing is already prepared, so it can't be lifted twice. The undo mark
// comes first, so that going back to it undoes the layer changes as well as the lift.
void CTQVisibility::prepareForPlot() {
  if (m_plotPrepared) return;
  tqMarkBeforePlot(m_plotRecord);
  setPlotLayers(m_plotRecord);
  solveForView(m_plotRecord);
  m_plotPrepared = 1;
}

void CTQVisibility::endPlot() {
  if (!m_plotPrepared) return;
  m_plotPrepared = 0;
  // Undoing to the mark puts everything back in one go. If that isn't possible, layers and
  // entities are restored from the record, which is why the record is cleared last.
  if (!tqUndoToPlotMark(m_plotRecord)) {
    restorePlotLayers(m_plotRecord);
    restoreAfterSolve(m_plotRecord);
  }
  m_plotRecord.clear();
}

void cmdQHide() {
  CTQVisibility& engine = tqVisibility();
  engine.readSettings();
  int state10 = 0, state2 = 0;
  // The states are read before the changes below, and noteOwnLock needs the original state of
  // layer 2 as well.
  tqVisLayerState(10, state10);
  tqVisLayerState(2, state2);
  tqVisSetLayerState(10, 4);
  tqVisSetLayerState(2, state2 | 2);
  tqVisSetLayerState(15, 4);
  CTQSolveRecord record;
  CTQVisibility::noteOwnLock(record, state2);
  engine.solveForView(record);
  acedCommand(RTSTR, "_hide", RTNONE);
  ads_point point = {0, 0, 0};
  // The point is not used; the prompt keeps the hidden view on screen until the user answers.
  acedGetPoint(nullptr, visibilityMessage(28), point);
  tqVisSetLayerState(10, state10);
  // The entities go back before layer 2 gets its old state, so it is in the same state now as
  // during the lift.
  engine.restoreAfterSolve(record);
  tqVisSetLayerState(2, state2);
}

namespace {

// The drawing lifted, the host's PLOT or PREVIEW run inside the command, then put back: nothing
// is left for UNDO.
void plotLifted(const char* command) {
  CTQVisibility& engine = tqVisibility();
  // If the drawing was prepared earlier this changes nothing, and endPlot below still puts it
  // back.
  engine.prepareForPlot();
  tqRunHostCommand(command, CStringList());
  engine.endPlot();
}

}  // namespace

void cmdPlot() { plotLifted("_plot"); }

void cmdPreview() { plotLifted("_preview"); }

// Does nothing when no plot has been prepared, because endPlot checks the flag first.
void cmdPlotEnd() { tqVisibility().endPlot(); }
