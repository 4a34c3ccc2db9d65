// Tests of calling another calculation program: the table of calculations and its messages, the
// registration of a server of another installation (waited for), and the prepared protocol.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "automation/automation.h"
#include "forms/error.h"
#include "shell/calc_ole.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell_fixture.h"
#include "win/recorder.h"

namespace {

// Plays the automation server of another calculation program. CreateCalcServer gets it through the
// registered class and compares the folder it reports with that of this installation, so the
// folder given here decides whether a registration is run. Any other member raises the error an
// automation object gives for an unknown one.
class FakeServer : public automation::Object {
public:
    explicit FakeServer(std::string folder) : folder_(std::move(folder)) {}
    std::string className() const override { return "KEYCALC.CI"; }
    automation::Value call(std::string_view member, std::vector<automation::Value>&) override {
        if (member == "getcalcapppath") return folder_;
        throw forms::Error(forms::kObjectDoesntSupport, "Object doesn't support this property or method");
    }

private:
    std::string folder_;
};

class CalcOleTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        root.write("bin/calcshell_tests.lng",
                   "[34]\r\nEN=\"The data file %s cannot be read.\"\r\n"
                   "[35]\r\nEN=\"The calculation %s is not installed.\"\r\n"
                   "[36]\r\nEN=\"The data library cannot be started.\"\r\n");
        MultiMsg::LoadMessages();
        // KEY leads to a data file that is written below, while the file of BROKEN is never made,
        // so the two fail or succeed at different steps of the lookup.
        root.write("bin/Calcs.ini", "[KEY]\r\nCBF=keycalc.cbf\r\n[BROKEN]\r\nCBF=nothing.cbf\r\n");
        root.write("data/keycalc.cbf", "[Calcs]\n1 = KEYCALC, Key calculation\n");
    }
    // Gives an empty text when no box was shown, so a missing message fails the comparison instead
    // of reading past the list.
    std::string LastBox() {
        auto boxes = win::recorder().events("messagebox");
        return boxes.empty() ? std::string() : boxes.back().field("text");
    }
};

}  // namespace

// GEAR has no section in Calcs.ini and stops at the first step; BROKEN has one and stops at its
// data file, whose name comes back in capitals. Neither gets as far as starting a program.
TEST_F(CalcOleTest, CalculationsThatCannotBeCalled) {
    std::string dataFile, exeName;
    EXPECT_EQ(CalcOLE::CreateCalcServer("GEAR", dataFile, exeName), nullptr);
    EXPECT_EQ(LastBox(), "The calculation GEAR is not installed.");
    EXPECT_EQ(CalcOLE::CreateCalcServer("BROKEN", dataFile, exeName), nullptr);
    EXPECT_EQ(dataFile, "NOTHING.CBF");
    EXPECT_EQ(LastBox(), "The data file NOTHING.CBF cannot be read.");
    EXPECT_EQ(Count("process"), 0u);
}

// A server of another installation makes this installation's program register itself; the
// second creation waits until that registration has ended.
TEST_F(CalcOleTest, ServerOfAnotherInstallationIsRegisteredAgain) {
    // The script waits 0.3 s before it writes down its argument. The file read at the end is
    // therefore there only if the call waited for the program to finish.
    root.write("bin/KEYCALC.EXE", "#!/bin/sh\nsleep 0.3\necho \"$1\" > \"$(dirname \"$0\")/registered.txt\"\n");
    ::chmod(root.native("bin/KEYCALC.EXE").c_str(), 0755);
    int created = 0;
    const std::string here = AppFolder();
    automation::registerClass("KEYCALC.CI", [&]() -> std::shared_ptr<automation::Object> {
        // The first server reports a foreign folder and the later ones this installation's, as if
        // the registration had worked.
        ++created;
        return std::make_shared<FakeServer>(created == 1 ? "C:\\Other\\" : here);
    });
    std::string dataFile, exeName;
    auto server = CalcOLE::CreateCalcServer("key", dataFile, exeName);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(dataFile, "KEYCALC.CBF");
    EXPECT_EQ(exeName, "KEYCALC.EXE");
    EXPECT_EQ(created, 2);
    EXPECT_EQ(Count("process"), 1u);
    EXPECT_EQ(root.read("bin/registered.txt"), "-reg\n");

    // The same installation: no registration.
    created = 1;
    EXPECT_NE(CalcOLE::CreateCalcServer("KEY", dataFile, exeName), nullptr);
    EXPECT_EQ(Count("process"), 1u);

    // A server that never comes: one message box.
    automation::registerClass("KEYCALC.CI", [] { return std::shared_ptr<automation::Object>(); });
    EXPECT_EQ(CalcOLE::CreateCalcServer("KEY", dataFile, exeName), nullptr);
    EXPECT_EQ(LastBox(), "Can't create OLE object.");
}

TEST_F(CalcOleTest, PreparedProtocol) {
    std::string bare, keyed = "GIVEN";
    // An empty name makes a new protocol and returns its name; "GIVEN" is used as it is. A data
    // file without a library gets "XAVDATA|" in front, while one that names its library is kept.
    CalcOLE::PrepareCalcProtocol(bare, "keys.cbf", "ISO", "mm");
    ASSERT_FALSE(bare.empty());
    CalcOLE::PrepareCalcProtocol(keyed, "UserData|keys.cbf", "ANS", "in");
    std::string file, value;
    Protocol::GetDataFile(bare, file);
    EXPECT_EQ(file, "XAVDATA|keys.cbf");
    Protocol::GetDataFile(keyed, file);
    EXPECT_EQ(file, "UserData|keys.cbf");
    std::string list;
    Protocol::GetKeyList(keyed, "Globals", list);
    EXPECT_EQ(list, "Standard;Unit;Language;");
    Protocol::GetGlobalData(keyed, "Language", value);
    EXPECT_EQ(value, "KTR");
    Protocol::GetGlobalData(keyed, "Unit", value);
    EXPECT_EQ(value, "in");
}
