// The input engine shared by the input functions, picks, selections and dragging: the armed
// initget state and one call that prompts, reads and checks a value of a wanted kind.
#pragma once

#include <string>
#include <vector>

#include "cad/geometry.h"
#include "internal.h"

namespace cad {

struct InitGet {
  int flags = 0;
  std::string keywords;
  std::vector<std::string> locals, globals;
  void parse(const std::string& list);
  // The keyword (its global name when the list has global names) that a typed text selects.
  bool match(const std::string& text, std::string& keyword) const;
};

// The initget of the next input call; taking it disarms it.
InitGet takeInitGet();
void setInitGet(int flags, const std::string& keywords);

// Included: an angle swept from a direction, typed signed (counter-clockwise positive, as ANGDIR
// reads) and not brought into one turn; a pointed one is a direction's angle as for Angle.
enum class Want { Point, Corner, Dist, Angle, Orient, Included, Real, Int, StringWord, StringLine, Kword };

struct InputValue {
  AcGePoint3d point;  // UCS
  double real = 0;
  int integer = 0;
  std::string text;   // keyword, arbitrary text or string
  std::string osnap;  // the object snap override typed before a point ("TAN"), upper case
  // Set by the caller: object snaps apply to the point (not to selection windows); a "_tan"
  // override is left to the caller (a deferred tangent), the point kept as picked.
  bool snaps = true;
  bool deferTangent = false;
};

int readInput(Want want, const double* base, const char* prompt, InputValue& out);
// One prompt and its answer (echoed), with 'commands run and AutoLISP evaluated when allowed.
Answer askAnswer(const std::string& prompt, ReadMode mode, bool allowCommands);

}  // namespace cad
