// Tests of the numeric input fields and list controls: the key filters of both programs, Enter,
// tidying numeric combo boxes, selecting and filling lists, editable state, drop-down.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/app.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/keys.h"
#include "forms/runtime.h"
#include "shell/assistant_seam.h"
#include "shell/common.h"
#include "shell/input_controls.h"
#include "shell/multimsg.h"
#include "shell/program_rules.h"
#include "shell_fixture.h"
#include "win/recorder.h"
#include "win/testing.h"

namespace {

class InputControlsTest : public win::test::RootTest {
protected:
    InputControlsTest() : form("frmTest", runtime), text1(form, "Text1"), text2(form, "Text2"), combo(form, "Combo1") {}
    void SetUp() override {
        NewRunWithLibraries(root);
        form.Show();
        text1.SetFocus();
    }
    void TearDown() override { ProgramRules::SetRules(ProgramRules::Rules::Shaft); }
    static size_t Beeps() { return win::recorder().events("beep").size(); }

    forms::Runtime runtime;
    forms::Form form;
    forms::TextBox text1;
    forms::TextBox text2;
    forms::ComboBox combo;
};

using Filter = void (*)(forms::Control&, int&);

// The message log's entries: the text and the box it names.
class LoggingAssistant : public AssistantSeam {
public:
    std::vector<std::string> entries;
    void AddNewMessage(const std::string& text, int32_t, const std::string&, const std::string&, const std::string& controlId,
                       bool) override {
        entries.push_back(text + " [" + controlId + "]");
    }
};

}  // namespace

