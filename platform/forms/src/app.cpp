// App, Screen and Clipboard objects.
#include "forms/app.h"

#include "forms/runtime.h"
#include "win/clipboard.h"
#include "win/paths.h"
#include "win/root.h"
#include "win/version.h"

namespace forms {

// Describes the running program and gives it the screen and the clipboard. The constructor derives
// the program's name, folder and version details once from its file, and SetVersion can later
// replace the three numbers. The screen methods keep no state but pass each call to the current
// Runtime, and the clipboard methods convert between format numbers and the win functions.
AppObject::AppObject() {
  const std::string program = win::programPath();
  std::string name = win::fileNameOf(program);
  const size_t dot = name.rfind('.');
  // Only the last extension goes: "calc.v2.exe" gives "calc.v2". A name whose only dot comes first
  // stays whole, so it cannot become empty.
  if (dot != std::string::npos && dot > 0) name = name.substr(0, dot);
  exeName_ = name;
  title_ = name;
  path_ = win::windowsPath(win::programFolder());
  const win::FileVersion version = win::fileVersion(program).value_or(win::projectVersion());
  major_ = version.major;
  minor_ = version.minor;
  revision_ = version.revision;
  legalCopyright_ = version.legalCopyright;
  companyName_ = version.companyName;
  productName_ = version.productName;
  fileDescription_ = version.fileDescription;
}

void AppObject::SetVersion(int major, int minor, int revision) {
  major_ = major;
  minor_ = minor;
  revision_ = revision;
}

int ScreenObject::MousePointer() const { return Runtime::Current().MousePointer(); }
void ScreenObject::SetMousePointer(int p) { Runtime::Current().SetMousePointer(p); }
Form* ScreenObject::ActiveForm() const { return Runtime::Current().ActiveForm(); }
Control* ScreenObject::ActiveControl() const { return Runtime::Current().ActiveControl(); }

void ClipboardObject::Clear() { win::clearClipboard(); }

void ClipboardObject::SetText(std::string_view text, int format) {
  if (format == vbCFText) win::setClipboardText(text);
  else win::setClipboardData(static_cast<UINT>(format), text);
}

// An absent format and an empty text both give ""; GetFormat tells them apart.
std::string ClipboardObject::GetText(int format) const {
  if (format == vbCFText) return win::clipboardText().value_or("");
  return win::clipboardData(static_cast<UINT>(format)).value_or("");
}

bool ClipboardObject::GetFormat(int format) const {
  return IsClipboardFormatAvailable(static_cast<UINT>(format)) != 0;
}

AppObject& App() { return Runtime::Current().App(); }
ScreenObject& Screen() { return Runtime::Current().Screen(); }
ClipboardObject& Clipboard() { return Runtime::Current().Clipboard(); }

}  // namespace forms
