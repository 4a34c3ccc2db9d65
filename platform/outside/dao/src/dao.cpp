// Opening an outside database by connect text, and the desktop-database driver over SQLite
// files (opened read-only; a file that is not a database is refused, never repaired).

#include "dao/dao.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dbf.h"
#include "excel_driver.h"
#include "paradox_driver.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace dao {

std::string NumberText(double value) {
    if (value == 0) return "0";
    // The fewest significant digits (15 to 17) that read back as the same double: no digit of a
    // stored value is lost.
    char text[40];
    for (int digits = 15; digits <= 17; ++digits) {
        std::snprintf(text, sizeof text, "%.*G", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    std::string s = text;
    // 1.00000000000000E-05 is written by %G as 1E-05 already; strip a trailing ".0..." of fixed form.
    if (s.find('E') == std::string::npos && s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

namespace {

std::string Native(const std::string& name) { return name.find('\\') != std::string::npos ? win::nativePath(name) : name; }

class SqliteDatabase : public Database {
public:
    explicit SqliteDatabase(const std::string& path) {
        // Read-only and immutable: the user's file is never written, locked or journalled.
        const std::string uri = "file:" + Escape(path) + "?mode=ro&immutable=1";
        if (sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
            const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            throw Error(kCannotOpen, "Could not open '" + path + "': " + why);
        }
        // Touch the schema now: a file that is not a database fails here.
        try {
            TableDefs();
        } catch (...) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw;
        }
    }
    ~SqliteDatabase() override { sqlite3_close(db_); }

    std::vector<TableDef> TableDefs() const override {
        std::vector<TableDef> defs;
        Query("SELECT name, type FROM sqlite_master WHERE type IN ('table','view') ORDER BY rowid",
              [&](sqlite3_stmt* st) {
                  TableDef def;
                  def.Name = Text(st, 0);
                  const std::string type = Text(st, 1);
                  if (def.Name.rfind("sqlite_", 0) == 0) def.Attributes = dbSystemObject;
                  else if (type == "view") def.Attributes = dbAttachedTable;
                  defs.push_back(def);
              });
        return defs;
    }

    Recordset OpenRecordset(const std::string& name, long /*mostRecords*/) const override {
        bool known = false;
        for (const TableDef& def : TableDefs()) known = known || def.Name == name;
        if (!known) throw Error(kNoSuchTable, "The table '" + name + "' cannot be found.");
        Recordset rs;
        std::string quoted = "\"";
        for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        quoted += "\"";
        bool first = true;
        Query("SELECT * FROM " + quoted + StoredOrder(quoted), [&](sqlite3_stmt* st) {
            const int n = sqlite3_column_count(st);
            if (first) {
                for (int i = 0; i < n; ++i) rs.Fields.push_back(sqlite3_column_name(st, i));
                first = false;
            }
            std::vector<Value> record;
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(st, i)) {
                    case SQLITE_NULL: record.emplace_back(std::nullopt); break;
                    case SQLITE_INTEGER: record.emplace_back(std::to_string(sqlite3_column_int64(st, i))); break;
                    case SQLITE_FLOAT: record.emplace_back(NumberText(sqlite3_column_double(st, i))); break;
                    case SQLITE_BLOB: record.emplace_back(BlobText(st, i, name, rs.Fields[i], rs.Records.size() + 1)); break;
                    default: record.emplace_back(Text(st, i)); break;
                }
            }
            rs.Records.push_back(std::move(record));
        });
        if (first) {
            // No records: the field names come from the statement itself.
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db_, ("SELECT * FROM " + quoted).c_str(), -1, &st, nullptr) == SQLITE_OK)
                for (int i = 0; i < sqlite3_column_count(st); ++i) rs.Fields.push_back(sqlite3_column_name(st, i));
            sqlite3_finalize(st);
        }
        return rs;
    }

private:
    // A BLOB cell: a text stored as one (UTF-8 without NUL) is that text; other bytes are no text
    // or number, and the import is refused naming the table, the column and the record.
    static std::string BlobText(sqlite3_stmt* st, int i, const std::string& table, const std::string& column, size_t record) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st, i));
        const std::string text(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(st, i)));
        if (text.find('\0') == std::string::npos && win::isUtf8(text)) return text;
        throw Error(kDamagedDatabase, "The SQLite table " + table + " cannot be imported: its column " + column +
                                          " holds binary data in record " + std::to_string(record) +
                                          " (" + std::to_string(text.size()) + " bytes), which is no text or number.");
    }

    // The records' stored order: by rowid, or by the primary key of a table WITHOUT ROWID (such
    // a table has no rowid to order by).
    std::string StoredOrder(const std::string& quoted) const {
        sqlite3_stmt* st = nullptr;
        const bool rowid = sqlite3_prepare_v2(db_, ("SELECT rowid FROM " + quoted).c_str(), -1, &st, nullptr) == SQLITE_OK;
        sqlite3_finalize(st);
        if (rowid) return " ORDER BY rowid";
        std::vector<std::pair<int, std::string>> key;
        Query("PRAGMA table_info(" + quoted + ")", [&](sqlite3_stmt* info) {
            const int position = sqlite3_column_int(info, 5);
            if (position > 0) key.emplace_back(position, Text(info, 1));
        });
        std::sort(key.begin(), key.end());
        std::string order;
        for (const auto& [position, name] : key) {
            order += order.empty() ? " ORDER BY \"" : ", \"";
            for (char c : name) order += c == '"' ? std::string("\"\"") : std::string(1, c);
            order += "\"";
        }
        return order;
    }
    static std::string Escape(const std::string& path) {
        std::string out;
        for (char c : path) {
            if (c == '%' || c == '?' || c == '#') {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
                out += hex;
            } else {
                out += c;
            }
        }
        return out;
    }
    static std::string Text(sqlite3_stmt* st, int i) {
        const unsigned char* text = sqlite3_column_text(st, i);
        return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(st, i)))
                    : std::string();
    }
    template <typename Row>
    void Query(const std::string& sql, Row row) const {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            const std::string why = sqlite3_errmsg(db_);
            sqlite3_finalize(st);
            throw Error(kDamagedDatabase, "The database is damaged or is not a database (" + why + ").");
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            throw Error(kDamagedDatabase, "The database is damaged or is not a database (" +
                                              std::string(sqlite3_errmsg(db_)) + ").");
    }

    sqlite3* db_ = nullptr;
};

}  // namespace

std::unique_ptr<Database> OpenDatabase(const std::string& name, bool /*exclusive*/, bool /*readOnly*/,
                                       const std::string& connect) {
    const std::string path = Native(name);
    if (connect.empty()) return std::make_unique<SqliteDatabase>(path);
    for (const char* kind : {"Dbase III;", "Dbase IV;", "FoxPro 2.0;", "FoxPro 2.5;", "FoxPro 2.6;"})
        if (connect == kind) return OpenDbfFolder(path);
    if (connect == "Paradox 3.X;" || connect == "Paradox 4.X;") return OpenParadoxFolder(path);
    if (connect == "Excel 3.0;" || connect == "Excel 4.0;") return OpenExcelFolder(path);
    if (connect == "Excel 5.0") return OpenExcelWorkbook(path);
    throw Error(kNoInstallableIsam, "Could not find installable ISAM.");
}

}  // namespace dao
