// Symbols and units: loading and saving the database files (languages, user symbols, ratios kept
// as written, staged replacement), the single-entry writer, lookups by name and column
// description, the unit lookup, edits, list fillers, and unit conversions checked against
// factors derived from the units' definitions.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "forms/controls.h"
#include "forms/form.h"
#include "materials/mat_db.h"
#include "matdb_fixture.h"
#include "shell/registry.h"
#include "shell/settings.h"
#include "testsupport/killedsave.h"
#include "win/files.h"
#include "win/recorder.h"

namespace {

// Each test puts database files into the fixture's folder, loads them through the shared db object
// and its Symbols, then checks lookups, edits or the text that a save writes back. The files must
// exist before Load is called, because it opens the folder and reads them at once. Symbols works
// on data held in memory: an edit reaches the disk with SaveToDB, and a change made directly in
// the files shows after another ReadFromDB. Tests start either from the installed shipped database
// or from a small one whose odd entries exercise the parser.
class SymbolsTest : public MatDbTest {
protected:
    // Opens the database object on bin/Mat and loads the symbols.
    CMatSymbols& Load() {
        // OpenDB takes these strings by reference and may write to them, so they have to be
        // variables.
        std::string path = DbPath(), error, language = "EN";
        // EXPECT is used because an ASSERT returns without a value, which this non-void helper
        // cannot do.
        EXPECT_TRUE(db.OpenDB(path, error, false, language));
        db.Symbols->ReadFromDB();
        return *db.Symbols;
    }
    // A symbol's text has the fields visible name, description, metric unit and inch unit,
    // separated by tildes. "X~~ND" therefore gives the name X, an empty description, the metric
    // unit ND and an empty inch unit.
    void WriteSmallDatabase() {
        // The two lists in this file decide which sections of Symbols.lng are symbols. They name
        // four here, so [Other] below is not loaded although its section looks alike.
        WriteDb("Matdb.ini", "[Global]\nDBName=Small\n\n[Symbols]\nTorqvaneSymbols=E,Usr_x,usr_y\nUserSymbols=Usr_z\n");
        WriteDb("Symbols.lng",
                "; kept comment\n[E]\nCS=\"Modul ~ Modul pru\xC5\xBEnosti ~ MPa ~ psi\"\nEN=\"E~Modulus~MPa~psi\"\n"
                "[Usr_x]\nEN=\"X~~ND\"\nDE=\"Iks~Beschreibung~ND~ND\"\n[usr_y]\nEN=\"\"\n[Usr_z]\nCS=Z~z~kg/m^3~lb/ft^3\n"
                "[Other]\nEN=\"not a symbol\"\n");
        // A section is a basic unit and its keys are the advanced units with their ratios, except
        // for keys such as Ekv, which names the matching unit of the other system. MPa appears
        // both as a section and as a key of [kPa], which tests which of the two a lookup prefers.
        WriteDb("Units.mm.lng", "[MPa]\nGPa=0.001\nEkv=psi\nimpRatio=145.03773773020923\n[kPa]\nMPa=0.001\n[N]\nNO=1\n");
        WriteDb("Units.in.lng", "[psi]\nksi=1e-3\nEkv=MPa\nimpText=see the handbook\n");
    }

    // Load returns a reference into this object, so it has to live as long as the test does.
    CMatDB db;
};

TEST_F(SymbolsTest, ShippedSymbolsAndUnitsSaveUnchanged) {
    InstallShippedDatabase();
    // These are the files the save is compared on, byte for byte, so reordering, requoting or
    // reformatting a number would show up here.
    const char* files[] = {"Matdb.ini", "Symbols.lng", "Units.mm.lng", "Units.in.lng"};
    std::vector<std::string> before;
    for (const char* f : files) before.push_back(ReadDb(f));
    CMatSymbols& symbols = Load();
    EXPECT_EQ(symbols.SymbolCount(), 10);
    EXPECT_EQ(symbols.Languages(), (std::vector<std::string>{"CS", "EN"}));
    ASSERT_TRUE(symbols.SaveToDB());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(files[i]);
        EXPECT_EQ(ReadDb(files[i]), before[i]);
        EXPECT_FALSE(win::fileExists(DbPath(std::string(files[i]) + ".bak")));
    }
    // The save marks the data as changed in the registry even though the files' text came out the
    // same.
    EXPECT_EQ(Registry::GetString(HKEY_CURRENT_USER, Settings::GetCalcsCommonKey() + "Mat\\", "DataChanged"), "1");
}

