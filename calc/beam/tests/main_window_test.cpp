// The beam's main window as a frame: its layout, the measuring commands, the toolbar and menu
// commands, the diagnostic word, opening calculation files (one with more elements than the
// window edits is refused), the text record, and the Database hand-back (only after a
// successful calculation).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "beam/beam_storage.h"
#include "beam/result_summary.h"
#include "beam_window_fixture.h"
#include "forms/app.h"
#include "forms/error.h"
#include "forms/keys.h"
#include "forms/picture.h"
#include "forms/uiscript.h"
#include "shell/calc_files.h"
#include "shell/common.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/strings_utils.h"
#include "shell/startup.h"
#include "testsupport/reportfiles.h"
#include "win/paths.h"

namespace beamtest {
namespace {

using MainWindowTest = BeamWindowTest;

bool Recorded(const std::string& kind, const std::string& field, const std::string& part) {
    for (const win::Event& e : win::recorder().events(kind))
        if (e.field(field).find(part) != std::string::npos) return true;
    return false;
}

TEST_F(MainWindowTest, LayoutFollowsTheWindowsInnerSize) {
    frmBeamMain& w = main();
    const double inner = w.ScaleWidth();
    EXPECT_EQ(w.Left(), 900);
    EXPECT_EQ(w.Width(), 10590);
    EXPECT_EQ(w.PictureBeam.Top(), w.Toolbar1.Top() + w.cmdDatabase.Height() + 60);
    EXPECT_EQ(w.PictureBeam.Width(), inner - 120);
    EXPECT_EQ(w.PictureBeam.Height(), 2370);
    EXPECT_EQ(w.TabStrip1.Top(), w.PictureBeam.Top() + 2370 + 45);
    EXPECT_EQ(w.FrameGraf.Top(), w.TabStrip1.ClientTop() + 30);
    EXPECT_EQ(w.FrameGraf.Height(), w.TabStrip1.ClientHeight() - 60);
    EXPECT_EQ(w.FrameBeam.Width(), w.FrameGraf.Width() - 120);
    EXPECT_EQ(w.FrameInput.Left(), w.FrameBeam.Left());
    EXPECT_EQ(w.FrameInput.Height(), w.FrameBeam.Height());
    EXPECT_EQ(w.FrameOutput.Width(), w.FrameBeam.Width() - 15);
    EXPECT_EQ(w.PictureGraf.Height(), w.FrameGraf.Height() - 900);
    EXPECT_EQ(w.TabStrip1.Count(), 11);
    EXPECT_EQ(w.TabStrip1.SelectedIndex(), 1);
    EXPECT_EQ(w.Caption(), "Beam Calculation : 1");
    EXPECT_EQ(w.cboSections.List(0), "Own section");
    EXPECT_EQ(w.cboSections.List(1), "IPE");  // the section menu follows the own section
}

TEST_F(MainWindowTest, MeasuringIsHiddenWhenTheHostCannotMeasure) {
    struct Case {
        const char* disabled;  // Rundholm.ini [Calc] MeasureDisabled
        const char* section;   // [CALC] MeasureSection
        bool measuring, profile;
    } cases[] = {
        {"0", "1", true, true},     // 0
        {"0", "0", true, false},    // 1
        {"0", "yes", true, true},   // 2 not a number: as designed
        {"1", "1", false, false},   // 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disabled + std::string(" ") + c.section);
        const std::string ini = win::windowsPath(root.native("bin")) + "\\Rundholm.ini";
        WritePrivateProfileStringA("Calc", "MeasureDisabled", c.disabled, ini.c_str());
        WritePrivateProfileStringA("CALC", "MeasureSection", c.section, ini.c_str());
        frmBeamMain fresh(model(), sections);
        fresh.Load();
        EXPECT_EQ(fresh.miMeasure.Visible(), c.measuring);
        EXPECT_EQ(fresh.Toolbar1.Buttons("measure").Visible, c.measuring);
        EXPECT_EQ(fresh.Toolbar1.Buttons("sepmea").Visible, c.measuring);
        EXPECT_EQ(fresh.cmdMeaL.Visible(), c.measuring);
        EXPECT_EQ(fresh.cmdMeasure.Visible(), c.measuring);
        EXPECT_EQ(fresh.miMeasureProfile.Visible(), c.profile);
    }
}

TEST_F(MainWindowTest, ToolbarButtonsRunTheirMenusCommands) {
    frmBeamMain& w = main();
    w.txtReport.SetText("report text");
    w.Toolbar1.UserButtonClick("record");
    // The record goes to the user's own temporary folder, never to the current folder. It is of
    // the beam as it stands, calculated first, whether or not the Result tab was shown.
    const std::string record = root.read("tmp/BeamRecord.txt");
    EXPECT_TRUE(model().results.valid);
    EXPECT_EQ(record, Vypocet::BuildResultSummary(model()));
    EXPECT_NE(record.find("Largest bending stress"), std::string::npos) << record;
    EXPECT_TRUE(Recorded("shell", "file", "notepad.exe"));
    w.Toolbar1.UserButtonClick("help");  // no help file is installed: said, nothing opened
    EXPECT_TRUE(win::recorder().events("help").empty());
    ASSERT_FALSE(Boxes().empty());
    EXPECT_NE(Boxes().back().find(".chm is not installed."), std::string::npos) << Boxes().back();
    root.write("bin/" + Settings::GetProgramName() + ".chm", "");
    w.Toolbar1.UserButtonClick("help");
    EXPECT_FALSE(win::recorder().events("help").empty());
    // Measuring asks the host for the length of the box that has the focus (nothing without
    // one); the host's answer goes into that box.
    auto answer = [](const std::string& value) {
        std::string name;
        Protocol::OpenProtocol(name);
        Protocol::PutKeyWord(name, "PylarnCallParam", "MeasureType", "0");
        Protocol::PutKeyWord(name, "PylarnCallParam", "MeasuredValue", value);
        Common::PylarnCallback(4102, name);
    };
    w.TabStrip1.SetFocus();
    w.miMeasure.UserClick();
    answer("12");
    w.TextE.SetFocus();
    w.miMeasure.UserClick();
    answer("205000");
    EXPECT_EQ(w.TextE.Text(), "205000");
    w.cmdMeaL.UserClick();
    answer("1250.5");
    EXPECT_EQ(w.ComboL.Text(), "1250.5");
    w.ComboL.SetFocus();
    EXPECT_TRUE(w.Toolbar1.Buttons("measure").Enabled);
    w.TabStrip1.SetFocus();
    EXPECT_FALSE(w.Toolbar1.Buttons("measure").Enabled);
    // Exit closes the window and ends the program, cancelling the hand-back.
    EXPECT_THROW(w.miExit.UserClick(), ProgramEnded);
}

TEST_F(MainWindowTest, MenuCommandsReachTheirServices) {
    frmBeamMain& w = main();
    Common::GlobalProtocolName = "CMDS";
    std::string p = Common::GlobalProtocolName;
    Protocol::OpenProtocol(p);
    model().ProtocolName = p;
    // Save as: the calculation file chosen in the dialog.
    win::answers().push(win::windowsPath(root.native("tmp/saved.cal")));
    w.miSave.UserClick();
    EXPECT_NE(root.read("tmp/saved.cal").find("#xavCount"), std::string::npos);
    // Copy: the calculation into the clipboard protocol of the parts program.
    Common::GlobalClipProtocol = "XAVCLIP";
    w.miCopy.UserClick();
    std::string clip = "XAVCLIP";
    Protocol::OpenProtocol(clip);
    EXPECT_EQ(Get(clip, "#xavCount"), "1");
    EXPECT_EQ(Keyword(clip, "Object", "Description"), "Beam Calculation : 1");
    Protocol::CloseProtocol(clip);
    Common::GlobalClipProtocol.clear();
    // Paste: the parts program is asked for its clipboard item.
    w.miPaste.UserClick();
    EXPECT_TRUE(Recorded("automation", "member", "CopyFromClipboard"));
    EXPECT_FALSE(w.Pasting);
    // Help index and search; the Options item stays hidden without the settings program.
    root.write("bin/" + Settings::GetProgramName() + ".chm", "");
    win::recorder().clear();
    w.mnuHelpIndex.UserClick();
    w.mnuHelpSearch.UserClick();
    EXPECT_EQ(win::recorder().events("help").size(), 2u);
    EXPECT_FALSE(w.mnuToolsOptions.Visible());
    // About, modal, closed by its OK; Options starts the settings program once it is switched on.
    forms::UiScript script(runtime);
    script.Load("click frmMain.mnuHelpAbout\nclick frmAbout.cmdOK\n");
    script.Install();
    script.Run();
    EXPECT_EQ(script.Remaining(), 0u);
    Settings::SaveCommonSetting("UseSettingsModule", "1");
    w.mnuToolsOptions.SetVisible(true);  // as designed, before the set-up
    Common::SetupToolsMenus(true);
    ASSERT_TRUE(w.mnuToolsOptions.Visible());
    w.mnuToolsOptions.UserClick();
    EXPECT_TRUE(Recorded("shell", "file", "Quillon.exe"));
    // The wizard level: the design wizard opens and the main window hides.
    w.MNU_Wizard.UserClick();
    EXPECT_TRUE(program->frmWizardForm.Visible());
    EXPECT_FALSE(w.Visible());
    Protocol::CloseProtocol(p);
}

// A record that cannot be written (its file, or the HTML record's page, a folder) is said
// naming the file as this system has it and the reason, and the program goes on with the beam;
// the earlier record's files stay.
TEST_F(MainWindowTest, RecordThatCannotBeWrittenIsReported) {
    namespace fs = std::filesystem;
    fs::copy(std::string(std::getenv("TORQVANE_INSTALL")) + "/bin/Report", root.native("data/Report"),
             fs::copy_options::recursive);
    auto lastMessage = [] {
        const std::vector<win::Event> boxes = win::recorder().events("messagebox");
        return boxes.empty() ? std::string() : boxes.back().field("text");
    };
    fs::create_directories(root.path() + "/tmp/BeamRecord.txt");  // a folder: not writable
    EXPECT_NO_THROW(main().miRecord.UserClick());
    EXPECT_NE(lastMessage().find(root.native("tmp/BeamRecord.txt") + ": Is a directory"), std::string::npos)
        << lastMessage();
    EXPECT_FALSE(Recorded("shell", "file", "notepad.exe"));

    fs::create_directories(root.path() + "/tmp/CalcProt.htm");
    const double length = model().Element(1).L;
    EXPECT_NO_THROW(main().mnuToolsHTMLRecord.UserClick());
    EXPECT_EQ(lastMessage(), "The HTML report was not written: " + root.native("tmp/CalcProt.htm") + ": Is a directory");
    EXPECT_FALSE(Recorded("shell", "file", "notepad.exe"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root.native("tmp/CalcProt.htm")), {}), 0);
    // The beam is still there, and the record is written once the name is free.
    EXPECT_EQ(model().Element(1).L, length);
    fs::remove(root.path() + "/tmp/CalcProt.htm");
    main().mnuToolsHTMLRecord.UserClick();
    EXPECT_FALSE(testsupport::reportFilesFolder(root.read("tmp/CalcProt.htm")).empty());
}

// The HTML record shows what the window shows: the largest deflection and the reactions of the
// result summary, each graph headed with the plane it is drawn in, pictures with their own size
// and a text for readers without them, in a page that declares its kind.
TEST_F(MainWindowTest, TheHtmlRecordShowsWhatTheWindowShows) {
    namespace fs = std::filesystem;
    fs::copy(std::string(std::getenv("TORQVANE_INSTALL")) + "/bin/Report", root.native("data/Report"),
             fs::copy_options::recursive);
    main().mnuToolsHTMLRecord.UserClick();
    const std::string page = root.read("tmp/CalcProt.htm");
    ASSERT_TRUE(model().results.valid);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u) << page;
    EXPECT_EQ(page.find("align=middle"), std::string::npos);
    const std::string deflection = StringsUtils::FormatRounded(model().results.MaxDeflection, 6);
    EXPECT_NE(page.find("<td>Largest deflection</td><td>" + deflection + " \xB5m</td>"), std::string::npos) << page;
    EXPECT_NE(page.find("<h2>Reaction</h2>"), std::string::npos);
    EXPECT_NE(page.find("<h2>Shear force (N), XY</h2>"), std::string::npos) << page;
    EXPECT_NE(page.find("<h2>Torsion stress (MPa)</h2>"), std::string::npos) << page;
    EXPECT_NE(page.find("alt=\"Force XY\""), std::string::npos) << page;
    EXPECT_NE(page.find("alt=\"Beam\""), std::string::npos) << page;
    // It reads the same wherever it is copied: its files are in its folder beside it, linked there.
    EXPECT_EQ(page.find("file:"), std::string::npos) << page;
    const std::string files = testsupport::reportFilesFolder(page);
    EXPECT_NE(page.find("<img src=\"" + files + "GRAPH4.BMP\""), std::string::npos) << page;
    EXPECT_NE(page.find("css\">"), std::string::npos) << page;
    const forms::Picture graph = forms::LoadPicture(root.native("tmp/" + files + "GRAPH4.BMP"));
    EXPECT_NE(page.find("width=" + std::to_string(graph.Width()) + " height=" + std::to_string(graph.Height()) + ">"),
              std::string::npos) << page;
}

