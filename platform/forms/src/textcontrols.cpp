// Controls with text and lists: the shared text editing, TextBox, ComboBox and ListBox.
#include <algorithm>
#include <optional>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/keys.h"
#include "win/paths.h"
#include "win/codepage.h"
#include "win/clipboard.h"

namespace forms {

namespace {

// Byte offset of character `index` (clamped to the end).
size_t Offset(const std::string& s, long index) {
  long n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // UTF-8 continuation bytes have the form 10xxxxxx and do not start a character. In "aéb" the é
    // takes bytes 1 and 2, so index 2 gives offset 3.
    if ((static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) continue;
    if (n == index) return i;
    ++n;
  }
  return s.size();
}

// Counts characters by skipping UTF-8 continuation bytes: "aéb" has 4 bytes and gives 3.
long Count(std::string_view s) {
  long n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

// Folds ASCII letters and leaves other bytes alone, so it cannot damage a multi-byte character.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view s, int ch) {
  // Compares one byte, so it works for ASCII keys; codes from 128 up match nothing.
  return !s.empty() && ch < 128 && Lower(s[0]) == Lower(static_cast<char>(ch));
}

// Finds where to insert text in a list that is already in order, ignoring ASCII case. Equal items
// are passed over, so a duplicate lands behind the existing ones. With "Apple" and "cherry" in the
// list, "Banana" gives 1.
int SortedPosition(const std::vector<ListItemEntry>& items, std::string_view text) {
  auto less = [](std::string_view a, std::string_view b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
      char x = Lower(a[i]), y = Lower(b[i]);
      if (x != y) return x < y;
    }
    // When one text is a prefix of the other, the shorter sorts first.
    return a.size() < b.size();
  };
  int i = 0;
  while (i < static_cast<int>(items.size()) && !less(text, items[static_cast<size_t>(i)].text)) ++i;
  return i;
}

}  // namespace

// --- TextEdit -------------------------------------------------------------------------------------------

long TextEdit::length() const { return Count(text_); }

// Positions are in characters while text_ is UTF-8 bytes, so they pass through Offset() before the
// string is cut. The start stays within 0 and length(), and moving it drops the selection.
void TextEdit::setSelStart(long s) {
  selStart_ = std::clamp(s, 0L, length());
  selLength_ = 0;
}

// Keeps start plus length within the text: 10 characters with a start of 7 leave at most 3.
void TextEdit::setSelLength(long n) { selLength_ = std::clamp(n, 0L, length() - selStart_); }

std::string TextEdit::selText() const {
  const size_t a = Offset(text_, selStart_), b = Offset(text_, selStart_ + selLength_);
  return text_.substr(a, b - a);
}

// Typing, pasting and deleting all come through here, so this is where the undo copy is taken.
// There is one level of undo, and each edit overwrites it. No event is raised; the owning control
// does that.
void TextEdit::replaceSelection(std::string_view with) {
  undo_ = text_;
  const size_t a = Offset(text_, selStart_), b = Offset(text_, selStart_ + selLength_);
  text_ = text_.substr(0, a) + std::string(with) + text_.substr(b);
  selStart_ += Count(with);
  selLength_ = 0;
}

void TextEdit::setText(std::string_view t) {
  text_ = std::string(t);
  selStart_ = selLength_ = 0;
}

bool TextEdit::typeChar(int keyAscii, long maxLength) {
  // The selected characters are about to go, so they do not count against the limit, and a limit
  // of 0 means none. With 10 characters and a limit of 10, typing is refused unless something is
  // selected.
  if (maxLength > 0 && length() - selLength_ + 1 > maxLength) return false;
  std::string ch;
  win::utf8Append(ch, static_cast<char32_t>(keyAscii));
  replaceSelection(ch);
  return true;
}

bool TextEdit::backspace() {
  if (selLength_ == 0) {
    if (selStart_ == 0) return false;
    // Turns the character before the caret into the selection, so the shared replacement removes
    // it and leaves the caret in its place.
    --selStart_;
    selLength_ = 1;
  }
  replaceSelection("");
  return true;
}

