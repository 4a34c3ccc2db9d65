// The section-type menu from the databases' menu files, the beam's own data-library calls, and
// the link variables shown on the main window's boxes.

#include <gtest/gtest.h>

#include <filesystem>

#include "beam/link_vars.h"
#include "beam/multicbf.h"
#include "beam_fixture.h"
#include "beam_shell_fixture.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "shell/xavlink.h"
#include "win/paths.h"
#include "win/profile.h"

namespace beamtest {
namespace {

// Checks how the section-type menu is built from the databases' menu files and how link states
// colour the main window's boxes. SetUp names three database folders in an INI file under the test
// root, and the tests then vary the menu files and the Common globals before FillMenuCombo fills
// the combo box and KeyList gives the matching keys. The link tests store changed and linked
// variables in a protocol, load them with ReadLinks and only then ask for the colours. Menu, links
// and globals are shared outside the fixtures, so SetUp and TearDown reset what the tests rely on.
class MenuTest : public BeamShellTest {
protected:
    MenuTest() : form("frmMain"), cboSections(form, "cboSections") {}
    void SetUp() override {
        BeamShellTest::SetUp();
        const std::string ini = win::windowsPath(root.native("bin")) + "\\RUNDHOLM.INI";
        WritePrivateProfileStringA("DataBases", "XAVData", win::windowsPath(root.native("data")).c_str(), ini.c_str());
        WritePrivateProfileStringA("DataBases", "UserData", win::windowsPath(root.native("user")).c_str(), ini.c_str());
        WritePrivateProfileStringA("DataBases", "Third", win::windowsPath(root.native("third")).c_str(), ini.c_str());
        Common::GlobalLanguage = "EN";
        Common::GlobalStandard = "ISO";
        Common::GlobalStandalone = false;
        // The menu is kept outside the fixture, so without this a test could start with the
        // entries of the one before.
        MultiCBF::ResetMenu();
        // This row stands in the box before the menu is filled; whether it survives depends on the
        // last argument of FillMenuCombo.
        cboSections.AddItem("Own section");
    }
    void TearDown() override {
        Common::GlobalDataFile.clear();
        BeamShellTest::TearDown();
    }
    // Must stay declared before the combo box, which is constructed on it: members are built in
    // this order and destroyed in reverse.
    forms::Form form;
    forms::ComboBox cboSections;
};

TEST_F(MenuTest, SectionTypesOfTheDatabasesFollowTheOwnSection) {
    // Only the last two lines of [PROFIL] may yield entries. The section name is matched with its
    // case, so [profil] is passed over, and so are the comment, the line without a file name and
    // the line without a comma. [OTHER] ends the section. The caption follows the second comma, or
    // the only one.
    root.write("user/CBF/MENU.000",
               "[profil]\nwrong.cbf, , wrong case\n[PROFIL]\n; comment\n, starts with a comma\nno comma\n"
               "mine.cbf, x, My sections\nsingle.cbf,Single comma\n[OTHER]\nother.cbf, , other\n");
    Common::GlobalDataFile = "XavData|heb.cbf";
    MultiCBF::FillMenuCombo(cboSections, "[PROFIL]", false);
    const std::vector<std::string> keys = MultiCBF::KeyList();
    ASSERT_EQ(keys.size(), 10u);
    EXPECT_EQ(keys[0], "XavData|ipe.cbf");
    EXPECT_EQ(keys[8], "UserData|mine.cbf");
    EXPECT_EQ(keys[9], "UserData|single.cbf");
    // Ten keys and the kept first row make eleven, so key n stands in row n + 1: mine.cbf is key 8
    // and its caption is in row 9.
    EXPECT_EQ(cboSections.ListCount(), 11);
    EXPECT_EQ(cboSections.List(0), "Own section");
    EXPECT_EQ(cboSections.List(1), "IPE");
    EXPECT_EQ(cboSections.List(9), "My sections");
    EXPECT_EQ(cboSections.List(10), "Single comma");
    EXPECT_EQ(cboSections.ListIndex(), 3);  // the calculation's data file, HEB
    // The prefix belongs to the database of the selected data file, not to UserData, whose entries
    // end the list.
    EXPECT_EQ(MultiCBF::DatabasePrefix(), "XavData|");
}

TEST_F(MenuTest, AThirdDatabasesEntriesComeFirst) {
    root.write("third/CBF/MENU.EN.ISO", "[PROFIL]\nspecial.cbf, , Special\n");
    Common::GlobalDataFile = "Third|special.cbf";
    // With true the row "Own section" is dropped, so key n stands in row n and the selected
    // special.cbf gives index 0.
    MultiCBF::FillMenuCombo(cboSections, "[PROFIL]", true);
    ASSERT_GE(MultiCBF::KeyList().size(), 2u);
    EXPECT_EQ(MultiCBF::KeyList()[0], "Third|special.cbf");
    EXPECT_EQ(MultiCBF::KeyList()[1], "XavData|ipe.cbf");
    EXPECT_EQ(cboSections.List(0), "Special");
    EXPECT_EQ(cboSections.ListIndex(), 0);
}

// The menu file is chosen as the material tables choose their texts: the language, else its
// other spelling there, else EN; an empty standard is the unit system's, or ISO where the
// database has no menu of that (no ANS menu is shipped: an inch calculation shows the ISO one).
TEST_F(MenuTest, TheMenuOfTheLanguageOrTheOneThatStandsIn) {
    // The caption differs from the EN menu's "IPE", so the first row tells which of the two files
    // was read.
    root.write("data/CBF/MENU.CS.ISO", "[PROFIL]\nipe.cbf, , IPE (cs)\n");
    const struct {
        const char* language;
        const char* standard;
        const char* unit;
        const char* first;  // the first entry shown, "" for none
    } cases[] = {
        {"EN", "ISO", "mm", "IPE"},     {"CS", "ISO", "mm", "IPE (cs)"}, {"CZ", "ISO", "mm", "IPE (cs)"},
        {"cz", "", "mm", "IPE (cs)"},   {"DE", "ISO", "mm", "IPE"},      {"GR", "ISO", "mm", "IPE"},
        {"", "ISO", "mm", "IPE"},       {"", "", "mm", "IPE"},           {"EN", "", "in", "IPE"},
        {"EN", "ANS", "in", ""},
    };
    // The menu is not reset between the rows, so FillMenuCombo itself has to notice a changed
    // language, standard or unit and replace the earlier entries.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "." + c.standard + " " + c.unit);
        Common::GlobalLanguage = c.language;
        Common::GlobalStandard = c.standard;
        Common::GlobalUnit = c.unit;
        Common::GlobalDataFile = "XavData|ipe.cbf";
        log.entries.clear();
        MultiCBF::FillMenuCombo(cboSections, "[PROFIL]", true);
        if (*c.first) {
            ASSERT_GT(cboSections.ListCount(), 0);
            EXPECT_EQ(cboSections.List(0), c.first);
            EXPECT_TRUE(log.entries.empty());
        } else {
            EXPECT_EQ(cboSections.ListCount(), 0);  // an ANS menu asked for by name: none is shipped
            EXPECT_FALSE(log.entries.empty());
        }
    }
    // SetUp sets the language and the standard anew but not the unit, so it is cleared here.
    Common::GlobalUnit.clear();
}

TEST_F(MenuTest, NoMenuAnywhereSaysSoNamingTheFiles) {
    // The user database gets no menu in this test either, so nothing can stand in for the removed
    // file.
    std::filesystem::remove(root.native("data/CBF/MENU.EN.ISO"));
    Common::GlobalDataFile = "XavData|ipe.cbf";
    MultiCBF::FillMenuCombo(cboSections, "[PROFIL]", true);
    EXPECT_EQ(cboSections.ListCount(), 0);
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.back(), "ERROR: Cannot set Standard files! No section types [PROFIL] in " +
                                      root.native("data/CBF/MENU.EN.ISO") + ", " + root.native("user/CBF/MENU.000") +
                                      ".");
}

