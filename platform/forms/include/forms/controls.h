// The intrinsic controls: Frame, Label, Line, TextBox, ComboBox (editable drop-down, simple,
// drop-down list), ListBox (standard, check boxes, multi-select), CheckBox, OptionButton,
// CommandButton, Image, HScrollBar and Slider. Values set from code raise the events the runtime
// raises: Text raises Change; ListIndex, a check box's or option button's Value raise Click when
// they change; a scroll bar's or slider's Value raises Change when it changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"

namespace forms {

// --- Frame ----------------------------------------------------------------------------------------
class Frame : public Control {
 public:
  Frame(Form& form, std::string name, Control* container = nullptr);
  Frame(const Frame& o, CloneTag) : Frame(o) {}
  ControlKind Kind() const override { return ControlKind::Frame; }
  const char* TypeName() const override { return "Frame"; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) { caption_ = std::move(c); }
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int s);

 protected:
  Frame(const Frame&) = default;
  bool GetProp(std::string_view n, std::string& out) const override;
  bool SetProp(std::string_view n, std::string_view v) override;

 private:
  std::string caption_;
  int borderStyle_ = 1;
};

// --- Label ----------------------------------------------------------------------------------------
class Label : public Control {
 public:
  Label(Form& form, std::string name, Control* container = nullptr);
  Label(const Label& o, CloneTag) : Label(o) {}
  ControlKind Kind() const override { return ControlKind::Label; }
  const char* TypeName() const override { return "Label"; }
  const std::string& Caption() const { return caption_; }
  // With AutoSize the width and height follow the text (the font's extent in twips).
  void SetCaption(std::string c);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool a);
  int Alignment() const { return alignment_; }   // 0 left, 1 right, 2 centre
  void SetAlignment(int a);
  int BackStyle() const { return backStyle_; }   // 0 transparent, 1 opaque
  void SetBackStyle(int s) { backStyle_ = s; }
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int s) { borderStyle_ = s; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool w) { wordWrap_ = w; }
  void SetFont(const Font& f) override;

 protected:
  Label(const Label&) = default;
  bool GetProp(std::string_view n, std::string& out) const override;
  bool SetProp(std::string_view n, std::string_view v) override;

 private:
  void fit();
  std::string caption_;
  bool autoSize_ = false, wordWrap_ = false;
  int alignment_ = 0, backStyle_ = 1, borderStyle_ = 0;
};

// --- Line -----------------------------------------------------------------------------------------
// Windowless, without events, without Left/Top/Width/Height and without a font.
class Line : public Control {
 public:
  Line(Form& form, std::string name, Control* container = nullptr);
  Line(const Line& o, CloneTag) : Line(o) {}
  ControlKind Kind() const override { return ControlKind::Line; }
  const char* TypeName() const override { return "Line"; }
  bool HasPosition() const override { return false; }
  bool HasSize() const override { return false; }
  bool HasFont() const override { return false; }
  double X1() const { return x1_; }
  double Y1() const { return y1_; }
  double X2() const { return x2_; }
  double Y2() const { return y2_; }
  void SetX1(double v) { x1_ = v; }
  void SetY1(double v) { y1_ = v; }
  void SetX2(double v) { x2_ = v; }
  void SetY2(double v) { y2_ = v; }
  Color BorderColor() const { return borderColor_; }
  void SetBorderColor(Color c) { borderColor_ = c; }
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int w);
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int s) { borderStyle_ = s; }

 protected:
  Line(const Line&) = default;
  bool GetProp(std::string_view n, std::string& out) const override;
  bool SetProp(std::string_view n, std::string_view v) override;

 private:
  double x1_ = 0, y1_ = 0, x2_ = 1000, y2_ = 0;
  Color borderColor_ = vbWindowText;
  int borderWidth_ = 1, borderStyle_ = 1;
};

