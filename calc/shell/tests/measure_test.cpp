// Tests of measuring: the rounding expressions, the request sent to a host over the channel, and
// the answers of each kind taken over into the controls that asked.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "pylarn/wire.h"
#include "shell/common.h"
#include "shell/ini.h"
#include "shell/measure.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "win/recorder.h"
#include "xavcomm/store.h"

namespace {

class MeasureTest : public ShellTest {
protected:
    // An answer protocol as the host writes it.
    static std::string Answer(const std::string& kind, const std::string& key = "", const std::string& value = "",
                              const std::string& key2 = "", const std::string& value2 = "") {
        std::string name;
        Protocol::OpenProtocol(name);
        Protocol::PutKeyWord(name, "PylarnCallParam", "MeasureType", kind);
        if (!key.empty()) Protocol::PutKeyWord(name, "PylarnCallParam", key, value);
        if (!key2.empty()) Protocol::PutKeyWord(name, "PylarnCallParam", key2, value2);
        return name;
    }
};

}  // namespace

TEST_F(MeasureTest, RoundExpressions) {
    struct Row {
        int line;
        const char* unit;
        const char* settingIn;  // Measure\RoundIN ("" not set)
        const char* given;
        double value;
        double expected;
    } rows[] = {
        /* 1 */ {1, "mm", "", "*2", 10.04, 20.1},
        /* 2 */ {2, "mm", "", "Round(0)", 12.5, 12},   // halves to even, then ROUND(1)
        /* 3 */ {3, "mm", "", "Round(0)", 13.5, 14},
        /* 4 */ {4, "mm", "", "", 3.14159, 3.1},
        /* 5 */ {5, "in", "", "", 3.14159265, 3.1416},
        /* 6 */ {6, "in", "2", "", 3.14159265, 3.14},
        /* 7 */ {7, "IN", "2", "", 3.14159265, 3.1},  // only "in" exactly is the inch unit
        /* 8 */ {8, "mm", "", "*2|ROUND(0)", 1.25, 2},
        /* 9 */ {9, "mm", "", "*0.5|x|ROUND(2)", 0.125, 0.06},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        Common::GlobalUnit = row.unit;
        Settings::SaveCommonSetting("Measure\\RoundIN", row.settingIn);
        forms::TextBox& target = program.frmMain.txtValue;
        target.SetText("");
        Measure::RequestMeasure(Measure::kPoint, &target, nullptr, row.given, "");
        Common::PylarnCallback(4102, Answer("2", "X", std::to_string(row.value)));
        EXPECT_DOUBLE_EQ(std::stod(target.Text()), row.expected);
    }
    EXPECT_DOUBLE_EQ(Measure::EvaluateRoundExpression(2.5, "round(0)"), 2);
    EXPECT_DOUBLE_EQ(Measure::EvaluateRoundExpression(2.5, "*3"), 7.5);
    EXPECT_DOUBLE_EQ(Measure::EvaluateRoundExpression(2.5, ""), 2.5);
}

