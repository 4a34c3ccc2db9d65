// The per-document record of the bill-of-materials exchange: one per open document, made empty
// on first use and erased when the host destroys the document.
#include "common/docstatemap.h"
#include "partslist/module.h"

namespace {

CTQDocStateMap<BomDocData>& store() {
  static CTQDocStateMap<BomDocData> records;
  return records;
}

}  // namespace

BomDocData& tqGetDocData() { return store().current(); }
CMapStringToString& tqGetDocKeyMap() { return tqGetDocData().keyMap; }
CStringList& tqGetDocKeyList() { return tqGetDocData().keyList; }
CString tqGetDocProtocolName() { return tqGetDocData().protocolName; }
void tqSetDocProtocolName(const char* name) { tqGetDocData().protocolName = name ? name : ""; }
int tqDocRecordCount() { return store().count(); }
