// A test module (tqwrap.arx) that drives the drawing-object wrappers and the utility service
// from outside the core, the way feature modules use them; each command prints what it found.
//   TQWCLASSES  every wrapper class made by its DXF name; the most specific class of entities
//   TQWRECORDS  a linetype loaded from the linetype file, a layer and a text style created and
//               made current, a dimension style created from the drawing's settings
//   TQWBLOCK    a block defined from new entities, one filled with existing entities, one read
//               from its block file; all inserted
//   TQWUTILS    the utility service's slots reached through the registry
#include <cmath>
#include <string>

#include "cad/database.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "common/blockdef.h"
#include "common/moduleapp.h"
#include "common/records.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"

namespace {

// Each string is both the key handed to tqCreateByDxfName and the exact answer expected from the
// wrapper's getDxfName, so the spelling matters on both sides. Entity names, dimension class names
// and symbol table names are mixed on purpose of coverage; the total printed by cmdClasses follows
// the array size.
const char* const kDxfNames[] = {
    "ENTITY", "LINE", "CIRCLE", "ELLIPSE", "ARC", "XLINE", "RAY", "SEQEND", "POLYLINE", "LWPOLYLINE", "VERTEX",
    "INSERT", "3DFACE", "3DSOLID", "ATTDEF", "ATTRIB", "BODY", "DIMENSION", "LEADER", "MLINE", "MTEXT", "POINT",
    "REGION", "SHAPE", "SOLID", "SPLINE", "TEXT", "TOLERANCE", "TRACE", "HATCH", "ASSEMBLYPIN",
    "AcDbRotatedDimension", "AcDbDiametricDimension", "AcDbRadialDimension", "AcDb3PointAngularDimension",
    "AcDb2LineAngularDimension", "AcDbAlignedDimension", "AcDbOrdinateDimension", "ACMPARTREF", "ACAMCOMPENTCLONE",
    "ACMWELDSYM", "ACMSURFSYM", "ACMFCFRAME", "ACMDATUMID", "ACMDATUMTARGET", "ACMFEATID", "LTYPE", "LAYER",
    "DIMSTYLE", "BLOCK", "STYLE", "BLOCK_RECORD"};

// The DXF name of the wrapper (each class answers its own).
CString dxfNameOf(CTQObject* object) {
  // The entity cast serves every wrapper derived from CTQEntity; the record wrappers are tried one
  // by one after it. A null pointer fails all the casts and gives "?", as does a wrapper of a
  // class not tried here, and cmdClasses then reports that name as failed.
  if (auto* e = dynamic_cast<CTQEntity*>(object)) return e->getDxfName();
  if (auto* r = dynamic_cast<CTQLayer*>(object)) return r->getDxfName();
  if (auto* r = dynamic_cast<CTQLinetype*>(object)) return r->getDxfName();
  if (auto* r = dynamic_cast<CTQTextStyle*>(object)) return r->getDxfName();
  if (auto* r = dynamic_cast<CTQDimstyle*>(object)) return r->getDxfName();
  if (auto* r = dynamic_cast<CTQBlockDef*>(object)) return r->getDxfName();
  if (auto* r = dynamic_cast<CTQBlockRecord*>(object)) return r->getDxfName();
  return "?";
}

// A new entity of the list, made through a wrapper; its entity name.
CTQEname makeEntity(resbuf* list) {
  CTQEntity entity;
  entity.setNewList(list);
  // update() has to come between the other two calls: it turns the list into a drawing entity, and
  // only then is there an entity name to return.
  entity.update();
  return entity.getEntityName();
}

CTQEname makeLine(double x1, double y1, double x2, double y2) {
  const double a[3] = {x1, y1, 0}, b[3] = {x2, y2, 0};
  return makeEntity(acutBuildList(RTDXF0, "LINE", 10, a, 11, b, RTNONE));
}

CTQEname makeCircle(double x, double y, double r) {
  const double c[3] = {x, y, 0};
  return makeEntity(acutBuildList(RTDXF0, "CIRCLE", 10, c, 40, r, RTNONE));
}

void cmdClasses() {
  int made = 0;
  for (const char* name : kDxfNames) {
    CTQObject* wrapper = tqCreateByDxfName(name);
    // The null test must stay first, and the comparison is by text, since getDxfName returns a
    // CString. A wrapper that answers another name is reported just like one that was not made.
    if (wrapper && dxfNameOf(wrapper) == name)
      ++made;
    else
      acutPrintf("\n%s: no wrapper answering its name", name);
    delete wrapper;
  }
  // The count is cast because std::size gives a size_t, while %d reads an int from the variable
  // arguments.
  acutPrintf("\n%d of %d classes made by DXF name; %d class names registered", made,
             static_cast<int>(std::size(kDxfNames)), tqWrapperClassesByName().GetCount());
  // VIEWPORT is not in kDxfNames; it serves as the name the factory does not know.
  acutPrintf("\nunknown name gives %s", tqCreateByDxfName("VIEWPORT") ? "a wrapper" : "none");

  const double at[3] = {1, 2, 0};
  CTQEname names[] = {makeLine(0, 0, 10, 0), makeCircle(5, 5, 2),
                      makeEntity(acutBuildList(RTDXF0, "TEXT", 10, at, 40, 2.5, 1, "Torqvane", RTNONE)),
                      makeEntity(acutBuildList(RTDXF0, "POINT", 10, at, RTNONE))};
  for (const CTQEname& name : names) {
    CTQObject* wrapper = CTQObject::createFromName(name);
    // createFromName may give null, so each argument tests the pointer for itself. The texts come
    // from temporary CStrings, which live until the whole print statement has ended.
    acutPrintf("\n%s -> %s, class %s", wrapper ? wrapper->getType().GetString() : "?",
               wrapper ? dxfNameOf(wrapper).GetString() : "none", wrapper ? wrapper->getClassName().GetString() : "");
    delete wrapper;
  }
  CTQObject* line = CTQObject::createFromName(names[0]);
  // A plain CTQObject opened on the same line shows whether cast() goes by the wrapper's C++ class
  // or by the kind of object it is opened on.
  CTQObject generic;
  generic.open(names[0]);
  acutPrintf("\ncasts of the line: LINE %s, ARC %s, LINE of a generic wrapper %s", CTQLine::cast(line) ? "yes" : "no",
             CTQArc::cast(line) ? "yes" : "no", CTQLine::cast(&generic) ? "yes" : "no");
  delete line;
  // Zeroed first, so that a failed table lookup does not hand an uninitialised name to
  // createFromName.
  ads_name layer0 = {0, 0};
  acdbTblObjName("LAYER", "0", layer0);
  CTQObject* record = CTQObject::createFromName(CTQEname(layer0));
  acutPrintf("\nlayer 0 -> %s", record ? dxfNameOf(record).GetString() : "none");
  delete record;
}

// Arguments of one call are evaluated in no fixed order: each step is done before it is printed.
void cmdRecords() {
  CTQLinetype center;
  int done = center.load("CENTER");
  acutPrintf("\nCENTER loaded %d: %s, %d dashes, pattern %.1f", done, center.getDescription().GetString(),
             center.getDashCount(), center.getPatternLength());
  CTQLinetype iso;
  done = iso.load("ISO10W100");
  acutPrintf("\nISO10W100 loaded %d, %d dashes", done, iso.getDashCount());
  CTQLinetype missing;
  acutPrintf("\nNOSUCH loaded %d", missing.load("NOSUCH"));

  CTQLayer layer;
  // Colour, linetype and lineweight are printed through the getters, so the line shows what the
  // layer holds and not what was passed in.
  done = layer.create("TQ_AXES", "DASHED", 1, 0, 0, 0, 0, 1, 14);
  acutPrintf("\nlayer TQ_AXES created %d (colour %d, linetype %s, lineweight %d)", done, layer.getColor(),
             layer.getLinetype().GetString(), layer.getLineweight());
  done = layer.setCurrent();
  acutPrintf("\nmade current %d; current layer %s, is current %d", done, layer.getCurrentName().GetString(),
             layer.isCurrent());
  // This is the linetype loaded above, not the layer's own DASHED, so the new line made further
  // down can show which of the two it took.
  done = iso.setCurrent();
  acutPrintf("\nlinetype made current %d; current linetype %s", done, iso.getCurrentName().GetString());

  CTQTextStyle style;
  done = style.create("TQ_ISO", 0.0, 0.0, 0.0, 0, "isocp.shx", "");
  acutPrintf("\ntext style TQ_ISO created %d without a width factor: it reads %.2f", done, style.getWidthFactor());
  TQUtilsSrv* utils = tqUtilsSrv();
  // The style is made current through the system variable but read back through the wrapper, which
  // checks the two routes against each other.
  done = utils->setVarString("textstyle", "TQ_ISO");
  acutPrintf("\ntext style made current %d; current style %s", done, style.getCurrentName().GetString());

  CTQDimstyle dimstyle;
  done = dimstyle.openOrCreate("TQ_ISO25");
  acutPrintf("\ndimension style TQ_ISO25 %d, DIMSCALE %g, DIMLFAC %g", done, dimstyle.getDimscale(),
             dimstyle.getDimlfac());
  CString current;
  // No setCurrent was called on the dimension style, so this shows which style is current once
  // openOrCreate has run.
  utils->getVarString("dimstyle", &current);
  acutPrintf("\ncurrent dimension style %s", current.GetString());

  // A new line takes the current layer and linetype.
  CTQEname line = makeLine(0, 20, 30, 20);
  CTQEntity made;
  made.open(line);
  acutPrintf("\nnew line on %s with %s", made.getLayer().GetString(), made.getLinetype().GetString());

  CTQSymbolTable table;
  CTQObjectArray layers;
  done = table.getRecords("LAYER", layers);
  acutPrintf("\nlayers %d:", done);
  for (int i = 0; i < layers.GetSize(); ++i) acutPrintf(" %s", layers[i]->getName().GetString());
}

void cmdBlock() {
  CTQBlockDef block;
  // The lines and the circle made between begin() and end() go into the definition instead of the
  // drawing space, so nothing else may be created in between.
  const int begun = block.begin("TQ_MARK", 0, CTQPoint3d(0, 0, 0));
  makeLine(-5, 0, 5, 0);
  makeLine(0, -5, 0, 5);
  makeCircle(0, 0, 3);
  int done = block.end();
  acutPrintf("\nblock TQ_MARK begun %d, ended %d as %s", begun, done, block.getName().GetString());
  CTQBlockDef again;
  acutPrintf("\nbegun again under its name %d", again.begin("TQ_MARK", 0, CTQPoint3d(0, 0, 0)));
  // Asked while TQ_MARK exists, so there is a name clash to resolve.
  acutPrintf("\na new name for it: %s", tqUniqueBlockName("TQ_MARK").GetString());

  CTQEntityArray entities;
  // The array is filled while the print's argument is evaluated, so it is complete before the loop
  // reads it.
  acutPrintf("\nentities %d:", block.getEntities(entities));
  for (int i = 0; i < entities.GetSize(); ++i) acutPrintf(" %s", entities[i]->getDxfName().GetString());
  CTQPoint3d low(0, 0, 0), high(0, 0, 0);
  // The lines reach 5 units from the origin along each axis and the circle of radius 3 lies within
  // them, so the geometry spans -5,-5 to 5,5.
  block.getExtents(low, high);
  acutPrintf("\nextents %g,%g to %g,%g", low.x, low.y, high.x, high.y);

  CTQSelectionSet references;
  acutPrintf("\nreferences before inserting %d", block.getReferences(references));
  const double at[3] = {50, 50, 0}, at2[3] = {80, 50, 0};
  makeEntity(acutBuildList(RTDXF0, "INSERT", 2, "TQ_MARK", 10, at, RTNONE));
  // Groups 41 and 42 are the X and Y scale: the 10 unit wide mark becomes 20 wide here, from 70 to
  // 90 around x = 80.
  makeEntity(acutBuildList(RTDXF0, "INSERT", 2, "TQ_MARK", 10, at2, 41, 2.0, 42, 2.0, RTNONE));
  done = block.getReferences(references);
  acutPrintf("\nreferences after inserting two %d: %d", done, references.GetSize());

  // A block filled with existing entities: they move into it.
  CTQBlockDef frame;
  frame.begin("TQ_FRAME", 0, CTQPoint3d(0, 0, 0));
  // Ending at once leaves an empty definition. The two lines below are made after end(), so they
  // start out as ordinary drawing entities that appendEntities can move.
  frame.end();
  CTQSelectionSet names;
  names.Add(makeLine(100, 0, 110, 0));
  names.Add(makeLine(110, 0, 110, 10));
  CTQEntityArray moved;
  moved.setFromNameArray(names);
  acutPrintf("\nTQ_FRAME filled %d", frame.appendEntities(moved));
  CTQEntityArray inside;
  frame.getEntities(inside);
  acutPrintf("; it holds %d entities", inside.GetSize());
  const double at3[3] = {0, 60, 0};
  makeEntity(acutBuildList(RTDXF0, "INSERT", 2, "TQ_FRAME", 10, at3, RTNONE));

  // A block read from its block file beside the core, and one whose file is missing.
  CTQBlockDef arrow;
  // The first argument is the block's name in the drawing, the second the name of its file. The
  // load must precede the INSERT at the end, which refers to TQ_ARROW by name.
  done = arrow.openOrLoad("TQ_ARROW", "ARROW");
  CTQEntityArray arrowEntities;
  arrow.getEntities(arrowEntities);
  acutPrintf("\nTQ_ARROW loaded %d with %d entities", done, arrowEntities.GetSize());
  CTQBlockDef missing;
  acutPrintf("\nTQ_NONE loaded %d", missing.openOrLoad("TQ_NONE", "NOFILE"));
  const double at4[3] = {20, 60, 0};
  makeEntity(acutBuildList(RTDXF0, "INSERT", 2, "TQ_ARROW", 10, at4, RTNONE));
}

void cmdUtils() {
  TQUtilsSrv* utils = tqUtilsSrv();
  // Every later step calls through this pointer, so a service that was not found ends the command
  // here.
  if (!utils) {
    acutPrintf("\nno utility service");
    return;
  }
  acutPrintf("\npaper space %d, model space %d", utils->isPaperSpace(), utils->isModelSpace());
  int pickbox = 0, asInt = 0;
  int done = utils->getVarInt("PICKBOX", &pickbox);
  // VIEWSIZE is a real-valued variable, so this call tries a type mismatch; only its return code
  // is printed. PICKBOX was read in the statement before, so its value is settled by now.
  acutPrintf("\nPICKBOX %d (%d), VIEWSIZE as integer %d", done, pickbox, utils->getVarInt("VIEWSIZE", &asInt));
  AcGeTol tol;
  CTQTol own;
  done = utils->getPickboxTolerance(tol);
  // The same pick box is turned into a tolerance by the service and by CTQTol; the two results are
  // compared within 1e-12 because they are floating-point values.
  const int fromPickbox = own.setFromPickbox();
  acutPrintf("\npick box tolerance %d, tolerance from the pick box %d, equal %s", done, fromPickbox,
             std::fabs(tol.equalPoint() - own.equalPoint()) < 1e-12 ? "yes" : "no");
  CTQPoint3d p;
  done = utils->stringToPoint("1,2", &p);
  acutPrintf("\n\"1,2\" %d: %s", done, utils->pointToString(p).GetString());
  // A text with one coordinate only, against the two of "1,2" above. The point is not read again
  // afterwards.
  acutPrintf("\n\"7\" %d", utils->stringToPoint("7", &p));
  acutPrintf("\n180 degrees %.6f radians; pi %.1f degrees", utils->deg2Rad(180), utils->rad2Deg(3.141592653589793));
  // SNAPBASE holds a 2D point and INSBASE a 3D one, so both kinds are covered. The command does
  // not restore them, and the drawing keeps the new values.
  done = utils->setVarPoint("SnapBase", CTQPoint3d(1, 1, 0));
  acutPrintf("\nSnapBase set %d, INSBASE set %d", done, utils->setVarPoint("INSBASE", CTQPoint3d(1, 2, 3)));
  AcDbObjectId space;
  done = utils->getCurrentSpaceId(&space, kTQModelSpace);
  // The model space call ran in its own statement, because both calls write to the same id; here
  // only the return code for code 5 matters.
  acutPrintf("\nspace ids: model %d, code 5 %d", done, utils->getCurrentSpaceId(&space, 5));
  CTQEntityArray lines;
  done = utils->ssGetFiltered("LINE", &lines);
  acutPrintf("\nlines in the drawing %d: %d", done, lines.GetSize());
  acutPrintf("\nview window %s", utils->getViewWindow() ? "found" : "missing");
  // The first element is read only if the array has one; in a drawing without lines the key calls
  // below get a default-constructed name.
  CTQEname line = lines.GetSize() ? lines[0]->getEntityName() : CTQEname();
  CString key;
  done = utils->setEntityKey(line.adsName(), "TQ-1");
  // Writing and reading the key are separate statements, so the read is sure to follow the write
  // and to finish before the key is printed.
  const int read = utils->getEntityKey(line.adsName(), &key);
  acutPrintf("\nkey set %d, read %d: %s", done, read, key.GetString());
}

class WrapApp : public CTQModuleApp {
 public:
  BOOL onLoadDrawing() override {
    // The names are given without the leading TQ under which the commands are listed at the top of
    // the file.
    addCommand("WCLASSES", cmdClasses, ACRX_CMD_MODAL);
    addCommand("WRECORDS", cmdRecords, ACRX_CMD_MODAL);
    addCommand("WBLOCK", cmdBlock, ACRX_CMD_MODAL);
    addCommand("WUTILS", cmdUtils, ACRX_CMD_MODAL);
    return TRUE;
  }
};

WrapApp theApp;
// It refers to theApp and so must be declared after it; being built later, it is also destroyed
// first, while theApp still exists.
CTQModuleDetach theDetach(theApp);

}  // namespace

// The host looks this function up by its exact name in the loaded module, so it has to stay
// exported and outside the unnamed namespace.
TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return tqModuleEntryPoint(theApp, msg, appId);
}
