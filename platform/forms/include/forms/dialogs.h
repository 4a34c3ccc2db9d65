// What asks the user something: MsgBox, InputBox, the common dialog (open, save, print, colour,
// font) and Beep, all answered from the Windows stand-in's answer queue and recorded in its
// recorder; and the printer, whose documents are recorded when they end. Answers: a message box
// takes "Yes", "No", "OK", "Cancel"... (the default button when none is queued); an input box
// takes the typed text, "{Cancel}" for Cancel (the default text when none is queued); a file
// dialog takes a path, "{Cancel}" or "Cancel" (Cancel when none is queued); the print dialog
// "OK", "All", "Selection" (OK with that print range) or "Cancel" (OK when none is queued); the colour dialog a colour number; the font
// dialog "Name,Size[,Bold][,Italic]".
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/color.h"
#include "forms/control.h"

namespace forms {

// MsgBox buttons, icons and answers.
enum MsgBoxStyle {
  vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
  vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
  vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512, vbSystemModal = 4096,
};
enum MsgBoxResult { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// A message box titled `title` (App.Title when empty). Returns the answer (vbYes...).
int MsgBox(std::string_view prompt, int buttons = vbOKOnly, std::string_view title = {});
// Says every message box of the process on standard error as it is answered: "PROGRAM: text",
// with the button that answered when the box had more than OK (win::answeredText); none while
// `shown` answers false (a quiet run). Takes the recorder's listener.
void EchoMessageBoxes(std::string program, std::function<bool()> shown = {});
// An input box; Cancel gives "".
std::string InputBox(std::string_view prompt, std::string_view title = {}, std::string_view defaultText = {});
// The bell (recorded).
void Beep();

// Common dialog flags used by the programs.
enum CommonDialogFlags {
  cdlOFNReadOnly = 0x1, cdlOFNOverwritePrompt = 0x2, cdlOFNHideReadOnly = 0x4, cdlOFNPathMustExist = 0x800,
  cdlOFNFileMustExist = 0x1000, cdlOFNNoReadOnlyReturn = 0x8000, cdlPDSelection = 0x1, cdlPDReturnDC = 0x100,
};

class CommonDialog : public Control {
 public:
  CommonDialog(Form& form, std::string name, Control* container = nullptr);

  std::string FileName;
  std::string FileTitle;
  std::string Filter;
  int FilterIndex = 1;
  std::string DefaultExt;
  std::string DialogTitle;
  std::string InitDir;
  long Flags = 0;
  bool CancelError = false;
  Color color = 0;
  std::string FontName = "MS Sans Serif";
  double FontSize = 8.25;
  bool FontBold = false, FontItalic = false;
  int Copies = 1;
  long hDC = 0;

  // Each raises Cancel was selected (32755) on Cancel when CancelError is set; otherwise a
  // Cancel leaves the properties as they were.
  void ShowOpen();
  void ShowSave();
  void ShowPrinter();
  void ShowColor();
  void ShowFont();

 private:
  void fileDialog(const char* kind);
  bool cancelled(const std::string& dialog, const std::string& answer);
};

// The printer: text printed page by page; EndDoc records the document (kind "print", with the
// device, the page count and the text) and starts a new one.
class PrinterObject {
 public:
  void Print(std::string_view text = {}, bool newline = true);
  void NewPage();
  void EndDoc();
  void KillDoc();
  int Page() const { return static_cast<int>(pages_.size()); }
  std::string FontName = "Courier New";
  double FontSize = 10;
  bool FontBold = false;
  int Orientation = 1;
  std::string DeviceName = "Torqvane Printer";
  long hDC() const { return hdc_; }
  // The pages of the document in progress.
  const std::vector<std::string>& Pages() const { return pages_; }
  bool Printing() const { return started_; }
  // Documents ended so far (each the text of its pages, joined by a form feed).
  const std::vector<std::string>& Documents() const { return documents_; }

 private:
  std::vector<std::string> pages_{""};
  std::vector<std::string> documents_;
  bool started_ = false;
  long hdc_ = 0x7A0000;
};

// The printer of the current runtime.
PrinterObject& Printer();

}  // namespace forms
