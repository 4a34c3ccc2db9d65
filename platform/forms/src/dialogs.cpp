// Message boxes, input boxes, the common dialog, the bell and the printer, answered from the
// answer queue and recorded.
#include "forms/dialogs.h"

#include <cstdio>
#include <cstdlib>

#include "forms/app.h"
#include "forms/error.h"
#include "forms/runtime.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/shell.h"
#include "win/terminal_text.h"

namespace forms {

namespace {

// Takes "{Cancel}" in exactly this spelling, or the bare word in any case. InputBox does not use
// this test, because there the bare word may be an answer the user typed.
bool IsCancel(const std::string& answer) {
  return answer == "{Cancel}" || win::equalsNoCase(answer, "Cancel");
}

// The cast makes a negative value print as its unsigned bit pattern. 2050 gives 0x802, and 24
// bytes hold the prefix, 16 digits and the terminator.
std::string Hex(long v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%lX", static_cast<unsigned long>(v));
  return buf;
}

}  // namespace

int MsgBox(std::string_view prompt, int buttons, std::string_view title) {
  std::string caption(title);
  // An empty title falls back to the application's title, in InputBox too.
  if (caption.empty()) caption = App().Title();
  return win::messageBox(prompt, caption, static_cast<UINT>(buttons));
}

void EchoMessageBoxes(std::string program, std::function<bool()> shown) {
  // The listener owns its copies of the program name and the test, since it outlives this call.
  // Whatever the test refers to must live as long as the listener. An empty test lets each message
  // box through.
  win::recorder().setListener([program = std::move(program), shown = std::move(shown)](const win::Event& e) {
    if (e.kind != "messagebox" || (shown && !shown())) return;
    // The box may show a protocol's or a file's text: its control characters are shown escaped.
    std::fprintf(stderr, "%s: %s\n", program.c_str(), win::shownText(win::answeredText(e), true).c_str());
    // Pushes the line out at once, even where stderr has been given a buffer.
    std::fflush(stderr);
  });
}

std::string InputBox(std::string_view prompt, std::string_view title, std::string_view defaultText) {
  std::string caption(title);
  if (caption.empty()) caption = App().Title();
  win::Event question{"inputbox", {{"title", caption}, {"prompt", std::string(prompt)}, {"default", std::string(defaultText)}}};
  std::optional<std::string> answer = win::answers().pop(question);
  // With nothing queued the default text is accepted, as if the user had pressed OK.
  std::string result = answer ? *answer : std::string(defaultText);
  const bool cancel = answer && *answer == "{Cancel}";
  // The caller gets an empty string for Cancel, the same as for an empty answer. The recorded
  // event keeps "{Cancel}", so the two can be told apart there.
  if (cancel) result.clear();
  question.fields.push_back({"answer", cancel ? "{Cancel}" : result});
  win::recorder().record(question);
  return result;
}

void Beep() { MessageBeep(0xFFFFFFFF); }

// --- CommonDialog ---------------------------------------------------------------------------------

CommonDialog::CommonDialog(Form& form, std::string name, Control* container) : Control(form, std::move(name), container, ControlKind::CommonDialog) {}

bool CommonDialog::cancelled(const std::string& dialog, const std::string& answer) {
  (void)dialog;
  if (!IsCancel(answer)) return false;
  // RaiseCancel throws, so with CancelError set the caller's code after the check does not run.
  // Otherwise the caller sees true and leaves its properties unchanged.
  if (CancelError) RaiseCancel();
  return true;
}

void CommonDialog::fileDialog(const char* kind) {
  win::Event question{"filedialog",
                      {{"dialog", kind}, {"title", DialogTitle}, {"filter", Filter}, {"initdir", InitDir},
                       {"filename", FileName}, {"defaultext", DefaultExt}, {"flags", Hex(Flags)}}};
  std::optional<std::string> answer = win::answers().pop(question);
  // A file dialog without a queued answer counts as cancelled, whereas the print, color and font
  // dialogs go on with OK or their present setting.
  const std::string a = answer ? *answer : "{Cancel}";
  question.fields.push_back({"answer", IsCancel(a) ? "Cancel" : a});
  // Recorded before the cancel check, which may throw, so that a cancelled dialog is in the record
  // as well.
  win::recorder().record(question);
  if (cancelled(kind, a)) return;
  std::string name = a;
  const std::string file = win::fileNameOf(name);
  // The extension is added when the file part has no dot: "report" with "txt" becomes
  // "report.txt", and "report.v2" stays. Dots in folder names do not count. DefaultExt is held
  // without its own dot.
  if (!DefaultExt.empty() && file.find('.') == std::string::npos) name += "." + DefaultExt;
  FileName = name;
  FileTitle = win::fileNameOf(name);
}

void CommonDialog::ShowOpen() { fileDialog("open"); }
void CommonDialog::ShowSave() { fileDialog("save"); }

void CommonDialog::ShowPrinter() {
  win::Event question{"printdialog", {{"title", DialogTitle}, {"flags", Hex(Flags)}, {"copies", std::to_string(Copies)}}};
  std::optional<std::string> answer = win::answers().pop(question);
  const std::string a = answer ? *answer : "OK";
  // "All" and "Selection" are OK with that range chosen.
  const bool all = win::equalsNoCase(a, "All"), selection = win::equalsNoCase(a, "Selection");
  // An answer that is neither a cancel nor one of the two ranges is recorded as OK and treated as
  // OK, which leaves the selection flag as it was.
  question.fields.push_back({"answer", IsCancel(a) ? "Cancel" : all || selection ? a : "OK"});
  win::recorder().record(question);
  if (cancelled("print", a)) return;
  if (all) Flags &= ~cdlPDSelection;
  if (selection) Flags |= cdlPDSelection;
  // hDC is filled in when the flags ask for it, and keeps its old value otherwise.
  if (Flags & cdlPDReturnDC) hDC = Printer().hDC();
}

void CommonDialog::ShowColor() {
  win::Event question{"colordialog", {{"title", DialogTitle}, {"color", std::to_string(color)}}};
  std::optional<std::string> answer = win::answers().pop(question);
  // Without a queued answer the present color is confirmed.
  const std::string a = answer ? *answer : std::to_string(color);
  question.fields.push_back({"answer", a});
  win::recorder().record(question);
  if (cancelled("color", a)) return;
  color = static_cast<Color>(ParseNumber(a));
}

// The answer has the form name, size, styles, as in "Arial,10,Bold,Italic". A name alone keeps the
// present size.
void CommonDialog::ShowFont() {
  win::Event question{"fontdialog", {{"title", DialogTitle}, {"font", FontName}}};
  std::optional<std::string> answer = win::answers().pop(question);
  const std::string a = answer ? *answer : FontName;
  question.fields.push_back({"answer", a});
  win::recorder().record(question);
  if (cancelled("font", a)) return;
  std::vector<std::string> parts;
  size_t start = 0;
  // Splits at each comma and keeps empty parts. There is at least one part even for an empty
  // answer, so parts[0] below is valid.
  for (;;) {
    size_t comma = a.find(',', start);
    parts.push_back(a.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  FontName = parts[0];
  if (parts.size() > 1) FontSize = ParseNumber(parts[1]);
  // The styles are set afresh from the answer, so one that names none clears both. The parts are
  // compared whole, without trimming blanks.
  FontBold = FontItalic = false;
  for (size_t i = 2; i < parts.size(); ++i) {
    if (win::equalsNoCase(parts[i], "Bold")) FontBold = true;
    if (win::equalsNoCase(parts[i], "Italic")) FontItalic = true;
  }
}

// --- Printer --------------------------------------------------------------------------------------

void PrinterObject::Print(std::string_view text, bool newline) {
  // Marks a document as begun, which EndDoc needs in order to send anything. pages_ holds at least
  // one page between calls, so back() is valid.
  started_ = true;
  pages_.back() += text;
  if (newline) pages_.back() += "\r\n";
}

// Starts a document even when nothing was printed yet, in which case the first page is blank and
// still counts.
void PrinterObject::NewPage() {
  started_ = true;
  pages_.emplace_back();
}

void PrinterObject::EndDoc() {
  // Nothing printed since the last EndDoc or KillDoc means no document and no record.
  if (!started_) return;
  std::string text;
  for (size_t i = 0; i < pages_.size(); ++i) {
    // The form feed stands between pages and not after the last: pages "A" and "B" give "A\fB".
    if (i) text += '\f';
    text += pages_[i];
  }
  documents_.push_back(text);
  win::recorder().record("print", {{"device", DeviceName}, {"pages", std::to_string(pages_.size())}, {"text", text}});
  // Back to one empty page, ready for the next document.
  pages_.assign(1, "");
  started_ = false;
}

// Drops the pages without recording them. Documents that are already finished stay in documents_.
void PrinterObject::KillDoc() {
  pages_.assign(1, "");
  started_ = false;
}

PrinterObject& Printer() { return Runtime::Current().Printer(); }

}  // namespace forms
