// Error numbers and their description texts.
#include "vbrt/error.h"

namespace vbrt {

namespace {
// Turns runtime error numbers into exceptions that carry both a number and a text. Raise throws an
// Error built from the number alone; that constructor has ErrorDescription search kKnown from the
// top and hands number and text to the two-argument constructor. A number missing from the table
// can still be raised and gets the general text.
struct Known {
  int number;
  const char* text;
};
//  number  description
constexpr Known kKnown[] = {
    {3, "Return without GoSub"},
    {5, "Invalid procedure call or argument"},
    {6, "Overflow"},
    {7, "Out of memory"},
    {9, "Subscript out of range"},
    {10, "This array is fixed or temporarily locked"},
    {11, "Division by zero"},
    {13, "Type mismatch"},
    {52, "Bad file name or number"},
    {53, "File not found"},
    {55, "File already open"},
    {57, "Device I/O error"},
    {58, "File already exists"},
    {61, "Disk full"},
    {62, "Input past end of file"},
    {70, "Permission denied"},
    {75, "Path/File access error"},
    {76, "Path not found"},
    {91, "Object variable or With block variable not set"},
    {94, "Invalid use of Null"},
    {380, "Invalid property value"},
    {438, "Object doesn't support this property or method"},
};
}  // namespace

std::string ErrorDescription(int number) {
  for (const Known& k : kKnown)
    if (k.number == number) return k.text;
  return "Application-defined or object-defined error";
}

Error::Error(int number) : Error(number, ErrorDescription(number)) {}

// The base class copies the text before description_ is initialised, so the parameter can be moved
// from afterwards.
Error::Error(int number, std::string description)
    : std::runtime_error(description), number_(number), description_(std::move(description)) {}

void Raise(int number) { throw Error(number); }

}  // namespace vbrt
