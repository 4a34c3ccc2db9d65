// Tests of the numbered message texts: the .lng reader on the sample file in three languages,
// its line rules and failure cases, start-up with a missing file, text references and
// multi-language values in INI files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shell/common.h"
#include "shell/ini.h"
#include "shell/multimsg.h"
#include "shell/settings.h"
#include "win/paths.h"
#include "win/recorder.h"
#include "win/registry.h"
#include "win/testing.h"

namespace {

const char* const kSample =
    "[1]\r\n"
    "EN=\"A\"\r\n"
    "DE=\"B\"\r\n"
    "[2]\r\n"
    "DE=?\r\n"
    "EN=\"C\"\r\n"
    "[3]\r\n"
    "CZ=\"D\"\r\n"
    "[15]\r\n"
    "de=\"E\"\r\n";

class MultiMsgTest : public win::test::RootTest {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        MultiMsg::ResetMessages();
        Common::ResetCaches();
        Settings::ResetCaches();
        Common::GlobalStandalone = false;
        Common::GlobalQuiet = false;
        Common::GlobalDataFile.clear();
    }

    // Sets the user-interface language and reads one file written below the root.
    MultiMsg::MessageTable Read(const std::string& language, const std::string& content) {
        SetLanguage(language);
        root.write("bin/test.lng", content);
        MultiMsg::MessageTable table{"stale", "stale"};
        MultiMsg::ReadMessageFile(table, Common::GetAppPath() + "test.lng");
        return table;
    }
    void SetLanguage(const std::string& language) {
        win::regSetString(HKEY_CURRENT_USER, "Software\\Dulmo", "LANGUAGE", language);
        Common::GetLanguage(true);
        MultiMsg::LoadMessages();  // takes the language code
        win::recorder().clear();
    }
    static std::vector<std::string> Warnings() {
        std::vector<std::string> texts;
        for (const win::Event& e : win::recorder().events("messagebox")) texts.push_back(e.field("text"));
        return texts;
    }
};

}  // namespace

TEST_F(MultiMsgTest, SampleFileInThreeLanguages) {
    struct Row {
        const char* language;
        std::vector<std::string> messages;  // 1, 2, 3, 15
    } rows[] = {
        {"DE", {"B", "C", "", "E"}},
        {"GR", {"B", "C", "", "E"}},  // the other code of German
        {"CZ", {"A", "C", "D", ""}},
        {"EN", {"A", "C", "", ""}},
        {"FR", {"A", "C", "", ""}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.language);
        MultiMsg::MessageTable t = Read(r.language, kSample);
        ASSERT_EQ(t.size(), 21u);  // upper bound 20
        EXPECT_EQ(t[0], "");
        EXPECT_EQ((std::vector<std::string>{t[1], t[2], t[3], t[15]}), r.messages);
        EXPECT_TRUE(Warnings().empty());
    }
}

TEST_F(MultiMsgTest, LineRules) {
    struct Row {
        int line;
        const char* language;
        std::string content;
        int n;             // message looked at
        const char* text;  // its text
        size_t size;       // table size
    } rows[] = {
        {1, "DE", "[1]\nDE=\"de\"\nEN=\"en\"\n", 1, "de", 11},        // a later EN line is ignored
        {2, "DE", "[1]\nEN=\"en\"\nDE=\"de\"\n", 1, "de", 11},        // the language wins after EN
        {3, "DE", "[1]\nEN=\"en\"\nDE=?\n", 1, "en", 11},             // "?" keeps EN
        {4, "DE", "[1]\nDE=?\nEN=\"en\"\n", 1, "en", 11},
        {5, "DE", "[1]\nDE =\"de\"\n", 1, "de", 11},                  // blank before "="
        {6, "DE", "[1]\nDE= \"de\"\n", 1, "\"de", 11},                // blank after "=" eats no quote
        {7, "DE", "[1]\nDE=\"\"\nEN=\"en\"\n", 1, "", 11},            // empty text closes the section
        {8, "DE", "[1]\nEN=\"one\"\n[2\nEN=\"two\"\n", 1, "two", 11}, // "[" without "]" is ignored
        {9, "EN", "[abc]\nEN=\"zero\"\n", 0, "zero", 1},              // no number reads as 0
        {10, "EN", "[0]\nEN=\"zero\"\n", 0, "zero", 1},
        {11, "EN", "[2.5]\nEN=\"two\"\n", 2, "two", 11},              // halves to even
        {12, "EN", "[3.5]\nEN=\"four\"\n", 4, "four", 11},
        {13, "EN", "[ 7 ]\nEN=\"seven\"\n", 7, "seven", 11},
        {14, "EN", "[10]\nEN=\"ten\"\n", 10, "ten", 11},              // bound exactly 10
        {15, "EN", "[11]\nEN=\"x\"\n[2]\nEN=\"y\"\n", 2, "y", 21},    // numbers need not be in order
        {16, "EN", "[1]\nEN=\"a\"\n[1]\nEN=\"b\"\n", 1, "b", 11},     // a number again opens it again
        {17, "DE", "EN=\"out\"\n[1]\nFR=\"fr\"\n", 1, "", 11},        // lines outside a section
        {18, "EN", "[1]\nEN=\"x\"\n", 5, "", 11},                     // never filled
        {19, "EN", "[1]\r\nEN=\"crlf\"\r\n", 1, "crlf", 11},
        {20, "EN", "[1]\nEN=\"no line end\"", 1, "no line end", 11},
        {21, "EN", "[1]\nEN=\"b=c\"\n", 1, "b=c", 11},
        {22, "EN", "[1]\nEN\"x\"\n", 1, "", 11},                      // no "=": ignored
        {23, "CZ", "[1]\nCS=\"cs\"\n", 1, "cs", 11},                  // the other code of Czech
        {24, "EN", "[1]\nEN=\"\xc5\xa0roub\"\n", 1, "\xc5\xa0roub", 11},  // UTF-8 text
        {25, "EN", "[32760]\nEN=\"last\"\n", 32760, "last", 32761},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        MultiMsg::MessageTable t = Read(r.language, r.content);
        EXPECT_EQ(t.size(), r.size);
        ASSERT_LT(static_cast<size_t>(r.n), t.size());
        EXPECT_EQ(t[static_cast<size_t>(r.n)], r.text);
        EXPECT_TRUE(Warnings().empty());
    }
}

