// The object context menu provider of popsel.arx: the menu of one picked object (on the host's
// right click or the middle-button pick), the property variables of that object, and the chosen
// entry's command text typed into the command line one character at a time.
#include <cstdio>
#include <memory>

#include "cad/documents.h"
#include "cad/entity.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "common/ename.h"
#include "common/utilssrv.h"
#include "common/wrapper.h"
#include "popsel.h"

namespace {

// A write lock of the current document for the length of a scope.
class CTQDocumentLock {
 public:
  CTQDocumentLock() : m_doc(curDoc()) {
    // m_locked is true only after a successful lock, so the destructor never releases a lock that
    // was not obtained. m_doc is kept so that the same document is unlocked even if the current
    // one has changed.
    m_locked = m_doc && acDocManagerPtr()->lockDocument(m_doc, AcAp::kWrite, nullptr, nullptr, true) == Acad::eOk;
  }
  ~CTQDocumentLock() {
    if (m_locked) acDocManagerPtr()->unlockDocument(m_doc);
  }
  CTQDocumentLock(const CTQDocumentLock&) = delete;
  CTQDocumentLock& operator=(const CTQDocumentLock&) = delete;

 private:
  AcApDocument* m_doc;
  bool m_locked = false;
};

// Without the utility service the point is written with "%g", which keeps six significant digits:
// 1234567 becomes "1.23457e+06".
std::string pointText(const double (&p)[3]) {
  if (TQUtilsSrv* utils = tqUtilsSrv()) return utils->pointToString(CTQPoint3d(p[0], p[1], p[2])).GetString();
  char text[200];
  std::snprintf(text, sizeof text, "%g,%g,%g", p[0], p[1], p[2]);
  return text;
}

}  // namespace

// Returns the address of m_menu, or null for no menu. The address of a member is handed out
// because the pointer must outlive this call; the menu handle itself belongs to the popup table.
void* CPopselMenuContext::getMenuContext(const AcRxClass*, const AcDbObjectIdArray& ids) {
  CTQDocumentLock lock;
  m_missingPopup.clear();
  if (ids.length() > 1) return nullptr;
  // pickAndBuildMenu sets m_middleButton after storing the point itself. In the other case the
  // point is read here, and anything but a type 5 input gives no menu.
  if (m_middleButton == 0) {
    int type = 0;
    resbuf rb{};
    if (acedGrRead(13, &type, &rb) != RTNORM || type != 5) return nullptr;
    for (int i = 0; i < 3; ++i) m_pickPoint[i] = rb.resval.rpoint[i];
  }
  // The flag holds for one call; left set, the next right click would reuse an old point.
  m_middleButton = 0;
  std::unique_ptr<CTQObject> object;
  if (ids.length() == 1) {
    ads_name name;
    if (acdbGetAdsName(name, ids[0]) != Acad::eOk) return nullptr;
    object.reset(CTQObject::createFromName(CTQEname(name)));
    if (!object) return nullptr;
  }
  CPopselApp& app = popselApp();
  m_properties.clear();
  CTQMenuObject picked;
  // picked.list is borrowed from object, so object must live until the popup is chosen and the
  // properties are read.
  if (object) picked = {object->getClassName().GetString(), object->getType().GetString(), object->getList()};
  const std::string popupName = app.m_objectMenus.choosePopupName(object ? &picked : nullptr);
  // Each offered code gets an entry, empty when no object is picked or the object lacks the value,
  // so nothing of an earlier object remains.
  for (int code : app.m_objectMenus.propertyCodes()) {
    std::string value;
    if (object) app.m_objectMenus.getObjectProperty(picked, code, value);
    char key[40];
    std::snprintf(key, sizeof key, "TQCURPROP%d", code);
    m_properties[key] = value;
  }
  object.reset();
  CTQPopupMenu* popup = nullptr;
  // Variant 1 tries the popup with ".MB" added first, such as "CMDOBJECT.MB", and falls back to
  // the plain name. The variant is used up here.
  if (m_variant == 1) {
    m_variant = 0;
    popup = app.m_popups.findPopup((popupName + ".MB").c_str());
  }
  if (!popup) popup = app.m_popups.findPopup(popupName.c_str());
  if (!popup) {
    m_missingPopup = popupName;
    return nullptr;
  }
  m_menu = popup->handle();
  return &m_menu;
}

