// A shaft from a measured polyline (the cases of steps, cones, the axis and the table's size, and
// a whole POINTS value read from the host's answer), the link state colours of the element's
// controls, the current bore in its controls and the input lock.

#include <gtest/gtest.h>

#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "program_fixture.h"
#include "shaft/bore_display.h"
#include "shaft/link_colours.h"
#include "shaft/measured_shaft.h"
#include "shell/protocol.h"
#include "shell/xavlink.h"
#include "win/recorder.h"
#include "vbrt/numtext.h"
#include "xavlink/xavlink.h"

using namespace shafttest;

namespace {

// Elements as "d x l" (a cone "d>d1 x l").
std::vector<std::string> Steps(const ShaftModel& m) {
    std::vector<std::string> steps;
    for (int i = 1; i <= m.OuterCount; ++i) {
        const ShaftElement& e = m.Outer(i);
        std::string d = vbrt::CStr(e.d());
        if (e.type() == Cone) d += ">" + vbrt::CStr(e.param1());
        steps.push_back(d + " x " + vbrt::CStr(e.l()));
    }
    return steps;
}

TEST(MeasuredShaft, StepsFromThePolyline) {
    struct Row {
        const char* points;
        std::vector<std::string> steps;  // none: no shaft, the old one stays
    } rows[] = {
        {"0,0,0,20,50,20,50,15,80,15", {"40 x 50", "30 x 30"}},
        {"0,0,0,20,50,20,60,30,90,30", {"40 x 50", "40>60 x 10", "60 x 30"}},
        {"0,0,30,20", {"0>40 x 30"}},
        {"10,5,10,25,40,25", {"40 x 30"}},
        {"0,0,0,20,50,20,50,-5,80,-5", {"40 x 50"}},  // below the axis: the list ends
        {"0,0,0,20,50,20,", {"40 x 50"}},             // a trailing comma
        {"0,0,0,20,50,20,70", {"40 x 50"}},           // a number without its partner
        {"0,0,0,20,50,20,40,20,60,20", {"40 x 50", "40 x 20"}},  // going back is a step
        {"0,0,0,20", {}},
        {"0,0", {}},
        {"", {}},
        {"  12 ", {}},
        {"0,0,0,-20,50,-20", {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.points);
        ShaftModel m = MakeShaft({{7, 7}, {8, 8}, {9, 9}});
        m.CurrentElement = 3;
        bool built = Module1::BuildShaftFromPoints(r.points, m);
        EXPECT_EQ(built, !r.steps.empty());
        if (!built) {
            EXPECT_EQ(Steps(m), (std::vector<std::string>{"7 x 7", "8 x 8", "9 x 9"}));
            EXPECT_EQ(m.CurrentElement, 3);
            continue;
        }
        EXPECT_EQ(Steps(m), r.steps);
        EXPECT_EQ(m.CurrentElement, 1);
        for (int i = 1; i <= m.OuterCount; ++i) {
            EXPECT_EQ(m.Outer(i).at(kLeftEdgeKind), 1);
            EXPECT_EQ(m.Outer(i).at(kRightEdgeSize), 0);
        }
    }
}

class MeasuredLinksTest : public ProgramTest {
protected:
    void TearDown() override {
        XavLink::ResetLinks();
        ProgramTest::TearDown();
    }
};

// The host's answer with 30 steps (far more than 255 characters): the first 25 become the
// shaft, whole; the history of the shaft before is gone. A polyline without a step is
// reported and changes nothing.
TEST_F(MeasuredLinksTest, HostAnswerBuildsTheShaft) {
    std::string points = "0.000,0.000";
    for (int k = 1; k <= 30; ++k)
        points += "," + std::to_string(k * 10) + ".000," + std::to_string(10 + k % 3) + ".000";
    ASSERT_GT(points.size(), 400u);
    std::string answer;
    Protocol::OpenProtocol(answer);
    Protocol::PutKeyWord(answer, "PylarnCallParam", "MeasureType", "1");
    Protocol::PutKeyWord(answer, "PylarnCallParam", "POINTS", points);
    form().Combo1.SetText("55");
    form().Combo1.OnLostFocus();  // an edit: an undo level
    ASSERT_TRUE(editor().History().CanUndo());
    program->BuildFromMeasuredPoints(answer);
    ASSERT_EQ(model().OuterCount, 25);
    EXPECT_EQ(model().Outer(25).l(), 10);
    EXPECT_EQ(model().Outer(2).type(), Cone);
    EXPECT_EQ(model().CurrentElement, 1);
    EXPECT_EQ(form().Combo28.ListCount(), 25);
    EXPECT_EQ(form().Combo1.Text(), "0");  // the first step starts on the axis
    EXPECT_FALSE(editor().History().CanUndo());

    win::recorder().clear();
    Protocol::PutKeyWord(answer, "PylarnCallParam", "POINTS", "0,0,0,20");
    program->BuildFromMeasuredPoints(answer);
    EXPECT_EQ(model().OuterCount, 25);
    ASSERT_EQ(win::recorder().events("messagebox").size(), 1u);
    EXPECT_NE(win::recorder().events("messagebox")[0].field("text").find("measured polyline gives no shaft"),
              std::string::npos);
    Protocol::EraseProtocol(answer);
}

// Element 3 holds a ring groove, later a lock-nut thread: its controls show the state of d_3,
// l_3, rr_m_3 ...; element 2's do not.
TEST_F(MeasuredLinksTest, ElementControlsShowTheirVariablesState) {
    constexpr forms::Color kChanged = 0xFF00FF, kLinked = 0xC0FFC0, kBad = 0xFF, kNormalText = 0x80000008,
                           kNormalBack = 0x80000005;
    std::string protocol;
    Protocol::OpenProtocol(protocol);
    Protocol::PutKeyWord(protocol, "Synchronize", "ChangedVars", "D_3,rr_m_3,lw_tp_3,rr_n_3");
    ASSERT_EQ(Link_SetLinkFrom(protocol.c_str(), "l_3", "CALC2|x", 1, 0.0), 1);
    ASSERT_EQ(Link_SetLinkFrom(protocol.c_str(), "rr_n_3", "CALC2|x", 1, 0.0), 1);
    XavLink::ReadLinks(protocol);
    XavLink::AddBadVar("rr_m_3");
    model().Outer(3).at(kFeatureType) = RingGroove;
    form().Combo1.SetLocked(true);
    form().DCombo(5).SetForeColor(0x123456);
    editor().SelectElement(3);
    struct Row {
        forms::Control& control;
        forms::Color fore, back;
    } rows[] = {
        {form().Combo1, kChanged, kNormalBack},   // d_3 changed
        {form().Combo2, kNormalText, kLinked},    // l_3 linked
        {form().Combo3, kNormalText, kNormalBack},
        {form().DCombo(1), kChanged, kLinked},    // rr_n_3 changed and linked
        {form().DCombo(2), kBad, kNormalBack},    // rr_m_3 changed and bad: bad
        {form().DCombo(3), kNormalText, kNormalBack},
        {form().DCombo(5), 0x123456, form().DCombo(5).BackColor()},  // not the groove's: untouched
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.control.Name() + " " + std::to_string(r.control.Index()));
        EXPECT_EQ(r.control.ForeColor(), r.fore);
        EXPECT_EQ(r.control.BackColor(), r.back);
    }
    EXPECT_FALSE(form().Combo1.Locked());

    // The pitch input shows the variable the thread kind stores.
    model().Outer(3).at(kFeatureType) = LockNutThread;
    model().Outer(3).at(16) = 0;  // pitch in mm: lw_tp_3, changed
    editor().SelectElement(2);
    editor().SelectElement(3);
    EXPECT_EQ(form().DCombo(70).ForeColor(), kChanged);
    model().Outer(3).at(16) = 1;  // threads per inch: lw_tpi_3
    editor().SelectElement(2);
    EXPECT_EQ(form().Combo1.ForeColor(), kNormalText);  // d_2
    editor().SelectElement(3);
    EXPECT_EQ(form().DCombo(70).ForeColor(), kNormalText);
    Protocol::EraseProtocol(protocol);
}

// The load, support and material inputs: their variables are named by the stored keys (loads
// and supports numbered as stored, from 0), the material's by the key alone.
class CalculationForm : public forms::Form {
public:
    CalculationForm() : Form("frmCalc") {}
    forms::TextBox zx{*this, "TextZx"};
    forms::ControlArray<forms::TextBox> force{*this, "TextF"};
    forms::TextBox px{*this, "TextPx"};
    forms::TextBox e{*this, "TextE"};
    forms::TextBox ro{*this, "TextRo"};
};

TEST_F(MeasuredLinksTest, LoadSupportAndMaterialInputs) {
    constexpr forms::Color kChanged = 0xFF00FF, kNormalText = 0x80000008;
    std::string protocol;
    Protocol::OpenProtocol(protocol);
    Protocol::PutKeyWord(protocol, "Synchronize", "ChangedVars", "ZXrel_1,ZF2_1,PXrel_0,ro");
    XavLink::ReadLinks(protocol);
    CalculationForm f;
    for (int i = 0; i < 3; ++i) f.force.Create(i);
    ShaftModel m;
    m.Loads.resize(2);
    m.Supports.resize(1);
    m.CurrentLoad = 1;
    Module1::ShowLoadLinkColours(f, m);
    Module1::ShowSupportLinkColours(f, m);
    Module1::ShowMaterialLinkColours(f);
    EXPECT_EQ(f.zx.ForeColor(), kChanged);
    EXPECT_EQ(f.force(0).ForeColor(), kNormalText);
    EXPECT_EQ(f.force(2).ForeColor(), kChanged);
    EXPECT_EQ(f.px.ForeColor(), kChanged);
    EXPECT_EQ(f.ro.ForeColor(), kChanged);
    EXPECT_EQ(f.e.ForeColor(), kNormalText);
    m.CurrentLoad = 0;
    Module1::ShowLoadLinkColours(f, m);
    EXPECT_EQ(f.zx.ForeColor(), kNormalText);
    Protocol::EraseProtocol(protocol);
}

// A window with the bore controls: the list leaves out the stretch without bore.
class BoreForm : public forms::Form {
public:
    BoreForm() : Form("frmBores") {
        for (const char* b : {"1", "2", "3", "4"}) list.AddItem(b);
    }
    forms::ComboBox list{*this, "cboInnerElements"};
    forms::ComboBox diameter{*this, "cboHoleDiameter"};
    forms::ComboBox length{*this, "cboHoleLength"};
};

TEST_F(MeasuredLinksTest, CurrentBoreAndInputLock) {
    BoreForm bores;
    ShaftModel m;
    m.InnerCount = 5;
    double sizes[][2] = {{10, 20}, {12.5, 40}, {0, 50}, {8, 10}, {6, 5}};
    for (int k = 1; k <= 5; ++k) m.Inner(k).at(kDiameter) = sizes[k - 1][0], m.Inner(k).at(kLength) = sizes[k - 1][1];
    EXPECT_EQ(Module1::MiddleHole(m), 3);
    struct Row {
        int current;
        int index;
        const char *d, *l;
    } rows[] = {{2, 1, "12.5", "40"}, {4, 2, "8", "10"}, {1, 0, "10", "20"}, {5, 3, "6", "5"}};
    for (const Row& r : rows) {
        m.CurrentInnerElement = static_cast<int16_t>(r.current);
        Module1::ShowCurrentInnerElement(bores, m, Module1::MiddleHole(m));
        EXPECT_EQ(bores.list.ListIndex(), r.index) << r.current;
        EXPECT_EQ(bores.diameter.Text(), r.d);
        EXPECT_EQ(bores.length.Text(), r.l);
    }

    // Locked: every input but the element list; choosing an element unlocks its controls.
    Module1::LockInputControls(form());
    EXPECT_TRUE(form().Combo1.Locked());
    EXPECT_TRUE(form().DCombo(7).Locked());
    EXPECT_TRUE(form().Text1.Locked());
    EXPECT_EQ(form().Combo1.BackColor(), forms::vbButtonFace);
    EXPECT_FALSE(form().Combo28.Locked());
    editor().SelectElement(3);
    EXPECT_FALSE(form().Combo1.Locked());
}

}  // namespace
