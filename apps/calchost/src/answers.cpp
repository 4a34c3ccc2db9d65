// Measuring answers: reading their command-line forms and writing them into an answer protocol.
#include "answers.h"

#include <cstdlib>

namespace calchost {

namespace {

// Turns typed text into MeasureAnswer values and writes them into one protocol section.
// parseAnswerFile cuts its text into lines and hands them to parseAnswer, which splits the form
// from its numbers, checks their count and fills the fields of that kind; writeTo and describe
// later choose by kind. Numbers stay text from input to protocol, so their digits are kept as
// typed.
constexpr std::string_view kSection = "PylarnCallParam";

// Dropping "\r" lets files with CRLF line ends parse like those with plain newlines.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// strtod needs a terminated string, hence the copy. It must use up the whole text: "12.5" and
// "1e3" pass, "12.5mm" does not.
bool isNumber(std::string_view s) {
  if (s.empty()) return false;
  std::string text(s);
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end && *end == '\0';
}

// A comma list of numbers, written back without blanks.
std::optional<std::vector<std::string>> numbers(std::string_view list) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    size_t comma = list.find(',', from);
    std::string_view piece = trim(list.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
    // An empty piece is no number, so "1,,2", "1," and an empty list are refused; a list that is
    // returned has at least one item.
    if (!isNumber(piece)) return std::nullopt;
    out.emplace_back(piece);
    if (comma == std::string_view::npos) return out;
    from = comma + 1;
  }
}

std::string join(const std::vector<std::string>& items) {
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + items[i];
  return out;
}

}  // namespace

void MeasureAnswer::writeTo(xavcomm::Protocol& protocol) const {
  // Written for every kind, so "none" still leaves MeasureType 3 in the protocol.
  protocol.put(kSection, "MeasureType", std::to_string(kind));
  switch (kind) {
    case 0: protocol.put(kSection, "MeasuredValue", value); break;
    case 1: protocol.put(kSection, "POINTS", points); break;
    case 2:
      protocol.put(kSection, "X", x);
      protocol.put(kSection, "Y", y);
      break;
    default: break;
  }
}

std::string MeasureAnswer::describe() const {
  switch (kind) {
    case 0: return "length " + value;
    case 1: return "polyline " + points;
    case 2: return "point " + x + "," + y;
    default: return "none";
  }
}

std::optional<MeasureAnswer> parseAnswer(std::string_view answerText, std::string* error) {
  answerText = trim(answerText);
  auto fail = [&](const std::string& why) -> std::optional<MeasureAnswer> {
    if (error) *error = "bad measuring answer \"" + std::string(answerText) + "\": " + why;
    return std::nullopt;
  };
  MeasureAnswer a;
  if (answerText == "none") return a;
  const size_t eq = answerText.find('=');
  // Without "=" the whole text is the number of a length: "12.5" reads as "length=12.5".
  const std::string_view form = eq == std::string_view::npos ? std::string_view("length") : trim(answerText.substr(0, eq));
  const std::string_view rest = eq == std::string_view::npos ? answerText : trim(answerText.substr(eq + 1));
  auto list = numbers(rest);
  if (!list) return fail("numbers expected");
  if (form == "length") {
    if (list->size() != 1) return fail("one number expected");
    a.kind = 0;
    a.value = list->front();
  } else if (form == "point") {
    if (list->size() != 2) return fail("two numbers expected");
    a.kind = 2;
    a.x = (*list)[0];
    a.y = (*list)[1];
  } else if (form == "polyline") {
    // At least two points: "1,2,3,4" passes, "1,2" and "1,2,3,4,5" are refused.
    if (list->size() < 4 || list->size() % 2 != 0) return fail("pairs of numbers expected");
    a.kind = 1;
    a.points = join(*list);
  } else {
    return fail("length, point, polyline or none expected");
  }
  return a;
}

std::optional<std::vector<MeasureAnswer>> parseAnswerFile(std::string_view text, std::string* error) {
  std::vector<MeasureAnswer> out;
  size_t lineNo = 0, start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = trim(text.substr(start, end - start));
    // After a last line without a newline this is size + 1, which ends the loop.
    start = end + 1;
    // Counted before blank lines and comments are skipped, so that an error names the line as an
    // editor numbers it.
    ++lineNo;
    if (line.empty() || line.front() == '#') continue;
    std::string why;
    auto a = parseAnswer(line, &why);
    if (!a) {
      if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
      return std::nullopt;
    }
    out.push_back(*a);
  }
  return out;
}

}  // namespace calchost
