// The database object: opening the folder, standards, unit names, material identifiers, and the
// choice of a material from the shipped database through a scripted selection form.

#include <gtest/gtest.h>

#include "forms/uiscript.h"
#include "materials/calc_material.h"
#include "materials/mat_db.h"
#include "materials/matdb_module.h"
#include "matdb_fixture.h"
#include "shell/common.h"
#include "shell/registry.h"
#include "shell/settings.h"
#include "win/guid.h"
#include "win/recorder.h"

namespace {

class FacadeTest : public MatDbTest {
protected:
    void TearDown() override {
        CMatDB::SetSelectionForm({});
        win::setGuidSource({});
        MatDbTest::TearDown();
    }
    // A selection form that picks the first row whose English text starts with `material`,
    // after `edit` has changed the rows (when given).
    void Choose(const std::string& material, std::function<bool(MatSelectionRequest&)> edit = {}) {
        CMatDB::SetSelectionForm([=, this](MatSelectionRequest& r) {
            seen = r.caption + "|" + r.captions(5) + "|" + r.captions(7);
            if (edit) r.Edited = edit(r);
            for (long i = 1; i <= r.rows.Count(); ++i) {
                std::string text = r.rows(i)->value(r.language);
                if (text.rfind(material + "\t", 0) != 0) continue;
                r.SelectedRow = text;
                r.SelectedMatID = r.rows(i)->value("ID");
                r.SelectedRowNumber = i;
                return true;
            }
            return false;
        });
    }
    std::string seen;
};

TEST_F(FacadeTest, OpeningTheFolder) {
    CMatDB db;
    struct Case {
        std::string given;
        bool opens;
    } cases[] = {
        /* 1 */ {DbPath(), true},
        /* 2 */ {DbPath().substr(0, DbPath().size() - 1), true},
        /* 3 */ {DbPath() + "Missing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        std::string path = c.given, error, language;
        EXPECT_EQ(db.OpenDB(path, error, false, language), c.opens);
        EXPECT_EQ(path.back(), '\\');
        EXPECT_EQ(language, "EN");   // the program's language
        EXPECT_EQ(db.GetDBPath(), DbPath());
        EXPECT_EQ(error, c.opens ? "" : "The folder of the material database does not exist.");
        EXPECT_EQ(db.GetDBName(), "Material database");   // no Matdb.ini
    }
    std::string path = DbPath() + "Missing", error, language = "CS";
    db.OpenDB(path, error, false, language);
    EXPECT_EQ(db.GetCurrLanguage(), "CS");   // set before the folder was found missing
}

TEST_F(FacadeTest, StandardsUnitNamesAndIdentifiers) {
    root.write("bin/stdsname.ini", "[Names]\r\nISO=ISO standards\r\nDIN=DIN standards\r\n");
    WriteDb("matdb.ini", "[Global]\nDBName=Mine\n[UserStandards]\nSID=My standard\n");
    WriteDb("Units.lng", "[MPa]\nCS=\"MPa cs\"\n[psi]\nEN=\"pound per square inch\"\n");
    CMatDB db;
    std::string path = DbPath(), error, language = "CS";
    ASSERT_TRUE(db.OpenDB(path, error, false, language));
    EXPECT_EQ(db.GetDBName(), "Mine");
    TextArray names, internal;
    int16_t own = -1;
    ASSERT_EQ(db.GetStandards(names, internal, own), 3);
    EXPECT_EQ(own, 2);
    EXPECT_EQ(internal(1) + "," + internal(2) + "," + internal(3), "ISO,DIN,SID");
    EXPECT_EQ(names(3), "My standard");

    struct Case {
        const char* unit;
        const char* language;
        const char* expected;
    } cases[] = {
        /* 1 */ {"MPa", "", "MPa cs"},   // the current language
        /* 2 */ {"MPa", "EN", "MPa"},
        /* 3 */ {"psi", "EN", "pound per square inch"},
        /* 4 */ {"mm", "CS", "mm"},
    };
    for (const Case& c : cases) EXPECT_EQ(db.GetTranslatedUnit(c.unit, c.language), c.expected) << c.unit;

    root.write("bin/stdsname.ini", "");
    WriteDb("matdb.ini", "");
    ASSERT_TRUE(db.OpenDB(path, error, false, language));
    EXPECT_EQ(db.GetStandards(names, internal, own), 0);
    EXPECT_EQ(own, 0);
    EXPECT_EQ(internal(3), "SID");   // the caller's lists stay as they were

    win::setGuidSource([](GUID* g) {
        *g = GUID{0x0A1B2C3D, 0xFFFF, 5, {6, 7, 8, 9, 10, 11, 12, 13}};
        return S_OK;
    });
    EXPECT_EQ(db.GenerateMatID(), "0A1B2C3DFFFF0005060708090A0B0C0D");
    win::setGuidSource([](GUID*) { return E_FAIL; });
    const std::string first = db.GenerateMatID(), second = db.GenerateMatID();
    EXPECT_EQ(first.size(), 32u);
    EXPECT_NE(first, second);
    EXPECT_NE(first, std::string(32, '0'));
    // Every user standard gets its own identifier.
    const std::string sid = db.GenerateStandardID();
    EXPECT_EQ(sid.size(), 15u);
    EXPECT_EQ(sid.rfind("SID", 0), 0u);
    EXPECT_NE(db.GenerateStandardID(), sid);
}

TEST_F(FacadeTest, TheShippedDatabaseGivesTheChosenMaterial) {
    InstallShippedDatabase();
    CMatDB& db = MatDB::GetMatDB();   // the program's database: bin\Mat of a standalone start
    EXPECT_EQ(db.GetDBPath(), DbPath());
    EXPECT_EQ(db.GetDBName(), "Torqvane materials");
    const std::string before = ReadDb("MatTypes.SI.tb");

    Choose("42CrMo4");
    CMatDataRow chosen;
    std::string id = "none";
    ASSERT_TRUE(db.GetSelectedMaterial(true, "mattypes.si.TB", "", "Material,E,ro,G", chosen, id,
                                       "Material,Heat,E,ro,G,Desc", "", true, 7000, 5000));
    EXPECT_EQ(seen, "Engineering materials (SI units)|E [MPa]|Density [kg/m\xC2\xB3]");
    EXPECT_EQ(chosen.value("Material"), "42CrMo4");
    EXPECT_EQ(chosen.value("E"), "210000");
    EXPECT_EQ(chosen.value("G"), "81000");
    EXPECT_EQ(chosen.value("ro"), "7850");
    EXPECT_EQ(chosen.value("Rm"), "1100");
    EXPECT_EQ(id.size(), 32u);
    double perMm3 = 0;
    ASSERT_TRUE(db.Symbols->ConvertValue(std::stod(chosen.value("ro")), "kg/m^3", "kg/mm^3", perMm3));
    EXPECT_DOUBLE_EQ(perMm3, 7.85e-6);

    // The inch table of the same material, in psi and lb/ft3.
    ASSERT_TRUE(db.GetSelectedMaterial(true, "MatTypes", "", "", chosen, id, "", "", false, 0, 0));
    EXPECT_EQ(chosen.value("E"), "30460000");
    EXPECT_EQ(chosen.value("ro"), "490.1");
    EXPECT_EQ(ReadDb("MatTypes.SI.tb"), before);
    EXPECT_TRUE(TakeBoxes().empty());
}

// Whatever form chose the row, a value the calculation takes that is no number never reaches it.
TEST_F(FacadeTest, AValueTheCalculationTakesIsANumberWhateverFormChoseIt) {
    InstallShippedDatabase();   // its symbols give E a unit
    WriteDb("Imported.tb", "Torqvane Material Database Table\nImporter\n2.0\nISO\nEN\nMaterial,Heat,E,G,ro,Re,Rm\n"
                           "ND,ND,ND,ND,ND,ND,ND\n\n[0]\nEN=\"Material\tHeat\tE\tG\tro\tRe\tRm\"\n\n"
                           "[1]\nEN=\"S235JR\t+AR\t210 GPa\t81000\t7850\t235\t360\"\nID=000000000000000000000000000000A1\n");
    CMatDB& db = MatDB::GetMatDB();
    Choose("S235JR");
    CMatDataRow chosen;
    std::string id;
    EXPECT_FALSE(db.GetSelectedMaterial(true, "Imported", "", "Material,E,ro,G", chosen, id, "", "", true, 0, 0));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"Table Imported, row 1, material \"S235JR\", column E: \"210 GPa\" is not "
                                                    "a number; the calculation takes this value as a number."});
    // Not asked for as a value the calculation needs, it is taken as it stands.
    ASSERT_TRUE(db.GetSelectedMaterial(true, "Imported", "", "Material,ro", chosen, id, "", "", true, 0, 0));
    EXPECT_EQ(chosen.value("E"), "210 GPa");
}

