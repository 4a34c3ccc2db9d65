// The intrinsic controls: Frame, Label, Line, TextBox, ComboBox (editable drop-down, simple,
// drop-down list), ListBox (standard, check boxes, multi-select), CheckBox, OptionButton,
// CommandButton, Image, HScrollBar and Slider. Values set from code raise the events the runtime
// raises: Text raises Change; ListIndex, a check box's or option button's Value raise Click when
// they change; a scroll bar's or slider's Value raises Change when it changes.
#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"

namespace forms {

// --- Frame ----------------------------------------------------------------------------------------
//     storage   type         name         default  setter rule
#define FORMS_FRAME_PROPERTIES(X)                      \
  X(Stored,   std::string, Caption,     "",      Plain()) \
  X(Stored,   int,         BorderStyle, 1,       Range(0, 1))

class Frame : public Control {
 public:
  Frame(Form& form, std::string name, Control* container = nullptr);
  Frame(const Frame& o, CloneTag) : Frame(o) {}
  FORMS_PROPERTY_ACCESSORS(FORMS_FRAME_PROPERTIES)

 protected:
  Frame(const Frame&) = default;

 private:
  FORMS_PROPERTY_STORAGE(FORMS_FRAME_PROPERTIES)
};

// --- Label ----------------------------------------------------------------------------------------
// With AutoSize the width and height follow the caption (the font's extent in twips).
// Alignment: 0 left, 1 right, 2 centre; BackStyle: 0 transparent, 1 opaque.
//     storage   type         name         default  setter rule
#define FORMS_LABEL_PROPERTIES(X)                                 \
  X(Stored,   std::string, Caption,     "",      then(&Label::fit)) \
  X(Stored,   bool,        AutoSize,    false,   then(&Label::fit)) \
  X(Stored,   int,         Alignment,   0,       Range(0, 2))       \
  X(Stored,   int,         BackStyle,   1,       Plain())           \
  X(Stored,   int,         BorderStyle, 0,       Plain())           \
  X(Stored,   bool,        WordWrap,    false,   Plain())

class Label : public Control {
 public:
  Label(Form& form, std::string name, Control* container = nullptr);
  Label(const Label& o, CloneTag) : Label(o) {}
  FORMS_PROPERTY_ACCESSORS(FORMS_LABEL_PROPERTIES)
  void SetFont(const Font& f) override;

 protected:
  Label(const Label&) = default;

 private:
  void fit();
  FORMS_PROPERTY_STORAGE(FORMS_LABEL_PROPERTIES)
};

// --- Line -----------------------------------------------------------------------------------------
// Windowless, without events, without Left/Top/Width/Height and without a font.
//     storage   type    name         default       setter rule
#define FORMS_LINE_PROPERTIES(X)                                  \
  X(Stored,   double, X1,          0,            Plain())          \
  X(Stored,   double, Y1,          0,            Plain())          \
  X(Stored,   double, X2,          1000,         Plain())          \
  X(Stored,   double, Y2,          0,            Plain())          \
  X(Stored,   Color,  BorderColor, vbWindowText, Plain())          \
  X(Stored,   int,    BorderWidth, 1,            Range(1, 8192))   \
  X(Stored,   int,    BorderStyle, 1,            Plain())

class Line : public Control {
 public:
  Line(Form& form, std::string name, Control* container = nullptr);
  Line(const Line& o, CloneTag) : Line(o) {}
  FORMS_PROPERTY_ACCESSORS(FORMS_LINE_PROPERTIES)

 protected:
  Line(const Line&) = default;

 private:
  FORMS_PROPERTY_STORAGE(FORMS_LINE_PROPERTIES)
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
//     storage   type         name          default  setter rule
#define FORMS_TEXTBOX_PROPERTIES(X)                                               \
  X(Computed, ,            Text,         ,        )                                \
  X(Computed, ,            SelStart,     ,        )                                \
  X(Computed, ,            SelLength,    ,        )                                \
  X(Computed, ,            SelText,      ,        )                                \
  X(Stored,   bool,        Locked,       false,   Plain())                         \
  X(Stored,   long,        MaxLength,    0,       Range(0, kUnbounded))            \
  X(Stored,   bool,        MultiLine,    false,   Plain())                         \
  X(Stored,   int,         ScrollBars,   0,       Range(0, 3))                     \
  X(Stored,   std::string, PasswordChar, "",      Plain())                         \
  X(Stored,   int,         Alignment,    0,       Plain())                         \
  X(Stored,   int,         BorderStyle,  1,       Plain())

class TextBox : public Control {
 public:
  TextBox(Form& form, std::string name, Control* container = nullptr);
  TextBox(const TextBox& o, CloneTag) : TextBox(o) {}
  FORMS_PROPERTY_ACCESSORS(FORMS_TEXTBOX_PROPERTIES)

