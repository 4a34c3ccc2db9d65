// Measuring answers of the calculation host, given on its command line or in a file instead of
// a measurement in a drawing. One answer per request, in order. Forms of an answer (ANSWER):
//   12.5  or  length=12.5      kind 0: [PylarnCallParam] MeasuredValue
//   polyline=x1,y1,x2,y2,...   kind 1: [PylarnCallParam] POINTS
//   point=10,20                kind 2: [PylarnCallParam] X and Y
//   none                       kind 3: nothing to take over
// An answer file holds one ANSWER per line; blank lines and lines starting with "#" are skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xavcomm/protocol.h"

namespace calchost {

struct MeasureAnswer {
  int kind = 3;
  std::string value;    // MeasuredValue (kind 0)
  std::string points;   // POINTS (kind 1)
  std::string x, y;     // kind 2

  // The answer items: [PylarnCallParam] MeasureType and the values of the kind.
  void writeTo(xavcomm::Protocol& protocol) const;
  std::string describe() const;   // "length 12.5", "point 10,20", ...
};

// nullopt (with a reason) for a ANSWER that is none of the forms above.
std::optional<MeasureAnswer> parseAnswer(std::string_view answerText, std::string* error = nullptr);
// The answers of a file, in order; nullopt (with a reason naming the line) on a bad line.
std::optional<std::vector<MeasureAnswer>> parseAnswerFile(std::string_view text, std::string* error = nullptr);

}  // namespace calchost
