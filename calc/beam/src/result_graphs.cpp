// The result tabs' values, the graph, its read-out and cursor, its .dat file and the sample count.

#include "beam/result_graphs.h"

#include <algorithm>
#include <cmath>

#include "beam/beam_picture.h"
#include "beam/calculation.h"
#include "beam/graphs.h"
#include "forms/dialogs.h"
#include "forms/keys.h"
#include "forms/picturebox.h"
#include "shell/multimsg.h"
#include "shell/strings_utils.h"
#include "vbrt/numbers.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"
#include "win/files.h"

namespace ResultGraphs {

namespace {

// Turns the calculated beam into what the result tabs show: a curve, its unit, a read-out under a
// movable cursor and a text file of the samples. The link between the steps is the model's
// results, where SampleX and GraphValues are read side by side by index. FillTabValues has to run
// for a tab first, because drawing, read-out and saving use the values as they stand and do not
// check which tab they belong to. The sample count functions at the end work apart from this, on a
// length or a typed text.
std::string Msg(const BeamModel& m, int metric, int inch) {
    return MultiMsg::GetProgramMessage(m.IsInch() ? inch : metric);
}

std::string UnitLabel(const BeamModel& m, int label) {
    const std::array<int, 2> messages = BeamGlb::UnitLabelMessages(label);
    return Msg(m, messages[0], messages[1]);
}

}  // namespace

void FillTabValues(BeamModel& m, int tab, int plane, BeamMessages& messages) {
    using namespace Vypocet;
    switch (tab) {
    case 3:
        ComputeStressMaxima(m);
        FillGraphValues(m, Curve::Deflection, 1, plane);
        break;
    case 4: ComputeShearForce(m, plane); break;
    // The moment is scaled here, before it is stored, so graph, read-out and file agree: 120
    // becomes 10 for an inch model, and 5000 becomes 5 for a metric one.
    case 5: FillGraphValues(m, Curve::Moment, m.IsInch() ? 1.0f / 12 : 0.001f, plane); break;
    case 6: FillGraphValues(m, Curve::Rotation, 1, plane); break;
    case 7: FillGraphValues(m, Curve::Deflection, 1, plane); break;
    case 8: ComputeBendingStress(m, plane); break;
    case 9: ComputeShearStress(m, plane); break;
    case 10: ComputeTorsionStress(m); break;
    case 11: ComputeTensionStress(m, messages); break;
    // A tab without a curve leaves the values of the last one in place.
    default: break;
    }
}

std::string ValueUnitCaption(const BeamModel& m, int tab) {
    switch (tab) {
    case 4: return UnitLabel(m, 5);
    case 5: return UnitLabel(m, 7);
    // Goes with ReadOutValue, which multiplies rotations by 1000: 0.0021 is shown as 2.1 with this
    // E-3 in the unit.
    case 6: return "E-3 " + MultiMsg::GetProgramMessage(73);
    case 7: return Msg(m, 66, 251);
    default: return Msg(m, 68, 241);
    }
}

int InitialIndex(const BeamModel& m, int tab) {
    if (tab == kDeflectionTab) return m.results.maxDeflectionIndex;
    if (tab == kBendingTab) return m.results.maxBendingIndex;
    // No sample has the index -1, so ReadOutValue returns an empty text for it and DrawCursor
    // draws nothing.
    return -1;
}

bool TabHasPlanes(int tab) { return tab <= 9; }

void DrawGraf(forms::PictureBox& pic, const BeamModel& m, BeamPicture& picture) {
    const BeamResults& r = m.results;
    pic.SetDrawMode(forms::vbCopyPen);
    pic.Cls();
    pic.SetForeColor(forms::vbWindowText);
    // The shorter list sets the limit, so a mismatch in length cannot lead to a read past the end.
    const size_t n = std::min(r.GraphValues.size(), r.SampleX.size());
    if (n == 0) return;
    float smallest = r.GraphValues[0], largest = r.GraphValues[0];
    for (size_t i = 1; i < n; ++i) {
        if (r.GraphValues[i] < smallest)
            smallest = r.GraphValues[i];
        else if (r.GraphValues[i] > largest)
            largest = r.GraphValues[i];
    }
    // A flat curve would give a range of no height. A constant 5 becomes 4 to 6, and the next step
    // widens that to 0 to 6 so that the zero line is in the picture.
    if (smallest == largest) largest += 1, smallest -= 1;
    picture.DrawGraphReferenceLines(pic, std::min(smallest, 0.0f), std::max(largest, 0.0f));
    pic.SetForeColor(forms::vbBlue);
    // The curve starts at the beam's left end with the first value; the loop then draws from the
    // second sample on.
    pic.SetCurrentX(0);
    pic.SetCurrentY(r.GraphValues[0]);
    for (size_t i = 1; i < n; ++i) pic.LineTo(r.SampleX[i], r.GraphValues[i]);
}

std::string ReadOutValue(const BeamModel& m, int tab, int v) {
    const std::vector<float>& values = m.results.GraphValues;
    if (v < 0 || static_cast<size_t>(v) >= values.size()) return "";
    const double value = values[static_cast<size_t>(v)];
    if (tab == kRotationTab) return StringsUtils::FormatRounded(value * 1000, 4);
    if (tab == kDeflectionTab) return StringsUtils::FormatRounded(value * (m.IsInch() ? 1000000.0 : 1000.0), 4);
    return StringsUtils::FormatRounded(value, 3);
}

std::string ReadOutX(const BeamModel& m, int v) {
    const std::vector<float>& x = m.results.SampleX;
    if (v < 0 || static_cast<size_t>(v) >= x.size()) return "";
    return StringsUtils::FormatRounded(x[static_cast<size_t>(v)], 4);
}

void DrawCursor(forms::PictureBox& pic, const BeamModel& m, int v) {
    const std::vector<float>& x = m.results.SampleX;
    if (v < 0 || static_cast<size_t>(v) >= x.size()) return;
    const double top = pic.ScaleTop(), bottom = pic.ScaleTop() + pic.ScaleHeight();
    // The draw mode tells whether a cursor is on the picture. DrawGraf sets the copy pen, so the
    // first call after it only switches to XOR and draws. Later calls first draw the old line
    // again, which removes it and brings back the curve beneath. The old place is taken from
    // CurrentX, so nothing may move that between two calls.
    if (pic.DrawMode() == forms::vbXorPen)
        pic.Line(pic.CurrentX(), top, pic.CurrentX(), bottom, forms::vbGreen);
    else
        pic.SetDrawMode(forms::vbXorPen);
    const double at = x[static_cast<size_t>(v)];
    pic.Line(at, top, at, bottom, forms::vbGreen);
}

int IndexAtMouse(const BeamModel& m, double x) {
    const std::vector<float>& s = m.results.SampleX;
    if (!(m.TotalLength > 0) || s.empty()) return 0;
    // The last sample at or before x; in mm the next one from 51 % of the way to it on.
    const auto after = std::upper_bound(s.begin(), s.end(), static_cast<float>(x));
    const size_t i = after == s.begin() ? 0 : static_cast<size_t>(after - s.begin()) - 1;
    // With samples at 0 and 10, a mouse at 6 gives the second sample in a metric model but still
    // the first in an inch model.
    if (!m.IsInch() && i + 1 < s.size() && x - s[i] >= 0.51 * (s[i + 1] - s[i])) return static_cast<int>(i + 1);
    return static_cast<int>(i);
}

int KeyStep(int value, int min, int max, int keyCode, int shift) {
    const int step = (shift & forms::vbCtrlMask) ? 10 : 1;
    int next = value;
    if (keyCode == forms::vbKeyLeft) next = value - step;
    if (keyCode == forms::vbKeyRight) next = value + step;
    // A step past either end is refused and not shortened: from 5 with a minimum of 0, Ctrl+Left
    // stays at 5.
    return next < min || next > max ? value : next;
}

std::string GraphDataText(const BeamModel& m) {
    const BeamResults& r = m.results;
    const size_t n = std::min(r.GraphValues.size(), r.SampleX.size());
    std::string text;
    for (size_t i = 0; i < n; ++i) text += vbrt::Str(r.SampleX[i]) + "," + vbrt::Str(r.GraphValues[i]) + "\r\n";
    return text;
}

bool SaveGraphData(forms::CommonDialog& dialog, const BeamModel& m, BeamMessages& messages) {
    dialog.FileName = "*.dat";
    dialog.DefaultExt = "dat";
    dialog.Filter = "*.dat|*.dat";
    try {
        dialog.ShowSave();
    } catch (const std::exception&) {
        // An exception from the dialog ends the save without a message.
        return false;
    }
    const std::string path = dialog.FileName;
    // An asterisk means the name is still the pattern set above, and no file was chosen.
    if (path.find('*') != std::string::npos) return false;
    if (win::writeFileAtomic(path, GraphDataText(m))) return true;
    messages.Warning(kMsgGraphNotSaved, " " + path);
    return false;
}

// Divides the length by a round step until 600 to 1500 samples result. The factors 2, 2.5 and 2
// multiply to 10, so the step runs through 1, 2, 5, 10 or 1, 0.5, 0.2, 0.1. A length of 5000 gives
// 5000, 2500, then 1000 samples at step 5. No factor is larger than 1500 / 600 = 2.5, so the
// search cannot jump over the range. A length that is zero, negative or not finite gives 0.
int SuggestedSampleCount(double L) {
    if (!(L > 0) || !std::isfinite(L)) return 0;
    static const double factors[] = {2, 2.5, 2};
    double c = 1;
    // Each pass moves c by a factor of at least 2; a few hundred passes span every Double.
    for (int k = 0; k < 4000; ++k) {
        const double q = L / c;
        if (q > 1500)
            c *= factors[k % 3];
        else if (q < 600)
            c /= factors[k % 3];
        else
            return static_cast<int>(vbrt::Int(L / c + 0.5));
    }
    return 0;
}

// Returns the count to put in the box, held between 100 and 32000. "250.7" becomes "250" and "40"
// becomes "100", both with a beep. A text whose conversion throws brings back the last accepted
// count without one.
std::string AcceptSampleCount(const std::string& text, const std::string& lastAccepted, bool& beep) {
    beep = false;
    double n = 0;
    try {
        const double typed = vbrt::Val(text);
        n = vbrt::Int(typed);
        beep = n != typed;   // a count is whole: the part cut off is said by the beep
    } catch (const std::exception&) {
        return lastAccepted;
    }
    if (n < 100) {
        beep = true;
        return "100";
    }
    if (n > 32000) {
        beep = true;
        return "32000";
    }
    return vbrt::CStr(static_cast<long>(n));
}

}  // namespace ResultGraphs