bool TextEdit::deleteForward() {
  if (selLength_ == 0) {
    // Returning false at the end of the text tells the caller that there is no change to report.
    if (selStart_ >= length()) return false;
    selLength_ = 1;
  }
  replaceSelection("");
  return true;
}

void TextEdit::moveCaret(int keyCode) {
  const long len = length();
  switch (keyCode) {
    // With a range selected, Left and Right collapse it to its start or end instead of moving one
    // further. For a start of 2 and a length of 3, Left gives 2 and Right gives 5.
    case vbKeyLeft: selStart_ = selLength_ ? selStart_ : std::max(0L, selStart_ - 1); break;
    case vbKeyRight: selStart_ = selLength_ ? selStart_ + selLength_ : std::min(len, selStart_ + 1); break;
    case vbKeyHome: selStart_ = 0; break;
    case vbKeyEnd: selStart_ = len; break;
    default: return;
  }
  selLength_ = 0;
}

bool TextEdit::undo() {
  if (undo_ == text_) return false;
  // Swapping keeps the undone text, so a second undo brings it back.
  std::swap(undo_, text_);
  // The restored text may be shorter than the current one, so the caret is pulled back inside it.
  selStart_ = std::min(selStart_, length());
  selLength_ = 0;
  return true;
}

// Editing keys shared by text boxes and editable combo boxes; true when the text changed.
static bool EditKeyPress(TextEdit& edit, int ascii, bool locked, long maxLength, bool multiLine) {
  switch (ascii) {
    case 3:  // Ctrl+C
      // Copying works in a locked control too, and returns false because the text stays as it was.
      if (edit.selLength() > 0) win::setClipboardText(edit.selText());
      return false;
    case 24:  // Ctrl+X
      if (locked || edit.selLength() == 0) return false;
      // The copy must come first, since replaceSelection() clears the selection.
      win::setClipboardText(edit.selText());
      edit.replaceSelection("");
      return true;
    case 22: {  // Ctrl+V
      if (locked) return false;
      std::optional<std::string> text = win::clipboardText();
      if (!text) return false;
      std::string t = *text;
      // A single-line control takes the text up to the first line break; without a break
      // find_first_of gives npos and everything is kept.
      if (!multiLine) t = t.substr(0, t.find_first_of("\r\n"));
      if (maxLength > 0) {
        // The selection is replaced, so its length counts as free room. With 8 characters, 3 of
        // them selected, and a limit of 10, 5 can be pasted.
        const long room = maxLength - (edit.length() - edit.selLength());
        if (room <= 0) return false;
        // The cut goes through Offset() so that it falls between characters and not inside a UTF-8
        // sequence.
        t = t.substr(0, Offset(t, room));
      }
      edit.replaceSelection(t);
      return true;
    }
    case 26:  // Ctrl+Z
      return !locked && edit.undo();
    case 8:
      return !locked && edit.backspace();
    case 13:
      if (!multiLine || locked) return false;
      // Enter adds two characters, CR and LF, so both must fit under the limit.
      if (maxLength > 0 && edit.length() - edit.selLength() + 2 > maxLength) return false;
      edit.replaceSelection("\r\n");
      return true;
    default:
      if (ascii < 32 || locked) return false;
      return edit.typeChar(ascii, maxLength);
  }
}

// --- TextBox --------------------------------------------------------------------------------------------

TextBox::TextBox(Form& form, std::string name, Control* container) : Control(form, std::move(name), container, ControlKind::TextBox) {}

FORMS_PROPERTY_TABLE(TextBox, Control, FORMS_TEXTBOX_PROPERTIES)

void TextBox::SetText(std::string_view t) {
  edit_.setText(t);
  // Raised on every assignment, even when the text is the same.
  OnChange();
}

void TextBox::SetSelStart(long s) {
  if (s < 0) RaiseInvalidProperty();
  edit_.setSelStart(s);
}

void TextBox::SetSelLength(long n) {
  if (n < 0) RaiseInvalidProperty();
  edit_.setSelLength(n);
}