// A beam that cannot be calculated (torques that do not add up to zero) gets no record of either
// kind: each request says why, also for the beam as it was, and the earlier records stay.
TEST_F(MainWindowTest, NoRecordOfACalculationThatFails) {
    namespace fs = std::filesystem;
    fs::copy(std::string(std::getenv("TORQVANE_INSTALL")) + "/bin/Report", root.native("data/Report"),
             fs::copy_options::recursive);
    model().Loads[0].ZM[2] = 5000;  // a torque nothing takes
    root.write("tmp/BeamRecord.txt", "the earlier record");
    root.write("tmp/CalcProt.htm", "the earlier page");
    main().miRecord.UserClick();
    main().mnuToolsHTMLRecord.UserClick();
    EXPECT_EQ(root.read("tmp/BeamRecord.txt"), "the earlier record");
    EXPECT_EQ(root.read("tmp/CalcProt.htm"), "the earlier page");
    EXPECT_FALSE(model().results.valid);
    // The calculation's message at each request; again after the torque changed.
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0], Boxes()[1]);
    model().Loads[0].ZM[2] = 6000;
    main().miRecord.UserClick();
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes()[0], Boxes()[2]);
    EXPECT_EQ(root.read("tmp/BeamRecord.txt"), "the earlier record");
    EXPECT_FALSE(Recorded("shell", "file", "notepad.exe"));
}

