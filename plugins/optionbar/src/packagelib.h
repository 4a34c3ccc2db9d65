// The picture package library VuVEV.dll as the toolbar binds it: found loaded in the process,
// else loaded from the shared-tools folder, else by name; all seven entry points or none. Only
// the whole-file read is used: a picture reference becomes a path and its bytes.
#pragma once

#include <string>
#include <vector>

#include "vuvev/vuvev.h"
#include "win/modules.h"

class CTQPackageLib {
 public:
  // Binds the library when it is not bound; a failed binding is tried again next time.
  static bool bind();
  // Frees the library when this module loaded it, and forgets the entry points.
  static void release();
  static bool bound() { return s_getWholeFile != nullptr; }
  // The whole file of a path; false when the library or the file is not there.
  static bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes);

 private:
  static HMODULE s_module;
  static bool s_owned;
  static vuvev::MemCompressFn s_memCompress;
  static vuvev::MemUncompressFn s_memUncompress;
  static vuvev::MakerCreateFn s_makerCreate;
  static vuvev::MakerAddFileFn s_makerAddFile;
  static vuvev::MakerAddMemBlockFn s_makerAddMemBlock;
  static vuvev::MakerFinishFn s_makerFinish;
  static vuvev::GetWholeFileFn s_getWholeFile;
};

// The path a picture reference is read from: "<folder>\<package>|<file>" reads "<folder>\<file>",
// "<package>|<file>" and "|<file>" read "<file>"; a reference without '|' is the path itself.
std::string tqPicturePackagePath(const std::string& reference);
// The reference's bytes through the package library; false when there are none. What was read
// (or found missing) is kept until the file, a package of its folder or the folder itself
// changes, so a toolbar shown again reads nothing; releasing the library forgets it.
bool tqReadPictureBytes(const std::string& reference, std::vector<unsigned char>& bytes);
// How many times picture bytes were read through the library (tests and benchmarks).
unsigned long tqPictureReads();
