// matdbedit: the material database editor on the installation's database, as the database
// object opens it for its callers. The user's actions come from the UI script named in
// TORQVANE_UI_SCRIPT; what the editor shows in message boxes is said on standard error.
//
//   matdbedit [--table FILE] [--view-only] [--language CODE]
//
// Exit codes: 0 done, 1 no such table, the editor failed or standard output that cannot be
// written, 2 a wrong command line (also a language the database has no texts in) or a missing or
// unreadable UI script.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "forms/dialogs.h"
#include "forms/runtime.h"
#include "forms/uiscript.h"
#include "materials/mat_db.h"
#include "materials/matdb_module.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "win/paths.h"
#include "win/standard_output.h"

namespace {

// The usage: on standard output when asked for (--help), else on standard error after what was wrong.
int Usage(const std::string& why = std::string()) {
    std::FILE* to = why.empty() ? stdout : stderr;
    if (!why.empty()) std::fprintf(stderr, "%s: %s\n", "matdbedit", why.c_str());
    std::fprintf(to,
                 "usage: matdbedit [--table FILE] [--view-only] [--language CODE]\n"
                 "       the material database editor on the installation's database; the user's actions\n"
                 "       come from the UI script named in TORQVANE_UI_SCRIPT\n");
    return 2;
}

int ListTables(CMatDB& db);
int Run(const std::vector<std::string>& args);

}  // namespace

int main(int argc, char** argv) {
    win::sayBrokenOutput();
    const int code = Run(std::vector<std::string>(argv + 1, argv + argc));
    return win::flushStandardOutput("matdbedit") ? code : std::max(code, 1);
}

namespace {

int Run(const std::vector<std::string>& args) {
    std::string table, language;
    bool edit = true;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") return Usage(), 0;
        if (args[i] == "--table" && i + 1 < args.size()) table = args[++i];
        else if (args[i] == "--language" && i + 1 < args.size()) language = args[++i];
        else if (args[i] == "--view-only") edit = false;
        else return Usage("unknown or incomplete argument \"" + args[i] + "\"");
    }
    forms::EchoMessageBoxes("matdbedit");
    forms::Runtime runtime;
    forms::UiScript script(runtime);
    try {
        if (!script.LoadFromEnvironment()) {
            std::fprintf(stderr, "matdbedit: the user's actions come from the UI script named in TORQVANE_UI_SCRIPT\n");
            return 2;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "matdbedit: the UI script: %s\n", e.what());
        return 2;
    }
    script.Install();
    Common::GlobalStandalone = true;   // the database folder of the installation: bin\Mat
    MultiMsg::LoadCalcMessages();      // the texts of the boxes shared with the calculation programs
    try {
        CMatDB& db = MatDB::GetMatDB();
        if (db.GetDBPath().empty()) return 1;
        if (!language.empty()) {
            const std::string known = MatDB::DatabaseLanguage(db, language);
            if (known.empty()) {
                std::fprintf(stderr, "matdbedit: the database has no texts in the language \"%s\"\n", language.c_str());
                return 2;
            }
            db.SetCurrLanguage(known);
        }
        db.Tables->Refresh(db.GetDBPath());
        if (!table.empty() && !db.Tables->Table(table)) {
            // A table this user may not read (a FIFO, a link that leads nowhere) is said, as matlist
            // says it, never taken for one that is not there.
            const std::vector<std::string> unread = db.Tables->Unreadable(table);
            for (const std::string& why : unread) std::fprintf(stderr, "matdbedit: cannot read %s\n", why.c_str());
            if (unread.empty())
                std::fprintf(stderr, "matdbedit: no table %s in %s\n", table.c_str(), win::nativePath(db.GetDBPath()).c_str());
            return 1;
        }
        db.ShowEditor(edit, true, true, true, "", 0, table, 0, 0);
        const int listed = ListTables(db);
        // A table that could not be saved fails the run, after the box that said why.
        if (CMatTable::FailedSaves() > 0) {
            std::fprintf(stderr, "matdbedit: %d save(s) of a material table failed\n", CMatTable::FailedSaves());
            return 1;
        }
        return listed;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "matdbedit: %s\n", e.what());
        return 1;
    }
}

int ListTables(CMatDB& db) {
    db.Tables->Refresh(db.GetDBPath());
    std::printf("Tables of %s:\n", win::nativePath(db.GetDBPath()).c_str());
    for (long i = 1; i <= db.Tables->count(); ++i) {
        auto t = db.Tables->Table(i);
        std::printf("  %-16s %6d rows  %s\n", t->GetTableFile().c_str(), static_cast<int>(t->GetDataRowCount()),
                    t->GetDescription().c_str());
    }
    return 0;
}

}  // namespace
