// Tests of the calculation links: changed and linked lists from the protocol and the link
// library, the colour precedence on input controls, tab stops, the bad and locked lists, the
// colour settings.

#include <gtest/gtest.h>

#include <string>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "shell/common.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/xavlink.h"
#include "shell_fixture.h"
#include "win/recorder.h"
#include "win/testing.h"
#include "xavlink/xavlink.h"

namespace {

// Colour values hold blue, green and red from the high byte down, so 0xFF is pure red and 0xFF00FF
// magenta. Values with the top bit set name a Windows system colour by index instead. Locked and
// normal text share 0x80000008, so a locked box differs from a normal one only in its background.
constexpr forms::Color kChanged = 0xFF00FF, kLinked = 0xC0FFC0, kBad = 0xFF, kLockedBack = 0x8000000F,
                       kLockedText = 0x80000008, kNormalText = 0x80000008, kNormalBack = 0x80000005;

// Gives each test one text box on a shown form and a freshly opened protocol. The link lists,
// colours and setting caches are reached through static calls and outlive a fixture object, so
// they are reset both before and after each test.
class XavLinkTest : public win::test::RootTest {
protected:
    XavLinkTest() : form("frmTest", runtime), box(form, "Text1") {}
    void SetUp() override {
        NewRunWithLibraries(root);
        XavLink::ResetLinks();
        Settings::ResetCaches();
        Common::GlobalQuiet = false;
        // The string is empty until this call fills it; the tests then pass it as the name of the
        // protocol to write and read.
        Protocol::OpenProtocol(protocol);
        form.Show();
    }
    void TearDown() override {
        XavLink::ResetLinks();
        Settings::ResetCaches();
    }
    // Links from another calculation for the names, in this order.
    void LinkFrom(std::initializer_list<const char*> names) {
        // A failed ASSERT returns from this helper only, so the calling test would run on with
        // fewer links.
        for (const char* n : names) ASSERT_EQ(Link_SetLinkFrom(protocol.c_str(), n, "CALC2|x", 1, 0.0), 1);
    }

    // Declaration order matters: the form is constructed from the runtime and the box from the
    // form, and destruction runs the other way.
    forms::Runtime runtime;
    forms::Form form;
    forms::TextBox box;
    std::string protocol;
};

}  // namespace

TEST_F(XavLinkTest, ListsOfNames) {
    TextArray list;
    EXPECT_TRUE(XavLink::AddToList("Ro", list));
    EXPECT_FALSE(XavLink::AddToList("RO", list));  // lower-cased first
    EXPECT_TRUE(XavLink::AddToList("e", list));
    EXPECT_TRUE(XavLink::AddToList("d_3", list));
    // The list counts from 1, so three entries give an upper bound of 3. ASSERT stops the test
    // here because the indexed reads below need those entries.
    ASSERT_EQ(list.UBound(), 3);
    EXPECT_EQ(list(1), "ro");
    EXPECT_TRUE(XavLink::ListContains("rO", list));
    // Only whole names match: "r" is not found although "ro" is in the list.
    EXPECT_FALSE(XavLink::ListContains("r", list));
    EXPECT_TRUE(XavLink::RemoveFromList("ro", list));
    EXPECT_EQ(list(1), "e");  // later entries move down
    EXPECT_EQ(list(2), "d_3");
    EXPECT_EQ(list.UBound(), 2);
    EXPECT_FALSE(XavLink::RemoveFromList("ro", list));
    EXPECT_TRUE(XavLink::RemoveFromList("E", list));
    EXPECT_TRUE(XavLink::RemoveFromList("d_3", list));
    EXPECT_EQ(list.Count(), 0);
    // An emptied list must still answer a search and take a new entry.
    EXPECT_FALSE(XavLink::ListContains("e", list));
    EXPECT_TRUE(XavLink::AddToList("e", list));

    EXPECT_TRUE(XavLink::AddBadVar("G"));
    EXPECT_TRUE(XavLink::IsBadVar("g"));
    EXPECT_TRUE(XavLink::ClearBadVars());
    EXPECT_FALSE(XavLink::IsBadVar("g"));
    EXPECT_TRUE(XavLink::AddLockedVar("zm2"));
    EXPECT_TRUE(XavLink::IsLockedVar("ZM2"));
    EXPECT_TRUE(XavLink::RemoveLockedVar("Zm2"));
    EXPECT_FALSE(XavLink::RemoveLockedVar("zm2"));
}

