// CTQToleranceFormat (the record between a dimension and the Tolerance format dialog), the
// dialog (template 134) with its symbol menu button, and DIMTOLSYMB.
#include "toleranceformat.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "cad/adscodes.h"
#include "cad/convert.h"
#include "cad/input.h"
#include "common/dimensions.h"
#include "common/dimkinds.h"
#include "common/kernelsrv.h"
#include "common/records.h"
#include "common/utilssrv.h"
#include "common/zelkoxdata.h"
#include "dimapp.h"
#include "dimmessages.h"
#include "textmodel.h"
#include "tolformatpictures.h"
#include "tolerances.h"
#include "win/windows.h"

namespace {

// Deviations and differences of scale below this count as zero.
constexpr double kZeroLimit = 1e-11;
constexpr int kFormatHelpContext = 4642;
// The justification texts are read as kMsgJustBottom + 0 to 2, so 34 and 35 are taken as well and
// must not be given to another message.
constexpr int kFormatMsgOk = 1, kFormatMsgCancel = 2, kMsgNotHere = 21, kMsgNoDeviations = 29, kMsgTab = 30,
              kMsgDeviationDialog = 31, kMsgFitDialog = 32, kMsgJustBottom = 33, kMsgUpperSize = 36,
              kMsgLowerSize = 37, kMsgUpperDeviation = 38, kMsgLowerDeviation = 39, kFormatMsgCaption = 40,
              kMsgHelp = 41, kMsgSizeLabel = 42, kMsgSymbolLabel = 43, kMsgJustLabel = 44, kMsgScaleLabel = 45;
// The items of the symbol menus.
constexpr int kItemDeviations = 100, kItemFits = 101, kItemFirstUsual = 102;
// The command's own menu has one more fixed item than the dialog's button, so its usual symbols
// start at 103 instead of 102. The two sets of numbers overlap and must not be mixed.
constexpr int kSymbolItemFormat = 102, kSymbolItemFirstUsual = 103;

// The picture of each kind's button.
constexpr int kFormatPictures[6] = {IDB_TQ_TOLFORMAT_PLAIN,         IDB_TQ_TOLFORMAT_SYMBOL,
                              IDB_TQ_TOLFORMAT_DEVIATIONS,    IDB_TQ_TOLFORMAT_DEVIATIONSIN,
                              IDB_TQ_TOLFORMAT_LIMITSIN,      IDB_TQ_TOLFORMAT_LIMITS};

// The dimension's override wins; without one the factor comes from its style.
double effectiveTfac(CTQDimension& dimension) {
  double factor = 1.0;
  if (dimension.overrides().getDimTfac(factor)) return factor;
  return CTQDimstyle(dimension.getDimstyleName()).getDimtfac();
}

// Both must vanish: +0.021 and 0 is still a tolerance to show.
bool tiny(double upper, double lower) { return std::fabs(upper) < kZeroLimit && std::fabs(lower) < kZeroLimit; }

// "%g" keeps six significant digits, so 25.0 reads "25" and 123.4567 reads "123.457". The type
// methods compare a box with this same text, which keeps the rounded figure from replacing the
// exact one.
CString number(double value) {
  CString text;
  text.Format("%g", value);
  return text;
}

bool isAngularDimension(CTQDimension& dimension) {
  return dynamic_cast<CTQ2LineAngularDimension*>(&dimension) || dynamic_cast<CTQ3PointAngularDimension*>(&dimension);
}

// The remembered place of the dialog (for the whole module); empty until it first closed.
CRect& rememberedPlace() {
  static CRect place;
  return place;
}

}  // namespace

// --- the record ---------------------------------------------------------------------------------

void CTQToleranceFormat::loadFrom(CTQDimension& dimension, CDUDezUriLib* fits) {
  *this = CTQToleranceFormat();
  // The record has just been reset, so fields not set below keep their defaults and nothing
  // remains of an earlier dimension.
  dimension.getMeasurement(nominal);
  scale = effectiveTfac(dimension);
  justification = dimension.getDimtolj();
  // Tolerances are tested before limits, and both before the text, so a dimension with either one
  // is loaded without its symbol.
  if (dimension.getDimtol()) {
    upper = dimension.getDimtp();
    // DIMTM counts downwards, while the record holds signed deviations: 0.021 in the dimension is
    // -0.021 here. applyTo turns the sign back.
    lower = -dimension.getDimtm();
    kind = 2;
    return;
  }
  if (dimension.getDimlim()) {
    upper = dimension.getDimtp();
    lower = -dimension.getDimtm();
    kind = 5;
    return;
  }
  CString prefix, suffix;
  // The kind now depends on the text: no symbol is kind 0, a symbol alone kind 1, a symbol with
  // generated deviations kind 3 or 4.
  CTQDimApp::splitDimensionText(dimension.getTextPattern(), prefix, symbol, suffix);
  if (symbol.IsEmpty()) {
    kind = 0;
    return;
  }
  // The library answers 0 on success. This runs while the symbol is still the dimension's own,
  // before it can be joined into a pair such as "H7/g6" below.
  if (fits) fitFigures = fits->getDeviations(nominal, symbol, upper, lower) == 0;
  CTQZelkoXData xdata(dimension.getEntityName());
  int changed = 0, generated = 0, pending = 0, flags = 0;
  // A nonzero second integer of key 497 marks generated deviations, and bit 0 of key 506 then
  // chooses kind 4 over kind 3.
  if (xdata.findIdBlock(497) && xdata.getInts497(changed, generated, pending) && generated != 0)
    kind = xdata.getInt506(flags) && (flags & 1) ? 4 : 3;
  else
    kind = 1;
  // A fit written whole in this text is shown as plain symbol. If the other half comes from the
  // partner dimension, the kind found above stays and fitPair records that kinds 3 and 4 remain
  // possible.
  if (symbol.Find('/') >= 0) {
    kind = 1;
  } else if (tqJoinFitSymbol(dimension, symbol)) {
    fitPair = true;
  }
}