TEST_F(MultiMsgTest, FailuresStopTheFileAndKeepWhatWasRead) {
    struct Row {
        int line;
        std::string content;
        int number;   // in the warning
        size_t size;  // table size afterwards
    } rows[] = {
        {1, "[1]\nEN=\"a\"\n[32761]\nEN=\"b\"\n[2]\nEN=\"c\"\n", 32761, 11},
        {2, "[1]\nEN=\"a\"\n[40000]\nEN=\"b\"\n", 1, 11},           // outside 16 bits: n stays
        {3, "[1]\nEN=\"a\"\n[-5]\nEN=\"b\"\n[2]\nEN=\"c\"\n", -5, 11},
        {4, "[1]\nEN=\"a\"\n[2]\nEN=\n[3]\nEN=\"c\"\n", 2, 11},      // "=" last
        {5, "[1]\nEN=\"a\"\n[2]\nEN=x\n", 2, 11},                    // "=" second-to-last
        {6, "[1]\nEN=\"a\"\n[2]\nEN=\"\n", 2, 11},
        {7, "[1]\nEN=\"a\"\n[1e400]\nEN=\"b\"\n", 1, 11},            // beyond any number
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        MultiMsg::MessageTable t = Read("EN", r.content);
        EXPECT_EQ(t.size(), r.size);
        EXPECT_EQ(t[1], "a");
        if (t.size() > 2) {
            EXPECT_EQ(t[2], "");  // nothing after the failure was read
        }
        std::string path = Common::GetAppPath() + "test.lng";
        ASSERT_EQ(Warnings().size(), 1u);
        EXPECT_EQ(Warnings()[0],
                  "Error in message reading (No. " + std::to_string(r.number) + " in '" + win::nativePath(path) + "').\n" +
                      win::nativePath(path));
    }
    // A "?" line in a section with a negative number stores nothing and is no failure.
    MultiMsg::MessageTable t = Read("DE", "[-1]\nDE=?\n[1]\nDE=\"x\"\n");
    EXPECT_EQ(t[1], "x");
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(MultiMsgTest, StartupReadsThreeFilesAndWarnsForAMissingOne) {
    Common::GlobalStandalone = true;  // the database folder is the application folder
    root.write("bin/" + Settings::GetProgramName() + ".lng", "[0]\r\nEN=\"Program\"\r\n");
    root.write("bin/calc.lng", "[5]\r\nEN=\"Calc five\"\r\n");
    win::regSetString(HKEY_CURRENT_USER, "Software\\Dulmo", "LANGUAGE", "EN");
    EXPECT_EQ(MultiMsg::GetCalcMessage(5), "");  // before start-up
    MultiMsg::LoadMessages();
    EXPECT_EQ(MultiMsg::GetMessageLanguage(), "EN");
    EXPECT_EQ(MultiMsg::GetProgramMessage(0), "Program");
    EXPECT_EQ(MultiMsg::GetCalcMessage(5), "Calc five");
    EXPECT_EQ(MultiMsg::GetCalcMessage(-1), "");
    EXPECT_EQ(MultiMsg::GetCalcMessage(11), "");
    EXPECT_EQ(MultiMsg::GetCalcMessage(32767), "");
    EXPECT_EQ(MultiMsg::GetReportMessage(0), "");
    std::string path = Common::GetAppPath() + "Report\\Reports.lng";
    ASSERT_EQ(Warnings().size(), 1u);
    const std::string shown = win::nativePath(path);  // as a Linux user finds it
    EXPECT_EQ(Warnings()[0], "Error in message reading (No. 0 in '" + shown + "').\n" + shown);
    ASSERT_EQ(win::recorder().events("messagebox").size(), 1u);
    EXPECT_EQ(win::recorder().events("messagebox")[0].field("icon"), "Warning");

    // In quiet mode nothing is shown.
    MultiMsg::ResetMessages();
    win::recorder().clear();
    Common::GlobalQuiet = true;
    MultiMsg::LoadMessages();
    EXPECT_TRUE(Warnings().empty());
    EXPECT_EQ(MultiMsg::GetCalcMessage(5), "Calc five");
}

TEST_F(MultiMsgTest, ShippedCalcMessagesHoldTheShellsTexts) {
    SetLanguage("EN");
    const std::string path = win::windowsPath(std::string(std::getenv("TORQVANE_INSTALL")) + "/bin/calc.lng");
    MultiMsg::MessageTable table;
    MultiMsg::ReadMessageFile(table, path);
    EXPECT_TRUE(Warnings().empty());
    // The texts the shell shows, and the placeholder the callers fill in.
    const struct Row {
        int number;
        const char* holds;
    } rows[] = {{1, ""},   {26, ""},  {77, ""},  {91, ""},  {138, ""}, {163, ""},
                {189, ""}, {191, ""}, {192, ""}, {194, "%s"}, {199, ""}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.number);
        ASSERT_LT(static_cast<size_t>(r.number), table.size());
        EXPECT_FALSE(table[static_cast<size_t>(r.number)].empty());
        EXPECT_NE(table[static_cast<size_t>(r.number)].find(r.holds), std::string::npos);
    }
}

