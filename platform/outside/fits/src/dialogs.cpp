// The three dialogs of the limits-and-fits library over the headless MFC model. Their templates
// are registered under the library's own handle for the length of a dialog only, so that an
// unloaded library leaves no resource behind.
#include "dialogs.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fits/general.h"
#include "mfc/combobox.h"
#include "mfc/controls.h"
#include "mfc/dialog.h"
#include "mfc/resources.h"
#include "win/shell.h"

namespace fits {

namespace {

// Set by setHelpCallback and read by OnHelpInfo; null means that no help is called. It is atomic,
// so the callback can be replaced from another thread while a dialog runs.
std::atomic<DuDezUriHelpProc> gHelp{nullptr};

// The library's resource handle: an address inside the library, unique in the process.
const char kAnchor = 0;
HINSTANCE resourceHandle() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&kAnchor)); }

// The angle dialog reuses the numbers 1002 to 1008 for its own controls, which works because an id
// is looked up within one dialog. kInfo1 to kInfo3 must stay consecutive, since FitDialog::show
// counts up from kInfo1.
enum {
  kIdHelp = 9,
  kSize = 1002,
  kFirstRadio = 1003,
  kSecondRadio = 1004,
  kZoneList = 1005,
  kShaftList = 1006,
  kFitList = 1007,
  kInfo1 = 1008,
  kInfo2 = 1009,
  kInfo3 = 1010,
  // angle dialog
  kAngleText = 1002,
  kGradeList = 1003,
  kUnitList = 1004,
  kUpper = 1005,
  kLower = 1006,
  kLimits = 1007,
  kDecimals = 1008,
};

mfc::DialogControl label(const char* text, CRect r) { return {WC_STATIC, -1, text, r, 0, false}; }
mfc::DialogControl control(const char* cls, int id, const char* text, CRect r, DWORD style = 0) {
  return {cls, id, text, r, style, false};
}

void addButtons(mfc::DialogTemplate& t, int y) {
  t.controls.push_back(control(WC_BUTTON, IDOK, "OK", CRect(6, y, 56, y + 14), BS_DEFPUSHBUTTON));
  t.controls.push_back(control(WC_BUTTON, IDCANCEL, "Cancel", CRect(62, y, 112, y + 14)));
  t.controls.push_back(control(WC_BUTTON, kIdHelp, "&Help", CRect(118, y, 168, y + 14)));
}