  const std::string& Text() const { return edit_.text(); }
  // Raises Change.
  void SetText(std::string_view t);
  long SelStart() const { return edit_.selStart(); }
  void SetSelStart(long s);
  long SelLength() const { return edit_.selLength(); }
  void SetSelLength(long n);
  std::string SelText() const { return edit_.selText(); }
  void SetSelText(std::string_view t);  // raises Change

  Event<> OnChange;

  void DefaultKeyDown(int keyCode, int shift) override;
  void DefaultKeyPress(int keyAscii) override;

 protected:
  TextBox(const TextBox&) = default;

 private:
  TextEdit edit_;
  FORMS_PROPERTY_STORAGE(FORMS_TEXTBOX_PROPERTIES)
};

// A list of items with item data, shared by combo boxes and list boxes.
struct ListItemEntry {
  std::string text;
  long data = 0;
  bool selected = false;
};

// --- ComboBox -------------------------------------------------------------------------------------
enum ComboStyle { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };

//     storage   type  name       default  setter rule
#define FORMS_COMBOBOX_PROPERTIES(X)                  \
  X(Computed, ,     Text,      ,        )              \
  X(Computed, ,     ListIndex, ,        )              \
  X(ReadOnly, ,     ListCount, ,        )              \
  X(ReadOnly, ,     NewIndex,  ,        )              \
  X(Computed, ,     TopIndex,  ,        )              \
  X(Computed, ,     Style,     ,        )              \
  X(Stored,   bool, Sorted,    false,   Plain())       \
  X(Stored,   bool, Locked,    false,   Plain())       \
  X(Computed, ,     SelStart,  ,        )              \
  X(Computed, ,     SelLength, ,        )              \
  X(Computed, ,     SelText,   ,        )

class ComboBox : public Control {
 public:
  ComboBox(Form& form, std::string name, Control* container = nullptr);
  ComboBox(const ComboBox& o, CloneTag) : ComboBox(o) {}
  FORMS_PROPERTY_ACCESSORS(FORMS_COMBOBOX_PROPERTIES)

  int Style() const { return style_; }
  void SetStyle(int s);   // design time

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
  void UserClickAction() override;

 private:
  int findExact(std::string_view t) const;
  void select(int index);
  int style_ = vbComboDropdown;
  TextEdit edit_;
  std::vector<ListItemEntry> items_;
  int listIndex_ = -1, newIndex_ = -1, topIndex_ = 0;
  FORMS_PROPERTY_STORAGE(FORMS_COMBOBOX_PROPERTIES)
};

// --- ListBox --------------------------------------------------------------------------------------
// Style: 0 standard, 1 check boxes; MultiSelect: 0 none, 1 simple, 2 extended.
//     storage   type  name            default  setter rule
#define FORMS_LISTBOX_PROPERTIES(X)                        \
  X(ReadOnly, ,     Text,           ,        )              \
  X(Computed, ,     ListIndex,      ,        )              \
  X(ReadOnly, ,     ListCount,      ,        )              \
  X(ReadOnly, ,     SelCount,       ,        )              \
  X(ReadOnly, ,     NewIndex,       ,        )              \
  X(Computed, ,     TopIndex,       ,        )              \
  X(Stored,   int,  Style,          0,       Plain())       \
  X(Stored,   int,  MultiSelect,    0,       Plain())       \
  X(Stored,   bool, Sorted,         false,   Plain())       \
  X(Stored,   bool, IntegralHeight, true,    Plain())

class ListBox : public Control {
 public:
  ListBox(Form& form, std::string name, Control* container = nullptr);
  ListBox(const ListBox& o, CloneTag) : ListBox(o) {}
  FORMS_PROPERTY_ACCESSORS(FORMS_LISTBOX_PROPERTIES)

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

