// The main window's file commands: the name a drop from the parts program names, a drop between
// elements (a new plain element) and on one (that element), a drop that names no file or finds
// a full shaft (nothing changes), and Measure, whose answer is rounded and stored on arrival.

#include <gtest/gtest.h>

#include <filesystem>

#include "forms/dialogs.h"
#include "forms/picturebox.h"
#include "program_fixture.h"
#include "shaft/file_commands.h"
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