TEST_F(MultiMsgTest, RemoveAccelerator) {
    EXPECT_EQ(MultiMsg::RemoveAccelerator("&File"), "File");
    EXPECT_EQ(MultiMsg::RemoveAccelerator("Save &as"), "Save as");
    EXPECT_EQ(MultiMsg::RemoveAccelerator("A && B"), "A & B");
    EXPECT_EQ(MultiMsg::RemoveAccelerator("plain"), "plain");
}

TEST_F(MultiMsgTest, ReferencedTexts) {
    root.write("bin/MatDb.lng", "[29]\r\nEN=\"Steel\"\r\nCS=\"Ocel\"\r\n[30]\r\nEN=\"a#b\"\r\n");
    SetLanguage("EN");
    struct Row {
        const char* reference;
        const char* language;
        const char* text;
    } rows[] = {
        {"MatDb.lng|29", "", "Steel"},
        {"MatDb.lng|29", "CS", "Ocel"},
        {"MatDb.lng|29", "CZ", "Ocel"},        // the other code of Czech
        {"MatDb.lng|29", "DE", "MatDb.lng|29"},
        {"MatDb.lng|31", "", "MatDb.lng|31"},  // no such section: the reference itself
        {"Other.lng|29", "", "Other.lng|29"},
        {"MatDb.lng", "", ""},                 // no "|"
        {"MatDb.lng|30", "", "a#b"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.reference) + " " + r.language);
        EXPECT_EQ(MultiMsg::GetReferencedText(r.reference, r.language), r.text);
    }
}

TEST_F(MultiMsgTest, SectionKeysAndMultiLanguageValues) {
    std::string file = Common::GetAppPath() + "Values.ini";
    root.write("bin/Values.ini",
               "[Description]\r\nCS=\"\"Ocel\"\"\r\nEN=\"Steel\"\r\nDE=\"\r\n[Empty]\r\n");
    TextArray keys(1, 1);
    keys(1) = "untouched";
    EXPECT_EQ(MultiMsg::ReadSectionKeysToArray(file, "Empty", keys), 0);
    EXPECT_EQ(MultiMsg::ReadSectionKeysToArray(file, "Missing", keys), 0);
    EXPECT_EQ(keys(1), "untouched");
    ASSERT_EQ(MultiMsg::ReadSectionKeysToArray(file, "description", keys), 4);  // three keys and an empty one
    EXPECT_EQ(keys(1), "CS");
    EXPECT_EQ(keys(2), "EN");
    EXPECT_EQ(keys(3), "DE");
    EXPECT_EQ(keys(4), "");

    auto value = MultiMsg::ReadMultiLngValue(file, "Description", keys);
    EXPECT_EQ(value->value("CS"), "Ocel");  // both pairs of quotes dropped
    EXPECT_EQ(value->value("EN"), "Steel");
    EXPECT_EQ(value->value("DE"), "\"");    // a single quote stays
    EXPECT_EQ(MultiMsg::ReadMultiLngValue(file, "Description", TextArray())->value("EN"), "");

    CMultiLngValue out;
    out.value("EN", "Cast \"iron\"");
    out.value("CS", "");
    TextArray write(1, 3);
    write(1) = "EN";
    write(2) = "CS";
    std::string target = Common::GetAppPath() + "Out.ini";
    MultiMsg::WriteMultiLngValue(target, "T", write, out);
    EXPECT_EQ(ini::ReadSectionKeys("T", target), std::string("EN\0CS\0", 6));  // no key for the empty entry
    TextArray back;
    MultiMsg::ReadSectionKeysToArray(target, "T", back);
    auto read = MultiMsg::ReadMultiLngValue(target, "T", back);
    EXPECT_EQ(read->value("EN"), "Cast \"iron\"");
    EXPECT_EQ(read->value("CS"), "");
}