// Text editing shared by text boxes and editable combo boxes: caret and selection in characters,
// MaxLength and Locked for typing, one level of undo, cut/copy/paste through the clipboard.
class TextEdit {
 public:
  const std::string& text() const { return text_; }
  long length() const;
  long selStart() const { return selStart_; }
  long selLength() const { return selLength_; }
  void setSelStart(long s);
  void setSelLength(long n);
  std::string selText() const;
  // Replaces the selection; the caret ends after the new text.
  void replaceSelection(std::string_view with);
  void setText(std::string_view t);   // caret to 0, no selection
  // Typing: true when the text changed.
  bool typeChar(int keyAscii, long maxLength);
  bool backspace();
  bool deleteForward();
  void moveCaret(int keyCode);
  bool undo();

 private:
  std::string text_;
  std::string undo_;
  long selStart_ = 0, selLength_ = 0;
};

// --- TextBox --------------------------------------------------------------------------------------
class TextBox : public Control {
 public:
  TextBox(Form& form, std::string name, Control* container = nullptr);
  TextBox(const TextBox& o, CloneTag) : TextBox(o) {}
  ControlKind Kind() const override { return ControlKind::TextBox; }
  const char* TypeName() const override { return "TextBox"; }
  bool CanHoldFocus() const override { return true; }

  const std::string& Text() const { return edit_.text(); }
  // Raises Change.
  void SetText(std::string_view t);
  long SelStart() const { return edit_.selStart(); }
  void SetSelStart(long s);
  long SelLength() const { return edit_.selLength(); }
  void SetSelLength(long n);
  std::string SelText() const { return edit_.selText(); }
  void SetSelText(std::string_view t);  // raises Change
  bool Locked() const { return locked_; }
  void SetLocked(bool l) { locked_ = l; }
  long MaxLength() const { return maxLength_; }
  void SetMaxLength(long n);
  bool MultiLine() const { return multiLine_; }
  void SetMultiLine(bool m) { multiLine_ = m; }
  int ScrollBars() const { return scrollBars_; }
  void SetScrollBars(int s);
  std::string PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(std::string c) { passwordChar_ = std::move(c); }
  int Alignment() const { return alignment_; }
  void SetAlignment(int a) { alignment_ = a; }
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int s) { borderStyle_ = s; }

  Event<> OnChange;

  void DefaultKeyDown(int keyCode, int shift) override;
  void DefaultKeyPress(int keyAscii) override;

 protected:
  TextBox(const TextBox&) = default;
  bool GetProp(std::string_view n, std::string& out) const override;
  bool SetProp(std::string_view n, std::string_view v) override;

 private:
  TextEdit edit_;
  bool locked_ = false, multiLine_ = false;
  long maxLength_ = 0;
  int scrollBars_ = 0, alignment_ = 0, borderStyle_ = 1;
  std::string passwordChar_;
};

// A list of items with item data, shared by combo boxes and list boxes.
struct ListItemEntry {
  std::string text;
  long data = 0;
  bool selected = false;
};

// --- ComboBox -------------------------------------------------------------------------------------
enum ComboStyle { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };

class ComboBox : public Control {
 public:
  ComboBox(Form& form, std::string name, Control* container = nullptr);
  ComboBox(const ComboBox& o, CloneTag) : ComboBox(o) {}
  ControlKind Kind() const override { return ControlKind::ComboBox; }
  const char* TypeName() const override { return "ComboBox"; }
  bool CanHoldFocus() const override { return true; }

  int Style() const { return style_; }
  void SetStyle(int s);   // design time
  bool Sorted() const { return sorted_; }
  void SetSorted(bool s) { sorted_ = s; }

  // The edit text (the selected item's text in a drop-down list).
  const std::string& Text() const { return edit_.text(); }
  // Editable styles: sets the edit text and raises Change; the list index follows an item of
  // the same text (without case), else -1. Drop-down list: selects the item of that text (Click
  // when it changes), and a text that is no item raises 383.
  void SetText(std::string_view t);
  long SelStart() const { return edit_.selStart(); }
  void SetSelStart(long s);
  long SelLength() const { return edit_.selLength(); }
  void SetSelLength(long n);
  std::string SelText() const { return edit_.selText(); }
  void SetSelText(std::string_view t);
  bool Locked() const { return locked_; }
  void SetLocked(bool l) { locked_ = l; }

