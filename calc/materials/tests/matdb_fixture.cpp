// The material database tests' fixture.

#include "matdb_fixture.h"

#include "materials/matdb_module.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/startup.h"
#include "win/paths.h"
#include "win/recorder.h"

namespace {

// Puts a CR before each LF without looking at what precedes it: "a\nb" becomes "a\r\nb", so the
// text passed in must hold bare "\n" ends.
std::string CrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

void MatDbTest::SetUp() {
    Common::ResetRun();
    MatDB::ResetModule();
    MultiMsg::ResetMessages();
    Common::GlobalStandalone = true;
    ASSERT_TRUE(root.copyFromInstall("bin/matdb.lng"));
    ASSERT_TRUE(root.copyFromInstall("bin/MatDb.msg"));
    ASSERT_TRUE(root.copyFromInstall("bin/calc.lng"));
    ASSERT_TRUE(root.copyFromInstall("bin/Report"));
    root.write("bin/calcmaterials_tests.lng", "[0]\r\nEN=\"Material database tests\"\r\n");
    // Makes the folder exist for tests that install no database.
    root.write("bin/Mat/.keep", "");
    // Comes after the copies above, since it needs the message files in the root.
    MultiMsg::LoadMessages();
    win::recorder().clear();
}

void MatDbTest::TearDown() {
    MatDB::ResetModule();
    MultiMsg::ResetMessages();
    Common::ResetRun();
}

// A failed assertion leaves only this helper; the caller's next statements still run.
void MatDbTest::InstallShippedDatabase() { ASSERT_TRUE(root.copyFromInstall("bin/Mat")); }

void MatDbTest::WriteDb(const std::string& name, const std::string& text) { root.write("bin/Mat/" + name, CrLf(text)); }

// Line ends are not converted back, so a text searched for across lines needs "\r\n".
std::string MatDbTest::ReadDb(const std::string& name) const { return root.read("bin/Mat/" + name); }

std::string MatDbTest::DbPath(const std::string& name) const {
    return win::windowsPath(root.native("bin/Mat")) + "\\" + name;
}

std::vector<std::string> MatDbTest::TakeBoxes() {
    std::vector<std::string> prompts;
    for (const win::Event& event : win::recorder().events("messagebox")) prompts.push_back(event.field("text"));
    // Drops events of every kind, not just message boxes; read other fields, such as the answer,
    // from the recorder first.
    win::recorder().clear();
    return prompts;
}
