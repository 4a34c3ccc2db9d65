// The core's own commands: the settings editor and its answer, the drawing and detail scale,
// help and tutorial, the list of wrapper classes, the document refresh, attribute editing, the
// snap base, the queued menu groups of the LT host, an AutoLISP line, and two repairs of old
// drawings (texts without a style, entities off the z = 0 plane).
#include <string>

#include "cad/commands.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/selection.h"
#include "common/blockdef.h"
#include "common/blockref.h"
#include "common/layersrv.h"
#include "common/pickfirst.h"
#include "common/records.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "common/wrapperarrays.h"
#include "common/wrappers.h"
#include "core/corefunctions.h"
#include "core/kernel.h"
#include "core/linesxdata.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/shell.h"

namespace {

// Sets z of every point of groups 10 to 13 to 0, the elevation (38) to 0 and the extrusion
// (210) to +Z where the entity has them, and writes it back; an entity flat already is left as
// it is (written back, a text would have its alignment worked out again: a change of nothing).
void flatten(CTQEntity& entity) {
  bool changed = false;
  auto set = [&changed](double& value, double to) {
    changed = changed || value != to;
    value = to;
  };
  for (resbuf* item = entity.getHead(); item; item = item->rbnext) {
    const int code = item->restype;
    if (code >= 10 && code <= 13) set(item->resval.rpoint[Z], 0.0);
    else if (code == 38) set(item->resval.rreal, 0.0);
    else if (code == 210) {
      set(item->resval.rpoint[X], 0.0);
      set(item->resval.rpoint[Y], 0.0);
      set(item->resval.rpoint[Z], 1.0);
    }
  }
  if (changed) entity.update();
}

// A block reference's attributes first, then the entity itself.
void flattenWithAttributes(CTQEntity& entity) {
  if (CTQBlock* reference = CTQBlock::cast(&entity)) {
    if (reference->hasAttributesFollowing()) {
      CTQEntityArray attributes;
      reference->getAttributes(attributes);
      for (int i = 0; i < attributes.GetSize(); ++i) flatten(*attributes[i]);
    }
  }
  flatten(entity);
}

// The progress meter of the interaction service, by percent of the items done.
class Progress {
 public:
  explicit Progress(int total) : m_ui(tqUISrv()), m_total(total) {
    if (m_ui) m_ui->setProgressMeter();
  }
  ~Progress() {
    if (m_ui) m_ui->restoreStatusBar();
  }
  void done(int count) {
    if (m_ui && m_total > 0) m_ui->setProgressMeterPos(count * 100 / m_total);
  }

 private:
  TQUISrv* m_ui;
  int m_total;
};

// Every entity of the drawing matching the filter (null: all); 0 when none.
int selectAll(const resbuf* filter, CTQEntityArray& entities) {
  ads_name ss;
  if (acedSSGet("X", nullptr, nullptr, filter, ss) != RTNORM) return 0;
  const int made = entities.setFromSelectionSet(ss);
  acedSSFree(ss);
  return made;
}

// A scale chosen from the list of scales with the caption message; 0 when the user declined.
int chooseScale(int captionMessage, double current, double& chosen) {
  TQUISrv* ui = tqUISrv();
  return ui && ui->chooseScale(tqKernel().getMessage(captionMessage), current, &chosen) ? 1 : 0;
}

}  // namespace

void cmdObrenikOut() {
  char argument[1024] = {};
  // The argument is optional: Enter starts the editor without one; Escape starts nothing.
  if (acedGetString(1, tqKernel().getMessage(135), argument, sizeof argument) != RTNORM) return;
  tqKernel().launchSettingsEditor(argument);
}

void cmdObrenikIn() {
  CTQKernel& kernel = tqKernel();
  char file[1024] = {};
  if (acedGetString(1, "\nCfg name: ", file, sizeof file) != RTNORM) return;
  CTQLinesXData copy;
  int created = 0;
  if (!copy.openForDrawing(created)) return;
  if (!copy.importFromFile(file)) {
    acutPrintf(kernel.getMessage(138), file);
    acedSetCommandStatus(RSERR);
    return;
  }
  copy.saveToDrawing();
  win::removeFile(win::nativePath(file));
  kernel.takeStoredStandard();
  kernel.applyTextStyle();
  CStringList functions;
  kernel.getProfileList("General", "InvokeOnCfgChange", &functions, kernel.iniFile);
  for (POSITION pos = functions.GetHeadPosition(); pos;) {
    const CString& name = functions.GetNext(pos);
    resbuf* call = acutBuildList(RTSTR, name.GetString(), RTNONE);
    resbuf* result = nullptr;
    acedInvoke(call, &result);
    acutRelRb(call);
    if (result) acutRelRb(result);
  }
}

void cmdSetScale() {
  CTQKernel& kernel = tqKernel();
  double scale = 0.0;
  if (chooseScale(40, kernel.getScale(), scale)) kernel.setScale(scale);
}