TEST_F(MainWindowTest, GlobalDataTypedAnywhereShowsTheCalculationsGlobals) {
    Common::GlobalProtocolName = "PROTO7";
    main().TextE.SetFocus();
    main().TypeText("gloBaldata");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "GlobalProtocolName = PROTO7\nGlobalStandard = ISO\nGlobalRecalc= False");
    EXPECT_EQ(forms::Clipboard().GetText(), "PROTO7");
    win::recorder().clear();
    main().TypeText("GLOBXALDATA");  // a foreign letter empties the buffer
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MainWindowTest, ElementsAreInsertedAsCopiesUpToTwentyFive) {
    frmBeamMain& w = main();
    model().Element(1).L = 100;
    w.cmdAdd2.UserClick();  // after element 1 of 1
    model().Element(2).L = 200;
    w.cmdAdd2.UserClick();  // after element 2 of 2: element 3 is a copy of 2 and current
    ASSERT_EQ(model().ElementCount(), 3);
    EXPECT_EQ(model().CurrentElement, 3);
    EXPECT_EQ(model().Element(3).L, 200);
    EXPECT_EQ(w.ComboID.ListCount(), 3);
    EXPECT_EQ(w.ComboID.Text(), "3");
    w.ComboID.UserSelect(0);
    w.cmdAdd1.UserClick();  // before element 1: the copy at 1 is current, the former 1 at 2
    EXPECT_EQ(model().CurrentElement, 1);
    EXPECT_EQ(model().Element(1).L, 100);
    EXPECT_EQ(model().Element(2).L, 100);
    EXPECT_EQ(model().Element(3).L, 200);
    while (model().ElementCount() < 25) w.cmdAdd2.UserClick();
    EXPECT_FALSE(w.cmdAdd1.Enabled());
    EXPECT_FALSE(w.cmdAdd2.Enabled());
    EXPECT_TRUE(w.cmdRemove.Enabled());

    // Removing the last element makes the new last one current; removing the first makes the
    // former second element 1.
    while (model().ElementCount() > 3) w.cmdRemove.UserClick();
    EXPECT_EQ(model().CurrentElement, 3);
    w.ComboID.UserSelect(0);
    w.cmdRemove.UserClick();
    EXPECT_EQ(model().CurrentElement, 1);
    EXPECT_EQ(model().Element(1).L, 100);
    EXPECT_EQ(w.ComboID.ListCount(), 2);
    w.cmdRemove.UserClick();
    EXPECT_FALSE(w.cmdRemove.Enabled());
    EXPECT_EQ(model().ElementCount(), 1);
}

