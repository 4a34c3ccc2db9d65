// Tests of the protocol wrappers against the protocol store: new names, missing keys and
// parameters, values read whole, key-list growth, the data-changed mark, whole texts, copies
// and the section operations.

#include <gtest/gtest.h>

#include <string>

#include "shell/protocol.h"
#include "shell_fixture.h"
#include "win/testing.h"
#include "xavcomm/store.h"

namespace {

class ProtocolTest : public win::test::RootTest {
protected:
    void SetUp() override {
        NewRunWithLibraries(root);
        Protocol::OpenProtocol(name);
    }
    std::string Marked() {
        std::string value;
        Protocol::GetKeyWord(name, "Globals", "DataChanged", value);
        return value;
    }
    std::string name;  // a new protocol for each test
};

}  // namespace

TEST_F(ProtocolTest, NewProtocolAndMissingItems) {
    ASSERT_FALSE(name.empty());
    EXPECT_LE(name.size(), 25u);
    EXPECT_EQ(name.find(' '), std::string::npos);
    EXPECT_EQ(name.find('\0'), std::string::npos);
    std::string second;
    Protocol::OpenProtocol(second);
    EXPECT_NE(second, name);

    std::string value = "stale";
    EXPECT_LE(Protocol::GetKeyWord(name, "Acad", "ReCalc", value), 0);
    EXPECT_EQ(value, "");
    EXPECT_GT(Protocol::PutKeyWord(name, "Acad", "ReCalc", "1"), 0);
    EXPECT_GT(Protocol::GetKeyWord(name, "ACAD", "recalc", value), 0);  // names without case
    EXPECT_EQ(value, "1");

    Protocol::GetDataParam(name, "Ready", value, "", "dflt");
    EXPECT_EQ(value, "dflt");
    Protocol::PutDataParam(name, "Ready", "", "");
    Protocol::GetDataParam(name, "Ready", value, "", "dflt");  // an empty value gives the default
    EXPECT_EQ(value, "dflt");
    Protocol::PutDataParam(name, "E", "210000", "MPa");
    Protocol::GetDataParam(name, "E", value, "", "dflt");
    EXPECT_EQ(value, "210000");
    Protocol::GetDataParam(name, "e", value, "MPa", "dflt");
    EXPECT_EQ(value, "210000");

    Protocol::GetGlobalData(name, "Unit", value);
    EXPECT_EQ(value, "");
    Protocol::GetDataFile(name, value);
    EXPECT_EQ(value, "");
    Protocol::GetViewKey(name, value);
    EXPECT_EQ(value, "");
    std::string list = "stale";
    EXPECT_EQ(Protocol::GetKeyList(name, "Nothing", list), 0);
    EXPECT_EQ(list, "");
}

