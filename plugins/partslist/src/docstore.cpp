// The per-document record of the bill-of-materials exchange: one per open document, made empty
// on first use and erased when the host destroys the document, whose request leaves the
// protocol store then.
#include "common/docstatemap.h"
#include "partslist/exchangeprotocol.h"
#include "partslist/module.h"

namespace {

void eraseRequestOf(BomDocData& record) {
  if (record.protocolName.IsEmpty()) return;
  // The list editor may stay open on the bill after its answer: its window outlives the request.
  record.editorHandle = CTQExchangeProtocol::editorHandle(record.protocolName);
  CTQExchangeProtocol::eraseRequest(record.protocolName);
  record.protocolName.Empty();
}

class DocRecords : public CTQDocStateMap<BomDocData> {
 public:
  void documentToBeDestroyed(AcApDocument* doc) override {
    eraseRequestOf(stateOf(doc));
    CTQDocStateMap<BomDocData>::documentToBeDestroyed(doc);
  }
};

DocRecords& store() {
  static DocRecords records;
  return records;
}

}  // namespace

BomDocData& tqGetDocData() { return store().current(); }
CMapStringToString& tqGetDocKeyMap() { return tqGetDocData().keyMap; }
CStringList& tqGetDocKeyList() { return tqGetDocData().keyList; }
CString tqGetDocProtocolName() { return tqGetDocData().protocolName; }
void tqSetDocProtocolName(const char* name) {
  tqGetDocData().protocolName = name ? name : "";
  tqGetDocData().editorHandle.Empty();
}
int tqDocRecordCount() { return store().count(); }
void tqEraseDocRequest() { eraseRequestOf(tqGetDocData()); }
void tqEraseDocRequests() { store().forEach(eraseRequestOf); }
