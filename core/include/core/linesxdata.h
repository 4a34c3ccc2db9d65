// CTQLinesXData: the drawing's own copy of the drawing-level ("$") lines of the active
// configuration file, kept as "ZELKO" extended data of the layer record "0" (id block 1000, one
// 1000 string per line: "[Section]" lines and "$key=value" lines, keys untrimmed). The copy is
// found, changed and merged here, exchanged with the settings editor through "tmpdwg.ini" in the
// temporary folder, and listed by TQCFG.
#pragma once

#include "common/zelkoxdata.h"
#include "mfc/collections.h"

inline constexpr short kTQCfgLinesId = 1000;

class CTQLinesXData : public CTQZelkoXData {
 public:
  // Loads the copy from the drawing, else makes it from the configuration file (created := 1).
  // 0 unless the kernel is initialised, drawing initialisation is enabled and a drawing is open.
  virtual int openForDrawing(int& created);
  virtual int loadFromDrawing();
  // The "$" lines of the configuration file, written to the layer record "0" at once.
  virtual int createFromCfgFile();
  virtual int findSection(const char* section, int& index);
  virtual int findKey(const char* section, const char* key, int& index);
  virtual int getValue(const char* section, const char* key, CString& value);
  // In the standard's section first, then in the plain one.
  virtual int getProfileValue(const char* section, const char* key, CString& value);
  virtual int setValue(const char* section, const char* key, const char* value);
  virtual int readLines();
  virtual resbuf* linesToResbufs();
  // Writes the lines as id block 1000 beside the object's other "ZELKO" data. A copy that does
  // not fit into one object's extended data is not written at all: 0, and the drawing keeps
  // what it had.
  int saveTo(const CTQEname& name) override;

  // A null file means the active configuration file.
  int loadFromCfgFile(const char* file = nullptr);
  // New "$" keys of the file are added, the drawing's values stay; a "$key" line goes when the
  // file now holds the key plainly.
  int mergeFromCfgFile(const char* file = nullptr);
  // Lists the lines on the command line, asking for a key before every 22 more.
  int printLines();
  // A null file means "tmpdwg.ini" in the temporary folder.
  int exportToFile(const char* file = nullptr);
  int importFromFile(const char* file = nullptr);
  static CString tempIniPath();
  // Writes the lines to the layer record "0".
  int saveToDrawing();

  CStringArray lines;

 private:
  static CTQEname layerZero();
  // The key of a value line (the text before its first "="); false for a section line.
  static bool keyOf(const CString& line, CString& key);
};