// A chosen material's values reach a calculation in its units, whatever table and column units
// they are stored in: E in GPa, the density in g/cm^3, an inch table read by a metric calculation.
TEST_F(FacadeTest, ACalculationTakesTheMaterialInItsOwnUnits) {
    InstallShippedDatabase();
    WriteDb("Gpa.tb", "Torqvane Material Database Table\nImporter\n2.0\nISO\nEN\nMaterial,E,G,ro\n"
                      "ND,GPa,GPa,g/cm^3\n\n[0]\nEN=\"Material\tE\tG\tro\"\n\n"
                      "[1]\nEN=\"Steel\t210\t81\t7.85\"\nID=000000000000000000000000000000A1\n");
    WriteDb("Odd.tb", "Torqvane Material Database Table\nImporter\n2.0\nISO\nEN\nMaterial,E,G,ro\n"
                      "ND,furlong,MPa,kg/m^3\n\n[0]\nEN=\"Material\tE\tG\tro\"\n\n"
                      "[1]\nEN=\"Steel\t210000\t81000\t7850\"\nID=000000000000000000000000000000A2\n");
    CMatDB& db = MatDB::GetMatDB();
    const double psi = 145.03773773020923, lbft3 = 0.06242796057614462;
    CMatDataRow metric, inch;
    ASSERT_EQ(metric.SetData2("Material\tSteel\tE\t210\tG\t81\tro\t7.85"), 1);
    ASSERT_EQ(inch.SetData2("Material\tSteel\tE\t30457924.9\tG\t11748056.8\tro\t490.06"), 1);
    const struct {
        const char* table;
        const CMatDataRow* row;
        bool inch;
        double E, G, density;
    } rows[] = {
        {"Gpa", &metric, false, 210000, 81000, 7850},
        {"Gpa", &metric, true, 210000 * psi, 81000 * psi, 7850 * lbft3},
        {"MatTypes", &inch, false, 30457924.9 / psi, 11748056.8 / psi, 490.06 / lbft3},
        {"MatTypes", &inch, true, 30457924.9, 11748056.8, 490.06},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.table) + (r.inch ? " inch" : " mm"));
        CalcMaterialValues values;
        std::string fault;
        ASSERT_TRUE(ReadCalcMaterial(db, r.table, *r.row, r.inch, values, fault)) << fault;
        EXPECT_NEAR(values.E, r.E, 1e-9 * r.E);
        EXPECT_NEAR(values.G, r.G, 1e-9 * r.G);
        EXPECT_NEAR(values.density, r.density, 1e-9 * r.density);
    }
    EXPECT_EQ(CalcMaterialTable(true), "MatTypes");
    EXPECT_EQ(CalcMaterialTable(false), "MatTypes.SI");
    // A unit the calculation cannot convert is named, and nothing is taken.
    CalcMaterialValues values;
    std::string fault;
    EXPECT_FALSE(ReadCalcMaterial(db, "Odd", metric, false, values, fault));
    EXPECT_EQ(fault, "E = 210 furlong: the unit cannot be converted to MPa");
    EXPECT_EQ(values.E, 0);
}

