// The control kinds as data: type name, which common properties and behaviours a kind has, its
// default size and colours. One row a kind, in the order of ControlKind.
#include "forms/control.h"

namespace forms {

namespace {

// One-letter names keep each table row on a single line. They are bit flags joined with |, so a
// row of 0, as for Line and Menu, has none of these traits, and Timer with P alone has a position
// but no size.
constexpr unsigned P = kHasPosition, S = kHasSize, F = kHasFont, Fo = kHoldsFocus, W = kWindowed,
                   T = kHasTabIndex, C = kContainer;
// These constants stand for system colours rather than fixed RGB values, so code that writes
// pixels has to resolve them first, as Picture does with ResolveColor.
constexpr Color kText = vbButtonText, kFace = vbButtonFace, kWinText = vbWindowText,
                kWinBack = vbWindowBackground;

//    kind                        type name       traits                    width  height  fore      back
constexpr KindTraits kKinds[] = {
    {ControlKind::Frame,         "Frame",         P | S | F | W | T | C,      1815, 1215, kText,    kFace},
    {ControlKind::Label,         "Label",         P | S | F | T,              1215, 255,  kText,    kFace},
    {ControlKind::Line,          "Line",          0,                          1215, 495,  kText,    kFace},
    {ControlKind::TextBox,       "TextBox",       P | S | F | Fo | W | T,     1215, 285,  kWinText, kWinBack},
    {ControlKind::ComboBox,      "ComboBox",      P | S | F | Fo | W | T,     1215, 315,  kWinText, kWinBack},
    {ControlKind::ListBox,       "ListBox",       P | S | F | Fo | W | T,     1215, 1035, kWinText, kWinBack},
    {ControlKind::CheckBox,      "CheckBox",      P | S | F | Fo | W | T,     1215, 255,  kText,    kFace},
    {ControlKind::OptionButton,  "OptionButton",  P | S | F | Fo | W | T,     1215, 255,  kText,    kFace},
    {ControlKind::CommandButton, "CommandButton", P | S | F | Fo | W | T,     1215, 375,  kText,    kFace},
    {ControlKind::Image,         "Image",         P | S,                      1215, 495,  kText,    kFace},
    {ControlKind::PictureBox,    "PictureBox",    P | S | F | Fo | W | T | C, 1215, 1215, kText,    kFace},
    {ControlKind::HScrollBar,    "HScrollBar",    P | S | F | Fo | W | T,     1215, 255,  kText,    kFace},
    {ControlKind::Slider,        "Slider",        P | S | F | Fo | W | T,     2400, 630,  kText,    kFace},
    {ControlKind::Timer,         "Timer",         P,                          1215, 495,  kText,    kFace},
    {ControlKind::Toolbar,       "Toolbar",       P | S | F | W | T | C,      4800, 420,  kText,    kFace},
    {ControlKind::TabStrip,      "TabStrip",      P | S | F | Fo | W | T,     3000, 1800, kText,    kFace},
    {ControlKind::ImageList,     "ImageList",     P,                          1215, 495,  kText,    kFace},
    {ControlKind::CommonDialog,  "CommonDialog",  P,                          1215, 495,  kText,    kFace},
    {ControlKind::Menu,          "Menu",          0,                          1215, 495,  kText,    kFace},
    {ControlKind::Grid,          "MSFlexGrid",    P | S | F | Fo | W | T,     4000, 2000, kWinText, kWinBack},
    {ControlKind::ListView,      "ListView",      P | S | F | Fo | W | T,     3000, 2000, kWinText, kWinBack},
    {ControlKind::TreeView,      "TreeView",      P | S | F | Fo | W | T,     3000, 3000, kWinText, kWinBack},
    {ControlKind::RichTextBox,   "RichTextBox",   P | S | F | Fo | W | T,     3000, 2000, kWinText, kWinBack},
    {ControlKind::WebBrowser,    "WebBrowser",    P | S | Fo | W | T,         3000, 2000, kWinText, kWinBack},
};

// Compares each row's kind with its position, so a swapped, doubled or left-out row is found.
// Frame has to be 0, Label 1 and so on.
constexpr bool InKindOrder() {
  size_t i = 0;
  for (const KindTraits& k : kKinds)
    if (static_cast<size_t>(k.kind) != i++) return false;
  // Catches rows missing at the end: with WebBrowser as value 23, i must have reached 24. A kind
  // added after WebBrowser needs its row and has to take WebBrowser's place in this line.
  return i == static_cast<size_t>(ControlKind::WebBrowser) + 1;
}
// Evaluated by the compiler, so a table out of order stops the build and costs nothing at run
// time.
static_assert(InKindOrder(), "one row a kind, in the order of ControlKind");

}  // namespace

// Uses the kind directly as an index without a range check, which is why the order above matters.
// kind must be one of the declared values. The reference points into the static table and stays
// valid for the whole run.
const KindTraits& TraitsOf(ControlKind kind) { return kKinds[static_cast<size_t>(kind)]; }

}  // namespace forms