// Built once at the first call and kept in a static, so the pointer that runModal registers stays
// valid for the whole dialog. Each template's id is also the help id that the dialog classes pass
// to FitsDialog.
const mfc::ResourceSet& resources() {
  static const mfc::ResourceSet set = [] {
    mfc::ResourceSet s;
    mfc::DialogTemplate zone;
    zone.id = DUDEZURI_HELP_ZONE;
    zone.caption = "Tolerance Zone";
    zone.size = CSize(176, 110);
    zone.controls = {
        label("&Nominal size (mm):", CRect(6, 8, 70, 18)),
        control(WC_EDIT, kSize, "", CRect(74, 6, 130, 18)),
        control(WC_BUTTON, kFirstRadio, "&Hole", CRect(6, 26, 60, 36), BS_AUTORADIOBUTTON | WS_GROUP),
        control(WC_BUTTON, kSecondRadio, "&Shaft", CRect(64, 26, 120, 36), BS_AUTORADIOBUTTON),
        label("&Tolerance zone:", CRect(6, 44, 70, 54)),
        control(WC_COMBOBOX, kZoneList, "", CRect(74, 42, 130, 120), CBS_DROPDOWNLIST | WS_GROUP),
        control(WC_STATIC, kInfo1, "", CRect(6, 62, 170, 72)),
    };
    addButtons(zone, 90);
    s.add(zone);

    mfc::DialogTemplate fit;
    fit.id = DUDEZURI_HELP_FIT;
    fit.caption = "Fit";
    fit.size = CSize(176, 150);
    fit.controls = {
        label("&Nominal size (mm):", CRect(6, 8, 70, 18)),
        control(WC_EDIT, kSize, "", CRect(74, 6, 130, 18)),
        control(WC_BUTTON, kFirstRadio, "H&ole basis", CRect(6, 26, 80, 36), BS_AUTORADIOBUTTON | WS_GROUP),
        control(WC_BUTTON, kSecondRadio, "Sh&aft basis", CRect(84, 26, 160, 36), BS_AUTORADIOBUTTON),
        label("&Usual fits:", CRect(6, 44, 70, 54)),
        control(WC_COMBOBOX, kFitList, "", CRect(74, 42, 130, 120), CBS_DROPDOWNLIST | WS_GROUP),
        label("Ho&le:", CRect(6, 62, 40, 72)),
        control(WC_COMBOBOX, kZoneList, "", CRect(44, 60, 84, 140), CBS_DROPDOWNLIST),
        label("S&haft:", CRect(90, 62, 120, 72)),
        control(WC_COMBOBOX, kShaftList, "", CRect(124, 60, 164, 140), CBS_DROPDOWNLIST),
        control(WC_STATIC, kInfo1, "", CRect(6, 80, 170, 90)),
        control(WC_STATIC, kInfo2, "", CRect(6, 92, 170, 102)),
        control(WC_STATIC, kInfo3, "", CRect(6, 104, 170, 114)),
    };
    addButtons(fit, 130);
    s.add(fit);

    mfc::DialogTemplate angle;
    angle.id = DUDEZURI_HELP_ANGLE;
    angle.caption = "Angular Tolerance";
    angle.size = CSize(176, 140);
    angle.controls = {
        control(WC_STATIC, kAngleText, "", CRect(6, 6, 170, 16)),
        label("&Grade:", CRect(6, 24, 60, 34)),
        control(WC_COMBOBOX, kGradeList, "", CRect(64, 22, 120, 120), CBS_DROPDOWNLIST),
        label("U&nit:", CRect(6, 42, 60, 52)),
        control(WC_COMBOBOX, kUnitList, "", CRect(64, 40, 170, 120), CBS_DROPDOWNLIST),
        label("&Upper:", CRect(6, 60, 60, 70)),
        control(WC_EDIT, kUpper, "", CRect(64, 58, 120, 70)),
        label("&Lower:", CRect(6, 76, 60, 86)),
        control(WC_EDIT, kLower, "", CRect(64, 74, 120, 86)),
        control(WC_BUTTON, kLimits, "Li&mits", CRect(6, 92, 60, 102), BS_AUTOCHECKBOX),
        label("&Decimals:", CRect(64, 92, 100, 102)),
        control(WC_EDIT, kDecimals, "", CRect(104, 90, 130, 102)),
    };
    addButtons(angle, 120);
    s.add(angle);
    return s;
  }();
  return set;
}

// A deviation in mm from um: "+0.021", "-0.0105", "0".
std::string mm(double um) {
  // Zero is written without a sign; the format below would give "+0.0000" or "-0.0000".
  if (std::fabs(um) < 1e-9) return "0";
  char text[32];
  std::snprintf(text, sizeof text, "%+.4f", um / 1000.0);
  std::string s = text;   // three decimals at least: "-0.020", "+0.0065"
  if (s.back() == '0') s.pop_back();
  return s;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// A whole text that is a finite number.
bool parseNumber(const CString& text, double& value) {
  const std::string s = text.str();
  if (s.empty()) return false;
  char* end = nullptr;
  // strtod leaves end at the first character it could not use. Blanks after the number are passed
  // over, but a unit is not: "25 mm" stops at "m" and is refused. Infinity and NaN are read by
  // strtod and then fail isfinite.
  value = std::strtod(s.c_str(), &end);
  while (end && *end == ' ') ++end;
  return end && *end == '\0' && std::isfinite(value);
}

bool parseSize(const CString& text, double& size) {
  return parseNumber(text, size) && size > 0 && size <= kMaxNominal;
}

CString selectedText(CComboBox* list) {
  const int i = list->GetCurSel();
  return i < 0 ? CString() : list->GetLBText(i);
}

// Fills a drop list, keeping the chosen text when it is still there.
void fill(CComboBox* list, const std::vector<std::string>& items, const CString& keep) {
  list->ResetContent();
  for (const auto& item : items) list->AddString(item.c_str());
  // FindStringExact gives -1 for a text that is no longer in the list, and SetCurSel(-1) then
  // leaves the list without a choice.
  list->SetCurSel(keep.IsEmpty() ? -1 : list->FindStringExact(-1, keep));
}

// Copies a found value into `out`; false when there is none.
bool take(const std::optional<Deviations>& found, Deviations& out) {
  if (!found) return false;
  out = *found;
  return true;
}

// Common base of the three dialogs. The derived classes handle their own controls first and then
// pass the command on to OnCommand here, which the Help button depends on.
class FitsDialog : public CDialog {
public:
  explicit FitsDialog(UINT id) : CDialog(id) {}
  BOOL OnHelpInfo(HELPINFO*) override {
    // The pointer is loaded once and kept in a local, so the test and the call see the same value
    // even if setHelpCallback runs in between.
    if (DuDezUriHelpProc help = gHelp.load()) help(static_cast<int>(m_nIDHelp));
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == kIdHelp && HIWORD(wParam) == BN_CLICKED) return OnHelpInfo(nullptr);
    return CDialog::OnCommand(wParam, lParam);
  }
  CComboBox* combo(int id) const { return static_cast<CComboBox*>(GetDlgItem(id)); }
  // Refused input: a beep, and the dialog stays.
  static void refuse() { MessageBeep(0); }
};

