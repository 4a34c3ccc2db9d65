// The assistant character's control: creation where it is installed, characters loaded from
// the character folder, what they do recorded, and the person's side raising the events.
#include "agent/agent.h"

#include "win/files.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/root.h"

namespace agent {

namespace {

// The text as it is heard: speech output tags (\Name=value\) left out.
std::string Spoken(std::string_view text) {
    // A backslash opens a tag only when a second one follows with an '=' between them. "Load
    // missing\Pau=2500\" becomes "Load missing", while "C:\a\b" keeps both its backslashes.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\') {
            size_t end = text.find('\\', i + 1);
            if (end != std::string_view::npos && text.substr(i + 1, end - i - 1).find('=') != std::string_view::npos) {
                // Stops on the closing backslash, and the loop's ++i steps past it; otherwise it
                // could be taken for the opening of another tag.
                i = end;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

std::string AgentFolder() {
    char buffer[MAX_PATH] = {};
    UINT n = GetWindowsDirectoryA(buffer, sizeof buffer);
    // On a buffer that is too small the call answers the size it needs, not a length written, so n
    // counts only when it is below the buffer size. A failure (0) also leaves the folder empty.
    std::string folder(buffer, n < sizeof buffer ? n : 0);
    // A drive root such as "C:\" already ends in a backslash and must not get a second one.
    if (!folder.empty() && folder.back() != '\\') folder += '\\';
    return folder + "msagent\\";
}

std::unique_ptr<AgentControl> AgentControl::Create() {
    // The library is only looked for, not loaded. Callers have to expect null where it is absent.
    if (!win::fileExists(AgentFolder() + "agentctl.dll")) return nullptr;
    return std::make_unique<AgentControl>();
}

int AgentControl::CharactersLoad(const std::string& id, const std::string& file) {
    const std::string path = file.find('\\') != std::string::npos || file.find('/') != std::string::npos
                                 ? file
                                 : AgentFolder() + "chars\\" + file;
    // An empty name is refused by itself, because the path built from it would be the chars
    // folder. A refusal leaves a character already loaded under this id in place.
    if (file.empty() || !win::fileExists(path) || win::isDirectory(path)) return 1;
    // Loading again under the same id destroys the earlier Character, so references obtained from
    // Characters() must not outlive it.
    characters_[id] = std::make_unique<Character>(*this, id);
    win::recorder().record("agent", {{"character", id}, {"action", "Load"}, {"text", file}});
    return 0;
}

void AgentControl::CharactersUnload(const std::string& id) {
    // erase answers how many entries it removed, so unloading an id that is not loaded records
    // nothing.
    if (characters_.erase(id)) win::recorder().record("agent", {{"character", id}, {"action", "Unload"}});
}

Character& AgentControl::Characters(const std::string& id) {
    auto it = characters_.find(id);
    // Raise has to leave by an exception here, since the next line dereferences the iterator.
    if (it == characters_.end()) forms::Raise(kCharacterNotLoaded, "The character \"" + id + "\" is not loaded");
    return *it->second;
}

void AgentControl::SetPropertySheetVisible(bool visible) {
    sheetVisible_ = visible;
    if (visible) win::recorder().record("agent", {{"action", "PropertySheet"}, {"text", PropertySheetPage}});
}

void Character::record(const std::string& action, const std::string& detail) {
    win::Recorder::Fields fields{{"character", id_}, {"action", action}};
    // Without a detail the "text" field is left out altogether, so readers can ask whether it is
    // present.
    if (!detail.empty()) fields.push_back({"text", detail});
    win::recorder().record("agent", fields);
}

void Character::Show(bool fast) {
    visible_ = true;
    cause_ = 4;
    record("Show", fast ? "fast" : "");
}

void Character::Hide(bool fast) {
    visible_ = false;
    // Input is dropped here without raising OnDeactivateInput; that event comes from UserHide.
    inputActive_ = false;
    cause_ = 3;
    record("Hide", fast ? "fast" : "");
}

void Character::MoveTo(long x, long y) {
    left_ = x;
    top_ = y;
    record("MoveTo", std::to_string(x) + "," + std::to_string(y));
    // The new position is stored and recorded before the handler runs. A handler that is not set
    // is skipped, as with the other events.
    if (control_.OnMove) control_.OnMove(id_, x, y, 2);
}

void Character::Play(std::string_view animation) { record("Play", std::string(animation)); }

void Character::Speak(std::string_view text) { record("Speak", Spoken(text)); }

void Character::StopAll() { record("StopAll"); }

void Character::ShowPopupMenu(long x, long y) {
    std::string items;
    // Disabled commands appear in brackets: a disabled "Go back" followed by an enabled "Help"
    // gives "[Go back]|Help".
    for (const Command& c : commands_) items += (items.empty() ? "" : "|") + (c.Enabled ? c.Caption : "[" + c.Caption + "]");
    record("PopupMenu", std::to_string(x) + "," + std::to_string(y) + " " + items);
}

// 0 is hidden, 1 visible without input, 2 visible with input. Being hidden outweighs the input
// flag.
int Character::Active() const { return !visible_ ? 0 : inputActive_ ? 2 : 1; }

void Character::CommandsAdd(const std::string& name, const std::string& caption, bool enabled) {
    commands_.push_back({name, caption, enabled});
}

Command& Character::CommandsItem(const std::string& name) {
    // The search runs in the order of adding and ignores case, so of two commands with the same
    // name the first is found.
    for (Command& c : commands_)
        if (win::equalsNoCase(c.Name, name)) return c;
    forms::Raise(forms::kInvalidProcedureCall, "No command \"" + name + "\"");
}

void Character::UserClick(int button) {
    if (!visible_) return;
    // The first click also gives the character the input, and OnActivateInput comes before
    // OnClick. Later clicks raise only OnClick until Hide or UserHide clears the flag.
    if (!inputActive_) {
        inputActive_ = true;
        if (control_.OnActivateInput) control_.OnActivateInput(id_);
    }
    if (control_.OnClick) control_.OnClick(id_, button, 0, left_ + 10, top_ + 10);
}

void Character::UserChooseCommand(const std::string& name) {
    Command& c = CommandsItem(name);
    if (!c.Enabled) forms::Raise(forms::kInvalidProcedureCall, "The command \"" + name + "\" is disabled");
    record("Command", c.Caption);
    // The handler gets the name as it was added, not as it was passed: choosing "help" raises
    // "Help".
    if (control_.OnCommand) control_.OnCommand(c.Name);
}

void Character::UserHide(int cause) {
    visible_ = false;
    cause_ = cause;
    record("Hide", "by the user");
    if (inputActive_) {
        // Cleared before the handler is called, so a handler that hides the character again does
        // not raise the event twice.
        inputActive_ = false;
        if (control_.OnDeactivateInput) control_.OnDeactivateInput(id_);
    }
}

void Character::UserShow(int cause) {
    visible_ = true;
    cause_ = cause;
    record("Show", "by the user");
}

}  // namespace agent