TEST_F(ProtocolTest, ValuesAreCutAndReadWhole) {
    struct Row {
        int line;
        std::string stored, read;
    } rows[] = {
        {1, "plain", "plain"},
        {2, "  blanks around  ", "blanks around  "},  // the cut: blanks before the NUL stay
        {3, std::string(254, 'a'), std::string(254, 'a')},
        {4, std::string(255, 'b'), std::string(255, 'b')},
        {5, std::string(256, 'c'), std::string(256, 'c')},
        {6, std::string(5000, 'd') + "end", std::string(5000, 'd') + "end"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        std::string value;
        Protocol::PutKeyWord(name, "S", "K", r.stored);
        Protocol::GetKeyWord(name, "S", "K", value);
        EXPECT_EQ(value, r.read);
        Protocol::PutDataParam(name, "P", r.stored, "");
        Protocol::GetDataParam(name, "P", value, "", "");
        EXPECT_EQ(value, r.read);
        Protocol::PutGlobalData(name, "Item", r.stored);
        Protocol::GetGlobalData(name, "Item", value);
        EXPECT_EQ(value, r.read);
        Protocol::PutDataFile(name, r.stored);
        Protocol::GetDataFile(name, value);
        EXPECT_EQ(value, r.read);
        Protocol::PutViewKey(name, r.stored);
        Protocol::GetViewKey(name, value);
        EXPECT_EQ(value, r.read);
    }
}

TEST_F(ProtocolTest, ValuesLedByARoomOfBlanksAreReadWhole) {
    // The host's own tool keeps leading blanks; the first room of such a value holds blanks only.
    // The cut then removes the blanks, as it does for every value.
    const std::string value = std::string(300, ' ') + "x";
    ASSERT_TRUE(xavcomm::ProtocolStore::atRoot().update(name, [&](xavcomm::Protocol& p) {
        for (const char* section : {"S", "Globals", "Data", "Main"})
            for (const char* key : {"K", "Item", "P", "DataFile", "ViewKey"}) p.put(section, key, value);
        return true;
    }));
    std::string read;
    Protocol::GetKeyWord(name, "S", "K", read);
    EXPECT_EQ(read, "x");
    Protocol::GetGlobalData(name, "Item", read);
    EXPECT_EQ(read, "x");
    Protocol::GetDataParam(name, "P", read, "", "");
    EXPECT_EQ(read, "x");
    Protocol::GetDataFile(name, read);
    EXPECT_EQ(read, "x");
    Protocol::GetViewKey(name, read);
    EXPECT_EQ(read, "x");
}

TEST_F(ProtocolTest, KeyListGrowsUntilItFits) {
    // Key names of n characters each followed by ";": lists of exactly 255, 510 and beyond.
    struct Row {
        int line;
        int keys, keyLength;  // list length keys * (keyLength + 1)
    } rows[] = {
        {1, 1, 253},    // 254 characters: fits the first buffer
        {2, 1, 254},    // exactly 255: a second call with 510
        {3, 5, 101},    // 510
        {4, 3, 200},    // 603
        {5, 400, 99},   // 40,000: beyond 128 × 255
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        std::string section = "List" + std::to_string(r.line), expected;
        for (int i = 0; i < r.keys; ++i) {
            std::string key = std::to_string(1000 + i);
            key += std::string(static_cast<size_t>(r.keyLength) - key.size(), 'k');
            Protocol::PutKeyWord(name, section, key, "v");
            expected += key + ";";
        }
        ASSERT_EQ(expected.size(), static_cast<size_t>(r.keys * (r.keyLength + 1)));
        std::string list;
        EXPECT_GT(Protocol::GetKeyList(name, section, list), 0);
        EXPECT_EQ(list, expected);
    }
}

TEST_F(ProtocolTest, DataChangedMark) {
    struct Step {
        const char* parameter;
        const char* value;
        const char* unit;
        bool marks;  // [Globals] DataChanged is "1" afterwards
    };
    struct Row {
        int line;
        const char* stored;  // before the open; nullptr: not stored
        Step step;
    } rows[] = {
        {1, "10", {"L", "10", "mm", false}},       // the same value
        {2, "10.0", {"L", "10", "mm", false}},     // ten over ten point zero
        {3, "1e1", {"L", "10", "", false}},
        {4, "10", {"L", "10 mm", "", true}},       // a number followed by a unit word
        {5, "", {"L", "word", "", true}},          // a word over an empty value
        {6, nullptr, {"L", "word", "", true}},     // over a missing parameter
        {7, nullptr, {"L", "", "", false}},
        {8, "abc", {"L", "ABC", "", true}},        // texts compare exactly
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        std::string parameter = r.step.parameter + std::to_string(r.line);
        if (r.stored) Protocol::PutDataParam(name, parameter, r.stored, "");
        Protocol::EraseSection(name, "Globals");
        Protocol::OpenProtocol(name);
        Protocol::PutDataParam(name, parameter, r.step.value, r.step.unit);
        EXPECT_EQ(Marked(), r.step.marks ? "1" : "");
        std::string value;
        Protocol::GetDataParam(name, parameter, value, "", "(none)");
        EXPECT_EQ(value, *r.step.value ? r.step.value : "(none)");  // written in every case
    }

    // Once marked, later writes are not compared until the next open of any protocol.
    Protocol::OpenProtocol(name);
    Protocol::PutDataParam(name, "A", "1", "");
    ASSERT_EQ(Marked(), "1");
    Protocol::EraseSection(name, "Globals");
    Protocol::PutDataParam(name, "A", "2", "");
    EXPECT_EQ(Marked(), "");
    std::string other;
    Protocol::OpenProtocol(other);
    Protocol::PutDataParam(name, "A", "3", "");
    EXPECT_EQ(Marked(), "1");
    // Keyword and global writes never mark.
    Protocol::EraseSection(name, "Globals");
    Protocol::OpenProtocol(name);
    Protocol::PutKeyWord(name, "Acad", "ReCalc", "2");
    Protocol::PutGlobalData(name, "Unit", "in");
    EXPECT_EQ(Marked(), "");
}

TEST_F(ProtocolTest, WholeTextsCopiesAndSections) {
    Protocol::PutKeyWord(name, "LinksFrom", "a", "1");
    Protocol::PutKeyWord(name, "LinksTo", "b", "2");
    Protocol::PutKeyWord(name, "Calc", "Optim", "1");
    Protocol::PutKeyWord(name, "Calc", "Note", "line one\nline two");
    Protocol::PutDataParam(name, "E", "210000", "MPa");
    Protocol::PutGlobalData(name, "Unit", "mm");
    Protocol::PutDataFile(name, "XAVDATA|shaft.cbf");
    Protocol::PutDDErrCode(name, 1);

    std::string text = Protocol::GetWholeProtocol(name);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\0'), std::string::npos);
    std::string target;
    Protocol::OpenProtocol(target);
    Protocol::SetWholeProtocol(target, text + "\r\n");  // a .cal file ends with a line end
    EXPECT_EQ(Protocol::GetWholeProtocol(target), text);

    std::string copy;
    Protocol::CopyProtocol(name, copy);
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(copy.find(' '), std::string::npos);
    EXPECT_EQ(copy.find('\0'), std::string::npos);
    EXPECT_EQ(Protocol::GetWholeProtocol(copy), text);
    std::string value;
    Protocol::GetKeyWord(copy, "Calc", "Note", value);
    EXPECT_EQ(value, "line one\nline two");

    Common::EraseLinkSections(copy);
    std::string list;
    EXPECT_EQ(Protocol::GetKeyList(copy, "LinksFrom", list), 0);
    EXPECT_EQ(Protocol::GetKeyList(copy, "LinksTo", list), 0);
    Protocol::GetKeyWord(copy, "Calc", "Optim", value);
    EXPECT_EQ(value, "1");

    Common::CopyProtocolSection("LinksFrom", name, copy);
    Protocol::GetKeyWord(copy, "LinksFrom", "a", value);
    EXPECT_EQ(value, "1");
    Common::CopyProtocolSection("Calc", name, target);  // existing keys are replaced
    Protocol::GetKeyList(target, "Calc", list);
    EXPECT_EQ(list, "Optim;Note;");

    Protocol::EraseProtocol(copy);
    EXPECT_EQ(Protocol::GetWholeProtocol(copy), "");
    Protocol::CloseProtocol(name);
    Protocol::GetKeyWord(name, "Calc", "Optim", value);  // a closed protocol stays for others
    EXPECT_EQ(value, "1");
}
