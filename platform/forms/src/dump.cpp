// The control tree of a form as text.

#include "forms/dump.h"

#include <cmath>
#include <sstream>

#include "forms/controls.h"
#include "forms/form.h"

namespace forms {

namespace {

// Whole numbers are printed as integers, because the stream's six digits would turn 1234567 into
// 1.23457e+06. The bound keeps the cast within long long, and 8.25 takes the other branch.
std::string Number(double v) {
  std::ostringstream out;
  if (v == std::floor(v) && std::fabs(v) < 1e15) out << static_cast<long long>(v);
  else out << v;
  return out.str();
}

// Line breaks, quotes and backslashes are escaped, so a caption of two lines still takes one line
// of the dump and the closing quote is unambiguous.
std::string Quoted(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else if (c == '"' || c == '\\') out += std::string("\\") + c;
    else out += c;
  }
  return out + "\"";
}

// name=value for each property the kind has, of those a person reads.
std::string Texts(const Control& c) {
  std::string out;
  for (const char* name : {"Caption", "Text", "Value", "ListIndex", "Tag"}) {
    std::string value;
    // The same names are tried on each kind. A kind without the property throws, and the name is
    // then skipped.
    try {
      value = c.GetProperty(name);
    } catch (const std::exception&) {
      continue;
    }
    if (value.empty()) continue;
    // A button's Value always reads False, a list without selection -1: nothing to see.
    if (name == std::string("Value") && c.IsKind(ControlKind::CommandButton)) continue;
    if (name == std::string("ListIndex") && value == "-1") continue;
    out += std::string(" ") + name + "=" + Quoted(value);
  }
  // The kind is tested before the cast, which is unchecked. Items are listed by index from 0,
  // after the properties.
  if (c.IsKind(ControlKind::ListBox)) {
    const auto& list = static_cast<const ListBox&>(c);
    for (int i = 0; i < list.ListCount(); ++i) out += " List(" + std::to_string(i) + ")=" + Quoted(list.List(i));
  } else if (c.IsKind(ControlKind::ComboBox)) {
    const auto& combo = static_cast<const ComboBox&>(c);
    for (int i = 0; i < combo.ListCount(); ++i) out += " List(" + std::to_string(i) + ")=" + Quoted(combo.List(i));
  }
  return out;
}

// Gives for example "MS Sans Serif 8.25 bold", in quotes.
std::string FontText(const Font& f) {
  return Quoted(f.Name() + " " + Number(f.Size()) + (f.Bold() ? " bold" : "") + (f.Italic() ? " italic" : ""));
}

std::string Line(const Control& c, int depth, const Font& formFont) {
  // Two blanks for each level, so a control inside a frame on the form, at depth 2, starts after
  // four.
  std::string out(static_cast<size_t>(depth) * 2, ' ');
  out += c.Path() + " " + c.TypeName();
  if (c.IsKind(ControlKind::Line)) {
    // The class needs its namespace here, because this function has the same name and hides it.
    const auto& l = static_cast<const forms::Line&>(c);
    out += " " + Number(l.X1()) + "," + Number(l.Y1()) + "-" + Number(l.X2()) + "," + Number(l.Y2());
  } else if (c.HasPosition()) {
    out += " " + Number(c.Left()) + "," + Number(c.Top());
    if (c.HasSize()) out += " " + Number(c.Width()) + "x" + Number(c.Height());
  }
  if (!c.Visible()) out += " hidden";
  if (!c.Enabled()) out += " disabled";
  // A font is shown when it differs from the form's, which keeps the common case short.
  if (c.HasFont() && !(c.GetFont() == formFont)) out += " font=" + FontText(c.GetFont());
  return out + Texts(c) + "\n";
}

// Finds the direct children of one container by going through all controls of the form, in the
// form's own order, and descends into each container right after its line. A null container stands
// for the form itself.
void Children(Form& form, const Control* container, int depth, std::string& out) {
  for (const Control* c : form.Controls()) {
    if (c->Container() != container) continue;
    out += Line(*c, depth, form.GetFont());
    if (c->IsContainer()) Children(form, c, depth + 1, out);
  }
}

}  // namespace

// Takes the form as non-const because its getters call touch() and are not const. The form has the
// first line, and its controls start at depth 1.
std::string DumpControlTree(Form& form) {
  std::string out = form.Name() + " " + Quoted(form.Caption()) + " " + Number(form.Left()) + "," +
                    Number(form.Top()) + " " + Number(form.Width()) + "x" + Number(form.Height()) +
                    (form.Visible() ? " visible" : " hidden") + " font=" + FontText(form.GetFont()) + "\n";
  Children(form, nullptr, 1, out);
  return out;
}

}  // namespace forms
