// The assistant character's control: created only where installed, characters loaded from the
// character folder (names without case), what they do recorded, and the person's side.
#include <gtest/gtest.h>

#include <string>

#include "agent/agent.h"
#include "forms/runtime.h"
#include "win/recorder.h"
#include "win/testing.h"

namespace {

class AgentTest : public win::test::RootTest {
protected:
    // Empty files are enough, because the control checks only that they exist. Tests call this
    // themselves, so that one can look at the state before installation.
    void Install() {
        root.write("windows/msagent/agentctl.dll", "");
        root.write("windows/msagent/chars/genie.acs", "");
    }
    forms::Runtime runtime;
};

// Joins the recorded actions as "action(text) ", without parentheses when there is no text. Each
// entry ends in a blank, so expected strings do too.
std::string Said() {
    std::string out;
    for (const win::Event& e : win::recorder().events("agent"))
        out += e.field("action") + (e.has("text") ? "(" + e.field("text") + ")" : "") + " ";
    return out;
}

}  // namespace

TEST_F(AgentTest, OnlyWhereInstalledAndOnlyInstalledCharacters) {
    EXPECT_EQ(agent::AgentControl::Create(), nullptr);
    Install();
    std::unique_ptr<agent::AgentControl> control = agent::AgentControl::Create();
    ASSERT_NE(control, nullptr);
    // merlin.acs is not among the installed files. The refused load leaves nothing under the id,
    // which is why Characters("Merlin") throws below.
    EXPECT_EQ(control->CharactersLoad("Merlin", "merlin.acs"), 1);
    EXPECT_EQ(control->CharactersLoad("Genie", "GENIE.ACS"), 0);
    EXPECT_THROW(control->Characters("Merlin"), forms::Error);
    control->CharactersUnload("Genie");
    // The throw comes from Characters, before Speak is reached.
    EXPECT_THROW(control->Characters("Genie").Speak("x"), forms::Error);
}

TEST_F(AgentTest, WhatTheCharacterDoesIsRecordedAndThePersonRaisesEvents) {
    Install();
    std::unique_ptr<agent::AgentControl> control = agent::AgentControl::Create();
    ASSERT_EQ(control->CharactersLoad("Genie", "genie.acs"), 0);
    std::string events;
    // The handlers are set after the character was loaded and still reach it, because the
    // character looks them up in its control at each event.
    control->OnMove = [&](const std::string&, long x, long y, int cause) {
        events += "Move " + std::to_string(x) + "," + std::to_string(y) + "/" + std::to_string(cause) + " ";
    };
    control->OnActivateInput = [&](const std::string&) { events += "Activate "; };
    control->OnDeactivateInput = [&](const std::string&) { events += "Deactivate "; };
    control->OnClick = [&](const std::string&, int button, int, long, long) { events += "Click " + std::to_string(button) + " "; };
    control->OnCommand = [&](const std::string& name) { events += "Command " + name + " "; };
    agent::Character& genie = control->Characters("Genie");
    // Drops the Load event, so that the text compared below begins with MoveTo.
    win::recorder().clear();
    genie.MoveTo(100, 200);
    genie.Show();
    genie.Speak("Load missing\\Pau=2500\\");
    genie.Play("Decline");
    // The pause tag is gone from the spoken text, and Show without "fast" carries no detail.
    EXPECT_EQ(Said(), "MoveTo(100,200) Show Speak(Load missing) Play(Decline) ");
    EXPECT_EQ(genie.VisibilityCause(), 4);
    EXPECT_EQ(genie.Active(), 1);
    genie.CommandsAdd("GoBack", "Go back", false);
    // The third argument is left out, and the command can be chosen below, so commands are enabled
    // by default.
    genie.CommandsAdd("Help", "Help");
    genie.UserClick(2);
    EXPECT_EQ(genie.Active(), 2);
    genie.UserChooseCommand("help");
    // The refusal comes before recording and before OnCommand, so "GoBack" does not appear among
    // the events.
    EXPECT_THROW(genie.UserChooseCommand("GoBack"), forms::Error);  // disabled
    genie.UserHide(7);
    EXPECT_EQ(genie.VisibilityCause(), 7);
    EXPECT_FALSE(genie.Visible());
    // Activate precedes the first click, and Deactivate follows only because that click had given
    // the character the input. Show, Speak and Play raise nothing here.
    EXPECT_EQ(events, "Move 100,200/2 Activate Click 2 Command Help Deactivate ");
}