TEST_F(FacadeTest, EditsTheUserKeepsAreSavedWithOrWithoutAChosenRow) {
    InstallShippedDatabase();
    CMatDB& db = MatDB::GetMatDB();
    const std::string before = ReadDb("MatTypes.SI.tb");
    auto edit = [](bool kept) {
        return [kept](MatSelectionRequest& r) {
            r.rows(1)->value("EN", "S235JR\t1.0038\tEN 10025-2\t+AR\t210000\t81000\t7850\t235\t360\tEdited");
            return kept;
        };
    };
    CMatDataRow chosen;
    std::string id = "kept";
    Choose("Nothing", edit(false));   // the user edits, declines to keep them, takes nothing
    EXPECT_FALSE(db.GetSelectedMaterial(true, "MatTypes.SI", "", "", chosen, id, "", "", true, 0, 0));
    EXPECT_EQ(id, "kept");
    EXPECT_EQ(ReadDb("MatTypes.SI.tb"), before);

    Choose("Nothing", edit(true));    // the user keeps the edits and takes nothing: saved all the same
    EXPECT_FALSE(db.GetSelectedMaterial(true, "MatTypes.SI", "", "", chosen, id, "", "", true, 0, 0));
    EXPECT_EQ(id, "kept");
    EXPECT_NE(ReadDb("MatTypes.SI.tb").find("+AR\t210000\t81000\t7850\t235\t360\tEdited\""), std::string::npos);

    Choose("C45", edit(true));        // the user edits, then chooses a row
    ASSERT_TRUE(db.GetSelectedMaterial(true, "MatTypes.SI", "", "", chosen, id, "", "", true, 0, 0));
    EXPECT_EQ(chosen.value("Heat"), "+N");   // the first C45 row

    EXPECT_FALSE(db.GetSelectedMaterial(true, "NoSuchTable", "", "", chosen, id, "", "", true, 0, 0));
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The material table asked for is not in the database."});
    // Without a replacement the selection window itself is shown (here closed at once).
    CMatDB::SetSelectionForm({});
    forms::UiScript ui(runtime);
    ui.Load("close frmMatSelect\n");
    ui.Install();
    EXPECT_FALSE(db.GetSelectedMaterial(true, "MatTypes.SI", "", "", chosen, id, "", "", true, 0, 0));
    EXPECT_EQ(ui.Remaining(), 0u);
}

