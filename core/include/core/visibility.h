// CTQVisibility: the level-based 2D visibility of a drawing. Objects carry a level in their
// "ZELKO" data; before a quick hide or a plot the engine lifts each object by its level times the
// level size (axis-type objects far above everything, the visibility layer just below the base)
// so that the host's hidden-line removal works in a plan view, and afterwards moves every object
// back by exactly what it was moved. It also converts a drawing's visibility into thicknesses and
// scale factors for the light host and back, and serves the level commands.
#pragma once

#include <cstddef>

#include "cad/ids.h"
#include "common/ename.h"
#include "mfc/collections.h"
#include "mfc/cstring.h"

class AcDbDatabase;
class AcDbEntity;
class AcDbObject;
class AcDbBlockReference;
class AcTransaction;
class AcDbTransactionManager;
class CTQSelectionSet;

// What a solve moved: the entities, the dimension-block flag each was moved with and the z
// offset applied to each, so that the restore reverses exactly that offset.
struct CTQSolveRecord {
  AcDbObjectIdArray ids;
  CArray<int, int> flags;
  CArray<double, double> offsets;
  // Layer states saved around a plot (defined layers 10, 3 and 2).
  int state10 = 0, state3 = 0, state2 = 0;
  // The drawing whose undo journal got a mark before a plot's lift, and the journal's length
  // just after it; null when none was set.
  AcDbDatabase* undoMarked = nullptr;
  size_t undoMarkedAt = 0;
  // The lift was noted inside the host's command (no mark set): its step is undone after it.
  bool hostStep = false;
  // The layer the lift locks itself (defined layer 2, unless it was locked already): its objects
  // stay by design. Objects on other locked layers that the solve would have lifted stay too, and
  // are counted (and said).
  CString ownLock;
  long lockedLeft = 0;
  void clear();
};

// Around a plot: a mark in the current drawing's undo journal before the lift, and the restore
// as an undo back to it, so that neither the lift nor the restore is left for UNDO to see. The
// restore answers false (nothing done) when no mark was set or it is gone.
void tqMarkBeforePlot(CTQSolveRecord& record);
bool tqUndoToPlotMark(CTQSolveRecord& record);
// Around the host's PLOT, a command of its own whose end drops the marks set inside it: the
// journal's length before the lift, and after the command the one step it left, which holds the
// lift alone, undone, so that the drawing and the undo list are as before (outside a command,
// the mark above). The undo answers false (nothing done) when the journal kept nothing of the
// lift (UNDO Control None).
void tqNoteBeforeHostPlot(CTQSolveRecord& record);
bool tqUndoHostPlotStep(CTQSolveRecord& record);

class CTQVisibility {
 public:
  CTQVisibility();
  virtual ~CTQVisibility() = default;

  // --- Settings and the solve -------------------------------------------------------------
  // The layer patterns, the system layer 9 and the lift settings; 0 when a name is missing.
  int readSettings();
  // Lifts the drawing (plan views only) and records what moved; says how many objects it left on
  // locked layers (but the record's own lock).
  int solveForView(CTQSolveRecord& record);
  // Moves every recorded entity back by the offset it was moved.
  int restoreAfterSolve(CTQSolveRecord& record);
  int solveBlock(AcTransaction* tr, AcDbObjectId blockId, CTQSolveRecord& record);
  // Moves the entity up (apply 1) or down (0) by its offset; 1 when it moved, the offset out. An
  // entity that would move but lies on a locked layer stays: 0, that layer's name out.
  int moveEntity(AcDbEntity* entity, int apply, int dimensionBlock, double* offset = nullptr,
                 CString* lockedLayer = nullptr);
  int isDimensionBlock(AcTransaction* tr, AcDbObjectId blockId);
  int getSolveOnPlot() const { return m_solveOnPlot; }
  int getHideHelpLayersOnPlot() const { return m_hideHelpOnPlot; }
  // The lift of TQPLOT and TQPREVIEW (once until TQPLOTEND).
  void prepareForPlot();
  // TQPLOTEND: the restore after prepareForPlot.
  void endPlot();
  // The record's own lock: defined layer 2 when its saved state was not locked.
  static void noteOwnLock(CTQSolveRecord& record, int state2);
  // Saves defined layers 10, 3 and 2 into the record and sets them for a plot.
  void setPlotLayers(CTQSolveRecord& record);
  void restorePlotLayers(CTQSolveRecord& record);

  // --- Conversion for the light host (mode 0) and back (mode 1) ------------------------------
  int convertDrawing(int mode);
  int convertBlock(AcTransaction* tr, AcDbObjectId blockId, int mode, int first);
  int convertObject(AcDbObject* object, int mode, int first);
  int convertEntity(AcDbEntity* entity, int mode, int first);
  // 2: the block holds a 3D solid or body; 1: an entity on the visibility layer; else 0.
  int classifyBlock(AcDbObjectId blockId);
  int classifyReference(AcDbBlockReference* reference);

  // --- Level commands ------------------------------------------------------------------------
  static int getObjectLevel(const CTQEname& name, double& level);
  static int setObjectLevel(const CTQEname& name, double level);
  int stepLevels(double step, int message);
  // The smallest (mode 1) or largest (mode 0) level of the set; 0 when none has a level.
  int findLevelExtreme(int mode, CTQSelectionSet& set, double& out);
  int arrangeLevels(int mode, int message);
  int eraseVisibility();

  // Layer-name patterns: "*" + defined layers 4, 5, 6, 7 and 15.
  CString m_patterns[5];
  CString m_sysLayer9;
  double m_axisThickness;
  double m_levelSize;
  int m_solveOnPlot = 0;
  int m_hideHelpOnPlot = 0;
  int m_plotPrepared = 0;
  // The lift of TQPLOT / TQPREVIEW, restored by TQPLOTEND.
  CTQSolveRecord m_plotRecord;

 private:
  // The thickness of the conversion for the entity's layer.
  double conversionThickness(const AcDbEntity* entity) const;
  int matchesPattern(const char* layer, int pattern) const;
};

// The core module's engine, shared by every open drawing.
CTQVisibility& tqVisibility();
void tqDestroyVisibility();

// The commands of the engine (table names without "TQ").
void cmdQHide();
void cmdPlot();
void cmdPreview();
void cmdPlotEnd();
void cmdVis2Lt();
void cmdVis2();
void cmdLevelUp();
void cmdLevelDown();
void cmdLevelForward();
void cmdLevelBack();
void cmdLevelAlign();
void cmdLevelInfo();
void cmdEraseVis();
void cmdCreateInv();
void cmdEraseInv();

// The current document's transaction manager; null without a document.
AcDbTransactionManager* tqCurrentTransactions();
// The name of the entity's layer.
CString tqEntityLayer(const AcDbEntity* entity);

// A name for a private copy of the block that the drawing does not hold yet.
CString tqMakeCopyBlockName(const char* name);
