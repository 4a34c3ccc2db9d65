// The run-time error numbers, one list for the language runtime (vbrt) and the forms runtime:
// both raise the same numbers for the same faults. Header only (an INTERFACE target), so that
// the language runtime can name them without linking the forms runtime.
#pragma once

namespace forms {

enum ErrorNumber : int {
  kInvalidProcedureCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,
  kDivisionByZero = 11,
  kTypeMismatch = 13,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kInputPastEndOfFile = 62,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
  kObjectNotSet = 91,
  kControlArrayElementMissing = 340,
  kObjectAlreadyLoaded = 360,
  kCantUnloadDesignTimeControl = 362,
  kInvalidPropertyValue = 380,
  kInvalidPropertyArrayIndex = 381,
  kPropertyReadOnly = 383,       // "'Text' property is read-only"
  kCantShowNonModalWhenModal = 401,
  kObjectDoesntSupport = 438,
  kInvalidPicture = 481,
  kControlNotFound = 730,
  kCancelSelected = 32755,       // common dialog with CancelError
  kIndexOutOfBounds = 35600,
  kElementNotFound = 35601,
  kKeyNotUnique = 35602,
  kNoUserInput = 40000,          // a modal wait with nothing left to drive it (headless only)
};

}  // namespace forms
