// FontSetting: the configured fonts of a run and how forms take them.

#include "shell/font_setting.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/property.h"
#include "shell/multimsg.h"
#include "shell/settings.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"

namespace FontSetting {

namespace {

// Twips below this are a control parked out of sight (at -75000 and around it).
constexpr double kParkedBelow = -56000;
constexpr double kParkedAt = -75000;

// What a control (or the form itself) was designed with.
struct Design {
    double left = 0, top = 0, width = 0, height = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    forms::Font font;
};

struct State {
    forms::Font main, greek, fixed;
    double factor = 0;
    bool initialised = false;
    bool adjust = false;
    // The design of each adjusted form (by window handle) and of its controls. Forms of this
    // runtime keep their geometry when they are unloaded, so a form that loads again is put back
    // to its design before it is adjusted: it grows once, however often it loads.
    std::map<long, std::map<const forms::Control*, Design>> designs;
    std::map<long, Design> formDesigns;
};
State gState;

// A step that fails (a value the font refuses) leaves its property as it was.
void Step(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

std::string Common(const char* name, const std::string& defaultValue) {
    return Settings::GetCommonSetting(name, defaultValue);
}

double Number(const char* name, const std::string& defaultValue) { return vbrt::Val(Common(name, defaultValue)); }

// A truth text sets the property; any other text leaves it.
void Truth(const char* name, const std::function<void(bool)>& set) {
    Step([&] { set(forms::ParseBool(Common(name, "False"))); });
}

// The character set of a setting; below 0: not set.
int Charset(const char* name) { return vbrt::CInt(Number(name, "-1")); }

// The face of the system's icon-title font: its name bytes up to the first NUL, at most 33.
std::string IconTitleFace() {
    std::string name = forms::IconTitleFont().Name();
    name = name.substr(0, name.find('\0'));
    return name.substr(0, 33);
}

void CopyFont(forms::Font& to, const forms::Font& from, double size) {
    Step([&] { to.SetName(from.Name()); });
    Step([&] { to.SetSize(size); });
    Step([&] { to.SetBold(from.Bold()); });
    Step([&] { to.SetItalic(from.Italic()); });
    Step([&] { to.SetCharset(from.Charset()); });
}

double Scaled(double value) { return std::floor(value * gState.factor + 0.5); }

Design DesignOf(const forms::Control& control) {
    Design d;
    if (control.HasFont()) d.font = control.GetFont();
    if (control.IsKind(forms::ControlKind::Line)) {
        const auto& line = static_cast<const forms::Line&>(control);
        d.x1 = line.X1(), d.y1 = line.Y1(), d.x2 = line.X2(), d.y2 = line.Y2();
    } else if (control.HasPosition()) {
        d.left = control.Left(), d.top = control.Top();
        if (control.HasSize()) d.width = control.Width(), d.height = control.Height();
    }
    return d;
}

void Restore(forms::Control& control, const Design& d) {
    if (control.HasFont()) Step([&] { control.SetFont(d.font); });
    if (control.IsKind(forms::ControlKind::Line)) {
        auto& line = static_cast<forms::Line&>(control);
        Step([&] { line.SetX1(d.x1), line.SetY1(d.y1), line.SetX2(d.x2), line.SetY2(d.y2); });
    } else if (control.HasPosition()) {
        if (control.HasSize()) Step([&] { control.Move(d.left, d.top, d.width, d.height); });
        else Step([&] { control.Move(d.left, d.top); });
    }
}

// Puts a form adjusted before back to its design; remembers the design of one adjusted now.
void BackToDesign(forms::Form& form) {
    const long handle = form.hWnd();
    auto& controls = gState.designs[handle];
    if (controls.empty() && !gState.formDesigns.count(handle)) {
        for (const forms::Control* control : form.Controls()) controls[control] = DesignOf(*control);
        Design& own = gState.formDesigns[handle];
        own.width = form.Width(), own.height = form.Height(), own.font = form.GetFont();
        return;
    }
    for (forms::Control* control : form.Controls()) {
        auto found = controls.find(control);
        if (found != controls.end()) Restore(*control, found->second);
    }
    const Design& own = gState.formDesigns[handle];
    Step([&] { form.SetFont(own.font); });
    Step([&] {
        form.SetWidth(own.width);
        form.SetHeight(own.height);
    });
}

void ApplyToControl(forms::Control& control) {
    using forms::ControlKind;
    if (control.IsKind(ControlKind::Menu)) return;
    if (control.HasFont()) {
        Step([&] {
            forms::Font font = control.GetFont();
            const std::string& tag = control.Tag();
            if (tag == "!") return;
            if (tag == "Greek")
                CopyFont(font, gState.greek, font.Size() * gState.greek.Size() / 9.75);
            else
                CopyFont(font, gState.main, gState.main.Size());
            control.SetFont(font);
        });
    }
    if (control.IsKind(ControlKind::Line)) {
        auto& line = static_cast<forms::Line&>(control);
        Step([&] { line.SetX1(Scaled(line.X1())); });
        Step([&] { line.SetX2(Scaled(line.X2())); });
        Step([&] { line.SetY1(Scaled(line.Y1())); });
        Step([&] { line.SetY2(Scaled(line.Y2())); });
        return;
    }
    if (!control.HasPosition()) return;
    Step([&] {
        const double left = control.Left();
        control.SetLeft(left < kParkedBelow ? Scaled(left - kParkedAt) + kParkedAt : Scaled(left));
    });
    Step([&] { control.SetTop(Scaled(control.Top())); });
    if (!control.HasSize()) return;
    if (control.IsKind(ControlKind::Label) && static_cast<forms::Label&>(control).AutoSize()) return;
    Step([&] { control.SetWidth(Scaled(control.Width())); });
    // Heights scale too, a text box's of one line as well (its text fits in every language); a
    // combo box's height is left alone.
    Step([&] {
        if (!control.IsKind(ControlKind::ComboBox)) control.SetHeight(Scaled(control.Height()));
    });
}

}  // namespace

void InitFonts(bool standardSize) {
    State& s = gState;
    s.initialised = true;
    const int mainCharset = Charset("Font\\Charset");
    Step([&] { s.main.SetName(Common("Font\\Name", IconTitleFace())); });
    Step([&] { s.main.SetSize(standardSize ? 8.25 : Number("Font\\Size", "8.25")); });
    Truth("Font\\Bold", [&](bool b) { s.main.SetBold(b); });
    Truth("Font\\Italic", [&](bool b) { s.main.SetItalic(b); });
    Step([&] {
        if (mainCharset >= 0) s.main.SetCharset(mainCharset);
    });

    Step([&] { s.greek.SetName(Common("Font\\GreekName", "Symbol")); });
    Step([&] { s.greek.SetSize(Number("Font\\GreekSize", "9.75")); });
    Step([&] { s.greek.SetBold(s.main.Bold()); });
    Step([&] { s.greek.SetItalic(s.main.Italic()); });
    Step([&] {
        if (mainCharset >= 0) s.greek.SetCharset(mainCharset);
    });

    const bool japanese = MultiMsg::GetMessageLanguage() == "JP";
    Step([&] { s.fixed.SetName(Common("Font\\FixedName", japanese ? "MS PGOTHIC" : "Courier New")); });
    Step([&] { s.fixed.SetSize(Number("Font\\FixedSize", japanese ? "9" : "8.25")); });
    Truth("Font\\FixedBold", [&](bool b) { s.fixed.SetBold(b); });
    Truth("Font\\FixedItalic", [&](bool b) { s.fixed.SetItalic(b); });
    Step([&] {
        const int charset = Charset("Font\\FixedCharset");
        if (charset >= 0) s.fixed.SetCharset(charset);
    });

    Step([&] { s.main.SetSize(std::clamp(s.main.Size(), 6.0, 12.0)); });
    Step([&] { s.greek.SetSize(std::clamp(s.greek.Size(), 7.0, 14.0)); });

    s.factor = 1;
    Step([&] { s.factor = Number("Font\\Resizing", "1"); });
    if (!(s.factor == 1 && std::floor(s.main.Size()) == 8)) {
        s.factor = s.main.Size() / 8.25 * s.factor;
        if (s.factor < 0.85) s.factor = 0.85;
    }
    const bool standard = s.factor == 1 && s.main.Name() == "MS Sans Serif" && s.greek.Name() == "Symbol" &&
                          vbrt::CInt(s.greek.Size()) == 10 && !s.main.Bold() && !s.main.Italic();
    s.adjust = !standard || MultiMsg::GetMessageLanguage() != "EN";
}

void ApplyFonts(forms::Form& form, bool standardSize) {
    if (!gState.initialised) InitFonts(standardSize);
    if (!gState.adjust) return;
    BackToDesign(form);
    for (forms::Control* control : form.Controls()) ApplyToControl(*control);
    Step([&] {
        forms::Font font = form.GetFont();
        CopyFont(font, gState.main, gState.main.Size());
        form.SetFont(font);
    });
    Step([&] { form.SetWidth(Scaled(form.Width() - 90) + 90); });
    Step([&] { form.SetHeight(Scaled(form.ScaleHeight()) + (form.Height() - form.ScaleHeight())); });
}

void ApplyFixedFont(forms::Control& control) {
    if (!gState.initialised) InitFonts(false);
    Step([&] {
        forms::Font font = control.GetFont();
        CopyFont(font, gState.fixed, gState.fixed.Size());
        control.SetFont(font);
    });
}

double GetFontScale() {
    if (gState.factor == 0) InitFonts(false);
    return gState.factor;
}

const forms::Font& MainFont() { return gState.main; }
const forms::Font& GreekFont() { return gState.greek; }
const forms::Font& FixedFont() { return gState.fixed; }
bool FormsNeedAdjusting() { return gState.adjust; }

void ResetFonts() { gState = State{}; }

}  // namespace FontSetting