TEST_F(FacadeTest, YesToSavingInTheWindowSavesEvenWhenNoMaterialIsTaken) {
    InstallShippedDatabase();
    const std::string before = ReadDb("MatTypes.SI.tb");
    CMatDataRow chosen;
    std::string id;
    // The Re of S275JR edited in place (the typed digits follow the cell's text).
    const std::string edit = "dblcell frmMatSelect.grdTable 2 8\ntype frmMatSelect.txtCellEdit 777\n"
                             "key frmMatSelect.txtCellEdit {ENTER}\n";
    struct Case {
        const char* answers;   // to "Save the changes?", then to "Take the selected material?"
        bool saved;
        bool taken;
    };
    const Case cases[] = {
        /* 1 */ {"answer No\nanswer No\n", false, false},
        /* 2 */ {"answer Yes\nanswer No\n", true, false},
        /* 3 */ {"answer Yes\nanswer Yes\n", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        root.write("bin/Mat/MatTypes.SI.tb", before);
        MatDB::ResetModule();
        CMatDB& fresh = MatDB::GetMatDB();
        CMatDB::SetSelectionForm({});
        forms::UiScript ui(runtime);
        ui.Load(edit + c.answers + "keys {ESC}\n");
        ui.Install();
        EXPECT_EQ(fresh.GetSelectedMaterial(true, "MatTypes.SI", "", "", chosen, id, "", "", true, 0, 0), c.taken);
        EXPECT_EQ(ui.Remaining(), 0u);
        const std::string after = ReadDb("MatTypes.SI.tb");
        EXPECT_EQ(TakeBoxes(), (std::vector<std::string>{"The table was changed. Save the changes?",
                                                          "Take the selected material?"}));
        EXPECT_EQ(after.find("+AR\t210000\t81000\t7850\t275777\t410\tStructural steel\"") != std::string::npos, c.saved);
        if (!c.saved) {
            EXPECT_EQ(after, before);
        }
    }
}

TEST_F(FacadeTest, TheDatabaseFolderComesFromTheSettings) {
    Registry::SaveString(HKEY_LOCAL_MACHINE, Settings::GetCalcsCommonKey() + "Mat\\", "DBPath", "C:\\Materials");
    EXPECT_EQ(MatDBSettings::GetDBPath(), "C:\\Materials");
    MatDBSettings::SaveMatSetting("DBPath", "");
    EXPECT_EQ(MatDBSettings::GetDBPath(), "C:\\Materials");   // an empty user value hides nothing
    MatDBSettings::SaveMatSetting("DBPath", "D:\\Mine");
    EXPECT_EQ(MatDBSettings::GetDBPath(), "D:\\Mine");
    // A folder that cannot be opened is reported once; the object stays.
    CMatDB& db = MatDB::GetMatDB();
    EXPECT_EQ(TakeBoxes(), std::vector<std::string>{"The folder of the material database does not exist."});
    EXPECT_EQ(&MatDB::GetMatDB(), &db);
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(db.GetDBPath(), "");
}

}  // namespace
