// Folders of table files (dBase, Paradox, single-sheet Excel files): the table list, the file of
// a table, and the helpers the file readers share.

#include "folder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "win/codepage.h"

namespace dao {
namespace {

namespace fs = std::filesystem;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

class TableFolder : public Database {
public:
    TableFolder(fs::path folder, std::string extension, TableFileReader reader)
        : folder_(std::move(folder)), extension_(std::move(extension)), reader_(std::move(reader)) {}

    std::vector<TableDef> TableDefs() const override {
        std::vector<TableDef> defs;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder_, ec))
            if (Lower(entry.path().extension().string()) == extension_)
                defs.push_back({entry.path().stem().string(), 0});
        std::sort(defs.begin(), defs.end(), [](const TableDef& a, const TableDef& b) { return a.Name < b.Name; });
        return defs;
    }

    Recordset OpenRecordset(const std::string& name) const override {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder_, ec))
            if (Lower(entry.path().stem().string()) == Lower(name) &&
                Lower(entry.path().extension().string()) == extension_)
                return reader_(entry.path().string());
        throw Error(kNoSuchTable, "The table '" + name + "' cannot be found.");
    }

private:
    fs::path folder_;
    std::string extension_;
    TableFileReader reader_;
};

}  // namespace

std::unique_ptr<Database> OpenTableFolder(const std::string& folder, const std::string& extension,
                                          TableFileReader reader) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw Error(kCannotOpen, "Could not find the folder '" + folder + "'.");
    return std::make_unique<TableFolder>(folder, extension, std::move(reader));
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) throw Error(kCannotOpen, "Could not read '" + path + "'.");
    return bytes;
}

std::string DriverText(const std::string& text) { return win::textAsUtf8(text); }

void Damaged(const std::string& why) {
    throw Error(kDamagedDatabase, "The database is damaged or is not a database (" + why + ").");
}

}  // namespace dao
