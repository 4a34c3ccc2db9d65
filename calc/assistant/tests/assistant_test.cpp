// Tests of the calculation assistant: its mode from the settings, the information window with
// its markers and balloon tips, the character (speaking, the input check, its commands and
// visibility), marker placement, and errors of the character's control that never end the run.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "agent/agent.h"
#include "assistant/frm_info_button.h"
#include "assistant/frm_iwnd.h"
#include "assistant_fixture.h"
#include "forms/controls.h"
#include "forms/runtime.h"
#include "forms/window.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/tools0.h"

TEST_F(AssistantTest, ModeComesFromTheSettings) {
    struct Row {
        int line;
        const char* enabled;      // nullptr: not stored
        const char* programMode;  // the program's own UseVelbrantInCalc
        const char* commonMode;
        bool installed;
        bool quiet;
        bool available;
        int mode;
        const char* enabledAfter;
    } rows[] = {
        {1, nullptr, nullptr, nullptr, true, false, false, 0, ""},
        {2, "1", nullptr, nullptr, false, false, true, 2, "1"},  // the information window by default
        {3, "1", "2", "1", true, false, true, 2, "1"},
        {4, "1", "3", nullptr, false, false, true, 0, "1"},       // on, but nothing of it acts
        {5, "1", nullptr, "1", true, false, true, 1, "1"},
        {6, "1", "99", "1", false, false, false, 0, "0"},         // no character: switched off
        {7, "1", "2", nullptr, false, true, false, 0, "1"},       // quiet: nothing at all
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        InfoWnd::ResetAssistant();
        // An empty value counts as missing.
        std::string program = "Software\\Dulmo\\Calcs\\" + Settings::GetProgramName();
        Setting("UseVelbrantinProject", r.enabled ? r.enabled : "");
        win::regSetString(HKEY_CURRENT_USER, program, "UseVelbrantInCalc", r.programMode ? r.programMode : "");
        Setting("UseVelbrantInCalc", r.commonMode ? r.commonMode : "");
        if (r.installed) InstallCharacter();
        else std::filesystem::remove_all(root.native("windows/msagent"));
        Common::GlobalQuiet = r.quiet;
        win::answers().push("OK");
        InfoWnd::InitAssistant();
        EXPECT_EQ(InfoWnd::IsAssistantAvailable(), r.available);
        EXPECT_EQ(InfoWnd::IsAgentMode(), r.mode == 1);
        EXPECT_EQ(InfoWnd::IsInfoWindowMode(), r.mode == 2);
        EXPECT_EQ(win::regGetString(HKEY_CURRENT_USER, "Software\\Dulmo\\Calcs\\Common\\InfoWND", "UseVelbrantinProject")
                      .value_or(""),
                  r.enabledAfter);
        win::answers().clear();
    }
    Common::GlobalQuiet = false;
}

TEST_F(AssistantTest, InformationWindowLogsShowsAndMarksTheFaultyInput) {
    forms::Form& main = program.MainForm();
    main.Show();
    forms::Control& value = main.FindControl("txtValue");
    Setting("ShowLogsWindow", "1");
    Setting("ShowToolTip", "1");
    InfoWnd::SetMessageControlContainerHook([&](forms::Control*& c, forms::Control*& f) {
        c = &main.FindControl("lblResult");
        f = &main.FindControl("fraInput");
        return true;
    });
    Start("2");
    std::string p = NewCurrentProtocol();
    CInfoWnd& log = InfoWnd::GetInfoWnd();
    log.SetOnStartCalculation();
    log.AddNewMessage("Value too small", InfoWnd::CriticalMessageColor(), "", "", "txtValue", false);
    ASSERT_TRUE(InfoWnd::ShowErrorMarker("Value", &value, "txtValue", &main.FindControl("fraInput"), 7, 3, false));
    frmInfoButton& host = InfoWnd::HostForm();
    EXPECT_FALSE(host.imgInfoError(1).Visible());  // hidden during the calculation
    InfoWnd::ReportInputCheck(false, 3);
    // The block ended with a failed check: markers shown, the log window open.
    EXPECT_TRUE(host.imgInfoError(1).Visible());
    EXPECT_TRUE(host.imgInfoError(1).EffectivelyVisible());
    EXPECT_TRUE(host.imgInfoError(2).Visible());  // the check field's marker
    EXPECT_TRUE(InfoWnd::IsLogWindowShown());
    const std::string text = log.LogWindow().txtLogs.Text();
    EXPECT_NE(text.find(": Value too small"), std::string::npos);
    EXPECT_NE(text.find(": The input check found errors."), std::string::npos);
    // Placement 7: right of the control by the offset, centred on it.
    forms::ScreenRectangle c, m;
    forms::GetWindowRect(value.hWnd(), c);
    forms::GetWindowRect(host.imgInfoError(1).hWnd(), m);
    EXPECT_EQ(m.left, c.right + 3);
    EXPECT_EQ(m.top + (m.bottom - m.top) / 2, c.top + (c.bottom - c.top) / 2);

    // Hovering the marker shows its messages in a balloon, once made for that marker.
    win::recorder().clear();
    host.imgInfoError(1).UserHover();
    std::vector<win::Event> tips = win::recorder().events("tooltip");
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips[0].field("text"), "Value too small");
    EXPECT_EQ(tips[0].field("title"), "Error");
    EXPECT_EQ(tips[0].field("style"), "balloon");
    EXPECT_FALSE(modContextMenu::ShowBalloonTip(host.imgInfoError(1).hWnd(), "x", "y", 0, 1));
    // The next calculation removes the markers.
    log.SetOnStartCalculation();
    EXPECT_FALSE(host.imgInfoError.Exists(1));
    EXPECT_EQ(InfoWnd::GetMarkers().GetPicErrorCount(), 0);
}

