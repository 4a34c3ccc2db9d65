// The main window's file commands: the name a drop from the parts program names, a drop between
// elements (a new plain element) and on one (that element), a drop that names no file or finds
// a full shaft (nothing changes), Open, Measure, whose answer is rounded and stored on arrival, and
// the window's keys (the two view words, Delete in the element list) and the menus' switches,
// enabling on opening and toolbar keys.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "forms/dialogs.h"
#include "forms/keys.h"
#include "forms/picture.h"
#include "forms/picturebox.h"
#include "program_fixture.h"
#include "shaft/file_commands.h"
#include "shaft/menu_commands.h"
#include "shaft/shaft_storage.h"
#include "shell/common.h"
#include "shell/measure.h"
#include "shell/protocol.h"
#include "win/clipboard.h"
#include "win/recorder.h"

using namespace shafttest;

namespace {

TEST(DropFileName, BareNamesOnly) {
    struct Case {
        std::string bytes, name;
    } cases[] = {{std::string("A1B2\0more", 9), "A1B2"}, {"A1B2", "A1B2"},  {"", ""},
                 {std::string("\0x", 2), ""},              {"..", ""},        {"a..b", ""},
                 {"..\\secret", ""},                       {"dir/file", ""},  {"C:file", ""},
                 {"tab\tname", ""},                        {std::string(201, 'x'), ""}};
    for (const Case& c : cases) EXPECT_EQ(Module1::DropFileName(c.bytes), c.name) << c.bytes;
}

class FileCommandsTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        program->RedrawShaft();  // the picture's scale: lengths 30, 40, 50
        dialog = std::make_unique<forms::CommonDialog>(form(), "cdlTest");
        commands = std::make_unique<FileCommands>(form(), model(), editor(), *dialog, [this] { ++pastes; });
    }
    void TearDown() override {
        commands.reset();
        dialog.reset();
        ProgramTest::TearDown();
    }
    // Data dragged from the parts program naming `name`.
    forms::DataObject Part(const std::string& name) {
        forms::DataObject data;
        data.SetData(static_cast<int>(RegisterClipboardFormatA(Module1::kDropFormat)), name + std::string(1, '\0') + "junk");
        return data;
    }
    int pastes = 0;
    std::unique_ptr<forms::CommonDialog> dialog;
    std::unique_ptr<FileCommands> commands;
};

TEST_F(FileCommandsTest, DropInsertsOrPastesIntoAnElement) {
    root.write("tmp/P17.tmp", "part data");
    forms::DataObject part = Part("P17");
    EXPECT_TRUE(commands->Drop(part, 30));  // on the boundary of elements 1 and 2
    EXPECT_EQ(model().OuterCount, 4);
    EXPECT_EQ(model().CurrentElement, 2);
    EXPECT_EQ(model().Outer(2).type(), Plain);
    EXPECT_EQ(root.read("tmp/xavclip.tmp"), "part data");
    EXPECT_EQ(pastes, 1);
    EXPECT_EQ(form().Combo28.ListCount(), 4);

    program->RedrawShaft();
    EXPECT_TRUE(commands->Drop(part, 50));  // inside the old second element, now the third
    EXPECT_EQ(model().OuterCount, 4);
    EXPECT_EQ(model().CurrentElement, 3);
    EXPECT_EQ(pastes, 2);
}

TEST_F(FileCommandsTest, DropThatCannotBeTakenChangesNothing) {
    forms::DataObject missing = Part("GONE");
    forms::DataObject escaping = Part("..\\..\\etc");
    forms::DataObject other;
    other.SetData(static_cast<int>(RegisterClipboardFormatA("Rundholm - DataFile ver.1")), "P17");
    root.write("tmp/P17.tmp", "part data");
    for (forms::DataObject* data : {&missing, &escaping, &other}) EXPECT_FALSE(commands->Drop(*data, 30));
    EXPECT_EQ(model().OuterCount, 3);
    EXPECT_EQ(pastes, 0);

    while (model().OuterCount < ShaftModel::kMaxOuterElements) {
        ++model().OuterCount;
        model().Outer(model().OuterCount) = model().Outer(1);
    }
    program->RedrawShaft();
    forms::DataObject part = Part("P17");
    EXPECT_FALSE(commands->Drop(part, 30));  // a new element on a full shaft
    EXPECT_EQ(model().OuterCount, ShaftModel::kMaxOuterElements);
    EXPECT_EQ(pastes, 0);
    EXPECT_FALSE(std::filesystem::exists(root.native("tmp/xavclip.tmp")));
}

