// The calculation side's readers of outside input at n, 2n and 4n units of generated valid input,
// each called as its fuzz harness calls it: protocol texts and the protocol store, data files
// of the standard-part library and their formulas, message files (.lng), dBase and Excel 3.0
// files, the material import (delimited text and SQLite files) and the calculation host's
// answer files. The program ends with each size's time against the size before (linear:
// about 2).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "answers.h"
#include "benchfolder.h"
#include "dao/dao.h"
#include "growth.h"
#include "materials/mat_editor_dialogs.h"
#include "materials/mat_tables.h"
#include "shell/multimsg.h"
#include "win/files.h"
#include "win/root.h"
#include "xavcbf/datafile.h"
#include "xavcbf/library.h"
#include "xavcomm/protocol.h"
#include "xavcomm/store.h"
#include "xavcomm/xavcomm.h"

namespace {

#define SIZES(n) ->Arg(n)->Arg(2 * (n))->Arg(4 * (n))->Unit(benchmark::kMillisecond)

std::string repeated(const std::string& unit, long n) {
  std::string text;
  for (long i = 0; i < n; ++i) text += unit;
  return text;
}

// A shaft's protocol as the programs write it, with n values in [Data].
std::string protocolText(long n) {
  xavcomm::Protocol p;
  p.put("Object", "Object", "ROTACALC");
  p.put("Globals", "Unit", "mm");
  p.put("Main", "DDErrCode", "1");
  for (long i = 0; i < n; ++i) p.put("Data", "d_" + std::to_string(i), std::to_string(40 + i % 17) + ".25");
  p.put("LOGS", "1", "a~b\r\nc");
  return p.toText();
}

void BM_ProtocolText(benchmark::State& state) {
  const std::string text = protocolText(state.range(0));
  for (auto _ : state) {
    auto protocol = xavcomm::Protocol::fromText(text);
    if (!protocol) state.SkipWithError("the protocol did not read");
    else benchmark::DoNotOptimize(protocol->toText());
  }
}
BENCHMARK(BM_ProtocolText)->ArgName("values") SIZES(5000);

// A protocol file in the store read, its values asked for through the library, one value changed.
void BM_ProtocolStore(benchmark::State& state) {
  const std::string folder = makeBenchFolder("readers-store");
  win::setRoot(folder);
  xavcomm::ProtocolStore store = xavcomm::ProtocolStore::atRoot();
  std::filesystem::create_directories(folder + "/protocols");
  win::writeFileAtomic(folder + "/protocols/P1.txt", protocolText(state.range(0)));
  for (auto _ : state) {
    if (!store.read("P1")) state.SkipWithError("the protocol did not read");
    std::vector<char> value(258, ' ');
    value[255] = '\0';
    Com_GetKeyWord("P1", "Main", "DDErrCode", value.data());
    Com_GetKeyList("P1", "Data", value.data());
    int32_t count = 0;
    Com_GetDataCount("P1", &count);
    int32_t length = 0;
    Com_GetWholeProtocol("P1", nullptr, &length);
    std::vector<char> whole(static_cast<size_t>(length), ' ');
    Com_GetWholeProtocol("P1", whole.data(), &length);
    if (Com_BeginChanges("P1") != 1 || Com_PutKeyWord("P1", "Acad", "ReCalc", "1") != 1 || Com_EndChanges("P1") != 1)
      state.SkipWithError("the protocol did not change");
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ProtocolStore)->ArgName("values") SIZES(5000);

// A data file of the standard-part library with n rows, its formulas and variables read.
void BM_CbfDataFile(benchmark::State& state) {
  std::string text =
      "[Data]\nTitle = Undercuts\n\n[Variables]\nd = mm, L, K, d, Shaft diameter\nb = mm, L, , f, Width\n"
      "h = mm, L, , t1, Depth\n\n[Formulas]\nA = b*h/2\nB = (d-2*h)*(d+h)\n\n[Parts]\nd b h\n";
  for (long i = 0; i < state.range(0); ++i) text += std::to_string(3 + i) + " 2.5 0.3\n";
  const auto lookup = [](std::string_view name) -> std::optional<double> { return name.size() > 3 ? std::nullopt : std::optional<double>(1.5); };
  for (auto _ : state) {
    std::string why;
    auto file = cbf::DataFile::parse(text, &why);
    if (!file) {
      state.SkipWithError("the data file did not read");
      break;
    }
    for (const auto& [name, expression] : file->items("Formulas")) benchmark::DoNotOptimize(cbf::evaluate(expression, lookup));
    benchmark::DoNotOptimize(file->variables(""));
  }
}
BENCHMARK(BM_CbfDataFile)->ArgName("rows") SIZES(5000);

// One formula of n terms.
void BM_CbfFormula(benchmark::State& state) {
  const std::string formula = "1" + repeated("+(d-2*h)/3", state.range(0));
  const auto lookup = [](std::string_view name) -> std::optional<double> { return name.size() > 3 ? std::nullopt : std::optional<double>(1.5); };
  for (auto _ : state)
    if (!cbf::evaluate(formula, lookup)) state.SkipWithError("the formula did not evaluate");
}
BENCHMARK(BM_CbfFormula)->ArgName("terms") SIZES(5000);

// A message file of n messages in two languages, read in each.
void BM_LngFile(benchmark::State& state) {
  std::string text = "; Messages\n";
  for (long i = 1; i <= state.range(0); ++i)
    text += "[" + std::to_string(i) + "]\nEN=\"To continue, click Next.\"\nCZ=\"Pokra\xe8ujte tla\xe8\xedtkem Dal\xb9\xed.\"\n";
  for (auto _ : state)
    for (const char* language : {"EN", "CZ", "de"}) {
      MultiMsg::MessageTable table;
      int number = 0;
      benchmark::DoNotOptimize(MultiMsg::ReadMessageText(table, language, text, &number));
    }
}
BENCHMARK(BM_LngFile)->ArgName("messages") SIZES(4000);

void putLE(std::string& s, uint32_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) s += static_cast<char>((v >> (8 * k)) & 0xff);
}

// A dBase III file of three fields (grade, strength, tested) and n records.
std::string dbfFile(long n) {
  struct Field { const char* name; char type; int length; };
  const Field fields[] = {{"MATERIAL", 'C', 10}, {"RM", 'N', 5}, {"TESTED", 'D', 8}};
  std::string s = "\x03\x7c\x01\x1f";
  putLE(s, static_cast<uint32_t>(n), 4);
  putLE(s, 32 + 32 * 3 + 1, 2);
  putLE(s, 1 + 10 + 5 + 8, 2);
  s.append(20, '\0');
  for (const Field& f : fields) {
    std::string name(f.name);
    name.resize(11, '\0');
    s += name;
    s += f.type;
    s.append(4, '\0');
    s += static_cast<char>(f.length);
    s.append(15, '\0');
  }
  s += '\r';
  char record[32];
  for (long i = 0; i < n; ++i) {
    std::snprintf(record, sizeof record, " S%-9ld%5ld20240131", i % 1000000000, 200 + i % 700);
    s += record;
  }
  s += '\x1a';
  return s;
}

void BM_Dbf(benchmark::State& state) {
  const std::string bytes = dbfFile(state.range(0));
  for (auto _ : state)
    if (dao::ReadDbf(bytes).RecordCount() != state.range(0)) state.SkipWithError("not every record read");
}
BENCHMARK(BM_Dbf)->ArgName("records") SIZES(10000);

// An Excel 3.0 worksheet: a row of names (grade, strength) and n rows of a text and a number.
std::string biff3File(long n) {
  std::string s;
  auto record = [&s](uint16_t type, const std::string& body) {
    putLE(s, type, 2);
    putLE(s, static_cast<uint32_t>(body.size()), 2);
    s += body;
  };
  auto cell = [](long row, int column) {
    std::string b;
    putLE(b, static_cast<uint32_t>(row), 2);
    putLE(b, static_cast<uint32_t>(column), 2);
    putLE(b, 0, 2);
    return b;
  };
  auto label = [&](long row, int column, const std::string& text) {
    std::string b = cell(row, column);
    putLE(b, static_cast<uint32_t>(text.size()), 2);
    record(0x0204, b + text);
  };
  record(0x0209, std::string("\0\0\x10\0\0\0", 6));
  std::string dimensions;
  putLE(dimensions, 0, 2);
  putLE(dimensions, static_cast<uint32_t>(n + 1), 2);
  putLE(dimensions, 0, 2);
  putLE(dimensions, 2, 2);
  putLE(dimensions, 0, 2);
  record(0x0200, dimensions);
  label(0, 0, "Grade");
  label(0, 1, "Rm");
  for (long i = 1; i <= n; ++i) {
    label(i, 0, "S" + std::to_string(i));
    std::string b = cell(i, 1);
    const double value = 200 + i % 700;
    char bits[8];
    std::memcpy(bits, &value, 8);
    record(0x0203, b + std::string(bits, 8));
  }
  record(0x000a, "");
  return s;
}

void BM_Biff3(benchmark::State& state) {
  const std::string bytes = biff3File(state.range(0));
  for (auto _ : state) {
    const std::vector<dao::Sheet> sheets = dao::ReadBiff34(bytes);
    if (sheets.size() != 1 || sheets[0].Table.RecordCount() != state.range(0)) state.SkipWithError("not every row read");
    benchmark::DoNotOptimize(dao::ReadBiff34Sheet(bytes, "", "file", 0));
  }
}
BENCHMARK(BM_Biff3)->ArgName("rows") SIZES(4000);   // a sheet holds 16 384 rows

// Delimited text of n materials split by each separator the import offers, made into lists.
void BM_ImportText(benchmark::State& state) {
  std::string text = "Material;ro;E;Note\r\n";
  for (long i = 0; i < state.range(0); ++i)
    text += "Steel " + std::to_string(i) + ";7850;210000;\"Cast; iron\"\r\n";
  for (auto _ : state)
    for (char separator : {'\t', ';', ',', ' '}) {
      std::vector<std::vector<std::string>> lines;
      DB_Im::SplitDelimited(text, separator, lines);
      std::vector<std::vector<std::optional<std::string>>> records;
      for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::optional<std::string>> record(lines[i].begin(), lines[i].end());
        record.resize(lines[0].size());
        records.push_back(std::move(record));
      }
      MatTableImport read;
      int replaced = 0;
      DB_Im::TableLists(lines[0], records, read, replaced);
    }
}
BENCHMARK(BM_ImportText)->ArgName("rows") SIZES(5000);

