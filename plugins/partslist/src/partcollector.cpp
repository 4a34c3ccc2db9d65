// The part collector's count settings and the summed number of items of a row.
#include "partslist/partcollector.h"

#include "cad/input.h"
#include "common/kernelsrv.h"
#include "filing.h"
#include "partslist/drawing.h"
#include "partslist/settings.h"

namespace {

constexpr int kMsgNoCountVariable = 29;

}  // namespace

int CTQPartCollector::loadCountSettings() {
  TQKernelSrv* kernel = tqKernelSrv();
  countVariable.Empty();
  countTags.RemoveAll();
  if (!kernel || !kernel->getProfileString("BomVariables", "BOMCOUNT", countVariable, nullptr))
    acutPrintf("%s", tqBomMessage(kMsgNoCountVariable));
  if (kernel) kernel->getProfileList("BomAttribs", countVariable, &countTags, nullptr);
  if (!loadKeyDefinition()) return 0;
  return loadAttributeMap();
}

CString CTQPartCollector::sumCount(const TQPBomLinkList& links) const {
  long sum = 0;
  for (const TQPBomLink& link : links) {
    CMapStringToString values;
    CString count;
    if (readValues(link.idLink, values) && values.Lookup(countVariable, count)) sum += tqBomReadLong(count);
  }
  CString text;
  text.Format("%ld", sum);
  return text;
}