// With balloon tips on, a failed check opens the log window as it does without them, also where
// the program marks no box.
TEST_F(AssistantTest, AFailedCheckOpensTheLogWindowWithBalloonTipsOnToo) {
    program.MainForm().Show();
    Setting("ShowLogsWindow", "1");
    for (const char* tips : {"0", "1"}) {
        SCOPED_TRACE(std::string("ShowToolTip=") + tips);
        Setting("ShowToolTip", tips);
        Start("2");
        NewCurrentProtocol();
        CInfoWnd& log = InfoWnd::GetInfoWnd();
        log.SetOnStartCalculation();
        log.AddNewMessage("Torques do not add up", InfoWnd::CriticalMessageColor(), "", "", "ZM2", false);
        InfoWnd::ReportInputCheck(false, 3);
        EXPECT_TRUE(InfoWnd::IsLogWindowShown());
        EXPECT_NE(log.LogWindow().txtLogs.Text().find(": Torques do not add up"), std::string::npos);
        InfoWnd::ResetAssistant();
    }
}

TEST_F(AssistantTest, MarkerPlacements) {
    forms::Form& main = program.MainForm();
    main.Show();
    forms::Control& frame = main.FindControl("fraInput");
    forms::Control& value = main.FindControl("txtValue");
    frmInfoButton& host = InfoWnd::HostForm();
    forms::PictureBox& marker = host.imgInfoError.Load(1);
    forms::ScreenRectangle F, C;
    forms::GetWindowRect(frame.hWnd(), F);
    forms::GetWindowRect(value.hWnd(), C);
    const long X = C.left - F.left, Y = C.top - F.top, w = C.right - C.left, h = C.bottom - C.top, m = 14, d = 3;
    ASSERT_EQ(h, 19);  // the box is 19 pixels high: its middle row is a half pixel, taken to the even one
    const long middle = Y + 2 + (Y % 2 == 0 ? 0 : 1), centre = X + (w - m) / 2;
    struct Row {
        int placement;
        long x, y;
    } rows[] = {
        {0, X - m - d, Y - m}, {1, X - m - d, middle}, {2, X - m - d, Y + h},
        {3, centre, Y - m - d}, {4, centre, middle},   {5, centre, Y + h + d},
        {6, X + w + d, Y - m - d}, {7, X + w + d, middle}, {8, X + w + d, Y + h},
        {9, 0, 0},             {-1, 0, 0},
    };
    ASSERT_EQ((w - m) % 2, 0);
    for (const Row& r : rows) {
        SCOPED_TRACE("placement " + std::to_string(r.placement));
        InfoWnd::PlaceMarker(&frame, marker.hWnd(), value.hWnd(), r.placement, d);
        forms::ScreenRectangle M;
        forms::GetWindowRect(marker.hWnd(), M);
        EXPECT_EQ(M.left - F.left, r.x);
        EXPECT_EQ(M.top - F.top, r.y);
        EXPECT_EQ(M.right - M.left, m);
    }
}