// A file whose shaft claims 30 elements (25 stored) opens with 25, in the outer editor (also
// when the hole editor was shown) and, through the wizard's hook, at the editing step.
TEST_F(FileCommandsTest, OpenShowsAtMostTwentyFiveElementsInTheOuterEditor) {
    Common::SetProgram(program.get());
    std::string protocol, file = "FILE25";
    Protocol::OpenProtocol(protocol);
    Common::GlobalProtocolName = protocol;
    Protocol::OpenProtocol(file);
    GlobalHridel::SaveShaftToProtocol(file, MakeShaft(std::vector<std::pair<double, double>>(25, {20, 10})),
                                      ShaftResults{}, ShaftGraphs{}, 0);
    Protocol::PutKeyWord(file, "Object", "Object", "ROTACALC");
    root.write("tmp/twentyfive.cal", Protocol::GetWholeProtocol(file));

    form().Toolbar.UserButtonClick("InnerShaftShoulder");
    EXPECT_TRUE(form().cboHoleDiameter.Visible());
    int editSteps = 0;
    commands->ShowEditStep = [&] { ++editSteps; };
    win::answers().push(root.native("tmp/twentyfive.cal"));
    ASSERT_TRUE(commands->Open());
    EXPECT_EQ(model().OuterCount, ShaftModel::kMaxOuterElements);
    EXPECT_EQ(form().Combo28.ListCount(), ShaftModel::kMaxOuterElements);
    EXPECT_EQ(form().Combo28.List(24), "25");
    EXPECT_EQ(form().Toolbar.Buttons("OuterShaftShoulder").Value, 1);
    EXPECT_EQ(form().Toolbar.Buttons("InnerShaftShoulder").Value, 0);
    EXPECT_TRUE(form().Combo1.Visible());
    EXPECT_FALSE(form().cboHoleDiameter.Visible());
    EXPECT_EQ(editSteps, 1);

    win::answers().push("");  // a cancelled dialog: nothing else happens
    EXPECT_FALSE(commands->Open());
    EXPECT_EQ(editSteps, 1);
    Common::SetProgram(nullptr);
}

// A file of more elements than the program holds is refused whole: the program and its
// protocol keep the calculation they had.
TEST_F(FileCommandsTest, OpeningThirtyElementsIsRefusedAndKeepsTheCalculation) {
    Common::SetProgram(program.get());
    std::string protocol, file = "FILE30";
    Protocol::OpenProtocol(protocol);
    Common::GlobalProtocolName = protocol;
    GlobalHridel::SaveShaftToProtocol(protocol, model(), ShaftResults{}, ShaftGraphs{}, 0);
    const std::string before = Protocol::GetWholeProtocol(protocol);
    const int elements = model().OuterCount;
    Protocol::OpenProtocol(file);
    GlobalHridel::SaveShaftToProtocol(file, MakeShaft(std::vector<std::pair<double, double>>(25, {20, 10})),
                                      ShaftResults{}, ShaftGraphs{}, 0);
    Protocol::PutDataParam(file, "#xavCount", "30", "ND");
    Protocol::PutKeyWord(file, "Object", "Object", "ROTACALC");
    root.write("tmp/thirty.cal", Protocol::GetWholeProtocol(file));

    int editSteps = 0;
    commands->ShowEditStep = [&] { ++editSteps; };
    win::answers().push(root.native("tmp/thirty.cal"));
    EXPECT_FALSE(commands->Open());
    EXPECT_EQ(model().OuterCount, elements);
    EXPECT_EQ(Protocol::GetWholeProtocol(protocol), before);
    EXPECT_EQ(editSteps, 0);
    Common::SetProgram(nullptr);
}