TEST_F(InputControlsTest, KeyFilters) {
    const Filter I = Tools3::FilterIntegerKey, N = Tools3::FilterNumberKey, S = Tools3::FilterSignedNumberKey,
                 F = Tools3::FilterFractionKey;
    const bool beam = true, shaft = false;
    struct Row {
        int line;
        bool beam;
        Filter filter;
        const char* text;
        long selStart, selLength;
        int typed;
        int result;  // 0: dropped with a beep
    } rows[] = {
        {1, shaft, I, "12", 2, 0, '5', '5'},
        {2, shaft, I, "12", 2, 0, ',', ','},   // as typed: the box refuses what is no whole number
        {3, shaft, I, "12", 2, 0, '.', '.'},
        {4, shaft, I, "12", 0, 0, '-', 0},
        {5, shaft, N, "", 0, 0, ',', ','},     // separators pass as typed: the number is read whole later
        {6, shaft, N, "1.5", 3, 0, ',', ','},
        {7, shaft, N, "1.5", 0, 3, '.', '.'},
        {8, shaft, S, "1.5", 0, 3, '.', '.'},
        {9, shaft, F, "1.5", 0, 3, '.', '.'},
        {10, shaft, S, "1.5", 3, 0, '.', '.'},
        {11, shaft, S, "12", 0, 0, '-', '-'},   // caret at the start
        {12, shaft, S, "12", 2, 0, '-', 0},
        {13, shaft, S, "-12", 0, 0, '-', 0},
        {14, shaft, N, "12", 0, 0, '-', 0},
        {15, shaft, F, "1", 1, 0, '/', '/'},
        {16, shaft, F, "1", 1, 0, ' ', ' '},
        {17, shaft, N, "1", 1, 0, '/', 0},
        {18, shaft, S, "1", 1, 0, ' ', ' '},    // a blank or apostrophe after a digit may group digits
        {41, beam, N, "1", 1, 0, '\'', '\''},
        {42, shaft, N, "1 ", 2, 0, ' ', 0},
        {43, shaft, N, "", 0, 0, ' ', 0},
        {19, shaft, N, "1", 1, 0, 'a', 0},
        {20, shaft, N, "1", 1, 0, 8, 8},        // backspace and other control codes pass
        {21, shaft, I, "1", 1, 0, 3, 3},
        {22, shaft, F, "1", 1, 0, ',', ','},
        {23, beam, N, "1.5", 0, 3, '.', '.'},   // the rest after replacing the selection has no "."
        {24, beam, N, "1.5", 1, 1, '.', '.'},
        {25, shaft, N, "1.5", 1, 1, '.', '.'},
        {26, beam, S, "1.5", 3, 0, '.', '.'},
        {27, beam, F, "1.5", 2, 1, ',', ','},
        {28, beam, S, "12", 0, 0, '-', '-'},
        {29, shaft, N, "1", 1, 0, 'e', 'e'},    // an exponent and its sign
        {30, beam, S, "2", 1, 0, 'E', 'E'},
        {31, shaft, I, "1", 1, 0, 'e', 0},
        {32, shaft, N, "1e", 2, 0, '-', '-'},
        {33, beam, F, "1E", 2, 0, '+', '+'},
        {34, shaft, N, "1", 1, 0, '+', 0},
        {44, shaft, I, "1", 0, 0, '+', '+'},    // a leading plus, as typed
        {45, beam, S, "-1", 0, 0, '+', 0},
        {35, shaft, I, "1e", 2, 0, '-', 0},
        {36, beam, S, "-12", 0, 3, '-', '-'},    // judged on the text it makes: the selection goes
        {37, shaft, S, "-12", 0, 1, '-', '-'},
        {38, shaft, S, "-12", 0, 2, '-', '-'},
        {39, beam, S, "--2", 0, 1, '-', 0},
        {40, shaft, S, "-12", 1, 2, '-', 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        ProgramRules::SetRules(r.beam ? ProgramRules::Rules::Beam : ProgramRules::Rules::Shaft);
        text1.SetText(r.text);
        text1.SetSelStart(r.selStart);
        text1.SetSelLength(r.selLength);
        Tools3::NoteEnteredText(text1);  // each row a box entered anew
        size_t beeps = Beeps();
        int key = r.typed;
        r.filter(text1, key);
        EXPECT_EQ(key, r.result);
        EXPECT_EQ(Beeps() - beeps, r.result == 0 ? 1u : 0u);
        EXPECT_EQ(text1.Text(), r.text);  // the filter itself types nothing
    }
}

TEST_F(InputControlsTest, TypingThroughAFilterAndEnter) {
    text1.OnKeyPress = [this](int& key) { Tools3::FilterNumberKey(text1, key); };
    form.TypeText("1,5,2");
    EXPECT_EQ(text1.Text(), "1,5,2");  // what the number reader judges when the box is left
    EXPECT_EQ(Beeps(), 0u);
    size_t beeps = Beeps();
    form.PressKey(forms::vbKeyReturn);
    EXPECT_EQ(text1.Text(), "1,5,2");  // nothing typed
    EXPECT_TRUE(text2.HasFocus());    // on to the next control
    EXPECT_EQ(Beeps(), beeps);
}

// A key refused is never left out between the keys around it: the keys that follow it at that
// place are refused too, so that the box never holds digits glued across what the user typed.
// A Backspace, or the caret moved, starts afresh.
TEST_F(InputControlsTest, KeysAfterARefusedKeyAreNotGluedToTheNumber) {
    const struct {
        Filter filter;
        const char* typed;
        const char* box;
        size_t beeps;
    } cases[] = {
        {Tools3::FilterNumberKey, "210000 N/mm2", "210000 ", 5},
        {Tools3::FilterNumberKey, "1,5a,2", "1,5", 3},
        {Tools3::FilterIntegerKey, "10.5", "10.5", 0},   // as typed: the box refuses it when left
        {Tools3::FilterIntegerKey, "10e5", "10", 2},
        {Tools3::FilterSignedNumberKey, "200 000", "200 000", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        text1.OnKeyPress = [&](int& key) { c.filter(text1, key); };
        text1.SetText("");
        const size_t beeps = Beeps();
        form.TypeText(c.typed);
        EXPECT_EQ(text1.Text(), c.box);
        EXPECT_EQ(Beeps() - beeps, c.beeps);
    }
    // Backspace starts afresh.
    text1.OnKeyPress = [&](int& key) { Tools3::FilterNumberKey(text1, key); };
    text1.SetText("");
    form.TypeText("12x3");
    EXPECT_EQ(text1.Text(), "12");
    form.PressKey(forms::vbKeyBack);
    form.TypeText("5");
    EXPECT_EQ(text1.Text(), "15");
}

// Keys typed into a number box and the box left: the box holds the keys as typed and is read as a
// protocol's number is; an ambiguous or broken number is refused naming the box's caption, the
// text and the reason, the box showing its value again with the focus. A box never takes another
// number than the one typed.
TEST_F(InputControlsTest, ABoxReadsItsNumberAsAProtocolDoes) {
    root.copyFromInstall("bin/calc.lng");
    MultiMsg::LoadCalcMessages();
    forms::Label label(form, "lblE");
    label.SetCaption("&E:");
    label.Move(100, 130, 800, 255);
    text1.Move(1000, 100, 900, 285);
    text2.Move(1000, 500, 900, 285);
    double taken = -1;
    bool read = false;
    text1.OnKeyPress = [this](int& key) { Tools3::FilterSignedNumberKey(text1, key); };
    text1.OnLostFocus = [&] { read = Tools3::ReadTypedNumber(text1, taken, "7"); };   // 7: the value it had
    LoggingAssistant log;
    Common::SetAssistant(&log);
    const char* kGroups = "\",\" may group thousands here: write the number with \".\" as the decimal point";
    const struct {
        const char* typed;
        const char* box;      // the box's text
        double value;         // taken; -1: refused
        const char* reason;
    } cases[] = {
        /* 1 */ {"10,000", "10,000", -1, kGroups},
        /* 2 */ {"7,850", "7,850", -1, kGroups},
        /* 3 */ {"200.000,5", "200.000,5", -1, kGroups},
        /* 4 */ {"1..5", "1..5", -1, "not a finite number"},
        /* 5 */ {"1e", "1e", -1, "not a finite number"},
        /* 6 */ {"1e4", "1e4", 10000, ""},
        /* 7 */ {"2e5", "2e5", 200000, ""},
        /* 8 */ {"-2.5e-3", "-2.5e-3", -0.0025, ""},
        /* 9 */ {"200 000", "200 000", 200000, ""},   // blanks and apostrophes group digits
        /* 10 */ {"200'000", "200'000", 200000, ""},
        /* 11 */ {"+200000", "+200000", 200000, ""},
        /* 12 */ {"200000,5", "200000,5", 200000.5, ""},
        /* 13 */ {"7,85", "7,85", 7.85, ""},
        /* 14 */ {"", "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        text1.SetFocus();
        text1.SetText("");
        form.TypeText(c.typed);
        EXPECT_EQ(text1.Text(), c.box);
        const size_t boxes = win::recorder().events("messagebox").size();
        taken = -1;
        text2.SetFocus();
        EXPECT_EQ(read, c.value != -1);
        EXPECT_EQ(taken, c.value);
        const auto said = win::recorder().events("messagebox");
        if (c.value == -1) {
            ASSERT_EQ(said.size(), boxes + 1);
            EXPECT_EQ(said.back().field("text"),
                      std::string("E: \"") + c.box + "\" is not taken: " + c.reason + ". The box shows its value again.");
            EXPECT_TRUE(text1.HasFocus());
            EXPECT_EQ(text1.Text(), "7");
            // The message log has it too, for the box.
            ASSERT_FALSE(log.entries.empty());
            EXPECT_EQ(log.entries.back(), said.back().field("text") + " [Text1]");
        } else {
            EXPECT_EQ(said.size(), boxes);
            EXPECT_TRUE(text2.HasFocus());
        }
    }
    // Pasted texts (past the key filter): a blank or apostrophe groups digits by three, nothing else.
    for (auto [pasted, value] : {std::pair{"1 000 000", 1e6}, {"200'000,5", 200000.5}, {"1 2", -1.0}, {"12 34", -1.0}}) {
        text1.SetFocus();
        text1.SetText(pasted);
        taken = -1;
        text2.SetFocus();
        EXPECT_EQ(taken, value) << pasted;
    }
    // Without a label on its line the box is named by its name.
    label.Move(100, 900, 800, 255);
    EXPECT_EQ(Tools3::BoxCaption(text1), "Text1");
    Common::SetAssistant(nullptr);
}

TEST_F(InputControlsTest, NormalizeComboNumber) {
    struct Row {
        const char* text;
        const char* result;
    } rows[] = {{"", "0"}, {".5", "0.5"}, {"12", "12"}, {"-.5", "-.5"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        combo.SetText(r.text);
        combo.SetSelStart(static_cast<long>(std::string(r.text).size()));
        Tools3::NormalizeComboNumber(combo);
        EXPECT_EQ(combo.Text(), r.result);
        EXPECT_EQ(combo.SelStart(), 0);
    }
}

TEST_F(InputControlsTest, SelectAndFillLists) {
    CommonUI::FillComboFromList(combo, " 10, 12.5 ,abc,", "1, 2,x");
    ASSERT_EQ(combo.ListCount(), 3);
    EXPECT_EQ(combo.List(0), "10");
    EXPECT_EQ(combo.List(1), "12.5");
    EXPECT_EQ(combo.List(2), "abc");
    EXPECT_EQ(combo.ItemData(0), 1);
    EXPECT_EQ(combo.ItemData(1), 2);
    EXPECT_EQ(combo.ItemData(2), 0);  // a data piece that is no number reads as 0
    CommonUI::FillComboFromList(combo, "   ", "");  // an empty list keeps the entries
    EXPECT_EQ(combo.ListCount(), 3);

    struct Row {
        const char* text;
        bool numeric, found;
        int index;  // ListIndex afterwards
    } rows[] = {
        {"12.50", true, true, 1},
        {"abc", false, true, 2},
        {"ABC", false, false, 2},   // exact comparison; the selection stays
        {"12.5 mm", true, true, 1}, // leading numbers
        {"xyz", true, true, 2},     // no number reads as 0, as the item "abc" does
        {"10", false, true, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(StringsUtils::SelectComboItem(combo, r.text, r.numeric), r.found);
        EXPECT_EQ(combo.ListIndex(), r.index);
    }

    forms::ListBox list(form, "List1");
    CommonUI::FillComboFromList(list, "a,b", "");
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.List(1), "b");
}

TEST_F(InputControlsTest, EditableStateAndDropDown) {
    CommonUI::SetControlEditable(text1, false);
    EXPECT_TRUE(text1.Locked());
    EXPECT_EQ(text1.BackColor(), forms::vbButtonFace);
    CommonUI::SetControlEditable(text1, true);
    EXPECT_FALSE(text1.Locked());
    EXPECT_EQ(text1.BackColor(), forms::vbWindowBackground);

    int dropped = 0;
    combo.OnDropDown = [&] { ++dropped; };
    CommonUI::ShowComboDropDown(combo.hWnd());
    EXPECT_EQ(dropped, 1);
    CommonUI::ShowComboDropDown(text1.hWnd());  // no combo box: nothing
    EXPECT_EQ(dropped, 1);
}

TEST_F(InputControlsTest, MoveFormOnScreen) {
    const double screenW = forms::Screen().Width(), screenH = forms::Screen().Height();
    form.Move(0, 0, 3000, 2000);
    struct Row {
        int left, top;
        double x, y;
    } rows[] = {
        {-100, 500, 0, 500},
        {500, -1, 500, 0},
        {1000, 1000, 1000, 1000},
        {static_cast<int>(screenW) - 1000, 0, screenW - 3000, 0},  // right border on the screen's edge
        {0, static_cast<int>(screenH), 0, screenH - 2000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.left) + "," + std::to_string(r.top));
        CommonUI::MoveFormOnScreen(form, r.left, r.top);
        EXPECT_EQ(form.Left(), r.x);
        EXPECT_EQ(form.Top(), r.y);
    }
    form.Move(0, 0, screenW + 300, 2000);  // wider than the screen: a negative place
    CommonUI::MoveFormOnScreen(form, 10, 10);
    EXPECT_EQ(form.Left(), -300);
}