// An SQLite file of one table of n materials opened read-only, its tables read into lists.
void BM_ImportSqlite(benchmark::State& state) {
  const std::string folder = makeBenchFolder("readers-sqlite");
  const std::string path = folder + "/steels.db";
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE Steels (Material TEXT, ro REAL, E INTEGER, Note TEXT); BEGIN;", nullptr, nullptr, nullptr);
  for (long i = 0; i < state.range(0); ++i)
    sqlite3_exec(db, ("INSERT INTO Steels VALUES ('S" + std::to_string(i) + "', 7850.5, 210000, NULL);").c_str(), nullptr,
                 nullptr, nullptr);
  sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  for (auto _ : state) {
    std::unique_ptr<dao::Database> database = dao::OpenDatabase(path, false, true, "");
    for (const dao::TableDef& def : database->TableDefs()) {
      if (def.Attributes != 0) continue;
      dao::Recordset rs = database->OpenRecordset(def.Name);
      if (rs.RecordCount() != state.range(0)) state.SkipWithError("not every row read");
      MatTableImport read;
      int replaced = 0;
      DB_Im::TableLists(rs.Fields, rs.Records, read, replaced);
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ImportSqlite)->ArgName("rows") SIZES(5000);

// An answer file of the calculation host of n answers, each written into a protocol.
void BM_HostAnswers(benchmark::State& state) {
  const std::string text =
      "# answers\n" + repeated("12.5\nlength= 40\npoint=10, 20.5\npolyline=0,0, 0,10, 50,10\nnone\n", state.range(0) / 5);
  for (auto _ : state) {
    auto answers = calchost::parseAnswerFile(text);
    if (!answers) {
      state.SkipWithError("the answers did not read");
      break;
    }
    for (const auto& a : *answers) {
      xavcomm::Protocol protocol;
      a.writeTo(protocol);
    }
  }
}
BENCHMARK(BM_HostAnswers)->ArgName("answers") SIZES(10000);

}  // namespace

GROWTH_BENCHMARK_MAIN()
