// The group-pair reader of ASCII DXF files.
#include "dxfreader.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <strings.h>

namespace drawlib {

// Digits count up to the first other character: " -12abc" gives -12, "abc" gives 0.
int leadingInt(const std::string& text) {
  size_t i = text.find_first_not_of(" \t");
  if (i == std::string::npos) return 0;
  bool negative = false;
  if (text[i] == '-' || text[i] == '+') negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10 + (text[i] - '0');
    // Checked after each digit, so the long long cannot overflow; "-99999999999" ends as -INT_MAX.
    if (value > INT_MAX) {
      value = INT_MAX;
      break;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

// Closes any earlier file first. Binary mode keeps fseek offsets in bytes; readLine() drops the CR
// itself.
bool DxfReader::open(const std::string& nativePath) {
  close();
  file_ = std::fopen(nativePath.c_str(), "rb");
  return file_ != nullptr;
}

void DxfReader::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  havePutBack_ = false;
}

bool DxfReader::readLine(std::string& line) {
  line.clear();
  int c = 0;
  while ((c = std::getc(file_)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
  // A last line without a line end still counts; only an end of file with nothing read is the end.
  if (c == EOF && line.empty()) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

bool DxfReader::readPair(DxfPair& pair) {
  // The pair readEntity() read too far comes before the file, which already stands behind it.
  if (havePutBack_) {
    pair = putBack_;
    havePutBack_ = false;
    return true;
  }
  if (!file_) return false;
  std::string code;
  if (!readLine(code) || !readLine(pair.value)) return false;
  pair.code = leadingInt(code);
  // The code line "  0" and the value "LINE" give 3 + 1 + 4 + 1 = 9.
  pair.length = code.size() + 1 + pair.value.size() + 1;
  return true;
}

bool DxfReader::findSequence(const std::vector<DxfPair>& run, int origin, long offset) {
  if (!file_ || run.empty()) return false;
  if (!(origin == 1 && offset == 0)) {
    const int whence = origin == 0 ? SEEK_SET : origin == 2 ? SEEK_END : SEEK_CUR;
    if (std::fseek(file_, offset, whence) != 0) return false;
    // A put-back pair belongs to the old place; without a seek it stays and is the next one
    // compared.
    havePutBack_ = false;
  }
  size_t matched = 0;
  DxfPair pair;
  while (readPair(pair)) {
    // A pair that breaks a partial match may itself begin the run.
    if (!(pair.code == run[matched].code && pair.value == run[matched].value))
      matched = pair.code == run[0].code && pair.value == run[0].value ? 1 : 0;
    else
      ++matched;
    if (matched == run.size()) return true;
  }
  return false;
}

bool DxfReader::findSection(int kind, int origin, long offset) {
  const char* name = kind == kEntities ? "ENTITIES" : kind == kTables ? "TABLES" : nullptr;
  if (!name) return false;
  DxfPair section, title;
  section.value = "SECTION";
  title.code = 2;
  title.value = name;
  // Cleared so that an ENDSEC from an earlier section is not taken for the end of this one.
  sectionEnded_ = false;
  return findSequence({section, title}, origin, offset);
}

bool DxfReader::readEntity() {
  pairs_.clear();
  DxfPair pair;
  // An entity starts with a code 0 pair: pairs before one (after the section's name) are skipped.
  do {
    if (!readPair(pair)) return false;
  } while (pair.code != 0);
  if (strcasecmp(pair.value.c_str(), "ENDSEC") == 0) {
    sectionEnded_ = true;
    return false;
  }
  // The code 0 pair stays first in the list, where isType() looks up the type.
  pairs_.push_back(pair);
  while (readPair(pair)) {
    if (pair.code == 0) {
      // This pair opens the next entity or is the ENDSEC; kept back, it starts the next call.
      putBack_ = pair;
      havePutBack_ = true;
      return true;
    }
    if (pair.code != 5 && pair.code != 100) pairs_.push_back(pair);
  }
  // The file ended inside the entity: it may be cut short, so it is not returned.
  pairs_.clear();
  return false;
}

bool DxfReader::findValue(int code, std::string& value) const {
  for (const DxfPair& pair : pairs_) {
    if (pair.code != code) continue;
    value = pair.value;
    return true;
  }
  // Cleared so that no value of an earlier lookup survives.
  value.clear();
  return false;
}

// False only for a missing code. A value that is no number answers true with 0.
bool DxfReader::getReal(int code, double& value) const {
  std::string text;
  value = 0;
  if (!findValue(code, text)) return false;
  const double read = std::strtod(text.c_str(), nullptr);
  if (std::isfinite(read)) value = read;  // "nan" and "inf" read as 0
  return true;
}

bool DxfReader::getInt(int code, int& value) const {
  std::string text;
  value = 0;
  if (!findValue(code, text)) return false;
  value = leadingInt(text);
  return true;
}

bool DxfReader::isType(const char* name) const {
  std::string type;
  return name && findValue(0, type) && strcasecmp(type.c_str(), name) == 0;
}

}  // namespace drawlib