TEST_F(MenuTest, ListValuesAndViewRules) {
    UseDataFile("XavData|ipe.cbf");
    forms::ComboBox lengths(form, "ComboL");
    sections.FillVarList(lengths, "L");
    ASSERT_EQ(lengths.ListCount(), 5);
    EXPECT_EQ(lengths.List(3), " 6000");  // the default's ">" becomes a blank
    EXPECT_EQ(sections.VarSymbol(sections.VarIndex("Wx")), "Wx");
    EXPECT_EQ(sections.VarDescript(sections.VarIndex("Jk")), "Torsion constant");
    // The refused keys are matched with their case: CALC is refused but calc is allowed, and _fp
    // does not count as the ending of TOP_FP.
    for (auto [key, allows] : std::vector<std::pair<const char*, bool>>{
             {"CALC", false}, {"TOP_FP", false}, {"TOP_FM", false}, {"MODEL_3", true}, {"calc", true}, {"_fp", true}})
        EXPECT_EQ(Settings::ViewAllowsPartType(key), allows) << key;
}

// Holds just a few of the main window's boxes. Of the control arrays only the indexes used below
// are created, which also shows that colouring copes with absent boxes.
class LinkTest : public BeamShellTest {
protected:
    LinkTest()
        : form("frmMain"), ComboL(form, "ComboL"), TextE(form, "TextE"), TextPx(form, "TextPx"), TextWo(form, "TextWo"),
          TextF(form, "TextF") {
        TextWo.Create(0);
        TextWo.Create(1);
        TextF.Create(2);
    }
    void TearDown() override {
        // Links read by ReadLinks outlive the form and would colour the boxes of a later test.
        XavLink::ResetLinks();
        BeamShellTest::TearDown();
    }
    forms::Form form;
    forms::ComboBox ComboL;
    forms::TextBox TextE, TextPx;
    forms::ControlArray<forms::TextBox> TextWo, TextF;
};