TEST_F(SymbolsTest, LoadingTakesEveryLanguageAndSavingKeepsWhatTheModelDoesNotHold) {
    WriteSmallDatabase();
    CMatSymbols& symbols = Load();
    ASSERT_EQ(symbols.SymbolCount(), 4);
    // The first symbol's languages, then those only later sections have.
    EXPECT_EQ(symbols.Languages(), (std::vector<std::string>{"CS", "EN", "DE"}));
    auto e = symbols.Symbol(1);
    EXPECT_EQ(e->VisibleName("CS"), "Modul");
    EXPECT_EQ(e->Description("CS"), "Modul pru\xC5\xBEnosti");
    EXPECT_EQ(e->UnitMet("CS"), "MPa");
    EXPECT_EQ(e->UnitImp("CS"), "psi");
    // The lookup ignores case: the symbol is listed as Usr_x.
    auto x = symbols.Symbol("USR_X");
    EXPECT_EQ(x->VisibleName("EN"), "X");
    EXPECT_EQ(x->UnitMet("EN"), "ND");
    EXPECT_EQ(x->UnitImp("EN"), "");
    EXPECT_EQ(x->Description("DE"), "Beschreibung");
    EXPECT_EQ(symbols.Symbol("Usr_z")->UnitMet("CS"), "kg/m^3");

    // The removal takes the symbol out of its list in Matdb.ini and also drops its section from
    // Symbols.lng, as the checks after the save show.
    ASSERT_TRUE(symbols.Remove("usr_y"));
    ASSERT_TRUE(symbols.SaveToDB());
    const std::string matdb = ReadDb("Matdb.ini");
    EXPECT_NE(matdb.find("TorqvaneSymbols=E\r\n"), std::string::npos);
    // Usr_x was listed under TorqvaneSymbols but is saved under UserSymbols, ahead of Usr_z.
    EXPECT_NE(matdb.find("UserSymbols=Usr_x,Usr_z\r\n"), std::string::npos);
    const std::string texts = ReadDb("Symbols.lng");
    EXPECT_NE(texts.find("; kept comment"), std::string::npos);
    EXPECT_NE(texts.find("[Other]"), std::string::npos);
    EXPECT_EQ(texts.find("[usr_y]"), std::string::npos);
    EXPECT_NE(texts.find("DE=\"Iks~Beschreibung~ND~ND\""), std::string::npos);
    // The blanks around the tildes in the source text are gone after the save.
    EXPECT_NE(texts.find("CS=\"Modul~Modul pru\xC5\xBEnosti~MPa~psi\""), std::string::npos);
    const std::string metric = ReadDb("Units.mm.lng"), inch = ReadDb("Units.in.lng");
    EXPECT_NE(metric.find("impRatio=145.03773773020923\r\n"), std::string::npos);   // written as read
    EXPECT_NE(metric.find("[N]\r\nNO=1\r\n"), std::string::npos);
    // The ratio keeps its own spelling; formatting the parsed number again could give 0.001
    // instead of 1e-3.
    EXPECT_NE(inch.find("ksi=1e-3\r\n"), std::string::npos);
    EXPECT_NE(inch.find("impText=see the handbook\r\n"), std::string::npos);
    EXPECT_NE(inch.find("Ekv=MPa\r\n"), std::string::npos);

    // Without user symbols the key goes; the next load sees none.
    ASSERT_TRUE(symbols.Remove("Usr_x"));
    // With both user symbols removed, E is the one symbol left to save.
    ASSERT_TRUE(symbols.Remove("Usr_z"));
    ASSERT_TRUE(symbols.SaveToDB());
    EXPECT_EQ(ReadDb("Matdb.ini").find("UserSymbols"), std::string::npos);
    EXPECT_EQ(symbols.ReadFromDB(), 1);
}

