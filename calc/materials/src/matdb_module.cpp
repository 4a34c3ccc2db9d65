// The material database module: the program's database object, the message table of
// matdb.lng, column captions and warnings; and the material settings in the registry.

#include "materials/matdb_module.h"

#include <memory>

#include "forms/dialogs.h"
#include "forms/runtime.h"
#include "materials/mat_db.h"
#include "shell/common.h"
#include "shell/multimsg.h"
#include "shell/registry.h"
#include "shell/settings.h"
#include "win/files.h"
#include "win/shell.h"

namespace MatDB {

namespace {

std::unique_ptr<CMatDB> gTheMatDB;
MultiMsg::MessageTable gMessages;
bool gMessagesLoaded = false;
std::string gMessageFilePath;

}  // namespace

CMatDB& GetMatDB() {
    if (gTheMatDB) return *gTheMatDB;
    gTheMatDB = std::make_unique<CMatDB>();
    std::string path = MatDBSettings::GetDBPath();
    std::string prompt;
    std::string language;
    if (!gTheMatDB->OpenDB(path, prompt, false, language)) ShowMessage(prompt, forms::vbExclamation);
    return *gTheMatDB;
}

void LoadMessages() {
    MultiMsg::ReadMessageFile(gMessages, GetMessageFilePath());
    gMessagesLoaded = true;
}

std::string GetMessageFilePath() {
    if (gMessageFilePath.empty()) gMessageFilePath = Common::GetAppPath() + "matdb.lng";
    return gMessageFilePath;
}

std::string GetMessage(int n) {
    if (!gMessagesLoaded) LoadMessages();
    if (n < 0 || static_cast<size_t>(n) >= gMessages.size()) return {};
    return gMessages[static_cast<size_t>(n)];
}

std::string GetMessage(int n, const std::string& text) {
    std::string message = GetMessage(n);
    size_t mark = message.find("%s");
    if (mark != std::string::npos) message.replace(mark, 2, text);
    return message;
}

bool FileExists(const std::string& path) { return !path.empty() && !win::listFiles(path, false).empty(); }

std::string ColumnHeaderText(const CMatDB& db, const std::string& name, const std::string& unit,
                             const std::string& language) {
    if (unit == "ND") return name;
    return name + " [" + db.GetTranslatedUnit(unit, language) + "]";
}

bool GetColumnHeaders(const CMatDB& db, const MatSymbolList& symbols, TextArray& titles, const std::string& language) {
    if (symbols.Count() == 0) return false;
    titles.ReDim(symbols.LBound(), symbols.UBound());
    for (long i = symbols.LBound(); i <= symbols.UBound(); ++i)
        if (symbols(i)) titles(i) = ColumnHeaderText(db, symbols(i)->VisibleName(language), symbols(i)->Unit(), language);
    return true;
}

int ShowMessage(const std::string& text, int style) {
    if (Common::GlobalQuiet) return 0;
    if (forms::Runtime::HasCurrent()) return forms::MsgBox(text, style);
    return win::messageBox(text, "", static_cast<UINT>(style));
}

void ResetModule() {
    gTheMatDB.reset();
    gMessages.clear();
    gMessagesLoaded = false;
    gMessageFilePath.clear();
}

}  // namespace MatDB

namespace MatDBSettings {

namespace {

std::string MatKey() { return Settings::GetCalcsCommonKey() + "Mat\\"; }

}  // namespace

std::string GetMatSetting(const std::string& name, const std::string& defaultValue) {
    std::string value = Registry::GetString(HKEY_CURRENT_USER, MatKey(), name);
    if (value.empty()) value = Registry::GetString(HKEY_LOCAL_MACHINE, MatKey(), name);
    return value.empty() ? defaultValue : value;
}

void SaveMatSetting(const std::string& name, const std::string& value) {
    Registry::SaveString(HKEY_CURRENT_USER, MatKey(), name, value);
}

std::string GetDBPath() { return GetMatSetting("DBPath", Common::GetDatabasePath(false, true) + "Mat"); }

void SetDataChanged() { SaveMatSetting("DataChanged", "1"); }

}  // namespace MatDBSettings