TEST_F(FileCommandsTest, MeasuredValueIsRoundedAndStoredWhenItArrives) {
    auto answer = [](const std::string& value) {
        std::string p;
        Protocol::OpenProtocol(p);
        Protocol::PutKeyWord(p, "PylarnCallParam", "MeasureType", "0");
        Protocol::PutKeyWord(p, "PylarnCallParam", "MeasuredValue", value);
        Protocol::CloseProtocol(p);
        Measure::ReceiveMeasure(p);
    };
    model().CurrentElement = 2;
    editor().ShowElementInControls();
    form().Combo1.SetFocus();
    form().chkRoundValue.SetValue(1);
    commands->Measure();
    EXPECT_EQ(model().Outer(2).d(), 30);  // nothing stored before the answer
    answer("32.6");
    EXPECT_EQ(form().Combo1.Text(), "33");
    EXPECT_EQ(model().Outer(2).d(), 33);

    form().chkRoundValue.SetValue(0);
    form().Combo2.SetFocus();
    commands->Measure();
    answer("41.234567");
    EXPECT_EQ(form().Combo2.Text(), "41.2346");
    EXPECT_DOUBLE_EQ(model().Outer(2).l(), 41.2346);

    form().Combo28.SetFocus();  // the element list is no dimension
    commands->Measure();
    answer("7");
    EXPECT_DOUBLE_EQ(model().Outer(2).l(), 41.2346);
}

}  // namespace

namespace {

class WindowKeysTest : public ProgramTest {
protected:
    void Type(const std::string& text) {
        for (char c : text) {
            int key = static_cast<unsigned char>(c);
            form().OnKeyPress(key);
        }
    }
    static int Count(const std::string& kind, const std::string& part) {
        int n = 0;
        for (const win::Event& e : win::recorder().events(kind)) n += e.line().find(part) != std::string::npos;
        return n;
    }
};

TEST_F(WindowKeysTest, ViewWordsTypedAnywhere) {
    std::string protocol;
    Protocol::OpenProtocol(protocol);
    Common::GlobalProtocolName = protocol;
    win::answers().push("OK");
    win::answers().push(root.native("tmp/run.cal"));
    Type("quivermink");
    EXPECT_EQ(Count("messagebox", "GlobalProtocolName = " + protocol), 1);
    EXPECT_EQ(Count("messagebox", "GlobalRecalc= False"), 1);
    std::string saved = root.read("tmp/run.cal");
    EXPECT_NE(saved.find("EXEVersion=2.1.7"), std::string::npos) << saved;

    Type("QUIVER MINK");  // the blank starts the word anew
    EXPECT_EQ(Count("messagebox", "GlobalProtocolName"), 1);
    Type("knapweeds");  // the view opens at the eighth letter; the S empties the buffer
    EXPECT_EQ(Count("shell", "notepad.exe"), 1);
    EXPECT_NE(root.read("tmp/" + protocol + ".tmp").find("EXEVersion"), std::string::npos);
}

TEST_F(WindowKeysTest, DeleteRemovesTheElementOnlyFromTheElementList) {
    auto del = [this] {
        int key = forms::vbKeyDelete, shift = 0;
        form().OnKeyUp(key, shift);
    };
    form().Combo1.SetFocus();
    form().MNU_Odmer.OnClick();  // Combo1 is now the measure target
    del();
    EXPECT_EQ(model().OuterCount, 3);
    form().Combo28.SetFocus();
    form().MNU_Odmer.OnClick();  // the element list: measures nothing, but is the target
    model().CalcRunning = true;
    del();
    EXPECT_EQ(model().OuterCount, 3);
    model().CalcRunning = false;
    del();
    EXPECT_EQ(model().OuterCount, 2);
}

}  // namespace