// Runs a dialog with the library's templates in place. The set must be registered and its handle
// made current before DoModal, which needs the template. Afterwards the caller's handle is
// restored before the set is taken out, so the current handle does not stand for removed
// resources.
INT_PTR runModal(CDialog& dialog) {
  const HINSTANCE previous = AfxGetResourceHandle();
  mfc::registerResources(resourceHandle(), &resources());
  AfxSetResourceHandle(resourceHandle());
  const INT_PTR result = dialog.DoModal();
  AfxSetResourceHandle(previous);
  mfc::registerResources(resourceHandle(), nullptr);
  return result;
}

// size_ and symbol_ bring in the present values and carry out the answer. They change only in OnOK
// after the checks pass, and runZoneDialog copies them back.
class ZoneDialog : public FitsDialog {
public:
  ZoneDialog(double size, const std::string& symbol) : FitsDialog(DUDEZURI_HELP_ZONE), size_(size), symbol_(symbol) {}

  BOOL OnInitDialog() override {
    auto zone = parseZone(symbol_);
    // A symbol that does not parse opens the dialog on holes with no zone chosen. The radio button
    // and the size must be set before refill, which reads both from the controls.
    CheckDlgButton(zone && !zone->hole() ? kSecondRadio : kFirstRadio, BST_CHECKED);
    SetDlgItemText(kSize, number(size_).c_str());
    refill(zone ? CString(zone->symbol().c_str()) : CString());
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    // The zones on offer depend on the size and on the side, so a change of either rebuilds the
    // list. While the field holds no valid size, the list is empty and nothing is chosen.
    if ((id == kSize && code == EN_CHANGE) || ((id == kFirstRadio || id == kSecondRadio) && code == BN_CLICKED))
      refill(selectedText(combo(kZoneList)));
    else if (id == kZoneList && code == CBN_SELCHANGE)
      show();
    return FitsDialog::OnCommand(wParam, lParam);
  }
  void OnOK() override {
    double size = 0;
    const CString symbol = selectedText(combo(kZoneList));
    if (!parseSize(GetDlgItemText(kSize), size) || symbol.IsEmpty() || !deviations(symbol.str(), size)) return refuse();
    size_ = size;
    symbol_ = symbol.str();
    EndDialog(IDOK);
  }
  double size_;
  std::string symbol_;

private:
  void refill(const CString& keep) {
    double size = 0;
    const bool holes = IsDlgButtonChecked(kFirstRadio) == BST_CHECKED;
    fill(combo(kZoneList), parseSize(GetDlgItemText(kSize), size) ? offeredZones(holes, size) : std::vector<std::string>{},
         keep);
    show();
  }
  void show() {
    double size = 0;
    const CString symbol = selectedText(combo(kZoneList));
    // The text starts empty and is written in any case, so the line is cleared when the size or
    // the zone is missing.
    std::string text;
    if (parseSize(GetDlgItemText(kSize), size) && !symbol.IsEmpty())
      if (auto d = deviations(symbol.str(), size)) text = "Deviations: " + mm(d->upper) + " / " + mm(d->lower) + " mm";
    SetDlgItemText(kInfo1, text.c_str());
  }
};