// The work goes in a fixed order: text and tolerance variables by kind, then justification and
// scale, the update, the fit pair, and last the extended data. The prefix and suffix are taken
// from the present text, so only the symbol between them is replaced.
void CTQToleranceFormat::applyTo(CTQDimension& dimension) {
  CString prefix, oldSymbol, suffix;
  CTQDimApp::splitDimensionText(dimension.getTextPattern(), prefix, oldSymbol, suffix);
  bool generated = false;
  int bit506 = -1;   // -1 unchanged, 0 cleared, 1 set
  switch (kind) {
    case 0:
      dimension.setText(prefix + "<>" + suffix);
      dimension.setDimtol(0);
      dimension.setDimlim(0);
      break;
    case 1:
      // For prefix "%%c" and symbol "H7" the text becomes "%%c<>H7".
      dimension.setText(prefix + "<>" + symbol + suffix);
      dimension.setDimtol(0);
      dimension.setDimlim(0);
      break;
    case 2:
      dimension.setText(prefix + "<>" + suffix);
      // With both deviations at zero the display is switched off, though the values are still
      // stored.
      dimension.setDimtol(tiny(upper, lower) ? 0 : 1);
      dimension.setDimlim(0);
      dimension.setDimtp(upper);
      dimension.setDimtm(-lower);
      // The flag is set only while the figures come from the fits library; typing another value
      // clears it.
      if (fitFigures) tqShowFitFigures(dimension, upper, lower, false);
      break;
    case 3:
    case 4:
      dimension.setText(prefix + "<>" + symbol + suffix);
      dimension.setDimtol(0);
      dimension.setDimlim(0);
      // Kinds 3 and 4 write the same text and variables and differ only in bit 0 of key 506.
      generated = true;
      bit506 = kind == 4 ? 1 : 0;
      break;
    case 5:
      dimension.setText(prefix + "<>" + suffix);
      // Tolerances and limits exclude each other here, so turning one on comes with turning the
      // other off.
      dimension.setDimtol(0);
      dimension.setDimlim(tiny(upper, lower) ? 0 : 1);
      dimension.setDimtp(upper);
      dimension.setDimtm(-lower);
      if (fitFigures) tqShowFitFigures(dimension, upper, lower, true);
      break;
    default:
      // An unknown kind leaves the dimension and its extended data untouched.
      return;
  }
  if (dimension.getDimtolj() != justification) dimension.setDimtolj(justification);
  // Compared with the value in effect, override or style, so an unchanged scale is not written
  // again.
  if (std::fabs(effectiveTfac(dimension) - scale) > kZeroLimit) dimension.setDimtfac(scale);
  dimension.update();
  // The test of generated stands last on purpose: tqApplyFitPair has to run for kind 1 too, while
  // its failure matters only where deviations were to be generated. In that case the message is
  // printed and the mark in key 497 is not set.
  if (kind >= 1 && kind <= 4 && symbol.Find('/') >= 0 && !tqApplyFitPair(dimension, symbol, false) && generated) {
    acutPrintf("%s", tqDimMessage(kMsgNoDeviations));
    generated = false;
  }
  CTQZelkoXData xdata(dimension.getEntityName());
  bool write = false;
  int changed = 0, was = 0, pending = 0;
  const bool had497 = xdata.findIdBlock(497) != 0;
  // If the block is missing the three integers stay 0, which are then the values a new block
  // starts from.
  xdata.getInts497(changed, was, pending);
  // A dimension that had no block gets one only when there are generated deviations to record; an
  // existing block has its second integer refreshed either way.
  if (had497 || generated) {
    xdata.setInts497(changed, generated ? 1 : 0, pending);
    write = true;
  }
  int flags = 0;
  const bool had506 = xdata.getInt506(flags) != 0;
  // Only bit 0 changes: flags of 6 become 7 for kind 4 and stay 6 for kind 3. The other kinds
  // leave bit506 at -1 and so keep the flags as they were.
  if (bit506 == 1) flags |= 1;
  if (bit506 == 0) flags &= ~1;
  // Clearing a bit that was never stored needs no entry, so a missing key 506 is created only to
  // set it.
  if (had506 || bit506 == 1) {
    xdata.setInt506(flags);
    write = true;
  }
  if (write) xdata.save();
}