void* CPopselMenuContext::pickAndBuildMenu(int variant) {
  int type = 0;
  resbuf rb{};
  if (acedGrRead(13, &type, &rb) != RTNORM) return nullptr;
  if (type != 5) {
    ads_name implied;
    // With variant 1 and no point, the implied selection is taken into m_selection; no menu is
    // built.
    if (variant == 1 && acedSSGet("_i", nullptr, nullptr, nullptr, implied) == RTNORM) {
      m_selection.setFromSelectionSet(implied);
      acedSSFree(implied);
    }
    return nullptr;
  }
  for (int i = 0; i < 3; ++i) m_pickPoint[i] = rb.resval.rpoint[i];
  TQUtilsSrv* utils = tqUtilsSrv();
  int pickStyle = 0;
  const bool saved = utils && utils->getVarInt("PICKSTYLE", &pickStyle);
  // With PICKSTYLE 0 a pick on a group member does not select the whole group. The old value is
  // put back right after the pick, before any return, and only if it could be read.
  if (utils) utils->setVarInt("PICKSTYLE", 0);
  ads_name picked;
  const int found = acedSSGet(nullptr, m_pickPoint, nullptr, nullptr, picked);
  if (utils && saved) utils->setVarInt("PICKSTYLE", pickStyle);
  AcDbObjectIdArray ids;
  if (found != RTNORM) {
    m_middleButton = 1;
    // A pick on empty space still gives a menu: the empty id list leads to the default popup.
    return getMenuContext(AcDbEntity::desc(), ids);
  }
  ads_name first;
  if (acedSSName(picked, 0, first) != RTNORM) {
    acedSSFree(picked);
    return nullptr;
  }
  m_selection.setFromSelectionSet(picked);
  acedSSFree(picked);
  AcDbObjectId id;
  if (acdbGetObjectId(id, first) != Acad::eOk) return nullptr;
  ids.append(id);
  // Both members are set just before the call that consumes them, so the earlier returns leave no
  // state for a later menu.
  m_variant = variant;
  m_middleButton = 1;
  return getMenuContext(AcDbEntity::desc(), ids);
}

// This object is the expression's host: getvar, getenv and gripsoff come back to the methods
// below, using the properties and point stored when the menu was built.
std::string CPopselMenuContext::expandCommand(const std::string& text) {
  CTQCommandExpression expression(*this);
  return tqExpandCommand(expression, text, pointText(m_pickPoint));
}

void CPopselMenuContext::onCommand(Adesk::UInt32 id) {
  const std::string text = popselApp().m_popups.getCommandText(static_cast<long>(id)).GetString();
  for (const std::string& key : tqCommandKeystrokes(expandCommand(text)))
    acDocManagerPtr()->sendStringToExecute(curDoc(), key.c_str(), true, false, true);
}

std::string CPopselMenuContext::sysVarText(const std::string& name) {
  CTQVariableReader reader;
  reader.string = [](const std::string& n, std::string& v) {
    TQUtilsSrv* utils = tqUtilsSrv();
    CString text;
    if (!utils || !utils->getVarString(n.c_str(), &text)) return false;
    v = text.GetString();
    return true;
  };
  reader.integer = [](const std::string& n, int& v) {
    TQUtilsSrv* utils = tqUtilsSrv();
    return utils && utils->getVarInt(n.c_str(), &v);
  };
  reader.real = [](const std::string& n, double& v) {
    TQUtilsSrv* utils = tqUtilsSrv();
    return utils && utils->getVarReal(n.c_str(), &v);
  };
  reader.point = [](const std::string& n, double (&v)[3]) {
    TQUtilsSrv* utils = tqUtilsSrv();
    return utils && utils->getVarPoint(n.c_str(), v);
  };
  // Point variables are written the same way as the picked point that replaces '@'.
  reader.pointText = pointText;
  return tqSysVarText(reader, name);
}

std::string CPopselMenuContext::propertyText(const std::string& name) {
  // Keys are stored in capitals and the lookup is exact; the getenv function raises the name to
  // capitals first, so "tqcurprop8" finds "TQCURPROP8".
  auto it = m_properties.find(name);
  return it == m_properties.end() ? std::string() : it->second;
}

void CPopselMenuContext::gripsOff() {
  ads_name empty;
  // Adding nothing to nothing creates a new empty set; making it both the grip set and the
  // pick-first set clears both. It must be freed here.
  if (acedSSAdd(nullptr, nullptr, empty) != RTNORM) return;
  acedSSSetFirst(empty, empty);
  acedSSFree(empty);
}

// The text goes in as an argument, not as the format, so a '%' in it prints as it is.
void CPopselMenuContext::print(const std::string& text) { acutPrintf("%s", text.c_str()); }