void TextBox::SetSelText(std::string_view t) {
  edit_.replaceSelection(t);
  OnChange();
}

void TextBox::DefaultKeyDown(int keyCode, int shift) {
  (void)shift;
  if (keyCode == vbKeyDelete) {
    if (!props_.Locked && edit_.deleteForward()) OnChange();
  } else {
    edit_.moveCaret(keyCode);
  }
}

void TextBox::DefaultKeyPress(int keyAscii) {
  // The edit helper reports whether the text changed, so refused keys and plain copying raise no
  // event.
  if (EditKeyPress(edit_, keyAscii, props_.Locked, props_.MaxLength, props_.MultiLine)) OnChange();
}

// --- ComboBox -------------------------------------------------------------------------------------------

ComboBox::ComboBox(Form& form, std::string name, Control* container) : Control(form, std::move(name), container, ControlKind::ComboBox) {}

FORMS_PROPERTY_TABLE(ComboBox, Control, FORMS_COMBOBOX_PROPERTIES)

void ComboBox::SetStyle(int s) {
  if (s < 0 || s > 2) RaiseInvalidProperty();
  style_ = s;
  // In the dropdown-list style the text mirrors the selected item, so switching to it discards
  // typed text that belongs to no selection.
  if (style_ == vbComboDropdownList)
    edit_.setText(listIndex_ >= 0 ? items_[static_cast<size_t>(listIndex_)].text : "");
}

// Returns the first item equal to the text without regard to case, or -1. The result can go
// straight into listIndex_.
int ComboBox::findExact(std::string_view t) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (win::equalsNoCase(items_[i].text, t)) return static_cast<int>(i);
  return -1;
}

// Expects -1 or a valid index; the callers check. Index and text are both updated before the click
// event, so a handler sees the new state, and choosing the current item again raises nothing.
void ComboBox::select(int index) {
  const bool changed = index != listIndex_;
  listIndex_ = index;
  edit_.setText(index >= 0 ? items_[static_cast<size_t>(index)].text : "");
  if (changed) OnClick();
}

void ComboBox::SetText(std::string_view t) {
  if (style_ == vbComboDropdownList) {
    const int i = findExact(t);
    // A dropdown list accepts just the texts it contains; a match then goes through select() and
    // raises a click instead of a change.
    if (i < 0) RaiseReadOnly("Text");
    select(i);
    return;
  }
  edit_.setText(t);
  // Typed text that equals an item selects it, and anything else gives -1, so the index follows
  // the text.
  listIndex_ = findExact(t);
  OnChange();
}

void ComboBox::SetSelStart(long s) {
  if (s < 0) RaiseInvalidProperty();
  edit_.setSelStart(s);
}

void ComboBox::SetSelLength(long n) {
  if (n < 0) RaiseInvalidProperty();
  edit_.setSelLength(n);
}

void ComboBox::SetSelText(std::string_view t) {
  if (style_ == vbComboDropdownList) RaiseReadOnly("SelText");
  edit_.replaceSelection(t);
  listIndex_ = findExact(edit_.text());
  OnChange();
}

void ComboBox::AddItem(std::string_view item, int index) {
  if (index < -1 || index > ListCount()) RaiseInvalidCall();
  // An explicit index takes precedence over sorting; -1 means the sorted position, or the end of
  // an unsorted list.
  int at = index >= 0 ? index : (props_.Sorted ? SortedPosition(items_, item) : ListCount());
  items_.insert(items_.begin() + at, ListItemEntry{std::string(item), 0, false});
  newIndex_ = at;
  // Keeps the same item selected when one is inserted at or before it: with index 2 selected,
  // inserting at 1 gives 3. Without a selection, -1 is below any position and stays.
  if (listIndex_ >= at) ++listIndex_;
}

void ComboBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) RaiseInvalidCall();
  items_.erase(items_.begin() + index);
  if (index == listIndex_) {
    listIndex_ = -1;
    // In the editable styles the text belongs to the user and survives the removal of its item.
    if (style_ == vbComboDropdownList) edit_.setText("");
  } else if (index < listIndex_) {
    // The selected item moved up by one. It is still the same item, so no click is raised.
    --listIndex_;
  }
}