namespace {

// A box's text as the host's prompts read a number: false with the refusal naming the box.
bool readBox(const CString& text, int label, const cad::NumberRange& range, double& value, CString* refusal) {
  std::string reason;
  const cad::NumberRead read = cad::readNumber(text.GetString(), cad::NumberKind::Distance, range, value, reason);
  if (read == cad::NumberRead::Value) {
    if (value == 0.0) value = 0.0;   // "-0" is zero
    return true;
  }
  // Callers that pass no refusal, as during typing, get only the false result.
  if (refusal) {
    // Only text that is no number gets its wording here; for other refusals the reader has filled
    // in the reason.
    if (read == cad::NumberRead::NotNumber) reason = "\"" + std::string(text.GetString()) + "\" is not a number.";
    refusal->Format("%s: %s", tqDimMessage(label), reason.c_str());
  }
  return false;
}

}  // namespace

// False means the text could not be read and the record is unchanged. True covers both a new value
// and a box that still shows its old figure.
bool CTQToleranceFormat::typeUpper(const CString& text, CString* refusal) {
  double value = 0.0;
  if (!readBox(text, showsLimits() ? kMsgUpperSize : kMsgUpperDeviation, cad::NumberRange(), value, refusal)) return false;
  // The box as shown (the figure it was written with) changes nothing.
  if (text != number(shownUpper())) {
    // The limits kind shows sizes, the record keeps deviations: with a nominal of 25, typing
    // 25.021 stores 0.021.
    upper = showsLimits() ? value - nominal : value;
    fitFigures = false;
  }
  return true;
}

bool CTQToleranceFormat::typeLower(const CString& text, CString* refusal) {
  double value = 0.0;
  if (!readBox(text, showsLimits() ? kMsgLowerSize : kMsgLowerDeviation, cad::NumberRange(), value, refusal)) return false;
  // The same rule as in typeUpper: a figure merely shown is not read back, so its rounding does
  // not reach the record and fitFigures survives.
  if (text != number(shownLower())) {
    // With a nominal of 25 and limits shown, 24.98 stores -0.02.
    lower = showsLimits() ? value - nominal : value;
    fitFigures = false;
  }
  return true;
}

// An existing symbol is never overwritten. True means that a symbol was found for the present
// deviations and stored, which chooseKind relies on.
bool CTQToleranceFormat::proposeSymbol(CDUDezUriLib* fits) {
  if (!symbol.IsEmpty() || !fits) return false;
  CString proposed;
  if (fits->getEqFitSymbol(nominal, upper, lower, proposed) != 0 || proposed.IsEmpty()) return false;
  symbol = proposed;
  return true;
}

// The reverse of proposeSymbol: the symbol is given and the deviations are replaced. On success
// fitFigures tells applyTo that they belong to the symbol.
bool CTQToleranceFormat::takeDeviations(CDUDezUriLib* fits) {
  if (!fits || symbol.IsEmpty() || fits->getDeviations(nominal, symbol, upper, lower) != 0) return false;
  fitFigures = true;
  return true;
}

void CTQToleranceFormat::chooseKind(int newKind, CDUDezUriLib* fits) {
  // The plain symbol kind may gain a symbol but leaves the deviations alone.
  if (newKind == 1) proposeSymbol(fits);
  // A symbol just proposed was derived from the present deviations, so they are kept. If "H7" was
  // already there, proposeSymbol returns false and the deviations are fetched for it. With no
  // symbol at all, takeDeviations does nothing either.
  if ((newKind == 3 || newKind == 4) && !proposeSymbol(fits)) takeDeviations(fits);
  kind = newKind;
}

// --- the resources --------------------------------------------------------------------------------

namespace {

// CRect wants the far corner, not the size: (12, 22, 32, 24) becomes 12, 22, 44, 46.
CRect formatAt(int x, int y, int width, int height) { return CRect(x, y, x + width, y + height); }

}  // namespace

