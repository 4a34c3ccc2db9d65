// The UI script: parsing lines and carrying out each command as a person's action.
#include "forms/uiscript.h"

#include <cerrno>
#include <cstring>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/dump.h"
#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/form_picture.h"
#include "forms/grid.h"
#include "forms/keys.h"
#include "forms/menu.h"
#include "forms/picturebox.h"
#include "forms/runtime.h"
#include "win/paths.h"
#include "win/recorder.h"

namespace forms {

namespace {

// The carriage return counts as a blank because script files are read in binary and getline
// removes only the newline.
std::string Trim(std::string_view s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return std::string(s.substr(a, b - a + 1));
}

// Splits off the first word; `rest` gets what follows (trimmed).
std::string Word(std::string_view text, std::string& rest) {
  std::string t = Trim(text);
  size_t blank = t.find_first_of(" \t");
  if (blank == std::string::npos) {
    // Cleared so that a caller never reads an argument left over from an earlier call.
    rest.clear();
    return t;
  }
  rest = Trim(std::string_view(t).substr(blank));
  return t.substr(0, blank);
}

// A value as written: "..." keeps blanks.
std::string Value(const std::string& s) {
  // The length check keeps a lone quote from serving as both ends. Two quotes give the empty text,
  // and quotes further inside stay as they are.
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

// Quotes mean nothing here, so this suits only arguments that hold no blanks.
std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Checks the shape only: digits with an optional leading minus, no plus sign, no blanks. The size
// of the number is left to Whole.
bool IsInteger(const std::string& s) {
  if (s.empty()) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (!(std::isdigit(static_cast<unsigned char>(s[i])) || (i == 0 && s[i] == '-'))) return false;
  return true;
}

// Screen coordinates are 16-bit, as in window messages; a form's size in twips stays on such a
// screen too.
constexpr long long kScreenLow = -32768, kScreenHigh = 32767, kTwipsPerPixel = 15;

// Numbers a line gives are read as the runtime reads a number text (NaN when it is none) and
// checked before anything is done with them; `what` names the number in the refusal.
double ParsedOrNaN(const std::string& text) {
  try {
    return ParseNumber(text);
  } catch (const Error&) {
    return std::nan("");
  }
}

// A whole number from `low` to `high`. The bounds are compared in long double, which holds every
// long long exactly, so a value just beyond the largest one is refused rather than cast.
long long Whole(int line, const std::string& text, const std::string& what, long long low, long long high) {
  const double v = ParsedOrNaN(text);
  const long double x = v;
  // The range test is written as a negation so that NaN, for which both comparisons are false, is
  // refused as well. The floor test then refuses fractions: 2.5 lies between 0 and 7 but differs
  // from its floor, 2.
  if (!(x >= static_cast<long double>(low) && x <= static_cast<long double>(high)) || v != std::floor(v))
    throw UiScriptError(line, what + " takes a whole number from " + std::to_string(low) + " to " +
                                  std::to_string(high) + ", not \"" + text + "\"");
  return static_cast<long long>(v);
}

// Any finite number (a coordinate in a control's own scale).
double Finite(int line, const std::string& text, const std::string& what) {
  const double v = ParsedOrNaN(text);
  if (!std::isfinite(v)) throw UiScriptError(line, what + " takes a finite number, not \"" + text + "\"");
  return v;
}

}  // namespace

UiScriptError::UiScriptError(int line, const std::string& message)
    : Error(40001, (line > 0 ? "UI script line " + std::to_string(line) + ": " : std::string("UI script: ")) + message),
      line_(line) {}

UiScript::UiScript(Runtime& runtime) : runtime_(runtime) {}

UiScript::~UiScript() {
  // A script that was never installed has set no input source, so there is nothing to undo, and
  // its unrun lines are not reported.
  if (!installed_) return;
  // The program ended: what it never took from its script is said, not lost.
  if (!failure_) SayLinesLeft();
  // The input source holds a pointer to this object, so it must be removed before the object goes.
  runtime_.SetInputSource(nullptr);
}

// Unlike a failure, a warning lets the script go on. It goes both to the recorder and to standard
// error.
void UiScript::warn(int line, const std::string& text) {
  win::recorder().record("ui-warning", {{"line", std::to_string(line)}, {"text", text}});
  std::fprintf(stderr, "%s: UI script line %d: warning: %s\n", program_invocation_short_name, line, text.c_str());
  std::fflush(stderr);
}

// Warns once about each line from next_ on, which are the lines not yet started; leftSaid_ makes a
// second call do nothing.
void UiScript::SayLinesLeft() {
  if (leftSaid_) return;
  leftSaid_ = true;
  for (size_t i = next_; i < lines_.size(); ++i)
    warn(lines_[i].number, "not run, the program ended before it: " + lines_[i].text);
}

// Appends to what is loaded already. A second text goes on with the line count of the first, so
// its numbers do not start at 1 again.
void UiScript::Load(std::string_view text) {
  std::istringstream in{std::string(text)};
  std::string line;
  while (std::getline(in, line)) {
    // Counted before blank lines and remarks are dropped, so that the numbers in messages match
    // the text as written.
    ++lineCount_;
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    lines_.push_back({lineCount_, t});
  }
}

// Returns false, with nothing loaded, when the file does not open; LoadFromEnvironment turns that
// into an error.
bool UiScript::LoadFile(std::string_view path) {
  std::ifstream in(win::nativePath(path), std::ios::binary);
  if (!in) return false;
  Load(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  return true;
}

// An unset or empty variable means no script is wanted and gives false. A path that is set but
// does not open throws, so a mistyped one is not passed over in silence.
bool UiScript::LoadFromEnvironment() {
  const char* path = std::getenv("TORQVANE_UI_SCRIPT");
  if (!path || !*path) return false;
  // Cleared so that the message cannot give the reason of some earlier failure; if opening sets
  // none, EIO is reported.
  errno = 0;
  if (!LoadFile(path))
    throw UiScriptError(0, std::string("cannot read ") + path + ": " + std::strerror(errno ? errno : EIO));
  return true;
}

// From here on the runtime draws input by calling Step: one call carries out one line, and false
// says that no lines are left. The lambda captures this, so the object must stay where it is until
// its destructor removes the source.
void UiScript::Install() {
  installed_ = true;
  runtime_.SetInputSource([this] { return Step(); });
}

// Carries out the dialog answers that stand next in the script, so that they are queued before
// anything else runs. It stops in front of the first other command and leaves that line for a
// later Step.
void UiScript::RunLeadingAnswers() {
  static const char* const kAnswers[] = {"answer", "input", "input-cancel", "file", "file-cancel"};
  while (next_ < lines_.size()) {
    const std::string& text = lines_[next_].text;
    // When the line has no blank the search gives npos, and substr then takes the whole line, as
    // for "file-cancel".
    const std::string command = text.substr(0, text.find_first_of(" \t"));
    bool answer = false;
    for (const char* a : kAnswers) answer = answer || command == a;
    // The test on answer comes first, so that Step does not consume a line of another kind.
    if (!answer || !Step()) return;
  }
}

// Carries out the next line and returns true, or returns false when none is left. Once a line has
// failed, each later call throws the same error again and the script goes no further.
bool UiScript::Step() {
  if (failure_) throw *failure_;
  if (next_ >= lines_.size()) return false;
  // The line is copied and next_ moved on before the command runs, because a command that waits in
  // a modal dialog can call Step again from inside; that inner call must take the following line,
  // not this one.
  const Line line = lines_[next_++];
  // Recorded before the command runs, so that a failing line appears in the record too.
  win::recorder().record("ui", {{"line", std::to_string(line.number)}, {"command", line.text}});
  try {
    execute(line);
  } catch (const UiScriptError& e) {
    // Calling fail again would move next_ back a second time and replace the inner line's error
    // with the outer one.
    if (failure_) throw;  // a line run inside this one (by a modal wait) failed
    fail(e);
  } catch (const CancelError&) {
    // Passed on without being kept as a failure: next_ stays past this line, and a later Step
    // would go on with the one after it.
    throw;
  } catch (const Error& e) {
    // A runtime error while carrying out the command (a hidden control, a missing target, a
    // value refused...) is reported with the line; other errors pass through unchanged.
    if (e.Number() == kNoUserInput) throw;
    fail(UiScriptError(line.number, e.Description()));
  }
  // Lets pending events run before the next line looks at the forms. It is not reached when the
  // command threw.
  runtime_.DoEvents();
  return true;
}

// Keeps the error as well as throwing it: Step checks failure_ to refuse further lines, and the
// destructor checks it to leave out the warnings about unrun lines.
void UiScript::fail(const UiScriptError& error) {
  --next_;  // the failing line stays the next one
  failure_ = error;
  throw error;
}

// Runs until no lines are left; an error from a line ends the loop and goes to the caller.
void UiScript::Run() {
  while (Step()) {
  }
}

// A condition added under a name already in use replaces the earlier one.
void UiScript::AddWaitCondition(const std::string& name, WaitCondition condition) {
  conditions_[name] = std::move(condition);
}

// Takes the arguments apart one word at a time: "ready 500 "a b"" gives the name ready, the limit
// 500 and the argument a b, which may hold blanks because it is the whole remainder.
void UiScript::wait(const Line& line, const std::string& arguments) {
  std::string rest;
  const std::string name = Word(arguments, rest);
  std::string argument;
  const std::string ms = Word(rest, argument);
  // IsInteger refuses an empty text, so ms[0] is looked at only when there is a first character.
  if (name.empty() || !IsInteger(ms) || ms[0] == '-') throw UiScriptError(line.number, "usage: wait NAME MS [ARG]");
  const auto limit = std::chrono::milliseconds(Whole(line.number, ms, "wait MS", 0, INT_MAX));
  const auto found = conditions_.find(name);
  if (found == conditions_.end()) throw UiScriptError(line.number, "no wait condition '" + name + "'");
  argument = Value(argument);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the deadline, so a limit of 0 still succeeds when it holds
  // already, and one that comes true during the last pause counts.
  while (!found->second(argument)) {
    if (std::chrono::steady_clock::now() >= deadline)
      throw UiScriptError(line.number, "waited " + ms + " ms for " + name + (argument.empty() ? "" : " " + argument));
    // The condition usually depends on what events change, so they must run inside the loop; the
    // short sleep keeps the wait from using a whole processor.
    runtime_.DoEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// Turns a missing form into an error that names the script line, so callers need no null check.
Form& UiScript::form(const Line& line, std::string_view name) {
  Form* f = runtime_.FindForm(name);
  if (!f) throw UiScriptError(line.number, "no form '" + std::string(name) + "'");
  return *f;
}

// Resolves FORM.CONTROL or FORM.CONTROL(INDEX): "Main.List(2)" gives the form Main, the name List
// and the index 2. The form is handed back through formOut for commands that send it keys.
Control& UiScript::target(const Line& line, std::string_view spec, Form** formOut) {
  const size_t dot = spec.find('.');
  if (dot == std::string_view::npos) throw UiScriptError(line.number, "target '" + std::string(spec) + "' is not FORM.CONTROL");
  Form& f = form(line, spec.substr(0, dot));
  if (formOut) *formOut = &f;
  std::string name(spec.substr(dot + 1));
  // Stays -1 when the target gives no index, which tells FindControl apart from an index of 0.
  int index = -1;
  const size_t open = name.find('(');
  if (open != std::string::npos) {
    const size_t close = name.find(')', open);
    // Without a closing bracket this takes all the remaining text; the next check refuses that
    // case whatever the text is.
    const std::string num = name.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
    if (close == std::string::npos || !IsInteger(num)) throw UiScriptError(line.number, "bad index in '" + std::string(spec) + "'");
    // Control array indexes run from 0 to 32767.
    index = static_cast<int>(Whole(line.number, num, "the index in '" + std::string(spec) + "'", 0, 32767));
    name = name.substr(0, open);
  }
  return f.FindControl(name, index);
}

// Commands that need no control come first, each reading its own arguments. Anything else is taken
// as a command on a control, so the target is resolved before the command word is recognised, and
// a bad target is reported ahead of an unknown command.
void UiScript::execute(const Line& line) {
  std::string rest;
  const std::string cmd = Word(line.text, rest);
  // Hides the member function of the same name. This one only throws; Step catches the error and
  // passes it to the member, which stores it.
  auto fail = [&](const std::string& why) -> void { throw UiScriptError(line.number, why); };
  auto need = [&](bool ok, const char* usage) {
    if (!ok) fail(std::string("usage: ") + usage);
  };

  if (cmd == "answer") {
    need(!rest.empty(), "answer TEXT");
    // Answers, inputs and file choices all go on this one queue, so the script must give them in
    // the order the dialogs will ask.
    win::answers().push(Value(rest));
  } else if (cmd == "input") {
    // No text is required here, unlike for an answer: an input may be left empty.
    win::answers().push(Value(rest));
  } else if (cmd == "input-cancel" || cmd == "file-cancel") {
    // Cancelling is an entry in the same queue, so an answer written as this very text means the
    // same.
    win::answers().push("{Cancel}");
  } else if (cmd == "file") {
    need(!rest.empty(), "file PATH");
    win::answers().push(Value(rest));
  } else if (cmd == "tick") {
    // The digits-only test also refuses an empty argument and a second word.
    need(IsInteger(rest) && rest[0] != '-', "tick MS");
    // The timers compare due times as signed 32-bit differences.
    runtime_.Elapse(static_cast<uint32_t>(Whole(line.number, rest, "tick MS", 0, INT_MAX)));
  } else if (cmd == "doevents") {
    runtime_.DoEvents();
  } else if (cmd == "show") {
    form(line, rest).Show();
  } else if (cmd == "close") {
    form(line, rest).UserClose();
  } else if (cmd == "resize") {
    std::vector<std::string> w = Words(rest);
    need(w.size() == 3 && IsInteger(w[1]) && IsInteger(w[2]), "resize FORM WIDTH HEIGHT");
    Form& f = form(line, w[0]);
    // The largest size is 32767 pixels at 15 twips each, that is 491505 twips.
    const long long width = Whole(line.number, w[1], "resize WIDTH", 0, kScreenHigh * kTwipsPerPixel);
    const long long height = Whole(line.number, w[2], "resize HEIGHT", 0, kScreenHigh * kTwipsPerPixel);
    // The state is set before Left and Top are read, so the position kept is that of the normal
    // window.
    f.SetWindowState(vbNormal);
    f.Move(f.Left(), f.Top(), static_cast<double>(width), static_cast<double>(height));
  } else if (cmd == "window") {
    std::vector<std::string> w = Words(rest);
    const char* usage = "window FORM normal|minimized|maximized";
    need(w.size() == 2, usage);
    // An unknown word gives -1, which the next line refuses with the usage text; the words must be
    // in lower case.
    const int state = w[1] == "normal" ? vbNormal : w[1] == "minimized" ? vbMinimized : w[1] == "maximized" ? vbMaximized : -1;
    need(state >= 0, usage);
    form(line, w[0]).SetWindowState(state);
  } else if (cmd == "keys") {
    // Goes to whichever form is active and moves no focus, while "key" first gives the focus to a
    // named control.
    Form* f = runtime_.ActiveForm();
    if (!f) fail("no active form");
    f->SendKeys(Value(rest));
  } else if (cmd == "cursor") {
    std::vector<std::string> w = Words(rest);
    need(w.size() == 2, "cursor X Y");
    const long long x = Whole(line.number, w[0], "cursor X", kScreenLow, kScreenHigh);
    const long long y = Whole(line.number, w[1], "cursor Y", kScreenLow, kScreenHigh);
    runtime_.SetCursorPos(static_cast<long>(x), static_cast<long>(y));
  } else if (cmd == "wait") {
    wait(line, rest);
  } else if (cmd == "save-form") {
    std::string path;
    // Only the form's name is split off, so the path may hold blanks even without quotes.
    const std::string name = Word(rest, path);
    need(!name.empty() && !path.empty(), "save-form FORM PATH");
    SaveImageFile(DrawForm(form(line, name)), Value(path));
  } else if (cmd == "dump") {
    std::string path;
    const std::string name = Word(rest, path);
    need(!name.empty(), "dump FORM [PATH]");
    const std::string tree = DumpControlTree(form(line, name));
    if (path.empty()) {
      // The stream keeps no reason once a write has failed: it is said here.
      errno = 0;
      // The flush belongs to the check: output can wait in the buffer, and a write error then
      // shows only when it is flushed.
      if (std::fwrite(tree.data(), 1, tree.size(), stdout) != tree.size() || std::fflush(stdout) != 0)
        fail(std::string("cannot write the standard output") + (errno != 0 ? ": " + std::string(std::strerror(errno)) : ""));
    } else {
      WriteWholeFile(Value(path), tree);
    }
  } else if (cmd == "expect") {
    std::string value;
    const std::string spec = Word(rest, value);
    // The last dot separates the property. In "Main.Caption" it is also the first dot, so the
    // property is the form's; in "Main.Name.Text" the part before it, "Main.Name", is a control
    // target.
    const size_t dot = spec.rfind('.');
    need(dot != std::string::npos, "expect FORM[.CONTROL].PROPERTY VALUE");
    std::string got;
    if (spec.find('.') == dot) {
      Form& f = form(line, spec.substr(0, dot));
      const std::string property = spec.substr(dot + 1);
      if (property == "Caption") got = f.Caption();
      else if (property == "Visible") got = BoolText(f.Visible());
      else fail("a form's property to expect is Caption or Visible");
    } else {
      got = target(line, spec.substr(0, dot)).GetProperty(spec.substr(dot + 1));
    }
    // The texts must agree exactly, capitals included. With no value on the line, an empty
    // property is expected.
    if (got != Value(value)) fail("expected " + spec + " = \"" + Value(value) + "\", found \"" + got + "\"");
  } else {
    // Commands on a control.
    std::string args;
    const std::string spec = Word(rest, args);
    need(!spec.empty(), "COMMAND FORM.CONTROL ...");
    Form* f = nullptr;
    // Either fills f or throws, so the commands below use f without a null check.
    Control& c = target(line, spec, &f);
    if (cmd == "click") {
      c.UserClick();
    } else if (cmd == "dblclick") {
      c.UserDblClick();
    } else if (cmd == "focus") {
      // Asked before the focus moves, so that a refused control does not take the focus away from
      // another.
      c.RequireUsable();
      c.SetFocus();
    } else if (cmd == "key") {
      c.RequireUsable();
      c.SetFocus();
      f->SendKeys(Value(args));
    } else if (cmd == "type") {
      c.RequireUsable();
      c.SetFocus();
      f->TypeText(Value(args));
    } else if (cmd == "set") {
      const std::string v = Value(args);
      // A box whose key filter, length limit or handler changed what was typed holds another
      // value than the line asks for: said, as a person would see it in the box.
      auto sayTaken = [&](const std::string& held) {
        // Only a warning, since a box that alters its input may be doing just what the program
        // intends.
        if (held != v) warn(line.number, spec + " holds \"" + held + "\", not \"" + v + "\" as set");
      };
      switch (c.Kind()) {
        case ControlKind::TextBox: {
          auto& t = static_cast<TextBox&>(c);
          t.RequireUsable();
          t.SetFocus();
          // Selects the whole old text so that what is typed replaces it rather than being added.
          // This follows SetFocus, so the length is that of the text after any focus handler has
          // run.
          t.SetSelStart(0);
          t.SetSelLength(static_cast<long>(t.Text().size()));
          // Typing an empty text would leave the old one in place, so the selection is deleted
          // with a key instead.
          if (v.empty()) f->SendKeys("{DEL}");
          else f->TypeText(v);
          sayTaken(t.Text());
          break;
        }
        case ControlKind::ComboBox: {
          auto& cb = static_cast<ComboBox&>(c);
          // A dropdown list takes no typing, so the value must equal one of its items; with
          // duplicates the first is chosen. The other styles are filled by typing, like a text
          // box.
          if (cb.Style() == vbComboDropdownList) {
            int found = -1;
            for (int i = 0; i < cb.ListCount() && found < 0; ++i)
              if (cb.List(i) == v) found = i;
            if (found < 0) fail("no item \"" + v + "\" in " + spec);
            cb.UserSelect(found);
          } else {
            cb.RequireUsable();
            cb.SetFocus();
            cb.SetSelStart(0);
            cb.SetSelLength(static_cast<long>(cb.Text().size()));
            if (v.empty()) f->SendKeys("{DEL}");
            else f->TypeText(v);
            sayTaken(cb.Text());
          }
          break;
        }
        case ControlKind::CheckBox: {
          auto& cb = static_cast<CheckBox&>(c);
          const int want = static_cast<int>(Whole(line.number, v, spec, 0, 1));
          if (cb.Value() != want) cb.UserClick();
          // One click need not reach the wanted value when the box starts in a third, greyed
          // state, so a second is given if it is still needed.
          if (cb.Value() != want) cb.UserClick();
          break;
        }
        case ControlKind::OptionButton:
          // Clicking can only turn an option button on; it goes off when another in its group is
          // chosen.
          if (!ParseBool(v)) fail("an option button is set to True");
          c.UserClick();
          break;
        case ControlKind::HScrollBar: {
          auto& sb = static_cast<HScrollBar&>(c);
          // Min may be larger than Max on a reversed bar, so the bounds are put in order first:
          // Min 100 and Max 0 accept 0 to 100.
          sb.UserScroll(static_cast<int>(Whole(line.number, v, spec, std::min(sb.Min(), sb.Max()), std::max(sb.Min(), sb.Max()))));
          break;
        }
        case ControlKind::Slider: {
          auto& sl = static_cast<Slider&>(c);
          sl.UserScroll(static_cast<long>(Whole(line.number, v, spec, std::min(sl.Min(), sl.Max()), std::max(sl.Min(), sl.Max()))));
          break;
        }
        default:
          fail(std::string("cannot set a ") + c.TypeName());
      }
    } else if (cmd == "select") {
      const std::string v = Value(args);
      auto pick = [&](int count, const std::function<std::string(int)>& item) {
        // A whole number is taken as an index, not as text, so an item reading "42" cannot be
        // picked by its text: 42 means the item with that index. The bounds here only keep the
        // cast in range and do not look at the item count.
        if (IsInteger(v)) return static_cast<int>(Whole(line.number, v, "select N", INT_MIN, INT_MAX));
        for (int i = 0; i < count; ++i)
          if (item(i) == v) return i;
        fail("no item \"" + v + "\" in " + spec);
        // Not reached, since fail throws; it only gives the lambda a value on each path.
        return -1;
      };
      if (c.Kind() == ControlKind::ComboBox) {
        auto& cb = static_cast<ComboBox&>(c);
        cb.UserSelect(pick(cb.ListCount(), [&](int i) { return cb.List(i); }));
      } else if (c.Kind() == ControlKind::ListBox) {
        auto& lb = static_cast<ListBox&>(c);
        lb.UserSelect(pick(lb.ListCount(), [&](int i) { return lb.List(i); }));
      } else {
        fail(std::string("cannot select in a ") + c.TypeName());
      }
    } else if (cmd == "tab") {
      // The kind must be checked before the static_cast below, which checks nothing itself; the
      // commands that follow keep the same order.
      if (c.Kind() != ControlKind::TabStrip) fail(spec + " is not a tab strip");
      need(IsInteger(args), "tab TARGET N");
      static_cast<TabStrip&>(c).UserSelectTab(static_cast<int>(Whole(line.number, args, "tab N", INT_MIN, INT_MAX)));
    } else if (cmd == "button") {
      if (c.Kind() != ControlKind::Toolbar) fail(spec + " is not a toolbar");
      static_cast<Toolbar&>(c).UserButtonClick(Value(args));
    } else if (cmd == "cell") {
      if (c.Kind() != ControlKind::Grid) fail(spec + " is not a grid");
      std::vector<std::string> w = Words(args);
      need(w.size() == 2 && IsInteger(w[0]) && IsInteger(w[1]), "cell TARGET ROW COL");
      // The bounds are only those of int, so that the cast is exact; whether the cell exists is
      // left to the grid.
      const int row = static_cast<int>(Whole(line.number, w[0], "cell ROW", INT_MIN, INT_MAX));
      const int col = static_cast<int>(Whole(line.number, w[1], "cell COL", INT_MIN, INT_MAX));
      static_cast<Grid&>(c).UserClickCell(row, col);
    } else if (cmd == "dblcell") {
      if (c.Kind() != ControlKind::Grid) fail(spec + " is not a grid");
      std::vector<std::string> w = Words(args);
      need(w.size() == 2 && IsInteger(w[0]) && IsInteger(w[1]), "dblcell TARGET ROW COL");
      const int row = static_cast<int>(Whole(line.number, w[0], "dblcell ROW", INT_MIN, INT_MAX));
      const int col = static_cast<int>(Whole(line.number, w[1], "dblcell COL", INT_MIN, INT_MAX));
      static_cast<Grid&>(c).UserDblClickCell(row, col);
    } else if (cmd == "item") {
      if (c.Kind() != ControlKind::ListView) fail(spec + " is not a list view");
      need(IsInteger(args), "item TARGET N");
      static_cast<ListView&>(c).UserClickItem(static_cast<int>(Whole(line.number, args, "item N", INT_MIN, INT_MAX)));
    } else if (cmd == "node") {
      if (c.Kind() != ControlKind::TreeView) fail(spec + " is not a tree view");
      static_cast<TreeView&>(c).UserClickNode(Value(args));
    } else if (cmd == "mouse") {
      std::vector<std::string> w = Words(args);
      need(w.size() >= 3 && w.size() <= 5, "mouse TARGET ACTION X Y [BUTTON [SHIFT]]");
      // The point stays on the screen; buttons and shift keys are bit sets of three bits each.
      const double x = Finite(line.number, w[1], "mouse X");
      const double y = Finite(line.number, w[2], "mouse Y");
      double px = 0, py = 0;
      c.ScaleToPixels(x, y, px, py);
      // The pixel position serves this check alone; UserMouse gets x and y in the control's own
      // scale. The negated form also refuses NaN.
      if (!(std::fabs(px) <= kScreenHigh && std::fabs(py) <= kScreenHigh))
        fail("mouse X Y lies off the screen (" + w[1] + ", " + w[2] + " in " + spec + ")");
      // In the bit set 1 is the left button, 2 the right and 4 the middle, so 3 means left and
      // right together. Left out, it is the left button.
      const int button = w.size() > 3 ? static_cast<int>(Whole(line.number, w[3], "mouse BUTTON", 0, 7)) : vbLeftButton;
      const int shift = w.size() > 4 ? static_cast<int>(Whole(line.number, w[4], "mouse SHIFT", 0, 7)) : 0;
      using A = Control::MouseAction;
      if (w[0] == "down") c.UserMouse(A::Down, button, shift, x, y);
      else if (w[0] == "up") c.UserMouse(A::Up, button, shift, x, y);
      else if (w[0] == "move") c.UserMouse(A::Move, button, shift, x, y);
      else if (w[0] == "click" || w[0] == "dblclick") {
        // Each step only while the window is still there: a handler may close it.
        auto usable = [&] { return c.StillUsable(); };
        c.UserMouse(A::Down, button, shift, x, y);
        if (usable()) c.UserMouse(A::Up, button, shift, x, y);
        if (usable()) c.OnClick();
        // The second press gives no Down of its own: the events run Down, Up, Click, DblClick, Up,
        // as Visual Basic raises them.
        if (w[0] == "dblclick" && usable()) {
          c.OnDblClick();
          if (usable()) c.UserMouse(A::Up, button, shift, x, y);
        }
      } else {
        fail("mouse action is down, up, move, click or dblclick");
      }
    } else if (cmd == "rightclick") {
      need(args.empty() || IsInteger(args), "rightclick TARGET [SHIFT]");
      c.UserRightClick(args.empty() ? 0 : static_cast<int>(Whole(line.number, args, "rightclick SHIFT", 0, 7)));
    } else if (cmd == "hover") {
      if (!c.UserHover()) fail("no tip shows over " + spec);
    } else if (cmd == "save-picture") {
      need(!args.empty(), "save-picture TARGET PATH");
      // A picture box is saved as its screen image, an image control as the picture it holds.
      if (c.Kind() == ControlKind::PictureBox) SaveImageFile(static_cast<PictureBox&>(c).ScreenImage(), Value(args));
      else if (c.Kind() == ControlKind::Image) SaveImageFile(static_cast<Image&>(c).GetPicture(), Value(args));
      else fail(spec + " holds no picture");
    } else {
      fail("unknown command '" + cmd + "'");
    }
  }
}

}  // namespace forms