TEST_F(XavLinkTest, ChangedAndLinkedFromTheProtocol) {
    Protocol::PutKeyWord(protocol, "Synchronize", "ChangedVars", "E,Ro");
    LinkFrom({"d_1", "D_2", "pxrel_3"});
    // The answer runs from the newest link to the oldest, keeps the case the names were given in
    // and ends with a comma.
    EXPECT_EQ(XavLink::GetLinkedFromList(protocol), "pxrel_3,D_2,d_1,");  // entry 3, 2, 1
    EXPECT_EQ(XavLink::GetLinkedFromList(""), "");
    XavLink::ReadLinks(protocol);
    // The result is true for a changed or linked name in any case. The parts "r" and "d" and the
    // empty name must not match.
    struct Row {
        const char* name;
        bool result;
    } rows[] = {{"RO", true}, {"e", true}, {"r", false}, {"d_2", true}, {"D_1", true}, {"d", false}, {"", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(XavLink::SetVarControlState(r.name, box), r.result);
    }
    XavLink::ReadLinks("");  // an empty name changes nothing
    EXPECT_TRUE(XavLink::SetVarControlState("ro", box));
    Protocol::PutKeyWord(protocol, "Synchronize", "ChangedVars", "");
    // Reading again replaces the changed names instead of adding to them, so "ro" is forgotten.
    XavLink::ReadLinks(protocol);
    EXPECT_FALSE(XavLink::SetVarControlState("ro", box));
}

// Text and background are decided separately. For the text, bad beats changed, which beats normal;
// for the background, linked beats locked, which beats normal. Row 9 is linked, locked and bad: it
// gets the bad text colour on the linked background.
TEST_F(XavLinkTest, ColourPrecedence) {
    Protocol::PutKeyWord(protocol, "Synchronize", "ChangedVars", "v3,V6,v8,v10");
    LinkFrom({"v5", "v7", "v9", "v10"});
    XavLink::ReadLinks(protocol);
    struct Row {
        int line;
        bool locked, bad;
        forms::Color fore, back;
    } rows[] = {
        {1, false, false, kNormalText, kNormalBack},
        {2, false, true, kBad, kNormalBack},
        {3, false, false, kChanged, kNormalBack},      // changed
        {4, true, false, kLockedText, kLockedBack},
        {5, false, false, kNormalText, kLinked},       // linked
        {6, false, true, kBad, kNormalBack},           // changed and bad: bad wins
        {7, true, false, kLockedText, kLinked},        // linked and locked: linked wins
        {8, true, false, kChanged, kLockedBack},       // changed and locked
        {9, true, true, kBad, kLinked},
        {10, false, false, kChanged, kLinked},         // changed and linked
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("row " + std::to_string(r.line));
        // Two colours that no row expects, so a call that left the box alone could not pass on
        // what the previous row set.
        box.SetForeColor(0x123456);
        box.SetBackColor(0x654321);
        XavLink::SetVarControlState("v" + std::to_string(r.line), box, r.locked, r.bad);
        EXPECT_EQ(box.ForeColor(), r.fore);
        EXPECT_EQ(box.BackColor(), r.back);
        EXPECT_EQ(box.Locked(), r.locked);
    }
}

TEST_F(XavLinkTest, TabStopsAndRememberedStates) {
    box.SetText("12.5");
    box.SetSelStart(0);
    box.SetSelLength(4);
    ASSERT_TRUE(box.TabStop());
    // Locking takes the box out of the tab order, drops the selection and puts the name on the
    // locked list.
    XavLink::SetVarControlState("zm2", box, true);
    EXPECT_FALSE(box.TabStop());
    EXPECT_EQ(box.SelLength(), 0);
    EXPECT_TRUE(XavLink::IsLockedVar("ZM2"));
    XavLink::SetVarControlState("zm2", box);  // the locked list remembers
    EXPECT_TRUE(box.Locked());
    // An explicit false unlocks and removes the name, whereas leaving the argument out keeps the
    // remembered state.
    XavLink::SetVarControlState("zm2", box, false);
    EXPECT_TRUE(box.TabStop());
    EXPECT_FALSE(box.Locked());
    EXPECT_FALSE(XavLink::IsLockedVar("zm2"));

    // The empty braces leave the locked state unspecified while the bad flag is given.
    XavLink::SetVarControlState("g", box, {}, true);
    XavLink::SetVarControlState("g", box);  // still bad until the list is cleared
    EXPECT_EQ(box.ForeColor(), kBad);
    XavLink::ClearBadVars();
    XavLink::SetVarControlState("g", box);
    EXPECT_EQ(box.ForeColor(), kNormalText);
    XavLink::SetVarControlState("g", box, {}, true);
    XavLink::SetVarControlState("g", box, {}, false);  // a false flag takes it off the list
    EXPECT_FALSE(XavLink::IsBadVar("g"));

    box.SetForeColor(1);
    EXPECT_FALSE(XavLink::SetVarControlState("", box, true, true));  // no name: untouched
    EXPECT_EQ(box.ForeColor(), 1u);
    EXPECT_FALSE(box.Locked());
}

TEST_F(XavLinkTest, ColourSettings) {
    EXPECT_EQ(static_cast<uint32_t>(XavLink::GetVarColor(XavLink::kCriticalVarsBackground)), 0xFFu);
    EXPECT_EQ(static_cast<uint32_t>(XavLink::GetVarColor(XavLink::kInfoVarsText)), 0xFF0000u);
    EXPECT_EQ(win::recorder().events("messagebox").size(), 0u);
    // One slot above the valid range and one below. Each answers 0 and shows one message box,
    // hence the two boxes counted below.
    for (int slot : {9, -1}) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(XavLink::GetVarColor(slot), 0);
    }
    auto boxes = win::recorder().events("messagebox");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].field("text"), "Xavlink::GetVarColor....Bad Color Type!");

    // Settings are read once, on the first use.
    XavLink::ResetLinks();
    Settings::SaveCommonSetting("ChangedVarsColor", "123");
    // The setting is the signed decimal form of a system colour: -2147483643 has the same 32 bits
    // as 0x80000005, which is why the check below casts to unsigned.
    Settings::SaveCommonSetting("NormalVarsBackground", "-2147483643");
    EXPECT_EQ(XavLink::GetVarColor(XavLink::kChangedVarsColor), 123);
    EXPECT_EQ(static_cast<uint32_t>(XavLink::GetVarColor(XavLink::kNormalVarsBackground)), 0x80000005u);
    Settings::SaveCommonSetting("ChangedVarsColor", "456");
    EXPECT_EQ(XavLink::GetVarColor(XavLink::kChangedVarsColor), 123);

    // A setting that is no number leaves the colours as they are and is read again next time.
    XavLink::ResetLinks();
    Settings::SaveCommonSetting("BadVarsColorText", "red");
    box.SetForeColor(7);
    box.SetBackColor(8);
    XavLink::SetVarControlState("x", box, false, true);
    EXPECT_EQ(box.ForeColor(), 7u);
    EXPECT_EQ(box.BackColor(), 8u);
    // The name goes on the bad list even though the colours could not be read, so the later call
    // without flags still treats it as bad.
    EXPECT_TRUE(XavLink::IsBadVar("x"));
    Settings::SaveCommonSetting("BadVarsColorText", "65280");
    // There is no ResetLinks before this call: the failed read was not kept, so the corrected
    // value 65280 (0xFF00, green) is picked up.
    XavLink::SetVarControlState("x", box);
    EXPECT_EQ(box.ForeColor(), 65280u);
    EXPECT_EQ(box.BackColor(), kNormalBack);
}