TEST_F(AssistantTest, CharacterSpeaksReportsChecksAndPointsAtTheLog) {
    InstallCharacter();
    program.MainForm().Show();
    Start("1");
    std::string p = NewCurrentProtocol();
    win::regSetString(HKEY_CURRENT_USER, "Software\\Dulmo\\Calcs\\" + Settings::GetProgramName(), "AssistantLeft", "700");
    CInfoWnd& log = InfoWnd::GetInfoWnd();
    win::recorder().clear();
    log.SetOnStartCalculation();  // the character is prepared at the first calculation
    ASSERT_TRUE(InfoWnd::IsCharacterLoaded());
    EXPECT_EQ(Did(), "Load(genie.acs) ");
    agent::Character& genie = *InfoWnd::CurrentCharacter();
    EXPECT_EQ(genie.Commands().size(), 4u);
    EXPECT_FALSE(genie.CommandsItem("GoBackVelbrantReport").Enabled);
    EXPECT_EQ(genie.LanguageID, 1033);

    InfoWnd::ReportInputCheck(false, 3);  // failed while hidden: going back is offered
    EXPECT_TRUE(genie.CommandsItem("GoBackVelbrantReport").Enabled);
    InfoWnd::ToggleAssistant();  // shown at the program's stored place
    EXPECT_EQ(Did(), "MoveTo(700,0) Show ");
    EXPECT_EQ(Settings::GetSetting("AssistantLeft", ""), "700");
    Tools0::ShowMessage("Load missing", 48, "ZQ0");  // spoken, no box
    EXPECT_EQ(Did(), "Speak(Load missing) Play(Decline) ");
    EXPECT_EQ(Count("messagebox"), 0u);
    log.SetOnStartCalculation();
    InfoWnd::ReportInputCheck(true, 3);
    EXPECT_EQ(Did(), "Play(Congratulate_2) ");
    EXPECT_FALSE(genie.CommandsItem("GoBackVelbrantReport").Enabled);
    EXPECT_EQ(Key(p, "CalcData", "CalcResult"), "True");  // the check saved the calculation and its log
    EXPECT_NE(Key(p, "LOGS", "1"), "");

    // A marker click reads out the control's messages from the character's stored place.
    log.SetOnStartCalculation();
    log.AddNewMessage("Shaft too short", InfoWnd::CriticalMessageColor(), "", "", "ZM2", false);
    forms::Control& value = program.MainForm().FindControl("txtValue");
    forms::Control& frame = program.MainForm().FindControl("fraInput");
    ASSERT_TRUE(InfoWnd::ShowErrorMarker("L", &value, "ZM2", &frame, 7, 3, false));
    log.SetOnEndCalculation();
    genie.UserHide(3);
    Did();
    InfoWnd::ErrorMarkerClick(1);
    EXPECT_EQ(Did(), "MoveTo(700,0) Show Play(Read) Speak(Shaft too short) Play(ReadReturn) ");

    // Its commands: the log window, its help; the right button opens its menu.
    genie.UserChooseCommand("CreateVelbrantReport");
    EXPECT_TRUE(InfoWnd::IsLogWindowShown());
    genie.UserClick(2);
    EXPECT_NE(Did().find("PopupMenu(800,"), std::string::npos);
    InfoWnd::PointAtLogWindow();
    EXPECT_NE(Did().find("Play(GestureRight)"), std::string::npos);

    // A check that fails after one that passed: the protocol says so, in its result and its log.
    log.SetOnStartCalculation();
    InfoWnd::ReportInputCheck(false, 3);
    EXPECT_EQ(Key(p, "CalcData", "CalcResult"), "False");
    std::string last;
    for (int i = 1; !Key(p, "LOGS", std::to_string(i)).empty(); ++i) last = Key(p, "LOGS", std::to_string(i));
    EXPECT_NE(last.find(MultiMsg::GetCalcMessage(108)), std::string::npos) << last;
}

TEST_F(AssistantTest, VisibilityFollowsTheProgramInFront) {
    InstallCharacter();
    program.MainForm().Show();
    Start("1");
    ASSERT_TRUE(InfoWnd::PrepareCharacter());
    agent::Character& genie = *InfoWnd::CurrentCharacter();
    InfoWnd::ShowCharacter();
    runtime.Activate(nullptr);  // another program in front
    runtime.Advance(100);
    EXPECT_FALSE(genie.Visible());
    runtime.Activate(&program.MainForm());
    runtime.Advance(100);
    EXPECT_TRUE(genie.Visible());  // hidden by the program, shown again
    InfoWnd::ToggleAssistant();    // the user hides it through the menu entry
    runtime.Advance(300);
    EXPECT_FALSE(genie.Visible());
}

TEST_F(AssistantTest, ErrorsOfTheCharactersControlNeverEndTheRun) {
    InstallCharacter();
    program.MainForm().Show();
    Start("1");
    ASSERT_TRUE(InfoWnd::PrepareCharacter());
    InfoWnd::ShowCharacter();
    // Another client unloads the character behind the program's back.
    InfoWnd::AgentCtl()->CharactersUnload("Genie");
    EXPECT_NO_THROW(runtime.Advance(1000));  // ten timer ticks
    EXPECT_NO_THROW(InfoWnd::Speak("Load missing"));
    EXPECT_NO_THROW(InfoWnd::ReportInputCheck(false, 3));
    EXPECT_NO_THROW(InfoWnd::ToggleAssistant());
    EXPECT_EQ(win::recorder().events("assistant").size(), 1u);  // told once
}

TEST_F(AssistantTest, QuietRunShowsAndKeepsNothing) {
    win::recorder().clear();
    Common::GlobalQuiet = true;
    Setting("UseVelbrantinProject", "1");
    InfoWnd::InitAssistant();
    Wizard::SetWizardMode(2, false);
    Tools0::ShowMessage("Load missing", 48, "ZQ0");
    InfoWnd::ReportInputCheck(false, 3);
    EXPECT_TRUE(InfoWnd::GetInfoWnd().Entries().empty());
    EXPECT_FALSE(InfoWnd::GetInfoWnd().ShowLogWnd(false, false));
    EXPECT_EQ(Count("messagebox"), 0u);
    Common::GlobalQuiet = false;
}
