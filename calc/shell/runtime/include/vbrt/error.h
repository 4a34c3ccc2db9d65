// Run-time errors of the calculation programs' language runtime: a number and the description
// text the runtime shows for it ("Division by zero", "Subscript out of range", "Overflow", ...).
// "Skip the step that fails" in program code is a try/catch of vbrt::Error around the step.
#pragma once

#include <stdexcept>
#include <string>

#include "forms/errnum.h"

namespace vbrt {

// The error numbers (one list with the forms runtime).
using ErrorNumber = forms::ErrorNumber;
using enum forms::ErrorNumber;

// The runtime's description of an error number ("Application-defined or object-defined error"
// for numbers it does not know).
std::string ErrorDescription(int number);

class Error : public std::runtime_error {
 public:
  explicit Error(int number);
  Error(int number, std::string description);
  int Number() const { return number_; }
  const std::string& Description() const { return description_; }

 private:
  int number_;
  std::string description_;
};

// Throws Error(number) with the standard description.
[[noreturn]] void Raise(int number);

}  // namespace vbrt
