// Variable sets and the origin side of running dimensions.
#include "runs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cad/adscodes.h"
#include "common/blockdef.h"

namespace {

// Builds the list of dimension variables for one run member and decides which end of a dimension a
// picked point is nearer to. ListBuilder chains resbufs as name and value pairs, and release()
// hands the chain over and forgets it, so the caller must free it. The two public list functions
// differ only in how the justification selects the origin's extension line; runVariables does the
// rest.
class ListBuilder {
 public:
  void name(const char* variable) { text(variable); }
  void text(const char* value) {
    resbuf* item = acutNewRb(RTSTR);
    // The list holds its own copy of the text, and null becomes an empty string.
    item->resval.rstring = strdup(value ? value : "");
    append(item);
  }
  void integer(const char* variable, int value) {
    name(variable);
    resbuf* item = acutNewRb(RTSHORT);
    item->resval.rint = static_cast<short>(value);
    append(item);
  }
  void real(const char* variable, double value) {
    name(variable);
    resbuf* item = acutNewRb(RTREAL);
    item->resval.rreal = value;
    append(item);
  }
  void string(const char* variable, const char* value) {
    name(variable);
    text(value);
  }
  resbuf* release() {
    resbuf* list = m_head;
    m_head = m_tail = nullptr;
    return list;
  }

 private:
  void append(resbuf* item) {
    (m_tail ? m_tail->rbnext : m_head) = item;
    m_tail = item;
  }
  resbuf* m_head = nullptr;
  resbuf* m_tail = nullptr;
};

// Only "-1" means that the variable is left out; a null name still counts as one to set.
bool kept(const char* block) { return !block || std::strcmp(block, "-1") != 0; }

void loadBlock(const char* block) {
  if (!block || !*block || !kept(block)) return;
  CTQBlockDef definition;
  definition.openOrLoad(block, block);
}

resbuf* runVariables(const char* originBlock, const char* endArrow, int suppress, int justification, int vertical,
                     bool second) {
  // The blocks must be in the drawing before the arrow variables name them.
  loadBlock(originBlock);
  loadBlock(endArrow);
  ListBuilder list;
  list.real("DIMDLE", 0.0);
  list.integer("DIMTMOVE", 2);
  list.integer("DIMSAH", 1);
  // With second set, the origin takes DIMSE2 and DIMBLK2, and the end arrow moves to DIMBLK1.
  list.integer(second ? "DIMSE2" : "DIMSE1", suppress);
  list.integer("DIMTOFL", 1);
  list.integer("DIMJUST", justification);
  list.integer("DIMTAD", vertical);
  list.integer("DIMUPT", 0);
  if (kept(originBlock)) list.string(second ? "DIMBLK2" : "DIMBLK1", originBlock ? originBlock : "");
  if (kept(endArrow)) list.string(second ? "DIMBLK1" : "DIMBLK2", endArrow ? endArrow : "");
  return list.release();
}

}  // namespace

resbuf* tqRunDimVarsLinear(const char* originBlock, const char* endArrow, int suppress, int justification,
                           int vertical) {
  const bool second = justification == 1 || justification == 3;
  return runVariables(originBlock, endArrow, suppress, justification, vertical, second);
}

resbuf* tqRunDimVarsAngular(const char* originBlock, const char* endArrow, int suppress, int justification,
                            int vertical) {
  const bool second = justification != 1 && justification != 4;
  return runVariables(originBlock, endArrow, suppress, justification, vertical, second);
}

double tqRunLinearDistance(const CTQPoint3d& picked, const CTQPoint3d& extensionOrigin, double direction) {
  // The distance times the cosine of the angle to the direction: the projection on it.
  const CTQPoint3d towards = extensionOrigin - picked;
  return std::fabs(towards.x * std::cos(direction) + towards.y * std::sin(direction));
}

double tqRunAngularDistance(const CTQPoint3d& picked, const CTQPoint3d& vertex, const CTQPoint3d& extensionOrigin,
                            double radius) {
  // Only the direction of the extension origin matters: from vertex (0,0), the origin (2,0) at
  // radius 5 is measured from (5,0).
  const CTQPoint3d onArc = vertex + (extensionOrigin - vertex).normal() * radius;
  return picked.distanceTo(onArc);
}

int tqRunSide(double firstDistance, double secondDistance) {
  // Distances equal but for rounding are a tie.
  const double tie = 1e-9 * std::max(1.0, std::max(firstDistance, secondDistance));
  return firstDistance < secondDistance - tie ? 1 : 2;
}