// A calculation file of the beam with `elements` elements of 100 mm each.
std::string BeamFile(int elements) {
    std::string p;
    Protocol::OpenProtocol(p);
    Protocol::PutDataFile(p, "RUDO");
    Protocol::PutGlobalData(p, "Unit", "mm");
    Protocol::PutKeyWord(p, "Object", "Object", "RUDO");
    BeamModel beam;
    BeamGlb::NewBeam(beam, "Steel");
    beam.Elements.assign(static_cast<size_t>(elements), beam.Elements[0]);
    for (BeamElement& e : beam.Elements) e.L = 100;
    beam.Supports[1].PShaftID = static_cast<int16_t>(elements);
    beam.Supports[1].PXrel = 100;
    beam.Loads[0].ZXrel = 50;
    SectionLibrary library;
    BeamGlb::SaveBeamToProtocol(p, beam, library, 0);
    std::string text = Protocol::GetWholeProtocol(p);
    Protocol::CloseProtocol(p);
    Protocol::EraseProtocol(p);
    return text;
}

TEST_F(MainWindowTest, OpeningAFileWithMoreElementsThanTheWindowEditsIsRefused) {
    std::string p = "CURRENT";
    Protocol::OpenProtocol(p);
    Common::GlobalProtocolName = p;
    Common::SaveToProtocol(p);
    const std::string before = Protocol::GetWholeProtocol(p);

    root.write("tmp/thirty.cal", BeamFile(30));
    main().CmDialog1.FileName.clear();
    win::answers().push(win::windowsPath(root.native("tmp/thirty.cal")));
    main().miOpen.UserClick();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].find("at most 25"), std::string::npos);
    EXPECT_NE(Boxes()[0].find(" 30"), std::string::npos);
    EXPECT_EQ(model().ElementCount(), 1);
    EXPECT_EQ(model().Element(1).L, 1000);
    std::string count;
    Protocol::GetDataParam(p, "#xavCount", count, "", "");
    EXPECT_EQ(count, "1");  // the protocol holds the beam shown, not the file's

    win::recorder().clear();
    root.write("tmp/two.cal", BeamFile(2));
    win::answers().push(win::windowsPath(root.native("tmp/two.cal")));
    main().miOpen.UserClick();
    EXPECT_TRUE(Boxes().empty()) << Boxes()[0];
    EXPECT_EQ(model().ElementCount(), 2);
    EXPECT_EQ(main().ComboID.ListCount(), 2);
    EXPECT_EQ(main().ComboID.List(1), "2");
    EXPECT_NE(Protocol::GetWholeProtocol(p), before);
    Protocol::CloseProtocol(p);
}