void ComboBox::Clear() {
  items_.clear();
  listIndex_ = -1;
  newIndex_ = -1;
  topIndex_ = 0;
  edit_.setText("");
}

std::string ComboBox::List(int index) const {
  if (index < 0) throw InvalidValueError(kInvalidPropertyArrayIndex, "Invalid property array index");
  // Reading past the end gives an empty string, whereas a negative index is an error. SetList and
  // ItemData reject both.
  return index < ListCount() ? items_[static_cast<size_t>(index)].text : "";
}

void ComboBox::SetList(int index, std::string_view text) {
  if (index < 0 || index >= ListCount()) throw InvalidValueError(kInvalidPropertyArrayIndex, "Invalid property array index");
  items_[static_cast<size_t>(index)].text = std::string(text);
  if (index == listIndex_ && style_ == vbComboDropdownList) edit_.setText(text);
}

long ComboBox::ItemData(int index) const {
  if (index < 0 || index >= ListCount()) throw InvalidValueError(kInvalidPropertyArrayIndex, "Invalid property array index");
  return items_[static_cast<size_t>(index)].data;
}

void ComboBox::SetItemData(int index, long data) {
  if (index < 0 || index >= ListCount()) throw InvalidValueError(kInvalidPropertyArrayIndex, "Invalid property array index");
  items_[static_cast<size_t>(index)].data = data;
}

void ComboBox::SetListIndex(int index) {
  if (index < -1 || index >= ListCount()) RaiseInvalidProperty();
  select(index);
}

void ComboBox::SetTopIndex(int i) {
  // Using at least 1 as the bound lets 0 be set on an empty list.
  if (i < 0 || i >= std::max(1, ListCount())) RaiseInvalidProperty();
  topIndex_ = i;
}

void ComboBox::UserDropDown() {
  RequireUsable();
  // Focus moves before the drop-down event, so its handler runs with the control focused where
  // focus is possible.
  if (CanFocusNow() && !HasFocus()) SetFocus();
  OnDropDown();
}

void ComboBox::UserSelect(int index) {
  if (index < 0 || index >= ListCount()) RaiseInvalidProperty();
  UserDropDown();
  // A locked combo still drops down but keeps its selection.
  if (!props_.Locked) select(index);
}

void ComboBox::UserClickAction() {
  if (style_ == vbComboDropdownList) OnDropDown();
}

void ComboBox::DefaultKeyDown(int keyCode, int shift) {
  if (keyCode == vbKeyF4 || (keyCode == vbKeyDown && (shift & vbAltMask))) {
    OnDropDown();
    return;
  }
  const int count = ListCount();
  int next = listIndex_;
  switch (keyCode) {
    // Without a selection the index is -1, so Down goes to 0. On an empty list the result is -1
    // again.
    case vbKeyDown: next = std::min(count - 1, listIndex_ + 1); break;
    case vbKeyUp: next = listIndex_ < 0 ? (count > 0 ? 0 : -1) : std::max(0, listIndex_ - 1); break;
    case vbKeyPageDown: next = count - 1; break;
    case vbKeyPageUp: next = count > 0 ? 0 : -1; break;
    case vbKeyHome:
    case vbKeyEnd:
      // In the editable styles Home, End, Left and Right move the text caret; in a dropdown list
      // Home and End choose the first and last item.
      if (style_ != vbComboDropdownList) {
        edit_.moveCaret(keyCode);
        return;
      }
      next = keyCode == vbKeyHome ? (count > 0 ? 0 : -1) : count - 1;
      break;
    case vbKeyLeft:
    case vbKeyRight:
      if (style_ != vbComboDropdownList) edit_.moveCaret(keyCode);
      return;
    case vbKeyDelete:
      if (style_ != vbComboDropdownList && !props_.Locked && edit_.deleteForward()) {
        // The edited text may now match another item or none, so the index is looked up again
        // before the event.
        listIndex_ = findExact(edit_.text());
        OnChange();
      }
      return;
    default:
      return;
  }
  if (!props_.Locked && count > 0 && next != listIndex_) select(next);
}

