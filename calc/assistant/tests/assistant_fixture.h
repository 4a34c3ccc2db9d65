// The fixture of the assistant's tests: the shell's fixture with the message texts, the program's
// assistant reset for the run, installed behind the shell's seam, and helpers for its settings
// and for what the character did.
#pragma once

#include <string>

#include "assistant/assistant.h"
#include "assistant/context_menu.h"
#include "assistant/info_wnd_seam.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/wizard.h"
#include "shell_fixture.h"
#include "win/recorder.h"
#include "win/registry.h"

class AssistantTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        MultiMsg::LoadMessages();
        InfoWnd::ResetAssistant();
        modContextMenu::Reset();
        Common::SetAssistant(&seam);
        program.MainForm().Move(1200, 900, 6000, 3600);
    }
    void TearDown() override {
        InfoWnd::ResetAssistant();
        modContextMenu::Reset();
        Wizard::ResetWizardMode();
        ShellTest::TearDown();
    }
    static void Setting(const char* name, const char* value) {
        win::regSetString(HKEY_CURRENT_USER, "Software\\Dulmo\\Calcs\\Common\\InfoWND", name, value);
    }
    // The character installed where the Agent control looks for it.
    void InstallCharacter() {
        root.write("windows/msagent/agentctl.dll", "");
        root.write("windows/msagent/chars/genie.acs", "");
    }
    // Starts the assistant in a mode at a wizard level.
    void Start(const char* mode, int level = 2) {
        Setting("UseVelbrantinProject", "1");
        Setting("UseVelbrantInCalc", mode);
        InfoWnd::InitAssistant();
        if (level) Wizard::SetWizardMode(level, false);
    }
    // What the character did since the last call: "Action(text) ...".
    static std::string Did() {
        std::string out;
        for (const win::Event& e : win::recorder().events("agent"))
            out += e.field("action") + (e.has("text") ? "(" + e.field("text") + ")" : "") + " ";
        win::recorder().clear();
        return out;
    }

    InfoWndSeam seam;
};