TEST_F(SymbolsTest, UserSymbolsAloneGiveTheLanguagesAndANewDatabaseIsWritten) {
    WriteDb("Matdb.ini", "[Symbols]\nUserSymbols=Usr_a\n");
    WriteDb("Symbols.lng", "[Usr_a]\nEN=\"A~~MPa~psi\"\nCS=\"A~~MPa~psi\"\n");
    CMatSymbols& symbols = Load();
    EXPECT_EQ(symbols.SymbolCount(), 1);
    // The order follows the first symbol's own section, here EN before CS, and is not
    // alphabetical.
    EXPECT_EQ(symbols.Languages(), (std::vector<std::string>{"EN", "CS"}));
    // No unit files yet: the save makes them.
    std::string language = "EN";
    // A ratio tells how many advanced units make one basic unit: 1 kg/m^3 is 0.001 g/cm^3. The
    // flag true puts the unit on the metric side, so it ends up in Units.mm.lng.
    ASSERT_TRUE(symbols.Add("ro", "Density", "Mass per volume", "kg/m^3", {"g/cm^3"}, {0.001}, true, language));
    ASSERT_TRUE(symbols.SaveToDB());
    EXPECT_NE(ReadDb("Units.mm.lng").find("[kg/m^3]\r\ng/cm^3=0.001\r\n"), std::string::npos);
    EXPECT_TRUE(win::fileExists(DbPath("Units.in.lng")));
    EXPECT_NE(ReadDb("Matdb.ini").find("TorqvaneSymbols=ro"), std::string::npos);
}

TEST_F(SymbolsTest, AFailedStagingReplacesNoFile) {
    WriteSmallDatabase();
    CMatSymbols& symbols = Load();
    const std::string texts = ReadDb("Symbols.lng"), metric = ReadDb("Units.mm.lng");
    // The last file cannot be written: a folder stands in its place.
    ASSERT_TRUE(win::removeFile(DbPath("Units.in.lng")));
    // A folder of the same name lets the preparation of the earlier files succeed and makes just
    // this one fail, which is the case where a save without staging would leave a half-replaced
    // database.
    ASSERT_TRUE(CreateDirectoryA(DbPath("Units.in.lng").c_str(), nullptr));
    // There has to be a pending change, otherwise the unchanged files below would prove nothing.
    ASSERT_TRUE(symbols.Remove("E"));
    EXPECT_FALSE(symbols.SaveToDB());
    EXPECT_EQ(symbols.SaveFailure(), ShownDbPath("Units.in.lng") + ": Is a directory");
    EXPECT_EQ(ReadDb("Symbols.lng"), texts);
    EXPECT_EQ(ReadDb("Units.mm.lng"), metric);
    // The temporary copies already made for the other three files must be removed again when the
    // save is given up.
    for (const char* name : {"Matdb.ini", "Symbols.lng", "Units.mm.lng"})
        EXPECT_TRUE(testsupport::leftTemporaries(root.native("bin/Mat"), name).empty()) << name;
}

TEST_F(SymbolsTest, SingleEntryWriter) {
    WriteSmallDatabase();
    // Called for its effect: the settings object works on the folder that was opened here.
    Load();
    CMatDBSettings& settings = *db.Settings;
    // A name that is only part of a listed name is written; a listed name is refused.
    WriteDb("Matdb.ini", "[Symbols]\nTorqvaneSymbols=Re,Rm\n");
    // R occurs inside "Re,Rm" as text, so a plain substring search would wrongly refuse it. The
    // list is taken from the file just rewritten, not from the symbols loaded earlier.
    EXPECT_TRUE(settings.WriteSymbol("R", "Radius", "mm", "in", "TorqvaneSymbols"));
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_FALSE(settings.WriteSymbol("Rm", "Tensile strength", "MPa", "psi", "TorqvaneSymbols"));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"A symbol of this name exists already."});
    EXPECT_NE(ReadDb("Matdb.ini").find("TorqvaneSymbols=Re,Rm,R\r\n"), std::string::npos);
    EXPECT_NE(ReadDb("Symbols.lng").find("EN=R~Radius~mm~in"), std::string::npos);

    std::string equivalent;
    // The last argument selects the unit file, 0 for metric and 1 for inch. The answer is the Ekv
    // key of the unit's section: psi for [MPa], MPa for [psi].
    EXPECT_TRUE(settings.FindEkvivalent("MPa", equivalent, 0));
    EXPECT_EQ(equivalent, "psi");
    EXPECT_TRUE(settings.FindEkvivalent("psi", equivalent, 1));
    EXPECT_EQ(equivalent, "MPa");
    EXPECT_TRUE(settings.WriteBasicUnit("mm", 0));
    EXPECT_TRUE(settings.WriteBasicUnit("mm", 0));
    const std::string metric = ReadDb("Units.mm.lng");
    // The first and the last occurrence coincide, so the second write of mm added no duplicate
    // section.
    EXPECT_EQ(metric.find("[mm]"), metric.rfind("[mm]"));
    EXPECT_TRUE(settings.WriteAdvUnit("cm", "mm", "Units.mm", "0.1"));
    EXPECT_TRUE(settings.EraseKeyInSection("MPa", "GPa", true));
    // The writer changes the files alone; the symbols in memory have to be read again before they
    // know cm and forget GPa.
    db.Symbols->ReadFromDB();
    bool metricUnit = false, basic = true;
    std::string basicName;
    double ratio = 0;
    EXPECT_TRUE(db.Symbols->GetAdvUnitRatio("cm", metricUnit, basicName, basic, ratio, ""));
    EXPECT_EQ(basicName, "mm");
    EXPECT_FALSE(db.Symbols->GetAdvUnitRatio("GPa", metricUnit, basicName, basic, ratio, ""));
    // Writing a basic unit needs an existing unit file: it reports failure here, whereas SaveToDB
    // creates missing ones.
    ASSERT_TRUE(DeleteFileA(DbPath("Units.in.lng").c_str()));
    EXPECT_FALSE(settings.WriteBasicUnit("in", 1));   // a file error

    // With nothing stored in the registry the unit setting reads as "0". A stored value is picked
    // up on the next call, without reopening the database.
    EXPECT_EQ(settings.ReadCurrentUnit(), "0");
    Registry::SaveString(HKEY_CURRENT_USER, Settings::GetCalcsCommonKey() + "Mat\\", "Units", "1");
    EXPECT_EQ(settings.ReadCurrentUnit(), "1");
}

