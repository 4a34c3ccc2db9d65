// Typed run-time errors of the forms runtime. Every error carries the runtime's number and
// description ("Control array element '70' doesn't exist", "Invalid property value", ...);
// subclasses name the families that program code catches step by step.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "forms/errnum.h"

namespace forms {

class Error : public std::runtime_error {
 public:
  Error(int number, std::string description);
  int Number() const { return number_; }
  const std::string& Description() const { return description_; }

 private:
  int number_;
  std::string description_;
};

// A control, control-array element or collection item that does not exist (730, 340, 35600,
// 35601).
class MissingControlError : public Error {
 public:
  using Error::Error;
};
// A property or method the object does not have (438).
class MissingPropertyError : public Error {
 public:
  using Error::Error;
};
// A value the property refuses (380, 383, 381).
class InvalidValueError : public Error {
 public:
  using Error::Error;
};
// The user cancelled a common dialog whose CancelError is set (32755).
class CancelError : public Error {
 public:
  using Error::Error;
};

// Builders with the runtime's texts.
[[noreturn]] void RaiseControlNotFound(const std::string& name);         // 730
[[noreturn]] void RaiseArrayElementMissing(int index);                   // 340
[[noreturn]] void RaiseAlreadyLoaded();                                  // 360
[[noreturn]] void RaiseCantUnloadDesignTime();                           // 362
[[noreturn]] void RaiseInvalidProperty();                                // 380
[[noreturn]] void RaiseReadOnly(const std::string& property);            // 383
[[noreturn]] void RaiseNotSupported();                                   // 438
[[noreturn]] void RaiseInvalidCall();                                    // 5
[[noreturn]] void RaiseIndexOutOfBounds();                               // 35600
[[noreturn]] void RaiseElementNotFound();                                // 35601
[[noreturn]] void RaiseKeyNotUnique();                                   // 35602
[[noreturn]] void RaiseCancel();                                         // 32755
[[noreturn]] void Raise(int number, std::string description);

// A file written whole through the product's one file writer (win::writeFileAtomic): a file
// that cannot be written keeps its old contents and raises Path/File access error (75) naming
// the file and the system's reason.
void WriteWholeFile(std::string_view path, std::string_view bytes);

}  // namespace forms
