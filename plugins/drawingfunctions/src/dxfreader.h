// A reader of the group pairs of an ASCII DXF file: sections found by their opening pairs, and the
// pairs of one entity at a time with lookups by group code. Lines may end in LF or CR LF.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace drawlib {

struct DxfPair {
  int code = 0;
  std::string value;
  size_t length = 0;  // characters the pair took in the file, one line end per line
};

class DxfReader {
 public:
  DxfReader() = default;
  ~DxfReader() { close(); }
  DxfReader(const DxfReader&) = delete;
  DxfReader& operator=(const DxfReader&) = delete;

  bool open(const std::string& nativePath);
  void close();

  // The next pair; false when the file is not open or ends before the value line.
  bool readPair(DxfPair& pair);
  // Positions the file (origin 0 start, 1 current, 2 end, offset in bytes) unless told the current
  // place, then reads until the pairs of `run` came in a row (code and value equal).
  bool findSequence(const std::vector<DxfPair>& run, int origin, long offset);
  enum Section { kEntities = 1, kTables = 2 };
  bool findSection(int kind, int origin, long offset);
  // The pairs of the next entity without handles (5) and subclass markers (100). False at the end
  // of the section or of the file; sectionEnded() tells which.
  bool readEntity();
  bool sectionEnded() const { return sectionEnded_; }

  // Lookups in the current entity: the first pair of the code.
  bool findValue(int code, std::string& value) const;
  bool getReal(int code, double& value) const;
  bool getInt(int code, int& value) const;
  bool isType(const char* name) const;
  const std::vector<DxfPair>& pairs() const { return pairs_; }

 private:
  bool readLine(std::string& line);
  std::FILE* file_ = nullptr;
  std::vector<DxfPair> pairs_;
  DxfPair putBack_;
  bool havePutBack_ = false;
  bool sectionEnded_ = false;
};

// The leading decimal integer of a text after blanks (0 when it has none), held within int.
int leadingInt(const std::string& text);

}  // namespace drawlib