void tqAddToleranceFormatResources(mfc::ResourceSet& set) {
  mfc::DialogTemplate dialog;
  dialog.id = IDD_TQ_TOLFORMAT;
  dialog.caption = "Tolerance format";
  dialog.size = CSize(232, 178);
  dialog.style = DS_MODALFRAME | DS_SETFONT;
  // BS_3STATE does not change state on a click, so selectKind alone decides which button looks
  // pressed. The six ids must stay consecutive, because DoDataExchange and OnCommand compute the
  // kind from the distance to the first one.
  const DWORD kind = BS_3STATE | BS_PUSHLIKE | BS_BITMAP | WS_TABSTOP;
  dialog.controls = {
      //  class          id                             text                place                style                               hidden
      {WC_TABCONTROL, IDC_TQ_TOLFORMAT_TAB,         "",                 formatAt(4, 4, 224, 150),  0,                                   false},
      {WC_BUTTON,     IDC_TQ_TOLFORMAT_KIND0,       "",                 formatAt(12, 22, 32, 24),  kind | WS_GROUP,                     false},
      {WC_BUTTON,     IDC_TQ_TOLFORMAT_KIND0 + 1,   "",                 formatAt(47, 22, 32, 24),  kind,                                false},
      {WC_BUTTON,     IDC_TQ_TOLFORMAT_KIND0 + 2,   "",                 formatAt(82, 22, 32, 24),  kind,                                false},
      {WC_BUTTON,     IDC_TQ_TOLFORMAT_KIND0 + 3,   "",                 formatAt(117, 22, 32, 24), kind,                                false},
      {WC_BUTTON,     IDC_TQ_TOLFORMAT_KIND0 + 4,   "",                 formatAt(152, 22, 32, 24), kind,                                false},
      {WC_BUTTON,     IDC_TQ_TOLFORMAT_KIND0 + 5,   "",                 formatAt(187, 22, 32, 24), kind,                                false},
      {WC_STATIC,     IDC_TQ_TOLFORMAT_SIZELABEL,   "Basic size",       formatAt(12, 56, 70, 8),   0,                                   false},
      {WC_EDIT,       IDC_TQ_TOLFORMAT_SIZE,        "",                 formatAt(90, 54, 60, 12),  ES_AUTOHSCROLL | WS_BORDER,          false},
      {WC_STATIC,     IDC_TQ_TOLFORMAT_SYMBOLLABEL, "Tolerance symbol", formatAt(12, 74, 70, 8),   0,                                   false},
      {WC_BUTTON,     IDC_TQ_TOLFORMAT_SYMBOL,      "",                 formatAt(90, 72, 60, 13),  BS_OWNERDRAW | WS_TABSTOP,           false},
      {WC_STATIC,     IDC_TQ_TOLFORMAT_UPPERLABEL,  "Upper",            formatAt(12, 92, 70, 8),   0,                                   false},
      {WC_EDIT,       IDC_TQ_TOLFORMAT_UPPER,       "",                 formatAt(90, 90, 60, 12),  ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, false},
      {WC_STATIC,     IDC_TQ_TOLFORMAT_LOWERLABEL,  "Lower",            formatAt(12, 108, 70, 8),  0,                                   false},
      {WC_EDIT,       IDC_TQ_TOLFORMAT_LOWER,       "",                 formatAt(90, 106, 60, 12), ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, false},
      {WC_STATIC,     IDC_TQ_TOLFORMAT_JUSTLABEL,   "Justification",    formatAt(12, 124, 70, 8),  0,                                   false},
      {WC_COMBOBOX,   IDC_TQ_TOLFORMAT_JUST,        "",                 formatAt(90, 122, 60, 60), CBS_DROPDOWNLIST | WS_TABSTOP,       false},
      {WC_STATIC,     IDC_TQ_TOLFORMAT_SCALELABEL,  "Scale",            formatAt(12, 140, 70, 8),  0,                                   false},
      {WC_EDIT,       IDC_TQ_TOLFORMAT_SCALE,       "",                 formatAt(90, 138, 60, 12), ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, false},
      {WC_BUTTON,     IDOK,                         "OK",               formatAt(66, 158, 50, 14), BS_DEFPUSHBUTTON | WS_TABSTOP,       false},
      {WC_BUTTON,     IDCANCEL,                     "Cancel",           formatAt(120, 158, 50, 14), WS_TABSTOP,                         false},
      {WC_BUTTON,     IDC_TQ_TOLFORMAT_HELP,        "Help",             formatAt(174, 158, 50, 14), WS_TABSTOP,                         false},
  };
  set.add(dialog);
  tqAddToleranceFormatPictures(set);
}

// --- the menu button ------------------------------------------------------------------------------

void CTQMenuButton::addItem(int id, const CString& text) {
  // The popup menu must have been created before the first item is added, as OnInitDialog does.
  menu.AppendMenu(MF_STRING, static_cast<UINT_PTR>(id), text);
  // Kept by id so that openMenu can put the chosen text on the button.
  texts_[id] = text;
}

int CTQMenuButton::openMenu() {
  CRect rect;
  GetWindowRect(&rect);
  // TPM_RETURNCMD makes the call return the chosen id instead of sending a command, and 0 when the
  // menu is dismissed.
  const int item = static_cast<int>(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RETURNCMD, rect.left, rect.bottom, this));
  // Only a usual symbol goes onto the button at once. The two dialog items leave the label alone
  // until their dialog has returned a symbol.
  if (item >= kItemFirstUsual && texts_.count(item)) SetWindowText(texts_[item]);
  return item;
}