 private:
  void check(int index) const;
  std::vector<ListItemEntry> items_;
  int listIndex_ = -1, newIndex_ = -1, topIndex_ = 0;
  FORMS_PROPERTY_STORAGE(FORMS_LISTBOX_PROPERTIES)
};

// --- CheckBox -------------------------------------------------------------------------------------
enum CheckValue { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

//     storage   type         name       default  setter rule
#define FORMS_CHECKBOX_PROPERTIES(X)                       \
  X(Stored,   std::string, Caption,   "",      Plain())     \
  X(Computed, ,            Value,     ,        )            \
  X(Stored,   int,         Alignment, 0,       Plain())

class CheckBox : public Control {
 public:
  CheckBox(Form& form, std::string name, Control* container = nullptr);
  CheckBox(const CheckBox& o, CloneTag) : CheckBox(o) {}
  FORMS_PROPERTY_ACCESSORS(FORMS_CHECKBOX_PROPERTIES)
  int Value() const { return value_; }
  // 0, 1 or 2 (else 380); Click when it changes.
  void SetValue(int v);
  void DefaultKeyPress(int keyAscii) override;

 protected:
  CheckBox(const CheckBox&) = default;
  void UserClickAction() override;

 private:
  int value_ = 0;
  FORMS_PROPERTY_STORAGE(FORMS_CHECKBOX_PROPERTIES)
};

// --- OptionButton ---------------------------------------------------------------------------------
// Options in one container form a group: marking one clears the others (without events).
//     storage   type         name       default  setter rule
#define FORMS_OPTIONBUTTON_PROPERTIES(X)                   \
  X(Stored,   std::string, Caption,   "",      Plain())     \
  X(Computed, ,            Value,     ,        )            \
  X(Stored,   int,         Alignment, 0,       Plain())     \
  X(Stored,   int,         Style,     0,       Plain())

class OptionButton : public Control {
 public:
  OptionButton(Form& form, std::string name, Control* container = nullptr);
  OptionButton(const OptionButton& o, CloneTag) : OptionButton(o) {}
  FORMS_PROPERTY_ACCESSORS(FORMS_OPTIONBUTTON_PROPERTIES)
  bool Value() const { return value_; }
  // True marks this option and clears the group, with Click when it was not marked; False
  // clears it without an event.
  void SetValue(bool v);
  void DefaultKeyDown(int keyCode, int shift) override;

 protected:
  OptionButton(const OptionButton&) = default;
  void UserClickAction() override;

 private:
  bool value_ = false;
  FORMS_PROPERTY_STORAGE(FORMS_OPTIONBUTTON_PROPERTIES)
};

// --- CommandButton --------------------------------------------------------------------------------
// Style: 0 standard, 1 graphical.
//     storage   type         name     default  setter rule
#define FORMS_COMMANDBUTTON_PROPERTIES(X)                \
  X(Stored,   std::string, Caption, "",      Plain())     \
  X(Computed, ,            Default, ,        )            \
  X(Computed, ,            Cancel,  ,        )            \
  X(Computed, ,            Value,   ,        )            \
  X(Stored,   int,         Style,   0,       Plain())

class CommandButton : public Control {
 public:
  CommandButton(Form& form, std::string name, Control* container = nullptr);
  CommandButton(const CommandButton& o, CloneTag) : CommandButton(o) {}
  FORMS_PROPERTY_ACCESSORS(FORMS_COMMANDBUTTON_PROPERTIES)
  // One Default and one Cancel button per form: setting it clears the others.
  bool Default() const { return default_; }
  void SetDefault(bool d);
  bool Cancel() const { return cancel_; }
  void SetCancel(bool c);
  const Picture& GetPicture() const { return picture_; }
  void SetPicture(Picture p) { picture_ = std::move(p); }
  // Reads False; setting it to True raises Click.
  bool Value() const { return false; }
  void SetValue(bool v);
  void DefaultKeyPress(int keyAscii) override;

 protected:
  CommandButton(const CommandButton&) = default;