void ComboBox::DefaultKeyPress(int keyAscii) {
  if (style_ == vbComboDropdownList) {
    if (keyAscii < 32 || props_.Locked) return;
    const int count = ListCount();
    for (int k = 1; k <= count; ++k) {
      // The search begins after the current item, wraps round and tries the current one last, so
      // repeated presses cycle through matches. With 3 items and index 1 the order is 2, 0, 1;
      // with no selection it starts at 0.
      const int i = (listIndex_ + k + count) % count;
      if (StartsWithNoCase(items_[static_cast<size_t>(i)].text, keyAscii)) {
        select(i);
        return;
      }
    }
    return;
  }
  // Passes no length limit and single-line mode, so Enter is ignored and a paste stops at the
  // first line break.
  if (EditKeyPress(edit_, keyAscii, props_.Locked, 0, false)) {
    listIndex_ = findExact(edit_.text());
    OnChange();
  }
}

// --- ListBox --------------------------------------------------------------------------------------------

ListBox::ListBox(Form& form, std::string name, Control* container) : Control(form, std::move(name), container, ControlKind::ListBox) {}

void ListBox::check(int index) const {
  if (index < 0 || index >= ListCount()) throw InvalidValueError(kInvalidPropertyArrayIndex, "Invalid property array index");
}

FORMS_PROPERTY_TABLE(ListBox, Control, FORMS_LISTBOX_PROPERTIES)

void ListBox::AddItem(std::string_view item, int index) {
  if (index < -1 || index > ListCount()) RaiseInvalidCall();
  int at = index >= 0 ? index : (props_.Sorted ? SortedPosition(items_, item) : ListCount());
  items_.insert(items_.begin() + at, ListItemEntry{std::string(item), 0, false});
  newIndex_ = at;
  // Keeps the selection on the same item, as an insertion at or before it pushes it down by one.
  if (listIndex_ >= at) ++listIndex_;
}

void ListBox::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) RaiseInvalidCall();
  items_.erase(items_.begin() + index);
  // Removing the current item leaves none current. Selection flags live in the entries themselves,
  // so those of the other items move with them.
  if (index == listIndex_) listIndex_ = -1;
  else if (index < listIndex_) --listIndex_;
}

void ListBox::Clear() {
  items_.clear();
  listIndex_ = newIndex_ = -1;
  topIndex_ = 0;
}

std::string ListBox::List(int index) const {
  if (index < 0) throw InvalidValueError(kInvalidPropertyArrayIndex, "Invalid property array index");
  return index < ListCount() ? items_[static_cast<size_t>(index)].text : "";
}

void ListBox::SetList(int index, std::string_view text) {
  check(index);
  items_[static_cast<size_t>(index)].text = std::string(text);
}

long ListBox::ItemData(int index) const {
  check(index);
  return items_[static_cast<size_t>(index)].data;
}

void ListBox::SetItemData(int index, long data) {
  check(index);
  items_[static_cast<size_t>(index)].data = data;
}

void ListBox::SetListIndex(int index) {
  if (index < -1 || index >= ListCount()) RaiseInvalidProperty();
  // Plain single selection keeps the item flags in step with the index. This comes before the
  // early return, so the flags are refreshed even when the index is unchanged.
  if (props_.MultiSelect == 0 && props_.Style == 0)
    for (size_t i = 0; i < items_.size(); ++i) items_[i].selected = static_cast<int>(i) == index;
  // Setting the current index again raises no click.
  if (index == listIndex_) return;
  listIndex_ = index;
  OnClick();
}

bool ListBox::Selected(int index) const {
  check(index);
  // In plain single selection the index is the authority; with multiple selection or check boxes
  // the flag of each item is.
  if (props_.MultiSelect == 0 && props_.Style == 0) return index == listIndex_;
  return items_[static_cast<size_t>(index)].selected;
}