TEST_F(MeasureTest, AnswersOfEachKind) {
    Common::GlobalUnit = "mm";
    forms::TextBox& x = program.frmMain.txtValue;
    forms::ComboBox& y = program.frmMain.Combo1;
    x.SetText("x");
    y.SetText("y");

    // Kind 2 with X = 0: only the second target changes; a later answer changes nothing.
    Measure::RequestMeasure(Measure::kPoint, &x, &y);
    std::string answer = Answer("2", "X", "0", "Y", "5.04");
    Common::PylarnCallback(4102, answer);
    EXPECT_EQ(x.Text(), "x");
    EXPECT_EQ(y.Text(), "5");
    EXPECT_FALSE(ProtocolExists(answer));
    Common::PylarnCallback(4102, Answer("2", "X", "7", "Y", "8"));
    EXPECT_EQ(x.Text(), "x");
    EXPECT_EQ(y.Text(), "5");

    // Kind 0: the length as measured (8 decimals), once.
    Measure::RequestMeasure(Measure::kLength, &x);
    Common::PylarnCallback(4102, Answer("0", "MeasuredValue", "12.123456789"));
    EXPECT_EQ(x.Text(), "12.12345679");
    Common::PylarnCallback(4102, Answer("0", "MeasuredValue", "99"));
    EXPECT_EQ(x.Text(), "12.12345679");

    // Kind 3 goes to the program's section hook only, and the answer is removed.
    Measure::RequestMeasure(Measure::kLength, &x);
    answer = Answer("3", "MeasuredValue", "99", "S", "10");
    Common::PylarnCallback(4102, answer);
    EXPECT_EQ(x.Text(), "12.12345679");
    EXPECT_EQ(program.hookLog, "section 10;");
    EXPECT_FALSE(ProtocolExists(answer));
    program.hookLog.clear();

    // Kind 1: the program builds from the points; a target that is no input box is skipped.
    answer = Answer("1", "POINTS", "0,0,10,5,20,5");
    Common::PylarnCallback(4102, answer);
    EXPECT_EQ(program.hookLog, "points 0,0,10,5,20,5;");
    EXPECT_FALSE(ProtocolExists(answer));
    Measure::RequestMeasure(Measure::kLength, &program.frmMain.lblValue);
    Common::PylarnCallback(4102, Answer("0", "MeasuredValue", "4"));
    EXPECT_EQ(program.frmMain.lblValue.Caption(), "");
}

TEST_F(MeasureTest, RequestGoesToTheHost) {
    CopyFromInstall("tools/Pylarn.dll");
    CopyFromInstall("tools/QyvSFWnd.dll");
    const std::string socket = root.native("tmp/host/host.sock");
    pylarn::Listener host;
    ASSERT_TRUE(host.listen(socket));
    ::setenv("TORQVANE_CALCHOST", socket.c_str(), 1);
    ASSERT_TRUE(Common::LoginToHost());
    auto connection = host.accept(2000);
    ASSERT_TRUE(connection);
    auto login = connection->receive(2000);
    ASSERT_FALSE(login.empty());
    EXPECT_EQ(login[0].verb(), "LOGIN");
    EXPECT_EQ(login[0].field(2), "calcshell_tests.EXE");

    Common::GlobalUnit = "in";
    Measure::RequestMeasure(Measure::kPoint, &program.frmMain.txtValue, nullptr, "*2");
    auto sent = connection->receive(2000);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field(1), "4101");
    EXPECT_EQ(sent[0].field(2), "1");
    const std::string request = sent[0].field(3);
    EXPECT_EQ(Key(request, "PylarnCallParam", "Unit"), "in");
    EXPECT_EQ(Key(request, "PylarnCallParam", "MeasureType"), "2");
    EXPECT_EQ(Key(request, "Calc", "CalcName"), "calcshell_tests");
    std::string keys;
    Protocol::GetKeyList(request, "PylarnCallParam", keys);
    EXPECT_EQ(keys, "Unit;MeasureType;");

    // The host's answer arrives as a message and is taken over when the program pumps.
    connection->send(pylarn::Message{{"CALL", "4102", Answer("2", "X", "1.23456")}});
    ASSERT_EQ(Common::WaitHostMessage(2000), 1);
    Common::PumpHostMessages();
    EXPECT_EQ(program.frmMain.txtValue.Text(), "2.4691");
    EXPECT_EQ(Count("foreground"), 1u);
    ::unsetenv("TORQVANE_CALCHOST");
}

TEST_F(MeasureTest, MeasuringSwitchesOfThePartsProgram) {
    EXPECT_EQ(Measure::GetMeasurePolylineSetting(), "0");
    EXPECT_EQ(Measure::GetMeasureRectangleSetting(), "0");
    ini::WriteString(AppFolder() + "Rundholm.ini", "Calc", "MeasurePolyline", "1");
    EXPECT_EQ(Measure::GetMeasurePolylineSetting(), "1");
}