 private:
  bool default_ = false, cancel_ = false;
  Picture picture_;
  FORMS_PROPERTY_STORAGE(FORMS_COMMANDBUTTON_PROPERTIES)
};

// --- Image ----------------------------------------------------------------------------------------
//     storage   type  name         default  setter rule
#define FORMS_IMAGE_PROPERTIES(X)                      \
  X(Stored,   bool, Stretch,     false,   Plain())      \
  X(Stored,   int,  BorderStyle, 0,       Plain())

class Image : public Control {
 public:
  Image(Form& form, std::string name, Control* container = nullptr);
  Image(const Image& o, CloneTag) : Image(o) {}
  FORMS_PROPERTY_ACCESSORS(FORMS_IMAGE_PROPERTIES)
  const Picture& GetPicture() const { return picture_; }
  // Without Stretch the image takes the picture's size.
  void SetPicture(Picture p);

 protected:
  Image(const Image&) = default;

 private:
  Picture picture_;
  FORMS_PROPERTY_STORAGE(FORMS_IMAGE_PROPERTIES)
};

// --- HScrollBar and Slider -----------------------------------------------------------------------
// A value between Min and Max (Max may lie below Min) that arrow, page, Home and End keys and a
// person's drag move; the kind K gives SmallChange, LargeChange, the bounds of Min and Max and
// whether keys follow a reversed range.
template <class K, class T>
class RangeControl : public Control {
 public:
  T Min() const { return min_; }
  T Max() const { return max_; }
  // Within the kind's bounds (else 380); the value is brought into the new range (Change when
  // it moves).
  void SetMin(T v);
  void SetMax(T v);
  T Value() const { return value_; }
  // Between Min and Max (else 380); Change when it changes.
  void SetValue(T v);
  // A person drags the thumb to a value: Scroll, then Change.
  void UserScroll(T value);

  Event<> OnChange;
  Event<> OnScroll;

  void DefaultKeyDown(int keyCode, int shift) override;

 protected:
  RangeControl(Form& form, std::string name, Control* container, ControlKind kind, T max)
      : Control(form, std::move(name), container, kind), max_(max) {}
  RangeControl(const RangeControl&) = default;

 private:
  T clamp(T v) const;
  T min_ = 0, max_, value_ = 0;
};

//     storage   type name         default  setter rule
#define FORMS_HSCROLLBAR_PROPERTIES(X)                        \
  X(Computed, ,    Min,         ,        )                     \
  X(Computed, ,    Max,         ,        )                     \
  X(Computed, ,    Value,       ,        )                     \
  X(Stored,   int, SmallChange, 1,       Range(0, 32767))      \
  X(Stored,   int, LargeChange, 1,       Range(0, 32767))

class HScrollBar : public RangeControl<HScrollBar, int> {
 public:
  static constexpr int kLowest = -32768, kHighest = 32767;
  static constexpr bool kKeysFollowDirection = true;
  HScrollBar(Form& form, std::string name, Control* container = nullptr);
  HScrollBar(const HScrollBar& o, CloneTag) : HScrollBar(o) {}
  FORMS_PROPERTY_ACCESSORS(FORMS_HSCROLLBAR_PROPERTIES)

 protected:
  HScrollBar(const HScrollBar&) = default;

 private:
  FORMS_PROPERTY_STORAGE(FORMS_HSCROLLBAR_PROPERTIES)
};

//     storage   type  name           default  setter rule
#define FORMS_SLIDER_PROPERTIES(X)                       \
  X(Computed, ,     Min,           ,        )             \
  X(Computed, ,     Max,           ,        )             \
  X(Computed, ,     Value,         ,        )             \
  X(Stored,   long, SmallChange,   1,       Plain())      \
  X(Stored,   long, LargeChange,   5,       Plain())      \
  X(Stored,   long, TickFrequency, 1,       Plain())

class Slider : public RangeControl<Slider, long> {
 public:
  static constexpr long kLowest = std::numeric_limits<long>::min(), kHighest = std::numeric_limits<long>::max();
  static constexpr bool kKeysFollowDirection = false;
  Slider(Form& form, std::string name, Control* container = nullptr);
  Slider(const Slider& o, CloneTag) : Slider(o) {}
  FORMS_PROPERTY_ACCESSORS(FORMS_SLIDER_PROPERTIES)

 protected:
  Slider(const Slider&) = default;

 private:
  FORMS_PROPERTY_STORAGE(FORMS_SLIDER_PROPERTIES)
};

}  // namespace forms