void ListBox::SetSelected(int index, bool selected) {
  check(index);
  // Style 1 gives every item a check mark of its own. Changing one raises the item-check event and
  // leaves the current index alone.
  if (props_.Style == 1) {
    bool& s = items_[static_cast<size_t>(index)].selected;
    if (s == selected) return;
    s = selected;
    OnItemCheck(index);
    return;
  }
  if (props_.MultiSelect == 0) {
    if (selected) SetListIndex(index);
    else if (index == listIndex_) SetListIndex(-1);
    return;
  }
  bool& s = items_[static_cast<size_t>(index)].selected;
  if (s == selected) return;
  s = selected;
  OnClick();
}

int ListBox::SelCount() const {
  if (props_.MultiSelect == 0 && props_.Style == 0) return listIndex_ >= 0 ? 1 : 0;
  return static_cast<int>(std::count_if(items_.begin(), items_.end(), [](const ListItemEntry& e) { return e.selected; }));
}

std::string ListBox::Text() const { return listIndex_ >= 0 ? items_[static_cast<size_t>(listIndex_)].text : ""; }

void ListBox::SetTopIndex(int i) {
  if (i < 0 || i >= std::max(1, ListCount())) RaiseInvalidProperty();
  topIndex_ = i;
}

// Plays a whole mouse click on an item: button down, selection change, button up. Handlers thus
// see the selection change between the two mouse events.
void ListBox::UserSelect(int index) {
  check(index);
  RequireUsable();
  double x, y;
  ClickPoint(x, y);
  UserMouse(MouseAction::Down, vbLeftButton, 0, x, y);
  if (props_.Style == 1) {
    // The mark is toggled before the index moves, so the item-check event comes before any click
    // event.
    SetSelected(index, !items_[static_cast<size_t>(index)].selected);
    SetListIndex(index);
  } else if (props_.MultiSelect == 1) {
    // In this mode a click toggles the item and leaves the others as they are. The click event is
    // raised even when the index stays the same.
    items_[static_cast<size_t>(index)].selected = !items_[static_cast<size_t>(index)].selected;
    listIndex_ = index;
    OnClick();
  } else if (props_.MultiSelect == 2) {
    // A plain click here selects the item and clears the others.
    for (size_t i = 0; i < items_.size(); ++i) items_[i].selected = static_cast<int>(i) == index;
    listIndex_ = index;
    OnClick();
  } else {
    SetListIndex(index);
  }
  UserMouse(MouseAction::Up, vbLeftButton, 0, x, y);
}

void ListBox::UserDblClickItem(int index) {
  UserSelect(index);
  OnDblClick();
}

void ListBox::DefaultKeyDown(int keyCode, int shift) {
  (void)shift;
  const int count = ListCount();
  // Without items, Home would ask for index 0, which SetListIndex rejects as out of range.
  if (count == 0) return;
  int next = listIndex_;
  switch (keyCode) {
    case vbKeyDown: next = std::min(count - 1, listIndex_ + 1); break;
    // Up with nothing selected works out as max(0, -2), so it goes to the first item.
    case vbKeyUp: next = std::max(0, listIndex_ - 1); break;
    case vbKeyHome: case vbKeyPageUp: next = 0; break;
    case vbKeyEnd: case vbKeyPageDown: next = count - 1; break;
    default: return;
  }
  SetListIndex(next);
}

void ListBox::DefaultKeyPress(int keyAscii) {
  // Space toggles the mark of the current item in the check-box style; otherwise it is searched
  // for like any other character.
  if (keyAscii == ' ' && props_.Style == 1 && listIndex_ >= 0) {
    SetSelected(listIndex_, !items_[static_cast<size_t>(listIndex_)].selected);
    return;
  }
  const int count = ListCount();
  if (keyAscii < 32 || count == 0) return;
  for (int k = 1; k <= count; ++k) {
    // Starts one past the current item and wraps, with the current item tried last, so pressing a
    // letter repeatedly walks through the items that begin with it.
    const int i = (listIndex_ + k + count) % count;
    if (StartsWithNoCase(items_[static_cast<size_t>(i)].text, keyAscii)) {
      SetListIndex(i);
      return;
    }
  }
}

}  // namespace forms