TEST_F(SymbolsTest, LookupsByNameAndColumnDescription) {
    InstallShippedDatabase();
    CMatSymbols& symbols = Load();
    // Positions count from 1, and the shipped database has 10 symbols, so 0 and 11 are the first
    // positions outside the range. Both give a null pointer.
    EXPECT_EQ(symbols.Symbol(0L), nullptr);
    EXPECT_EQ(symbols.Symbol(11L), nullptr);
    // The search ignores case but returns the symbol with its stored spelling.
    EXPECT_EQ(symbols.Symbol("RO")->Name(), "ro");
    EXPECT_TRUE(symbols.ExistSymbol("desc"));
    EXPECT_FALSE(symbols.Remove("RO"));   // removal matches the exact name

    // A column description is a visible name, optionally followed by a unit in brackets. Visible
    // names belong to a language, which is why "Material" is found in EN but not in CS.
    struct Case {
        const char* description;
        const char* language;
        bool found;
        const char* name;
    } cases[] = {
        /* 1 */ {"Hustota [kg/m\xC2\xB3]", "CS", true, "ro"},
        /* 2 */ {"density [lb/ft^3]", "EN", true, "ro"},   // any unit, visible name without case
        /* 3 */ {"Material", "EN", true, "Material"},      // a column without unit
        /* 4 */ {"Material", "CS", false, ""},
        /* 5 */ {"", "EN", false, ""},
        /* 6 */ {"[MPa]", "EN", false, ""},                // no visible name before the bracket
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // A fresh string for each case, so that an empty name after a failed search is not
        // confused with an earlier result.
        std::string name;
        EXPECT_EQ(symbols.GetSymbolNameByColumnDescription(name, c.description, c.language), c.found);
        EXPECT_EQ(name, c.name);
    }
    std::string visible;
    EXPECT_TRUE(symbols.GetVisibleSymbolNameByColumnDescription(visible, "E [MPa]", ""));
    EXPECT_EQ(visible, "E");

    // A symbol without description: found through a caption with a unit only when it has one.
    std::string language = "EN";
    ASSERT_TRUE(symbols.Add("Usr_k", "Kappa", "", "ND", {}, {}, true, language));
    // The old text shows that a symbol found without a description clears the tip instead of
    // leaving it alone.
    std::string tip = "old";
    EXPECT_TRUE(symbols.GetSymbolByColumnDescription("Kappa", "EN", tip));
    EXPECT_EQ(tip, "");
    EXPECT_FALSE(symbols.GetSymbolByColumnDescription("Kappa [m]", "EN", tip));
    EXPECT_TRUE(symbols.GetSymbolByColumnDescription("E [psi]", "EN", tip));
    EXPECT_EQ(tip, "Modulus of elasticity");
}

