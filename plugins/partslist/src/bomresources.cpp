// The templates of the module's dialogs (places and sizes in dialog units, font 8). The texts
// are the defaults; each dialog replaces them by the module's messages when it opens.
#include "partslist/dialogs.h"

namespace {

// Builds the module's dialog templates in code and hands them out as one shared resource set.
// dialog() fills in what the templates have in common, build() gives each template its controls
// and adds it to the set, and tqBomResources() keeps the result. at() turns a corner with a size
// into the two corners that CRect takes: at(4, 39, 171, 45) gives right 175 and bottom 84, which
// leaves 8 units before buttons placed at 92.
CRect at(int x, int y, int width, int height) { return CRect(x, y, x + width, y + height); }

// LBS_SORT orders the items by text, so an item's index does not tell when it was added.
// LBS_NOINTEGRALHEIGHT keeps the list at its template height instead of shrinking it to whole
// rows.
constexpr DWORD kSortedList = LBS_NOTIFY | LBS_SORT | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;
// Without LBS_SORT items stay in the order they are inserted, which the two attribute lists need
// if their order is to carry meaning.
constexpr DWORD kPlainList = LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP;
// Enter presses the default button, so each template has just one control with this style.
constexpr DWORD kOk = BS_DEFPUSHBUTTON | WS_TABSTOP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP;

mfc::DialogTemplate dialog(int id, const char* caption, int width, int height) {
  mfc::DialogTemplate t;
  t.id = id;
  t.caption = caption;
  t.size = CSize(width, height);
  t.style = DS_MODALFRAME | DS_SETFONT;
  return t;
}

mfc::ResourceSet build() {
  mfc::ResourceSet set;
  // clang-format off
  mfc::DialogTemplate name = dialog(IDD_TQ_BOMNAME, "Zadej jmeno kusovniku:", 179, 111);
  // ES_AUTOHSCROLL lets a name grow wider than the 171 units of the field; without it typing would
  // stop at the right edge.
  name.controls = {
      //  class      id                     text      place                  style
      {WC_EDIT,   IDC_TQ_BOMNAMEEDIT,    "",       at(4, 4, 171, 14),     ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, false},
      {WC_STATIC, IDC_TQ_BOMNAMELABEL,   "Static", at(4, 25, 171, 12),    0,                                       false},
      {WC_LISTBOX, IDC_TQ_BOMFORMATLIST, "",       at(4, 39, 171, 45),    kSortedList,                             false},
      {WC_BUTTON, IDOK,                  "OK",     at(64, 92, 50, 14),    kOk,                                     false},
      {WC_BUTTON, IDCANCEL,              "Cancel", at(125, 92, 50, 14),   kButton,                                 false},
  };
  set.add(name);

  mfc::DialogTemplate choose = dialog(IDD_TQ_BOMCHOOSE, "Dialog", 174, 105);
  choose.controls = {
      {WC_LISTBOX, IDC_TQ_BOMCHOOSELIST, "",       at(4, 7, 166, 71),     kSortedList,                             false},
      {WC_BUTTON, IDOK,                  "OK",     at(55, 84, 50, 14),    kOk,                                     false},
      {WC_BUTTON, IDCANCEL,              "Cancel", at(120, 84, 50, 14),   kButton,                                 false},
  };
  set.add(choose);

  mfc::DialogTemplate remove = dialog(IDD_TQ_BOMDELETE, "Dialog", 186, 79);
  // The check boxes toggle themselves and do not affect each other, so the dialog can end with
  // neither, one or both ticked.
  remove.controls = {
      {WC_STATIC, IDC_TQ_DELETETEXT,      "Static",                      at(7, 7, 172, 19),   0,                   false},
      {WC_BUTTON, IDC_TQ_DELETELISTS,     "Zrusit  rozpisky kusovniku",  at(7, 26, 146, 12),  BS_AUTOCHECKBOX | WS_TABSTOP, false},
      {WC_BUTTON, IDC_TQ_DELETEPOSITIONS, "Zrusit pozice kusovniku",     at(7, 40, 146, 12),  BS_AUTOCHECKBOX | WS_TABSTOP, false},
      {WC_BUTTON, IDOK,                   "OK",                          at(68, 58, 50, 14),  kOk,                 false},
      {WC_BUTTON, IDCANCEL,               "Cancel",                      at(129, 58, 50, 14), kButton,             false},
  };
  set.add(remove);

  mfc::DialogTemplate attributes = dialog(IDD_TQ_POSATTRIBUTES, "Dialog", 218, 129);
  // The move buttons stand between the lists with 4 units on each side: the left list ends at 4 +
  // 85 = 89, the buttons span 93 to 124, and the right list starts at 128. In the second label the
  // space ends the last \x escape; a letter from a to f there would be read as part of it.
  attributes.controls = {
      {WC_STATIC,  IDC_TQ_ATTRALLLABEL,    "Atributy :",                          at(4, 8, 104, 10),    0,          false},
      {WC_STATIC,  IDC_TQ_ATTRCHOSENLABEL, "Vybran\xC3\xA9 atributy pro pozici", at(130, 8, 83, 10),   0,          false},
      {WC_LISTBOX, IDC_TQ_ATTRALL,         "",                                    at(4, 22, 85, 81),    kPlainList, false},
      {WC_LISTBOX, IDC_TQ_ATTRCHOSEN,      "",                                    at(128, 22, 85, 81),  kPlainList, false},
      {WC_BUTTON,  IDC_TQ_ATTRMOVERIGHT,   "---->>",                              at(93, 23, 31, 12),   kButton,    false},
      {WC_BUTTON,  IDC_TQ_ATTRMOVELEFT,    "<<----",                              at(93, 42, 31, 12),   kButton,    false},
      {WC_BUTTON,  IDOK,                   "OK",                                  at(103, 110, 50, 14), kOk,        false},
      {WC_BUTTON,  IDCANCEL,               "Cancel",                              at(163, 110, 50, 14), kButton,    false},
  };
  set.add(attributes);

  mfc::DialogTemplate key = dialog(IDD_TQ_KEYCHANGED, "", 237, 101);
  // WS_GROUP on the first radio button opens the group and WS_GROUP on OK closes it. Within the
  // group, checking one button clears the other.
  key.controls = {
      {WC_STATIC, IDC_TQ_KEYCHANGEDTEXT, "Byly zmeneny hodnoty klicovych atributu!",             at(11, 6, 186, 12),  0, false},
      {WC_STATIC, IDC_TQ_KEYQUESTION,    "Prejete si:",                                          at(11, 19, 186, 11), 0, false},
      {WC_BUTTON, IDC_TQ_KEYRESTORE,     "Vratiti puvodni hodnoty?",                             at(22, 40, 185, 12),
       BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, false},
      {WC_BUTTON, IDC_TQ_KEYAPPLYALL,    "Provest zmenu do vsech stejnych soucasti kusovn9ku?",  at(22, 58, 193, 12),
       BS_AUTORADIOBUTTON, false},
      {WC_BUTTON, IDOK,                  "OK",                                                   at(93, 80, 50, 14),
       kOk | WS_GROUP, false},
  };
  set.add(key);

  mfc::DialogTemplate attribute = dialog(IDD_TQ_ATTRCHOOSE, "Dialog", 158, 116);
  attribute.controls = {
      {WC_LISTBOX, IDC_TQ_ATTRCHOOSELIST, "",       at(4, 7, 150, 78),     kSortedList,                            false},
      {WC_BUTTON, IDOK,                   "OK",     at(44, 95, 50, 14),    kOk,                                    false},
      {WC_BUTTON, IDCANCEL,               "Cancel", at(104, 95, 50, 14),   kButton,                                false},
  };
  set.add(attribute);
  // clang-format on
  return set;
}

}  // namespace

// The set is built on the first call and only once, so later calls return the same object, and the
// reference stays valid until static objects are destroyed at exit.
const mfc::ResourceSet& tqBomResources() {
  static const mfc::ResourceSet resources = build();
  return resources;
}