void cmdSetDimScale() {
  CTQKernel& kernel = tqKernel();
  double scale = 0.0;
  if (chooseScale(41, kernel.getDimScale(), scale)) kernel.setDimFactor(scale);
}

void cmdHelpCmd() { tqKernel().showHelp(0, nullptr); }

void cmdTutor() {
  CTQKernel& kernel = tqKernel();
  CString name, path;
  if (!kernel.getProfileString("General", "TutorFile", name, kernel.iniFile)) return;
  if (name.GetLength() > 1 && std::string(name.GetString() + 1).find(".hlp") != std::string::npos) {
    kernel.showHelp(-1, name);
  } else if (kernel.findFile(name, path)) {
    ShellExecuteA(nullptr, "open", path, nullptr, kernel.tempDir, SW_SHOWNORMAL);
  }
}

void cmdRegObjs() {
  acutPrintf("\nRegistered objects:");
  const CMapStringToPtr& classes = tqWrapperClassesByDxfName();
  for (POSITION pos = classes.GetStartPosition(); pos;) {
    CString name;
    void* factory = nullptr;
    classes.GetNextAssoc(pos, name, factory);
    acutPrintf("\nDxf name: %s", name.GetString());
  }
}

void cmdReinitMdi() { tqKernel().refreshAfterDocumentSwitch(); }

void cmdDdatte() {
  TQUISrv* ui = tqUISrv();
  ads_name name;
  ads_point at = {0, 0, 0};
  // Escape ends the command; nothing picked, or no block reference, fails it, saying so. A
  // reference on a locked layer is refused with the reason and asked again.
  int rc;
  while ((rc = tqEntSel(nullptr, name, at)) == RTNORM && tqRefuseLocked(name)) {
  }
  if (rc == RTCAN) return;
  bool edited = false;
  CTQObject* picked = rc == RTNORM ? CTQObject::createFromName(CTQEname(name)) : nullptr;
  if (ui && picked) {
    if (CTQBlock* reference = CTQBlock::cast(picked)) {
      ui->editAttributes(reference, 1);
      edited = true;
    }
  }
  delete picked;
  if (edited) return;
  acutPrintf("%s", tqKernel().getMessage(131));
  acedSetCommandStatus(RSERR);
}

void cmdSetBaseSnap() {
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils) return;
  CTQKernel& kernel = tqKernel();
  utils->setVarPoint("SNAPBASE", CTQPoint3d(0, 0, 0));
  utils->setVarReal("SNAPANG", 0.0);
  AcGePoint3d unit(1, 1, 1);
  kernel.getProfilePoint("Variables", "SnapUnit", &unit);
  const double scale = kernel.getScale();
  utils->setVarPoint("SNAPUNIT", CTQPoint3d(unit.x * scale, unit.y * scale, unit.z));
}

void cmdLisp() {
  // The expression is taken whole, however long.
  std::string expression;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!utils || acedGetString(1, "\nLisp expression: ", expression) != RTNORM || expression.empty()) {
    acedSetCommandStatus(RSERR);
    return;
  }
  utils->queueExpression(expression.c_str());
}

void cmdUndShapeTxt() {
  resbuf* filter = acutBuildList(-4, "<and", RTDXF0, "TEXT", 7, "", -4, "and>", RTNONE);
  CTQEntityArray texts;
  const int found = selectAll(filter, texts);
  acutRelRb(filter);
  if (!found) return;
  CTQTextStyle current;
  const CString style = current.getCurrentName();
  {
    Progress progress(texts.GetSize());
    for (int i = 0; i < texts.GetSize(); ++i) {
      if (CTQText* text = CTQText::cast(texts[i])) {
        text->setStyle(style);
        text->update();
      }
      progress.done(i + 1);
    }
  }
}

void cmdFixZ2d() {
  acedCommand(RTSTR, "_convert", RTSTR, "_p", RTSTR, "_a", RTNONE);
  CTQEntityArray entities;
  if (!selectAll(nullptr, entities)) return;
  {
    Progress progress(entities.GetSize());
    for (int i = 0; i < entities.GetSize(); ++i) {
      flattenWithAttributes(*entities[i]);
      progress.done(i + 1);
    }
  }
  CTQSymbolTable table;
  CTQObjectArray records;
  table.getRecords("BLOCK", records);
  {
    Progress progress(records.GetSize());
    for (int i = 0; i < records.GetSize(); ++i) {
      if (CTQBlockDef* definition = CTQBlockDef::cast(records[i])) {
        CTQEntityArray inside;
        definition->getEntities(inside);
        for (int j = 0; j < inside.GetSize(); ++j) flattenWithAttributes(*inside[j]);
      }
      progress.done(i + 1);
    }
  }
  acedCommand(RTSTR, "_regen", RTNONE);
}