TEST_F(SymbolsTest, UnitLookupEditsAndFillers) {
    WriteSmallDatabase();
    CMatSymbols& symbols = Load();
    // The ratio is the number of these units in one basic unit, so a basic unit has 1 and GPa
    // under [MPa] has 0.001. An unknown unit leaves the starting values in place.
    struct Case {
        const char* unit;
        bool found, metric, basic;
        const char* basicName;
        double ratio;
    } cases[] = {
        /* 1 */ {"MPa", true, true, true, "MPa", 1},       // a basic unit before an advanced one of kPa
        /* 2 */ {"GPa", true, true, false, "MPa", 0.001},
        /* 3 */ {"ksi", true, false, false, "psi", 0.001},
        /* 4 */ {"psi", true, false, true, "psi", 1},
        /* 5 */ {"NO", true, true, false, "N", 1},
        /* 6 */ {"furlong", false, false, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        bool metric = false, basic = false;
        std::string basicName;
        double ratio = 0;
        ASSERT_EQ(symbols.GetAdvUnitRatio(c.unit, metric, basicName, basic, ratio, ""), c.found);
        EXPECT_EQ(metric, c.metric);
        EXPECT_EQ(basic, c.basic);
        EXPECT_EQ(basicName, c.basicName);
        EXPECT_DOUBLE_EQ(ratio, c.ratio);
    }

    forms::Form form("frmTest");
    forms::ListBox list(form, "lst");
    forms::ComboBox combo(form, "cbo");
    std::vector<std::string> names;
    std::vector<double> ratios;
    std::string language = "EN";
    ASSERT_TRUE(symbols.FillAdvUnits(list, true, "MPa", names, ratios, language));
    EXPECT_EQ(list.ListCount(), 1);   // Ekv and impRatio are not offered
    EXPECT_EQ(list.List(0), "GPa");
    // The names array receives every key of the section, while the list box shows just the real
    // units. An index into the list is therefore not in general an index into the arrays.
    EXPECT_EQ(names, (std::vector<std::string>{"GPa", "Ekv", "impRatio"}));
    ASSERT_TRUE(symbols.FillAdvUnits(list, false, "psi", names, ratios, language));
    // The list is emptied before it is filled; otherwise GPa from the previous call would make two
    // entries.
    EXPECT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.List(0), "ksi");
    ASSERT_TRUE(symbols.FillCboUnits(combo, false, language));
    // Just [psi] counts: the lb/ft^3 named by Usr_z has no section in the inch file and is not
    // offered.
    EXPECT_EQ(combo.ListCount(), 1);

    // Adding under a language the database lacks stores the program's language, here EN.
    language = "JP";
    // Units and ratios are paired by position: 1 mm is 0.1 cm and 0.001 m.
    ASSERT_TRUE(symbols.Add("Usr_d", "Depth", "Depth of a groove", "mm", {"cm", "m"}, {0.1, 0.001}, true, language));
    EXPECT_EQ(language, "EN");
    auto depth = symbols.Symbol("Usr_d");
    EXPECT_EQ(depth->VisibleName("EN"), "Depth");
    EXPECT_EQ(depth->UnitMet("EN"), "mm");
    // Every given advanced unit counts, the first one too.
    bool metric = false, basic = false;
    std::string basicName;
    double ratio = 0;
    ASSERT_TRUE(symbols.GetAdvUnitRatio("cm", metric, basicName, basic, ratio, ""));
    EXPECT_EQ(basicName, "mm");
    // A symbol without unit registers no basic unit; an edit without advanced units keeps them.
    const size_t basics = symbols.BasicUnits(true).size();
    ASSERT_TRUE(symbols.Add("Usr_n", "Note", "", "ND", {}, {}, true, language));
    EXPECT_EQ(symbols.BasicUnits(true).size(), basics);
    // Edit takes a position counted from 1, so the count addresses the last symbol, the Usr_n just
    // added. Moving it to mm with empty lists must not wipe the cm and m that Usr_d registered.
    ASSERT_TRUE(symbols.Edit(symbols.SymbolCount(), "Remark", "mm", "", {}, {}, true, language));
    ASSERT_TRUE(symbols.FillAdvUnits(list, true, "mm", names, ratios, language));
    EXPECT_EQ(names, (std::vector<std::string>{"cm", "m"}));
    EXPECT_FALSE(symbols.Edit(0, "x", "mm", "", {}, {}, true, language));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The symbol cannot be changed."});

    TextArray captions;
    language = "CS";
    // The argument 1 asks for inch units, hence psi in the caption. Filling the list also switches
    // the symbols to the given language, which the last check reads back.
    ASSERT_TRUE(symbols.FillListSymbol(&list, captions, 1, language));
    EXPECT_EQ(list.ListCount(), symbols.SymbolCount());
    EXPECT_EQ(captions(1), "Modul [psi]");
    EXPECT_EQ(symbols.Symbol(1L)->CurrLanguage(), "CS");
}