namespace {

TEST(MeasureInto, DimensionControlsOnly) {
    struct Case {
        const char *kind, *name;
        int index;
        bool measures;
    } cases[] = {{"combo", "Combo1", -1, true},  {"combo", "Combo60", -1, false}, {"combo", "Combo28", -1, false},
                 {"combo", "DCombo", 5, true},   {"combo", "DCombo", 65, false},  {"combo", "DCombo", 42, false},
                 {"text", "TextPx", -1, true},   {"text", "TextGrafX", -1, true}, {"text", "TextE", -1, false},
                 {"", "Command1", -1, false}};
    for (const Case& c : cases) EXPECT_EQ(Module1::CanMeasureInto(c.kind, c.name, c.index), c.measures) << c.name;
}

using MenuCommandsTest = WindowKeysTest;

TEST_F(MenuCommandsTest, MenusOpeningAndToolbarKeys) {
    form().Combo1.SetFocus();
    form().MNU_Tools.OnClick();
    EXPECT_TRUE(form().MNU_Odmer.Enabled());
    form().Combo60.SetFocus();
    form().MNU_Tools.OnClick();
    EXPECT_FALSE(form().MNU_Odmer.Enabled());

    // The Clipboard menu enables Undo by its availability alone, also in calculation mode.
    editor().AddElementNextTo(true);
    model().CalcRunning = true;
    form().MNU_Prenos.OnClick();
    EXPECT_TRUE(form().mnu_Undo.Enabled());
    EXPECT_FALSE(form().mnu_Redo.Enabled());
    model().CalcRunning = false;

    bool check = model().FaultCheck;
    form().mnu_auto.OnClick();
    EXPECT_EQ(model().FaultCheck, !check);
    EXPECT_EQ(form().mnu_auto.Checked(), !check);

    const int elements = model().OuterCount;
    form().Toolbar.UserButtonClick("InnerShaftShoulder");
    EXPECT_EQ(form().Toolbar.Buttons("InnerShaftShoulder").Value + form().Toolbar.Buttons("OuterShaftShoulder").Value, 1);
    form().Toolbar.UserButtonClick("OuterShaftShoulder");
    EXPECT_EQ(form().Toolbar.Buttons("OuterShaftShoulder").Value, 1);
    EXPECT_EQ(form().Toolbar.Buttons("InnerShaftShoulder").Value, 0);
    EXPECT_EQ(model().OuterCount, elements);
}

}  // namespace

namespace {

using DragOverTest = FileCommandsTest;

// The mark follows the drop position: drawn once while the mouse stays over one element, again
// when it moves to a boundary; the shaft picture is redrawn under each new mark (both saved as
// PNG in the build folder's shaft-drop/).
TEST_F(DragOverTest, MarkDrawnOncePerPosition) {
    forms::Picture plain = form().PictureShaft.GetImage().Clone();
    commands->DragOver(45);  // inside element 2
    forms::Picture element = form().PictureShaft.GetImage().Clone();
    EXPECT_FALSE(element.SamePixels(plain));
    commands->DragOver(50);  // still element 2: not drawn again (the XOR box would vanish)
    EXPECT_TRUE(form().PictureShaft.GetImage().SamePixels(element));
    commands->DragOver(30);  // the boundary of elements 1 and 2: a new element would go there
    forms::Picture boundary = form().PictureShaft.GetImage().Clone();
    EXPECT_FALSE(boundary.SamePixels(element));
    EXPECT_FALSE(boundary.SamePixels(plain));
    EXPECT_EQ(form().PictureShaft.DrawMode(), forms::vbCopyPen);
    std::filesystem::path folder = std::filesystem::path(std::getenv("TORQVANE_BUILD")) / "shaft-drop";
    std::filesystem::create_directories(folder);
    forms::SavePng(element, (folder / "on-element.png").string());
    forms::SavePng(boundary, (folder / "between.png").string());
}

}  // namespace