// Painted by hand because the button is owner-drawn: face and frame first, then the strip with its
// mark, the text and the focus dots.
void CTQMenuButton::DrawItem(LPDRAWITEMSTRUCT drawItem) {
  CDC* dc = drawItem ? CDC::FromHandle(drawItem->hDC) : nullptr;
  if (!dc) return;
  CRect rect = drawItem->rcItem;
  const COLORREF ink = GetSysColor(IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  dc->FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
  CBrush frame(GetSysColor(COLOR_BTNTEXT));
  dc->FrameRect(&rect, &frame);
  // Moved after the frame is drawn, so a pressed button shifts its contents by a pixel while its
  // border stays in place.
  if (drawItem->itemState & ODS_SELECTED) rect.OffsetRect(1, 1);
  // The strip at the right end: a separator, then a mark pointing down in its middle.
  const int strip = std::clamp(rect.Height(), 8, std::max(8, rect.Width() / 3));
  // The strip is as wide as the button is high, within 8 pixels and a third of the width: 20 for a
  // button of 90 by 20. The inner maximum keeps the upper bound from falling below 8, which
  // std::clamp requires.
  const int separator = rect.right - strip;
  const CRect line(separator, rect.top + 3, separator + 1, rect.bottom - 3);
  dc->FillSolidRect(&line, ink);
  const int middle = separator + (rect.right - separator) / 2, top = rect.top + (rect.Height() - 4) / 2;
  for (int row = 0; row < 4; ++row) {
    // Each row loses a pixel at both ends, giving widths of 7, 5, 3 and 1.
    const CRect span(middle - 3 + row, top + row, middle + 4 - row, top + row + 1);
    dc->FillSolidRect(&span, ink);
  }
  CRect textRect(rect.left + 2, rect.top, separator - 1, rect.bottom);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(ink);
  // DT_NOPREFIX draws an ampersand as itself instead of underlining the next character.
  dc->DrawText(GetWindowText(), &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (drawItem->itemState & ODS_FOCUS) {
    // A dotted rectangle inside the frame.
    const CRect focus(rect.left + 2, rect.top + 2, rect.right - 3, rect.bottom - 3);
    for (int x = focus.left; x <= focus.right; x += 2) dc->SetPixel(x, focus.top, ink), dc->SetPixel(x, focus.bottom, ink);
    for (int y = focus.top; y <= focus.bottom; y += 2) dc->SetPixel(focus.left, y, ink), dc->SetPixel(focus.right, y, ink);
  }
}

// --- the dialog ------------------------------------------------------------------------------------

CTQToleranceFormatDlg::CTQToleranceFormatDlg(CDUDezUriLib* fits, CWnd* parent)
    : CDialog(IDD_TQ_TOLFORMAT, parent), fits_(fits) {
  // Loaded in the order of the kinds, so index i serves as kind, button and picture alike.
  for (int i = 0; i < 6; ++i) pictures_[i].LoadBitmap(static_cast<UINT>(kFormatPictures[i]));
}

// Has to come after the record is loaded, since loadFrom resets the whole record, and before
// DoModal, since OnInitDialog reads it. Field 1 selects the upper box and 2 the lower; the lower
// deviation is passed with its sign.
void CTQToleranceFormatDlg::request(int field, double upper, double lower, bool limits) {
  record_.requestedField = field;
  record_.upper = upper;
  record_.lower = lower;
  record_.kind = limits ? 5 : 2;
}

// Only the controls are attached here. Values travel through showValues, OnCommand and OnOK
// instead.
void CTQToleranceFormatDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (int i = 0; i < 6; ++i) DDX_Control(dx, IDC_TQ_TOLFORMAT_KIND0 + i, kinds[i]);
  DDX_Control(dx, IDC_TQ_TOLFORMAT_SYMBOL, symbolButton);
  DDX_Control(dx, IDC_TQ_TOLFORMAT_UPPER, upperEdit);
  DDX_Control(dx, IDC_TQ_TOLFORMAT_LOWER, lowerEdit);
  DDX_Control(dx, IDC_TQ_TOLFORMAT_SCALE, scaleEdit);
  DDX_Control(dx, IDC_TQ_TOLFORMAT_SIZE, sizeEdit);
  DDX_Control(dx, IDC_TQ_TOLFORMAT_UPPERLABEL, upperLabel);
  DDX_Control(dx, IDC_TQ_TOLFORMAT_LOWERLABEL, lowerLabel);
  DDX_Control(dx, IDC_TQ_TOLFORMAT_SYMBOLLABEL, symbolLabel);
  DDX_Control(dx, IDC_TQ_TOLFORMAT_JUSTLABEL, justLabel);
  DDX_Control(dx, IDC_TQ_TOLFORMAT_SCALELABEL, scaleLabel);
  DDX_Control(dx, IDC_TQ_TOLFORMAT_SIZELABEL, sizeLabel);
  DDX_Control(dx, IDC_TQ_TOLFORMAT_JUST, justification);
  DDX_Control(dx, IDC_TQ_TOLFORMAT_TAB, tab);
  DDX_Control(dx, IDOK, okButton);
  DDX_Control(dx, IDCANCEL, cancelButton);
  DDX_Control(dx, IDC_TQ_TOLFORMAT_HELP, helpButton);
}

BOOL CTQToleranceFormatDlg::OnInitDialog() {
  // The base class runs DoDataExchange, which attaches the controls; everything below needs their
  // windows.
  CDialog::OnInitDialog();
  if (!rememberedPlace().IsRectEmpty()) MoveWindow(rememberedPlace());
  SetWindowText(tqDimMessage(kFormatMsgCaption));
  okButton.SetWindowText(tqDimMessage(kFormatMsgOk));
  cancelButton.SetWindowText(tqDimMessage(kFormatMsgCancel));
  helpButton.SetWindowText(tqDimMessage(kMsgHelp));
  sizeLabel.SetWindowText(tqDimMessage(kMsgSizeLabel));
  symbolLabel.SetWindowText(tqDimMessage(kMsgSymbolLabel));
  justLabel.SetWindowText(tqDimMessage(kMsgJustLabel));
  scaleLabel.SetWindowText(tqDimMessage(kMsgScaleLabel));
  // A button does not take over its bitmap, so the pictures are members that live as long as the
  // dialog.
  for (int i = 0; i < 6; ++i) kinds[i].SetBitmap(pictures_[i].GetSafeHandle());
  tab.InsertItem(0, tqDimMessage(kMsgTab));
  // The menu has to exist before addItem appends to it.
  symbolButton.menu.CreatePopupMenu();
  symbolButton.addItem(kItemDeviations, tqDimMessage(kMsgDeviationDialog));
  symbolButton.addItem(kItemFits, tqDimMessage(kMsgFitDialog));
  CStringList usual;
  // A missing library, a failed query or an empty list leaves just the two dialog items, without a
  // separator.
  if (fits_ && fits_->getUsualDeviations(usual) == 0 && !usual.IsEmpty()) {
    symbolButton.menu.AppendMenu(MF_SEPARATOR);
    int id = kItemFirstUsual;
    for (POSITION pos = usual.GetHeadPosition(); pos;) symbolButton.addItem(id++, usual.GetNext(pos));
  }
  for (int i = 0; i < 3; ++i) justification.AddString(tqDimMessage(kMsgJustBottom + i));
  // The position in the list is the DIMTOLJ value itself, 0 for bottom, so the order of the
  // strings matters.
  justification.SetCurSel(record_.justification);
  symbolButton.SetWindowText(record_.symbol);
  writing_ = true;
  scaleEdit.SetWindowText(number(record_.scale));
  sizeEdit.SetWindowText(number(record_.nominal));
  writing_ = false;
  // A fit such as "H7/g6" has no single pair of deviations to show, so it falls back to kind 1,
  // unless it was joined from two dimensions and uses kind 3 or 4.
  if (record_.symbol.Find('/') >= 0 && !(record_.fitPair && (record_.kind == 3 || record_.kind == 4))) record_.kind = 1;
  // Called once the texts are in place; it fills the value boxes and enables what the kind uses.
  selectKind(record_.kind);
  // Follows selectKind, which enables the box that is to receive the focus.
  if (record_.requestedField == 1 || record_.requestedField == 2) {
    CEdit& edit = record_.requestedField == 1 ? upperEdit : lowerEdit;
    GotoDlgCtrl(&edit);
    edit.SetSel(0, -1);
  }
  return TRUE;
}

void CTQToleranceFormatDlg::showValues() {
  // SetWindowText sends EN_CHANGE just as typing does. The flag lets OnCommand tell the two apart
  // and ignore this one.
  writing_ = true;
  upperEdit.SetWindowText(number(record_.shownUpper()));
  lowerEdit.SetWindowText(number(record_.shownLower()));
  writing_ = false;
  upperLabel.SetWindowText(tqDimMessage(record_.showsLimits() ? kMsgUpperSize : kMsgUpperDeviation));
  lowerLabel.SetWindowText(tqDimMessage(record_.showsLimits() ? kMsgLowerSize : kMsgLowerDeviation));
}

void CTQToleranceFormatDlg::selectKind(int kind) {
  // Before the first selection shownKind_ is negative and there is no button to release.
  if (shownKind_ >= 0) kinds[shownKind_].SetCheck(BST_UNCHECKED);
  record_.kind = kind;
  shownKind_ = kind;
  // The third state marks the current kind on these push-like buttons.
  kinds[kind].SetCheck(BST_INDETERMINATE);
  showValues();
  // Kind 2 uses symbol, values and justification, kind 5 symbol and values, kinds 3 and 4 symbol
  // and justification, kind 1 the symbol alone and kind 0 none. The scale follows the values. OnOK
  // relies on this, as it reads the boxes only when the upper one is enabled.
  const bool symbolOn = kind >= 1, valuesOn = kind == 2 || kind == 5, justOn = kind >= 2 && kind <= 4;
  symbolButton.EnableWindow(symbolOn);
  symbolLabel.EnableWindow(symbolOn);
  for (CWnd* w : {static_cast<CWnd*>(&upperEdit), static_cast<CWnd*>(&lowerEdit), static_cast<CWnd*>(&upperLabel),
                  static_cast<CWnd*>(&lowerLabel)})
    w->EnableWindow(valuesOn);
  justification.EnableWindow(justOn);
  justLabel.EnableWindow(justOn);
  scaleEdit.EnableWindow(valuesOn);
  scaleLabel.EnableWindow(valuesOn);
  const bool fit = record_.symbol.Find('/') >= 0;
  for (int i = 0; i < 6; ++i) {
    bool on = true;
    // For a fit, kinds 2 and 5 are closed because they show one pair of values; 3 and 4 need the
    // partner dimension. Kinds 0 and 1 stay open, so there is a choice left.
    if (fit && (i == 2 || i == 5)) on = false;
    if (fit && (i == 3 || i == 4) && !record_.fitPair) on = false;
    kinds[i].EnableWindow(on);
  }
}

void CTQToleranceFormatDlg::menuChoice(int item) {
  if (item == kItemDeviations || item == kItemFits) {
    if (!fits_) return;
    // The library dialogs work on copies, so leaving one without a result keeps the record as it
    // was.
    double size = record_.nominal;
    CString answer = record_.symbol;
    const int rc = item == kItemDeviations ? fits_->showDevDialog(size, answer) : fits_->showFitDialog(size, answer);
    if (rc != 0) return;
    record_.symbol = answer;
    symbolButton.SetWindowText(answer);
    if (item == kItemDeviations) {
      // The new symbol brings its own deviations; selectKind then shows them and sets the buttons
      // anew under the same kind.
      record_.takeDeviations(fits_);
      selectKind(record_.kind);
    } else {
      // The answer may be a whole fit, so the kind drops to plain symbol unless a joined pair
      // already uses kind 3 or 4.
      selectKind(record_.fitPair && (record_.kind == 3 || record_.kind == 4) ? record_.kind : 1);
    }
    return;
  }
  // A dismissed menu returns 0 and falls through without effect.
  if (item >= kItemFirstUsual) {
    // openMenu has already put the chosen text on the button, so it is read from there.
    record_.symbol = symbolButton.GetWindowText();
    record_.takeDeviations(fits_);
    selectKind(record_.kind);
  }
}

BOOL CTQToleranceFormatDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam), code = HIWORD(wParam);
  if (id >= IDC_TQ_TOLFORMAT_KIND0 && id < IDC_TQ_TOLFORMAT_KIND0 + 6 && code == BN_CLICKED) {
    const int kind = id - IDC_TQ_TOLFORMAT_KIND0;
    // The record changes first, as chooseKind may propose a symbol or fetch deviations; the button
    // text and selectKind then show the result.
    record_.chooseKind(kind, fits_);
    symbolButton.SetWindowText(record_.symbol);
    selectKind(kind);
    return TRUE;
  }
  if (id == IDC_TQ_TOLFORMAT_SYMBOL && code == BN_CLICKED) {
    menuChoice(symbolButton.openMenu());
    return TRUE;
  }
  if ((id == IDC_TQ_TOLFORMAT_UPPER || id == IDC_TQ_TOLFORMAT_LOWER) && code == EN_CHANGE) {
    if (writing_) return TRUE;
    // No refusal is passed, so a half-typed number such as "-" is passed over silently and the
    // last readable value stays. The box is not rewritten either, which would disturb the typing.
    if (id == IDC_TQ_TOLFORMAT_UPPER)
      record_.typeUpper(upperEdit.GetWindowText());
    else
      record_.typeLower(lowerEdit.GetWindowText());
    return TRUE;
  }
  if (id == IDC_TQ_TOLFORMAT_HELP && code == BN_CLICKED) {
    OnHelpInfo(nullptr);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CTQToleranceFormatDlg::OnOK() {
  // The boxes in use must read; a refusal names the box and nothing is taken.
  if (upperEdit.IsWindowEnabled()) {
    CString refusal;
    double scale = record_.scale;
    // A copy takes the values, because the upper box may read well before the lower one or the
    // scale is refused.
    CTQToleranceFormat typed = record_;
    // The tests stop at the first box that fails, so the message names that one. The scale must be
    // positive.
    if (!typed.typeUpper(upperEdit.GetWindowText(), &refusal) || !typed.typeLower(lowerEdit.GetWindowText(), &refusal) ||
        !readBox(scaleEdit.GetWindowText(), kMsgScaleLabel, cad::NumberRange::positive(), scale, &refusal)) {
      MessageBox(refusal);
      return;
    }
    record_ = typed;
    record_.scale = scale;
  }
  // Taken for every kind, even when the list is disabled and still shows the loaded value.
  record_.justification = justification.GetCurSel();
  // Stored while the window still exists, for OnInitDialog to use the next time.
  GetWindowRect(&rememberedPlace());
  EndDialog(IDOK);
}

BOOL CTQToleranceFormatDlg::OnHelpInfo(HELPINFO*) {
  if (TQKernelSrv* kernel = tqKernelSrv()) kernel->showHelp(kFormatHelpContext, "DUDEZURI.HLP");
  return TRUE;
}

// --- DIMTOLSYMB ------------------------------------------------------------------------------------

void cmdDimtolsymb() {
  CTQDimension* picked = nullptr;
  if (!CTQDimApp::selectDimension(&picked) || !picked) return;
  // Owns the picked dimension from here on, so the early returns below release it.
  std::unique_ptr<CTQDimension> dimension(picked);
  if (isAngularDimension(*dimension)) {
    acutPrintf("%s", tqDimMessage(kMsgNotHere));
    return;
  }
  CTQDimApp* app = tqDimApp();
  // May be null; the two library dialogs are then skipped when chosen, and no usual symbols are
  // listed.
  CDUDezUriLib* fits = app ? &app->fitsLibrary() : nullptr;
  CMenu menu;
  menu.CreatePopupMenu();
  menu.AppendMenu(MF_STRING, kItemDeviations, tqDimMessage(kMsgSymbolLabel));
  menu.AppendMenu(MF_STRING, kItemFits, tqDimMessage(kMsgFitDialog));
  menu.AppendMenu(MF_STRING, kSymbolItemFormat, tqDimMessage(kFormatMsgCaption));
  tqSetFitsStandard();
  CStringList usual;
  // The position in this list gives the symbol back from the menu id, so the ids must run without
  // gaps.
  std::vector<CString> usualItems;
  if (fits && fits->getUsualDeviations(usual) == 0 && !usual.IsEmpty()) {
    menu.AppendMenu(MF_SEPARATOR);
    int id = kSymbolItemFirstUsual;
    for (POSITION pos = usual.GetHeadPosition(); pos;) {
      usualItems.push_back(usual.GetNext(pos));
      menu.AppendMenu(MF_STRING, id++, usualItems.back());
    }
  }
  // The menu at the cursor, owned by a window of its own over the host's main window.
  TQUtilsSrv* utils = tqUtilsSrv();
  HWND main = utils ? utils->getAcadMainWindow() : nullptr;
  HWND owner = CreateWindowEx(0, "Static", "", WS_POPUP | WS_BORDER | WS_SYSMENU, 0, 0, 0, 0, main, nullptr, nullptr,
                              nullptr);
  POINT cursor = {0, 0};
  GetCursorPos(&cursor);
  // With TPM_RETURNCMD the answer is the id itself, 0 when nothing was chosen.
  const int item = static_cast<int>(
      TrackPopupMenu(menu.GetSafeHmenu(), TPM_LEFTALIGN | TPM_RETURNCMD, cursor.x, cursor.y, 0, owner, nullptr));
  if (owner) DestroyWindow(owner);
  double size = 0.0;
  if (item == 0 || !dimension->getMeasurement(size)) return;
  // Switched off only after the last early return. A return added between here and tqDimWatchOn
  // would leave the watch off.
  tqDimWatchOff();
  if (item == kItemDeviations) {
    // The symbol goes in as the starting choice and comes back as the answer; the dimension
    // changes only on a result of 0.
    CString symbol = dimension->getSymbolPart();
    if (fits && fits->showDevDialog(size, symbol) == 0) {
      dimension->setSymbolPart(symbol);
      dimension->update();
    }
  } else if (item == kItemFits) {
    CString symbol = dimension->getSymbolPart();
    // Half of a split fit is completed first, so a dimension with "H7" and a partner with "g6"
    // open the dialog with "H7/g6".
    if (symbol.Find('/') < 0) tqJoinFitSymbol(*dimension, symbol);
    if (fits && fits->showFitDialog(size, symbol) == 0) tqApplyFitPair(*dimension, symbol, true);
  } else if (item == kSymbolItemFormat) {
    // Declared before the dialog, so it is in place when the constructor loads the pictures and is
    // released after the dialog is gone.
    CTQResourceOverride resources;
    CTQToleranceFormatDlg dialog(fits);
    dialog.loadFrom(*dimension);
    if (dialog.DoModal() == IDOK) dialog.applyTo(*dimension);
  } else if (item - kSymbolItemFirstUsual < static_cast<int>(usualItems.size())) {
    // Ids 100 to 102 were handled above, so the index cannot be negative: item 103 is the first
    // usual symbol.
    dimension->setSymbolPart(usualItems[static_cast<size_t>(item - kSymbolItemFirstUsual)]);
    dimension->update();
  }
  // The name is copied out first, because the object is released on the next line and the
  // adjustment works by entity name.
  const CTQEname name = dimension->getEntityName();
  dimension.reset();
  tqDimWatchOn();
  ads_name ename;
  name.getAdsName(ename);
  // Reached after every choice, even when a dialog was cancelled.
  if (CTQDimEventHandler* h = tqDimHandler()) h->adjustDimension(ename);
}