// The hole and shaft lists decide the answer; the list of usual fits is a shortcut that sets both,
// and show keeps it in step with them. OnOK fills answer_ and leaves present_ as it was.
class FitDialog : public FitsDialog {
public:
  FitDialog(double size, const std::string& present) : FitsDialog(DUDEZURI_HELP_FIT), size_(size), present_(present) {}

  BOOL OnInitDialog() override {
    const size_t slash = present_.find('/');
    // A fit is shown only when both halves parse, a hole before a shaft.
    Zone hole, shaft;
    bool known = false;
    if (slash != std::string::npos) {
      const auto h = parseZone(present_.substr(0, slash)), s = parseZone(present_.substr(slash + 1));
      if (h && h->hole() && s && !s->hole()) {
        hole = *h;
        shaft = *s;
        known = true;
      }
    }
    // Shaft basis is chosen when the shaft is h and the hole is not H: "G7/h6" opens there, while
    // "H7/h6", which is in both lists of usual fits, opens as hole basis.
    const bool shaftBasis = known && shaft.letters == "h" && hole.letters != "H";
    CheckDlgButton(shaftBasis ? kSecondRadio : kFirstRadio, BST_CHECKED);
    SetDlgItemText(kSize, number(size_).c_str());
    refill(known ? CString(hole.symbol().c_str()) : CString(), known ? CString(shaft.symbol().c_str()) : CString());
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if ((id == kSize && code == EN_CHANGE) || ((id == kFirstRadio || id == kSecondRadio) && code == BN_CLICKED)) {
      refill(selectedText(combo(kZoneList)), selectedText(combo(kShaftList)));
    } else if (id == kFitList && code == CBN_SELCHANGE) {
      const std::string fit = selectedText(combo(kFitList)).str();
      const size_t slash = fit.find('/');
      if (slash != std::string::npos) {
        // The halves of the fit are looked up in the two zone lists. show then reads those lists
        // back, so the deviations on display are those of the zones that were found.
        combo(kZoneList)->SetCurSel(combo(kZoneList)->FindStringExact(-1, fit.substr(0, slash).c_str()));
        combo(kShaftList)->SetCurSel(combo(kShaftList)->FindStringExact(-1, fit.substr(slash + 1).c_str()));
      }
      show();
    } else if ((id == kZoneList || id == kShaftList) && code == CBN_SELCHANGE) {
      show();
    }
    return FitsDialog::OnCommand(wParam, lParam);
  }
  void OnOK() override {
    double size = 0;
    const CString hole = selectedText(combo(kZoneList)), shaft = selectedText(combo(kShaftList));
    if (!parseSize(GetDlgItemText(kSize), size) || hole.IsEmpty() || shaft.IsEmpty()) return refuse();
    auto h = deviations(hole.str(), size);
    auto s = deviations(shaft.str(), size);
    if (!h || !s) return refuse();
    size_ = size;
    // The deviations go out in um with the symbol, already worked out for the accepted size.
    answer_ = {hole.str() + "/" + shaft.str(), *h, *s};
    EndDialog(IDOK);
  }
  double size_;
  std::string present_;
  FitAnswer answer_;

private:
  void refill(const CString& hole, const CString& shaft) {
    double size = 0;
    const bool valid = parseSize(GetDlgItemText(kSize), size);
    const bool holeBasis = IsDlgButtonChecked(kFirstRadio) == BST_CHECKED;
    // The usual fits whose zones exist at this size.
    std::vector<std::string> fits;
    for (const auto& f : holeBasis ? usualHoleBasisFits() : usualShaftBasisFits()) {
      const size_t slash = f.find('/');
      // valid is tested first, so with an unusable size the list of usual fits stays empty.
      if (valid && deviations(f.substr(0, slash), size) && deviations(f.substr(slash + 1), size)) fits.push_back(f);
    }
    const std::string present = hole.str() + "/" + shaft.str();
    fill(combo(kFitList), fits, present.c_str());
    fill(combo(kZoneList), valid ? offeredZones(true, size) : std::vector<std::string>{}, hole);
    fill(combo(kShaftList), valid ? offeredZones(false, size) : std::vector<std::string>{}, shaft);
    show();
  }
  void show() {
    double size = 0;
    std::string texts[3];
    const CString hole = selectedText(combo(kZoneList)), shaft = selectedText(combo(kShaftList));
    // A pair that is not among the listed usual fits is not found, and the -1 clears the choice:
    // after "H7/g6", a change of the shaft to g5 leaves the fit list blank.
    combo(kFitList)->SetCurSel(combo(kFitList)->FindStringExact(-1, (hole.str() + "/" + shaft.str()).c_str()));
    if (parseSize(GetDlgItemText(kSize), size)) {
      Deviations h, s;
      const bool haveHole = !hole.IsEmpty() && take(deviations(hole.str(), size), h);
      const bool haveShaft = !shaft.IsEmpty() && take(deviations(shaft.str(), size), s);
      if (haveHole) texts[0] = "Hole " + hole.str() + ": " + mm(h.upper) + " / " + mm(h.lower) + " mm";
      if (haveShaft) texts[1] = "Shaft " + shaft.str() + ": " + mm(s.upper) + " / " + mm(s.lower) + " mm";
      if (haveHole && haveShaft) {
        // The greatest clearance pairs the largest hole with the smallest shaft, the least one the
        // smallest hole with the largest shaft. A hole of +21 / 0 and a shaft of -7 / -20 give
        // most = 41 and least = 7, a clearance fit of +0.007 to +0.041 mm.
        const double most = h.upper - s.lower, least = h.lower - s.upper;   // clearances
        // least = 0 still counts as clearance, as with H7/h6, and most = 0 as interference.
        // Interference is a negative clearance with its sign turned: a shaft of +35 / +22 in a
        // hole of +21 / 0 gives most = -1 and least = -35, shown as +0.001 to +0.035 mm.
        if (least >= 0)
          texts[2] = "Clearance fit: " + mm(least) + " to " + mm(most) + " mm";
        else if (most <= 0)
          texts[2] = "Interference fit: " + mm(-most) + " to " + mm(-least) + " mm";
        else
          texts[2] = "Transition fit: clearance up to " + mm(most) + ", interference up to " + mm(-least) + " mm";
      }
    }
    for (int i = 0; i < 3; ++i) SetDlgItemText(kInfo1 + i, texts[i].c_str());
  }
};

