// CTQDimOverrides: finding, reading, writing and merging the "DSTYLE" pairs of a dimension's
// "ACAD" extended data. Values are read by their own type (a 1070 read as a real converts).
#include "common/dimoverrides.h"

#include "mfc/cstring.h"

namespace {

bool isString(const resbuf* item) {
  return item && cad::groupValueKind(item->restype) == cad::RbKind::String;
}

resbuf* newItem(int code) { return acutNewRb(code); }

resbuf* newOverrideString(int code, const char* text) {
  resbuf* item = newItem(code);
  acutNewString(text ? text : "", item->resval.rstring);
  return item;
}

}  // namespace

int CTQDimOverrides::load(const CTQEname& name) { return CTQXData::load(kAcadAppName, name); }

resbuf* CTQDimOverrides::findSection() {
  for (first(); current; next()) {
    if (current->restype == 1000 && current->resval.rstring &&
        CString(current->resval.rstring).CompareNoCase("DSTYLE") == 0) {
      next();
      next();
      return current;
    }
  }
  return nullptr;
}

resbuf* CTQDimOverrides::findOverride(int code) {
  if (!findSection()) return nullptr;
  while (current) {
    if (current->restype == 1070) {
      const bool match = current->resval.rint == code;
      next();   // onto the value
      if (match) return current;
    }
    next();
  }
  return nullptr;
}

int CTQDimOverrides::getStringOverride(int code, CString& value) {
  resbuf* item = findOverride(code);
  if (!item) return 0;
  value = isString(item) && item->resval.rstring ? item->resval.rstring : "";
  return 1;
}

int CTQDimOverrides::getRealOverride(int code, double& value) {
  resbuf* item = findOverride(code);
  if (!item) return 0;
  switch (cad::groupValueKind(item->restype)) {
    case cad::RbKind::Real: value = item->resval.rreal; break;
    case cad::RbKind::Short: value = item->resval.rint; break;
    case cad::RbKind::Long: value = static_cast<double>(item->resval.rlong); break;
    default: value = 0.0; break;
  }
  return 1;
}

int CTQDimOverrides::getIntOverride(int code, int& value) {
  resbuf* item = findOverride(code);
  if (!item) return 0;
  switch (cad::groupValueKind(item->restype)) {
    case cad::RbKind::Short: value = item->resval.rint; break;
    case cad::RbKind::Long: value = static_cast<int>(item->resval.rlong); break;
    case cad::RbKind::Real: value = static_cast<int>(item->resval.rreal); break;
    default: value = 0; break;
  }
  return 1;
}

int CTQDimOverrides::ensureSection() {
  if (findSection()) return 1;
  resbuf* section = newOverrideString(1000, "DSTYLE");
  section->rbnext = newOverrideString(1002, "{");
  section->rbnext->rbnext = newOverrideString(1002, "}");
  if (!append(section)) {
    acutRelRb(section);
    return 0;
  }
  return 1;
}

int CTQDimOverrides::setOverride(int code, resbuf* value) {
  if (findOverride(code)) {
    // Replace the value item in place (same position, the new item's type).
    removeCurrent();
    insert(value);
    return 1;
  }
  if (!ensureSection()) {
    acutRelRb(value);
    return 0;
  }
  resbuf* pair = newItem(1070);
  pair->resval.rint = static_cast<short>(code);
  pair->rbnext = value;
  if (!insert(pair)) {
    acutRelRb(pair);
    return 0;
  }
  return 1;
}

int CTQDimOverrides::setStringOverride(int code, const char* value) { return setOverride(code, newOverrideString(1000, value)); }

int CTQDimOverrides::setRealOverride(int code, double value) {
  resbuf* item = newItem(1040);
  item->resval.rreal = value;
  return setOverride(code, item);
}

int CTQDimOverrides::setIntOverride(int code, short value) {
  resbuf* item = newItem(1070);
  item->resval.rint = value;
  return setOverride(code, item);
}

int CTQDimOverrides::setHandleOverride(int code, const char* handle) { return setOverride(code, newOverrideString(1005, handle)); }

int CTQDimOverrides::removeOverride(int code) {
  if (!findSection()) return 0;
  while (current && current->restype == 1070) {
    if (current->resval.rint == code) {
      removeCurrent();   // the code
      removeCurrent();   // its value
      return 1;
    }
    next();
    next();
  }
  return 0;
}

int CTQDimOverrides::merge(CTQDimOverrides& source, int replace) {
  const resbuf* item = source.findSection();
  if (!item) return 0;
  int changed = 0;
  while (item) {
    if (item->restype != 1070) {
      item = item->rbnext;
      continue;
    }
    const resbuf* value = item->rbnext;
    if (!value) break;
    const int code = item->resval.rint;
    if (!findOverride(code)) {
      if (ensureSection()) {
        resbuf* pair = newItem(1070);
        pair->resval.rint = static_cast<short>(code);
        pair->rbnext = duplicateResbuf(value);
        insert(pair);
        changed = 1;
      }
    } else if (replace == 1) {
      removeCurrent();
      insert(duplicateResbuf(value));
      changed = 1;
    }
    item = value->rbnext;
  }
  return changed;
}

int CTQDimOverrides::getDimFit(int& value) {
  int move = 0;
  getIntOverride(279, move);
  if (move > 0) {
    value = move + 3;
    return 1;
  }
  return getIntOverride(289, value);
}

int CTQDimOverrides::getDimUnit(int& value) {
  int unit = 0;
  if (!getIntOverride(277, unit)) return 0;
  if (unit >= 1 && unit <= 3) {
    value = unit;
  } else if (unit == 6) {
    value = 8;
  } else {
    int frac = 0;
    const bool hasFrac = getIntOverride(276, frac);
    value = (!hasFrac || frac == 2) ? unit + 2 : unit;
  }
  return 1;
}