  void AddItem(std::string_view item, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const { return static_cast<int>(items_.size()); }
  std::string List(int index) const;        // "" beyond the end; 381 for a negative index
  void SetList(int index, std::string_view text);
  long ItemData(int index) const;           // 381 outside the list
  void SetItemData(int index, long data);
  int ListIndex() const { return listIndex_; }
  // -1..ListCount-1 (else 380); the edit text becomes the item's text (empty for -1); Click
  // when the index changes.
  void SetListIndex(int index);
  int NewIndex() const { return newIndex_; }
  int TopIndex() const { return topIndex_; }
  void SetTopIndex(int i);

  // A person picks an item from the list: the focus comes here, DropDown, the item is selected.
  void UserSelect(int index);
  // A person opens the list (F4, the arrow).
  void UserDropDown();

  Event<> OnChange;
  Event<> OnDropDown;

  void DefaultKeyDown(int keyCode, int shift) override;
  void DefaultKeyPress(int keyAscii) override;

 protected:
  ComboBox(const ComboBox&) = default;
  bool GetProp(std::string_view n, std::string& out) const override;
  bool SetProp(std::string_view n, std::string_view v) override;
  void UserClickAction() override;

 private:
  int findExact(std::string_view t) const;
  void select(int index);
  int style_ = vbComboDropdown;
  bool sorted_ = false, locked_ = false;
  TextEdit edit_;
  std::vector<ListItemEntry> items_;
  int listIndex_ = -1, newIndex_ = -1, topIndex_ = 0;
};

// --- ListBox --------------------------------------------------------------------------------------
class ListBox : public Control {
 public:
  ListBox(Form& form, std::string name, Control* container = nullptr);
  ListBox(const ListBox& o, CloneTag) : ListBox(o) {}
  ControlKind Kind() const override { return ControlKind::ListBox; }
  const char* TypeName() const override { return "ListBox"; }
  bool CanHoldFocus() const override { return true; }

  int Style() const { return style_; }         // 0 standard, 1 check boxes
  void SetStyle(int s) { style_ = s; }
  int MultiSelect() const { return multiSelect_; }  // 0 none, 1 simple, 2 extended
  void SetMultiSelect(int m) { multiSelect_ = m; }
  bool Sorted() const { return sorted_; }
  void SetSorted(bool s) { sorted_ = s; }
  bool IntegralHeight() const { return integralHeight_; }
  void SetIntegralHeight(bool b) { integralHeight_ = b; }

  void AddItem(std::string_view item, int index = -1);
  void RemoveItem(int index);
  void Clear();
  int ListCount() const { return static_cast<int>(items_.size()); }
  std::string List(int index) const;
  void SetList(int index, std::string_view text);
  long ItemData(int index) const;
  void SetItemData(int index, long data);
  // The selected item (single selection) or the item with the focus (multi-select); Click when
  // it changes.
  int ListIndex() const { return listIndex_; }
  void SetListIndex(int index);
  // Selection (multi-select) or check mark (check-box style); in a single-selection list,
  // selecting an item makes it the ListIndex. Click (ItemCheck for check marks) when it changes.
  bool Selected(int index) const;
  void SetSelected(int index, bool selected);
  int SelCount() const;
  std::string Text() const;   // the ListIndex item's text
  int NewIndex() const { return newIndex_; }
  int TopIndex() const { return topIndex_; }
  void SetTopIndex(int i);

  void UserSelect(int index);
  // A double click on an item: it is selected, then DblClick.
  void UserDblClickItem(int index);

  Event<int> OnItemCheck;

  void DefaultKeyDown(int keyCode, int shift) override;
  void DefaultKeyPress(int keyAscii) override;

