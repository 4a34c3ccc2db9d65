// Detail views: a region of the drawing cut out along a circle or rectangle and shown again as a
// block reference at another place and scale, with a label "name(scale)" and, at the source, a
// name text with an optional leader and underline. This header holds what every detail command
// shares: the settings and the working object, the process-wide state, block and file names,
// the label, the parts' record, the polygon selection with its filters and the type tests.
#pragma once

#include <string>

#include "common/ename.h"
#include "common/geometry.h"
#include "common/wrapper.h"
#include "common/wrapperarrays.h"
#include "mfc/cstring.h"

class CTQBlockWalk;
class CTQPolyline;
class DetailBoundary;

// The parts of a detail, in the order of its record.
enum DetailPart { kDetailFrame = 0, kDetailNameText = 1, kDetailLabel = 2, kDetailUnderline = 3, kDetailLeader = 4 };

// Kept between commands for the whole process (the host runs one command at a time).
struct DetailState {
  CString lastDetailName;         // the default of the name prompt
  int detailUpdateMode = 0;       // 1 while DETUPDATE cuts the source out again
  CTQEname lastDetailReference;   // the detail reference inserted last
  CString detailHandles[5];       // by DetailPart; empty for a part not made
  void clearHandles() {
    for (CString& h : detailHandles) h.Empty();
  }
};
DetailState& tqDetailState();

class DetailViewMaker {
 public:
  // Sets detailUpdateMode to 0 and reads the settings.
  DetailViewMaker();
  // Removes the temporary drawing of the cut, if one was made.
  ~DetailViewMaker();
  DetailViewMaker(const DetailViewMaker&) = delete;
  DetailViewMaker& operator=(const DetailViewMaker&) = delete;

  // [Drawing] detailBorder, detailBorderLayer, detailLeader, detailUserText and [TechMarks]
  // Item6 (label layer, text height times the drawing scale, the four excluded layers).
  void loadSettings();

  // "ZLQDET0", "ZLQDET1", ...: the first the drawing holds no block of.
  static CString nextDetailBlockName();
  // "A(2:1)" for 0.5, "A(1:2)" for 2, "A(2:5)" for 2.5; the user text and a blank before.
  CString formatLabel(double scale, const char* name) const;
  // The scale of a label "...(a:b)": b / a, else 1.0.
  static double readLabelScale(const CString& label);
  // The name of a label: the text before "(" without the user text and its blank; the whole
  // text (without the user text) when there is no "(".
  CString readLabelName(const CString& label) const;

  // The handle of the drawing's last entity into `handle`; 0 (unchanged) when there is none.
  static int storeLastHandle(CString& handle);
  // Each point scaled about the centre by the factor, appended to out.
  static void scalePoints(const CTQPointArray& points, const CTQPoint3d& centre, double factor, CTQPointArray& out);

  // Whether the entity stays out of a detail: its layer matches an excluded layer, or (mode 1)
  // its type is one a detail does not take.
  int isExcluded(CTQEntity& entity, int mode) const;
  // The entities crossing or inside the polygon (WCS), in selection order, that are not
  // excluded; PICKSTYLE is 0 meanwhile. 1 when at least one is found.
  int collectInPolygon(const CTQPointArray& points, int mode, CTQSelectionSet& names) const;
  int selectInPolygon(const CTQPointArray& points, int mode, CTQEntityArray& entities) const;

  // Creation (detailcreate.cpp).
  int createDetail(CTQPolyline& boundary, const CTQPoint3d& centreUcs);
  int cutOutDetail(CTQPolyline& boundary, const CTQPoint3d& centreUcs);
  // The pieces of the references among the entities, and of references among those, but not of
  // a reference that closes a cycle of the blocks `walk` is in.
  static int explodeBlocksDeep(CTQEntityArray& entities, CTQEntityArray& parts, CTQBlockWalk& walk);
  int placeDetail(CTQPolyline& boundary, const CTQPoint3d& centreUcs);
  int placeSourceCallout(const CTQEname& boundary, const CTQPoint3d& centreUcs, const char* name,
                         CTQSelectionSet& selection);
  int makeCallout(int leaderMode, const char* name, double heightFactor);
  // "_-insert" name=path at 0,0; the reference it makes is deleted again. The host status.
  int redefineBlockFromFile();

  int border = 1;
  int leader = 0;
  int borderLayer = 14;
  int labelLayer = 6;
  CString userText;
  // The detail block's name; after a cut, "block=file" with the temporary drawing of the cut.
  CString name;
  // The temporary drawing of the cut: a name of this run's own in the temporary folder.
  std::string cutFile;
  // The detail's scale chosen at the outline prompt (the toolbar's Scale); 0: asked in the
  // scale dialog after the cut.
  double givenScale = 0.0;
  double sourceTextHeight = 3.5;
  double labelTextHeight = 3.5;
  CString layerPatterns[4];   // "*" + the names of defined layers 5, 10, 15 and 6
};

// The name prompt with the last name as its default; a non-empty answer becomes the last name.
// No toolbar is shown there: any text is a name. 0 when cancelled.
int tqAskDetailName();
// A polyline circle about the centre (UCS) by the host's ELLIPSE with PELLIPSE 1 meanwhile; the
// new polyline, else a null name (anything else the command made is deleted again).
CTQEname tqDetailCircle(const CTQPoint3d& centreUcs, double radius);

// The record "ZLQ-DETAIL" of the five part handles on the reference; 1 when written.
int tqWriteDetailRecord(const CTQEname& reference, const CString handles[5]);
// An unnamed group of the names that resolve; nothing without one.
void tqGroupDetailParts(const CTQSelectionSet& names);

// The user's selection of a detail's parts, by handle: the detail reference, the marker, the
// name text and the label (a text with "(" and ":"); a later object of a kind replaces an
// earlier one. Only selections of 1, 4, 5 or 6 objects are classified; 0 when none was made, or
// (said) when it holds no detail reference.
int pickDetailParts(CString& reference, CString& marker, CString& nameText, CString& label);
// The name text and label the record of the reference names (null when not made); 0 without
// a whole record.
int readDetailParts(const CTQEname& reference, CTQEname& nameText, CTQEname& label);

// The wrapper itself when its type or a subclass marker is the name, else null.
CTQEntity* isHatch(CTQEntity* e);
CTQEntity* isWeldSymbol(CTQEntity* e);
CTQEntity* isSurfaceSymbol(CTQEntity* e);
CTQEntity* isFeatureControlFrame(CTQEntity* e);
CTQEntity* isDatumId(CTQEntity* e);
CTQEntity* isDatumTarget(CTQEntity* e);
CTQEntity* isFeatureId(CTQEntity* e);

// LUPREC decimals (2 when unreadable), halves away from zero.
double roundToLuprec(double x);

// The detail commands.
void cmdDetailCircle();
void cmdDetailRectangle();
void cmdDetailEllipse();
void cmdDetailScale();
void cmdDetailRename();
void cmdDetailUpdate();
void cmdDetailSetDim();
void cmdDetailSetDimFactor();