TEST_F(LinkTest, VariablesShowTheirStatesOnTheirBoxes) {
    EXPECT_EQ(Module1::LinkVarName("L", 3), "l_3");
    EXPECT_EQ(Module1::LinkVarName("PXrel", 0), "pxrel_0");
    EXPECT_EQ(Module1::LinkVarName("ZF2", 1), "zf2_1");

    std::string p = "LINKED";
    Protocol::OpenProtocol(p);
    // The four variables cover every state: l_3 is only changed, wy_3 only linked, wx_3 both and
    // e_3 neither. Changed counts 1 and linked 2, so wx_3 gives 1 + 2 = 3.
    Protocol::PutKeyWord(p, "Synchronize", "ChangedVars", "L_3,wx_3,zf2_1");
    Protocol::PutKeyWord(p, "LinksFrom", "wx_3", "1;0;0;OTHER|W");
    Protocol::PutKeyWord(p, "LinksFrom", "wy_3", "1;0;0;OTHER|W");
    Protocol::CloseProtocol(p);
    EXPECT_EQ(XavLink::GetLinkState(p, "l_3"), 1);  // written with a capital L
    EXPECT_EQ(XavLink::GetLinkState(p, "wy_3"), 2);
    EXPECT_EQ(XavLink::GetLinkState(p, "wx_3"), 3);
    EXPECT_EQ(XavLink::GetLinkState(p, "e_3"), 0);
    // Asking for states straight from the protocol loads nothing; the count stays 0 until
    // ReadLinks.
    EXPECT_EQ(XavLink::GetLinkVarCount(), 0);

    XavLink::ReadLinks(p);
    BeamModel m = MakeBeam(3);
    // The current element's number becomes the suffix, so ComboL shows l_3 and the two TextWo
    // boxes show wx_3 and wy_3.
    m.CurrentElement = 3;
    Module1::ShowElementLinkColours(form, m);  // the form lacks most boxes: they are skipped
    // Loads are counted from 0: index 1 gives the suffix of zf2_1, while the 2 in that name is the
    // index in TextF.
    Module1::ShowLoadLinkColours(form, 1);
    Module1::ShowSupportLinkColours(form, 0);
    const auto changedText = XavLink::GetVarColor(XavLink::kChangedVarsColor);
    const auto normalText = XavLink::GetVarColor(XavLink::kNormalVarsText);
    const auto linkedBack = XavLink::GetVarColor(XavLink::kLinkedVarsColorBackground);
    const auto normalBack = XavLink::GetVarColor(XavLink::kNormalVarsBackground);
    EXPECT_EQ(static_cast<int32_t>(ComboL.ForeColor()), changedText);
    EXPECT_EQ(static_cast<int32_t>(ComboL.BackColor()), normalBack);
    EXPECT_EQ(static_cast<int32_t>(TextWo(0).ForeColor()), changedText);  // both: changed text on linked background
    EXPECT_EQ(static_cast<int32_t>(TextWo(0).BackColor()), linkedBack);
    // wy_3 is linked but not changed, so only its background differs.
    EXPECT_EQ(static_cast<int32_t>(TextWo(1).ForeColor()), normalText);
    EXPECT_EQ(static_cast<int32_t>(TextWo(1).BackColor()), linkedBack);
    EXPECT_EQ(static_cast<int32_t>(TextE.ForeColor()), normalText);
    EXPECT_EQ(static_cast<int32_t>(TextF(2).ForeColor()), changedText);  // the second load's axial force
    EXPECT_EQ(static_cast<int32_t>(TextPx.ForeColor()), normalText);
    EXPECT_FALSE(TextE.Locked());
}

}  // namespace
}  // namespace beamtest
