// The fixture of the message log's tests: the shell's fixture with the message texts loaded, an
// available assistant in the information-window mode at wizard level 2, and a log of its own.
#pragma once

#include <string>
#include <vector>

#include "assistant/info_wnd.h"
#include "shell/multimsg.h"
#include "shell/wizard.h"
#include "shell_fixture.h"

class LogTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MultiMsg::LoadMessages();
        state.available = true;
        state.mode = 2;
        Wizard::SetWizardMode(2, false);
        log.SetFailureReporter([this](const std::string& text) { reports.push_back(text); });
    }
    void TearDown() override {
        log.UnloadLogWnd();
        Wizard::ResetWizardMode();
        ShellTest::TearDown();
    }
    bool Add(const std::string& text, const std::string& id = "", int32_t colour = 7) {
        return log.AddNewMessage(text, colour, "", "", id, false);
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const CInfoWndMess& e : log.Entries()) out.push_back(e.Mess);
        return out;
    }

    AssistantState state;
    CInfoWnd log{state};
    std::vector<std::string> reports;
};