 protected:
  ListBox(const ListBox&) = default;
  bool GetProp(std::string_view n, std::string& out) const override;
  bool SetProp(std::string_view n, std::string_view v) override;

 private:
  void check(int index) const;
  int style_ = 0, multiSelect_ = 0;
  bool sorted_ = false, integralHeight_ = true;
  std::vector<ListItemEntry> items_;
  int listIndex_ = -1, newIndex_ = -1, topIndex_ = 0;
};

// --- CheckBox -------------------------------------------------------------------------------------
enum CheckValue { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

class CheckBox : public Control {
 public:
  CheckBox(Form& form, std::string name, Control* container = nullptr);
  CheckBox(const CheckBox& o, CloneTag) : CheckBox(o) {}
  ControlKind Kind() const override { return ControlKind::CheckBox; }
  const char* TypeName() const override { return "CheckBox"; }
  bool CanHoldFocus() const override { return true; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) { caption_ = std::move(c); }
  int Value() const { return value_; }
  // 0, 1 or 2 (else 380); Click when it changes.
  void SetValue(int v);
  int Alignment() const { return alignment_; }
  void SetAlignment(int a) { alignment_ = a; }
  void DefaultKeyPress(int keyAscii) override;

 protected:
  CheckBox(const CheckBox&) = default;
  bool GetProp(std::string_view n, std::string& out) const override;
  bool SetProp(std::string_view n, std::string_view v) override;
  void UserClickAction() override;

 private:
  std::string caption_;
  int value_ = 0, alignment_ = 0;
};

// --- OptionButton ---------------------------------------------------------------------------------
// Options in one container form a group: marking one clears the others (without events).
class OptionButton : public Control {
 public:
  OptionButton(Form& form, std::string name, Control* container = nullptr);
  OptionButton(const OptionButton& o, CloneTag) : OptionButton(o) {}
  ControlKind Kind() const override { return ControlKind::OptionButton; }
  const char* TypeName() const override { return "OptionButton"; }
  bool CanHoldFocus() const override { return true; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) { caption_ = std::move(c); }
  bool Value() const { return value_; }
  // True marks this option and clears the group, with Click when it was not marked; False
  // clears it without an event.
  void SetValue(bool v);
  int Alignment() const { return alignment_; }
  void SetAlignment(int a) { alignment_ = a; }
  int Style() const { return style_; }
  void SetStyle(int s) { style_ = s; }
  void DefaultKeyDown(int keyCode, int shift) override;

 protected:
  OptionButton(const OptionButton&) = default;
  bool GetProp(std::string_view n, std::string& out) const override;
  bool SetProp(std::string_view n, std::string_view v) override;
  void UserClickAction() override;

 private:
  std::string caption_;
  bool value_ = false;
  int alignment_ = 0, style_ = 0;
};

// --- CommandButton --------------------------------------------------------------------------------
class CommandButton : public Control {
 public:
  CommandButton(Form& form, std::string name, Control* container = nullptr);
  CommandButton(const CommandButton& o, CloneTag) : CommandButton(o) {}
  ControlKind Kind() const override { return ControlKind::CommandButton; }
  const char* TypeName() const override { return "CommandButton"; }
  bool CanHoldFocus() const override { return true; }
  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string c) { caption_ = std::move(c); }
  // One Default and one Cancel button per form: setting it clears the others.
  bool Default() const { return default_; }
  void SetDefault(bool d);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool c);
  int Style() const { return style_; }     // 0 standard, 1 graphical
  void SetStyle(int s) { style_ = s; }
  const Picture& GetPicture() const { return picture_; }
  void SetPicture(Picture p) { picture_ = std::move(p); }
  // Setting Value to True raises Click.
  void SetValue(bool v);
  void DefaultKeyPress(int keyAscii) override;

 protected:
  CommandButton(const CommandButton&) = default;
  bool GetProp(std::string_view n, std::string& out) const override;
  bool SetProp(std::string_view n, std::string_view v) override;

