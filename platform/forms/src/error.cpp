// Run-time errors of the forms runtime and their texts.
#include "forms/error.h"

#include <cerrno>
#include <cstring>

#include "win/files.h"

namespace forms {

// The base is initialized first and copies the text. After that the parameter can be moved into
// description_, so both hold the full message.
Error::Error(int number, std::string description)
    : std::runtime_error(description), number_(number), description_(std::move(description)) {}

// The functions in this group throw and do not return, so Form::FindControl can end in one without
// a return statement. Failed lookups by name, array index or collection key share
// MissingControlError, and the number tells them apart.
void RaiseControlNotFound(const std::string& name) {
  throw MissingControlError(kControlNotFound, "Control '" + name + "' not found");
}
void RaiseArrayElementMissing(int index) {
  throw MissingControlError(kControlArrayElementMissing,
                            "Control array element '" + std::to_string(index) + "' doesn't exist");
}
void RaiseAlreadyLoaded() { throw Error(kObjectAlreadyLoaded, "Object already loaded"); }
void RaiseCantUnloadDesignTime() {
  throw Error(kCantUnloadDesignTimeControl, "Can't unload controls created at design time");
}
// Bad values and writes to read-only properties share InvalidValueError, so one handler can catch
// both.
void RaiseInvalidProperty() { throw InvalidValueError(kInvalidPropertyValue, "Invalid property value"); }
void RaiseReadOnly(const std::string& property) {
  throw InvalidValueError(kPropertyReadOnly, "'" + property + "' property is read-only");
}
void RaiseNotSupported() {
  throw MissingPropertyError(kObjectDoesntSupport, "Object doesn't support this property or method");
}
void RaiseInvalidCall() { throw Error(kInvalidProcedureCall, "Invalid procedure call or argument"); }
void RaiseIndexOutOfBounds() { throw MissingControlError(kIndexOutOfBounds, "Index out of bounds"); }
void RaiseElementNotFound() { throw MissingControlError(kElementNotFound, "Element not found"); }
void RaiseKeyNotUnique() { throw Error(kKeyNotUnique, "Key is not unique in collection"); }
void RaiseCancel() { throw CancelError(kCancelSelected, "Cancel was selected."); }
void Raise(int number, std::string description) { throw Error(number, std::move(description)); }

void WriteWholeFile(std::string_view path, std::string_view bytes) {
  // Cleared first, so that a value left by an earlier call is not reported as the reason for this
  // failure.
  errno = 0;
  if (win::writeFileAtomic(path, bytes)) return;
  // A failure that left errno at 0 is reported as a general input/output error.
  const int reason = errno ? errno : EIO;
  // Built before errno is set again, because building the text may itself change errno.
  Error error(kPathFileAccessError,
              "Path/File access error: " + std::string(path) + " cannot be written: " + win::fileFailure(reason));
  errno = reason;   // callers may read the system's reason too
  throw error;
}

}  // namespace forms