TEST_F(SymbolsTest, ConversionsAgreeWithTheUnitDefinitions) {
    InstallShippedDatabase();
    CMatSymbols& symbols = Load();
    // Independent factors: 1 in = 25.4 mm, 1 lb = 0.45359237 kg, 1 lbf = lb x 9.80665 m/s2.
    const double inch = 25.4, pound = 0.45359237, lbf = pound * 9.80665;
    // About 0.00689476, from 4.44822 N spread over 645.16 mm2.
    const double psiInMPa = lbf / (inch * inch);                   // N/mm2
    const double lbft3InKgm3 = pound / std::pow(0.3048, 3);
    // The cases cover conversions within one system, across the two, and between advanced units of
    // both. In case 8, 200 GPa is 200000 MPa, then about 29007548 psi, and finally about 29.0075
    // Msi. The 1728 in cases 10 and 14 is 12 cubed, the cubic inches in a cubic foot.
    struct Case {
        double value;
        const char* from;
        const char* to;
        double expected;
    } cases[] = {
        /*  1 */ {1, "in", "mm", inch},
        /*  2 */ {254, "mm", "in", 10},
        /*  3 */ {1, "ft", "mm", 12 * inch},
        /*  4 */ {1, "m", "in", 1000 / inch},
        /*  5 */ {1, "psi", "MPa", psiInMPa},
        /*  6 */ {210000, "MPa", "psi", 210000 / psiInMPa},
        /*  7 */ {1, "ksi", "MPa", 1000 * psiInMPa},
        /*  8 */ {200, "GPa", "Msi", 200000 / psiInMPa / 1e6},
        /*  9 */ {7850, "kg/m^3", "lb/ft^3", 7850 / lbft3InKgm3},
        /* 10 */ {1, "lb/in^3", "kg/m^3", 1728 * lbft3InKgm3},
        /* 11 */ {7850, "kg/m^3", "kg/mm^3", 7.85e-6},
        /* 12 */ {7.85, "g/cm^3", "kg/m^3", 7850},
        /* 13 */ {1, "N/mm^2", "MPa", 1},
        /* 14 */ {0.160, "lb/in^3", "g/cm^3", 0.160 * 1728 * lbft3InKgm3 / 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        double result = 0;
        ASSERT_TRUE(symbols.ConvertValue(c.value, c.from, c.to, result));
        // The tolerance is relative because the results run from 7.85e-6 to about 3e7; no single
        // absolute limit would suit both ends.
        EXPECT_NEAR(result, c.expected, std::abs(c.expected) * 1e-12);
    }
    // A recognisable starting value shows that a failed conversion leaves the caller's result
    // untouched.
    double result = 42;
    EXPECT_FALSE(symbols.ConvertValue(1, "MPa", "mm", result));       // unrelated quantities
    EXPECT_FALSE(symbols.ConvertValue(1, "MPa", "lb/ft^3", result));
    EXPECT_FALSE(symbols.ConvertValue(1, "furlong", "mm", result));
    EXPECT_EQ(result, 42);
}

TEST_F(SymbolsTest, RatiosAreWrittenWithAPointWhateverTheLocale) {
    WriteSmallDatabase();
    CMatSymbols& symbols = Load();
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the string that the pointer
    // refers to.
    std::string saved = previous ? previous : "C";
    // Either locale may be absent on the machine. If both are, setlocale returns null, the locale
    // stays as it was, and the test still checks the written ratios.
    bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8");
    std::string language = "EN";
    ASSERT_TRUE(symbols.Add("Usr_l", "Length", "", "m", {"km", "dm"}, {0.001, 10.5}, true, language));
    // The result is held back so that the locale is restored before a failed assertion can leave
    // the test.
    bool ok = symbols.SaveToDB();
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_TRUE(ok);
    const std::string metric = ReadDb("Units.mm.lng");
    EXPECT_NE(metric.find("km=0.001\r\n"), std::string::npos) << (comma ? "under a decimal-comma locale" : "");
    EXPECT_NE(metric.find("dm=10.5\r\n"), std::string::npos);
    symbols.ReadFromDB();
    bool metricUnit = false, basic = false;
    std::string basicName;
    double ratio = 0;
    ASSERT_TRUE(symbols.GetAdvUnitRatio("dm", metricUnit, basicName, basic, ratio, ""));
    // Exact comparison is fine here, since 10.5 has an exact binary representation.
    EXPECT_EQ(ratio, 10.5);
}

}  // namespace