 private:
  std::string caption_;
  bool default_ = false, cancel_ = false;
  int style_ = 0;
  Picture picture_;
};

// --- Image ----------------------------------------------------------------------------------------
class Image : public Control {
 public:
  Image(Form& form, std::string name, Control* container = nullptr);
  Image(const Image& o, CloneTag) : Image(o) {}
  ControlKind Kind() const override { return ControlKind::Image; }
  const char* TypeName() const override { return "Image"; }
  bool HasFont() const override { return false; }
  const Picture& GetPicture() const { return picture_; }
  // Without Stretch the image takes the picture's size.
  void SetPicture(Picture p);
  bool Stretch() const { return stretch_; }
  void SetStretch(bool s) { stretch_ = s; }
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int s) { borderStyle_ = s; }

 protected:
  Image(const Image&) = default;
  bool GetProp(std::string_view n, std::string& out) const override;
  bool SetProp(std::string_view n, std::string_view v) override;

 private:
  Picture picture_;
  bool stretch_ = false;
  int borderStyle_ = 0;
};

// --- HScrollBar -----------------------------------------------------------------------------------
class HScrollBar : public Control {
 public:
  HScrollBar(Form& form, std::string name, Control* container = nullptr);
  HScrollBar(const HScrollBar& o, CloneTag) : HScrollBar(o) {}
  ControlKind Kind() const override { return ControlKind::HScrollBar; }
  const char* TypeName() const override { return "HScrollBar"; }
  bool CanHoldFocus() const override { return true; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  // -32768..32767 (else 380); the value is brought into the new range (Change when it moves).
  void SetMin(int v);
  void SetMax(int v);
  int Value() const { return value_; }
  // Between Min and Max (else 380); Change when it changes.
  void SetValue(int v);
  int SmallChange() const { return smallChange_; }
  void SetSmallChange(int v);
  int LargeChange() const { return largeChange_; }
  void SetLargeChange(int v);
  // A person drags the thumb to a value: Scroll, then Change.
  void UserScroll(int value);

  Event<> OnChange;
  Event<> OnScroll;

  void DefaultKeyDown(int keyCode, int shift) override;

 protected:
  HScrollBar(const HScrollBar&) = default;
  bool GetProp(std::string_view n, std::string& out) const override;
  bool SetProp(std::string_view n, std::string_view v) override;

 private:
  int clamp(int v) const;
  int min_ = 0, max_ = 32767, value_ = 0, smallChange_ = 1, largeChange_ = 1;
};

// --- Slider ---------------------------------------------------------------------------------------
class Slider : public Control {
 public:
  Slider(Form& form, std::string name, Control* container = nullptr);
  Slider(const Slider& o, CloneTag) : Slider(o) {}
  ControlKind Kind() const override { return ControlKind::Slider; }
  const char* TypeName() const override { return "Slider"; }
  bool CanHoldFocus() const override { return true; }
  long Min() const { return min_; }
  long Max() const { return max_; }
  void SetMin(long v);
  void SetMax(long v);
  long Value() const { return value_; }
  // Between Min and Max (else 380); Change when it changes.
  void SetValue(long v);
  long SmallChange() const { return smallChange_; }
  void SetSmallChange(long v) { smallChange_ = v; }
  long LargeChange() const { return largeChange_; }
  void SetLargeChange(long v) { largeChange_ = v; }
  long TickFrequency() const { return tickFrequency_; }
  void SetTickFrequency(long v) { tickFrequency_ = v; }
  // A person drags to a value: Scroll, then Change.
  void UserScroll(long value);

  Event<> OnChange;
  Event<> OnScroll;

  void DefaultKeyDown(int keyCode, int shift) override;

 protected:
  Slider(const Slider&) = default;
  bool GetProp(std::string_view n, std::string& out) const override;
  bool SetProp(std::string_view n, std::string_view v) override;

 private:
  long min_ = 0, max_ = 10, value_ = 0, smallChange_ = 1, largeChange_ = 5, tickFrequency_ = 1;
};

}  // namespace forms
