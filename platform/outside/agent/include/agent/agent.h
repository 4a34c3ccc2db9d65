// The animated assistant character's control (the Microsoft Agent control of the calculation
// programs) as a stand-in. The control can be created where its file agentctl.dll is installed
// in <Windows>\msagent; a character loads from a file of <Windows>\msagent\chars (any file
// there, found without case). What a character does is recorded as a person would see it
// (kind "agent": the character, the action and its text or place): showing and hiding, moving,
// playing an animation, speaking, the pop-up menu. Its events (a click, a command chosen, input
// activated, a move) reach the program through the control's handlers; tests and scripts raise
// the person's side with the User* calls. Using a character that is not loaded raises an error,
// as the real control does.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/error.h"

namespace agent {

// An error of the control (the number the control raises for a character that is not loaded).
constexpr int kCharacterNotLoaded = -2147213311;  // 0x80042001 as a signed number

struct Command {
    std::string Name;
    std::string Caption;
    bool Enabled = true;
};

class AgentControl;

class Character {
public:
    Character(AgentControl& control, std::string id) : control_(control), id_(std::move(id)) {}

    void Show(bool fast = false);
    void Hide(bool fast = false);
    // Screen pixels; raises the Move event (cause 2: moved by the program).
    void MoveTo(long x, long y);
    void Play(std::string_view animation);
    // Speech output tags (\Pau=n\, \Ctx="..."\) are not spoken; the text is recorded as said.
    void Speak(std::string_view text);
    void StopAll();
    void ShowPopupMenu(long x, long y);

    // 0 not input-active, 1 visible, 2 input-active (the person clicked it last).
    int Active() const;
    bool Visible() const { return visible_; }
    // 0 never shown, 1 hidden by the user (taskbar icon), 2 shown by the user, 3 hidden by this
    // program, 4 shown by this program, 5 hidden by another client, 6 shown by another client,
    // 7 hidden by the user through the character's pop-up menu.
    int VisibilityCause() const { return cause_; }
    long Left() const { return left_; }
    long Top() const { return top_; }
    long Height() const { return 128; }
    bool BalloonEnabled = true;
    long BalloonStyle = 0;
    long LanguageID = 0;
    bool AutoPopupMenu = true;

    // Commands of the character's pop-up menu.
    void CommandsRemoveAll() { commands_.clear(); }
    void CommandsAdd(const std::string& name, const std::string& caption, bool enabled = true);
    // The command of a name (raises an error when there is none).
    Command& CommandsItem(const std::string& name);
    const std::vector<Command>& Commands() const { return commands_; }

    // The person's side: a click (button 1 left, 2 right), a command chosen from the pop-up
    // menu, hiding through the pop-up menu (cause 7) or the taskbar icon (cause 1), showing it
    // (cause 2), and another client showing or hiding it (causes 6, 5).
    void UserClick(int button);
    void UserChooseCommand(const std::string& name);
    void UserHide(int cause);
    void UserShow(int cause);

    const std::string& Id() const { return id_; }

private:
    void record(const std::string& action, const std::string& detail = {});

    AgentControl& control_;
    std::string id_;
    bool visible_ = false;
    bool inputActive_ = false;
    int cause_ = 0;
    long left_ = 0, top_ = 0;
    std::vector<Command> commands_;
};

class AgentControl {
public:
    // A new control; nullptr where the control's file is not installed.
    static std::unique_ptr<AgentControl> Create();

    bool RaiseRequestErrors = true;
    // Characters.Load: the request's status (0 loaded, 1 the file was not found).
    int CharactersLoad(const std::string& id, const std::string& file);
    void CharactersUnload(const std::string& id);
    // Characters(id); raises kCharacterNotLoaded when it is not loaded.
    Character& Characters(const std::string& id);
    bool IsLoaded(const std::string& id) const { return characters_.count(id) != 0; }

    bool AudioOutputEnabled = true;
    bool AudioOutputSoundEffects = true;
    std::string PropertySheetPage;
    // Showing the property sheet is recorded.
    void SetPropertySheetVisible(bool visible);
    bool PropertySheetVisible() const { return sheetVisible_; }

    // Events (each with the character's id).
    std::function<void(const std::string&)> OnActivateInput;
    std::function<void(const std::string&)> OnDeactivateInput;
    std::function<void(const std::string&, int button, int shift, long x, long y)> OnClick;
    std::function<void(const std::string&, long x, long y, int cause)> OnMove;
    std::function<void(const std::string& commandName)> OnCommand;

private:
    std::map<std::string, std::unique_ptr<Character>> characters_;
    bool sheetVisible_ = false;
};

// The control's folder <Windows>\msagent\ (Windows form, ending in a backslash).
std::string AgentFolder();

}  // namespace agent