TEST_F(MainWindowTest, DatabaseHandsBackOnlyACalculatedBeam) {
    std::string p = "HANDBACK";
    Protocol::OpenProtocol(p);
    Common::GlobalProtocolName = p;
    model().ProtocolName = p;
    model().ChkRo = false;
    // A torque that nothing balances: the calculation refuses the beam and the window stays.
    model().Loads[0].ZM[2] = 2500;
    win::answers().push("OK");
    EXPECT_NO_THROW(main().cmdDatabase.UserClick());
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(main().cmdDatabase.Tag(), "");
    std::string code;
    Protocol::GetKeyWord(p, "Main", "DDErrCode", code);
    EXPECT_NE(code, "1");

    model().Loads[0].ZM[2] = 0;
    model().Loads[0].ZF[0] = 1000;
    try {
        main().cmdDatabase.UserClick();
        ADD_FAILURE() << "the program goes on";
    } catch (const ProgramEnded& end) {
        EXPECT_EQ(end.code, 0);
    }
    Protocol::OpenProtocol(p);
    Protocol::GetKeyWord(p, "Main", "DDErrCode", code);
    EXPECT_EQ(code, "1");
    EXPECT_EQ(Get(p, "PF0_0"), "500");
    Protocol::CloseProtocol(p);
}

}  // namespace
}  // namespace beamtest