constexpr double kPi = 3.14159265358979323846;
// The index is both the unit number of AngleAnswer and the position in the unit list, so the order
// must match fromDegrees and toDegrees.
const char* const kUnits[] = {"Decimal degrees", "Degrees/minutes/seconds", "Grads", "Radians"};

double fromDegrees(double degrees, int unit) {
  return unit == 2 ? degrees * 400.0 / 360.0 : unit == 3 ? degrees * kPi / 180.0 : degrees;
}
double toDegrees(double value, int unit) { return unit == 2 ? value * 360.0 / 400.0 : unit == 3 ? value * 180.0 / kPi : value; }

// The two edit fields hold the deviations in the unit of unit_, which must change together with
// their text. angle_ is shown but takes no part in the calculation; length_ selects the tolerance.
class AngleDialog : public FitsDialog {
public:
  AngleDialog(double angle, double length, const AngleAnswer& present)
      : FitsDialog(DUDEZURI_HELP_ANGLE), angle_(angle), length_(length), answer_(present) {}

  BOOL OnInitDialog() override {
    // The unit serves as an index into kUnits below, so a value outside 0 to 3 has to be replaced
    // first.
    if (answer_.unit < 0 || answer_.unit > 3) answer_.unit = 0;
    if (answer_.decimals < 0 || answer_.decimals > 8) answer_.decimals = 4;
    SetDlgItemText(kAngleText, ("Angle " + number(angle_) + " deg, length " + number(length_) + " mm").c_str());
    std::vector<std::string> grades = angularGrades();
    for (const char* c : {"f", "m", "c", "v"}) grades.push_back(c);
    fill(combo(kGradeList), grades, CString());
    fill(combo(kUnitList), {kUnits[0], kUnits[1], kUnits[2], kUnits[3]}, kUnits[answer_.unit]);
    unit_ = answer_.unit;
    // This must come before setValues, which reads the number of decimals from the field.
    SetDlgItemText(kDecimals, std::to_string(answer_.decimals).c_str());
    setValues(answer_.upper, answer_.lower);
    CheckDlgButton(kLimits, answer_.limits ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == kGradeList && code == CBN_SELCHANGE) {
      const std::string grade = selectedText(combo(kGradeList)).str();
      std::optional<double> half;
      // An AT grade covers the whole width and is halved, while a general class already gives the
      // deviation to one side. AT8 at a length of 50 mm is 500 microradians or about 0.0286
      // degrees, shown as 0.0143 and -0.0143 with four decimals; class m gives 0.5 degrees each
      // way. Class letters have no AT value and so reach the second call.
      if (auto at = angularTolerance(grade, length_)) half = *at / 2;
      else half = generalAngular(grade, length_);
      if (half) setValues(fromDegrees(*half, unit_), fromDegrees(-*half, unit_));
      else refuse();
    } else if (id == kUnitList && code == CBN_SELCHANGE) {
      const int unit = combo(kUnitList)->GetCurSel();
      double upper = 0, lower = 0;
      // The fields are read in the old unit and rewritten in the new one by way of degrees. When
      // either holds no number, both texts stay and only unit_ follows the list.
      if (unit >= 0 && parseNumber(GetDlgItemText(kUpper), upper) && parseNumber(GetDlgItemText(kLower), lower))
        setValues(fromDegrees(toDegrees(upper, unit_), unit), fromDegrees(toDegrees(lower, unit_), unit));
      if (unit >= 0) unit_ = unit;
    }
    return FitsDialog::OnCommand(wParam, lParam);
  }
  void OnOK() override {
    double upper = 0, lower = 0, decimals = 0;
    // The number of decimals must be whole and lie in 0 to 8: 2.5 is refused here, although
    // decimals() cuts it to 2 for display.
    if (!parseNumber(GetDlgItemText(kUpper), upper) || !parseNumber(GetDlgItemText(kLower), lower) ||
        !parseNumber(GetDlgItemText(kDecimals), decimals) || decimals < 0 || decimals > 8 ||
        decimals != std::floor(decimals))
      return refuse();
    answer_ = {unit_, upper, lower, IsDlgButtonChecked(kLimits) == BST_CHECKED ? 1 : 0, static_cast<int>(decimals)};
    EndDialog(IDOK);
  }
  double angle_, length_;
  AngleAnswer answer_;
  int unit_ = 0;

private:
  // Falls back to 4 while the field is empty or out of range, so a newly chosen grade can still be
  // written out.
  int decimals() {
    double d = 0;
    return parseNumber(GetDlgItemText(kDecimals), d) && d >= 0 && d <= 8 ? static_cast<int>(d) : 4;
  }
  void setValues(double upper, double lower) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals(), upper);
    SetDlgItemText(kUpper, text);
    std::snprintf(text, sizeof text, "%.*f", decimals(), lower);
    SetDlgItemText(kLower, text);
  }
};

}  // namespace

void setHelpCallback(DuDezUriHelpProc help) { gHelp.store(help); }

// A result other than IDOK, whatever its cause, comes back as IDCANCEL with both arguments
// untouched.
int runZoneDialog(double& size, std::string& symbol) {
  ZoneDialog dialog(size, symbol);
  if (runModal(dialog) != IDOK) return IDCANCEL;
  size = dialog.size_;
  symbol = dialog.symbol_;
  return IDOK;
}

int runFitDialog(double& size, const std::string& present, FitAnswer& answer) {
  FitDialog dialog(size, present);
  if (runModal(dialog) != IDOK) return IDCANCEL;
  size = dialog.size_;
  answer = dialog.answer_;
  return IDOK;
}

// answer is input and output: it fills the fields at the start and is replaced as a whole on IDOK.
int runAngleDialog(double angle, double length, AngleAnswer& answer) {
  AngleDialog dialog(angle, length, answer);
  if (runModal(dialog) != IDOK) return IDCANCEL;
  answer = dialog.answer_;
  return IDOK;
}

}  // namespace fits
