// The modules' readers of outside input at n, 2n and 4n units of generated valid input, each
// called as its fuzz harness calls it: message files, bitmaps of the core, link texts, popup
// menu files and command texts, the drawing library's DXF pair reader, and the toolbar pictures
// (bitmaps, slides, metafiles, enhanced metafiles). The program ends with each size's time
// against the size before (linear: about 2).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "benchfolder.h"
#include "cad/resbuf.h"
#include "common/linkcodec.h"
#include "common/msgfile.h"
#include "contextmenus/commandtext.h"
#include "contextmenus/popuptable.h"
#include "core/dib.h"
#include "dxfreader.h"
#include "growth.h"
#include "picture.h"
#include "picturegen.h"
#include "win/files.h"

namespace {

#define SIZES(n) ->Arg(n)->Arg(2 * (n))->Arg(4 * (n))->Unit(benchmark::kMillisecond)

const std::string& folder() {
  static const std::string made = makeBenchFolder("readers-modules");
  return made;
}

// A message file of n messages, each looked up.
void BM_MessageFile(benchmark::State& state) {
  std::string text = "# messages of a module\ndemo\n";
  for (long i = 1; i <= state.range(0); ++i) text += std::to_string(i) + ": \"Message " + std::to_string(i) + " of demo.msg\"\n";
  for (auto _ : state) {
    CTQMessageFile file;
    if (!file.parse(text)) state.SkipWithError("the file did not read");
    for (long i = 1; i <= state.range(0); ++i) benchmark::DoNotOptimize(file.lookup(static_cast<int>(i)));
  }
}
BENCHMARK(BM_MessageFile)->ArgName("messages") SIZES(5000);

// A 24-bit bitmap of 256 columns and n rows loaded from its file.
void BM_CoreBitmap(benchmark::State& state) {
  const std::string path = folder() + "/core" + std::to_string(state.range(0)) + ".bmp";
  win::writeFileAtomic(path, picturegen::bitmap(256, static_cast<int>(state.range(0))));
  for (auto _ : state) {
    CDIB dib;
    if (!dib.loadFile(path.c_str())) state.SkipWithError("the bitmap did not load");
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_CoreBitmap)->ArgName("rows") SIZES(1000);

// A link text of n elements read into items and written back.
void BM_LinkText(benchmark::State& state) {
  std::string text = "head<@PID>";
  for (long i = 0; i < state.range(0); ++i) text += "X-HND:" + std::to_string(i) + "-Y<@EL>";
  for (auto _ : state) {
    resbuf* items = tqLinkStringToList(text.c_str());
    CString back;
    tqLinkListToString(items, back);
    acutRelRb(items);
  }
}
BENCHMARK(BM_LinkText)->ArgName("elements") SIZES(2000);

class CommandHost : public CTQCommandTextHost {
 public:
  std::string sysVarText(const std::string& name) override { return name; }
  std::string propertyText(const std::string&) override { return "CONTOUR"; }
  void gripsOff() override {}
  void print(const std::string&) override {}
};

// A popup menu file of n menus of six lines, each item's command asked for; a command text of n
// conditions (three calls each, within the evaluator's 1 000).
void BM_PopupMenus(benchmark::State& state) {
  const std::string path = folder() + "/menus" + std::to_string(state.range(0)) + ".mnu";
  std::string text;
  for (long i = 0; i < state.range(0); ++i)
    text += "**MENU" + std::to_string(i) + "\n[Erase]_ERASE\n[--]\n[->More]x\n[Copy]_COPY\n[<-Rotate]_ROTATE\n";
  win::writeFileAtomic(path, text);
  for (auto _ : state) {
    CTQPopupMenuTable table;
    if (table.load(path.c_str()) != 1) state.SkipWithError("the menus did not read");
    for (long id = 4999; id < 5000 + 6 * state.range(0); ++id) benchmark::DoNotOptimize(table.getCommandText(id).GetLength());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_PopupMenus)->ArgName("menus") SIZES(1000);

void BM_CommandText(benchmark::State& state) {
  std::string text;
  for (long i = 0; i < state.range(0); ++i) text += "$(if,$(eq,$(getenv,tqcurprop8),CONTOUR),_ERASE,_MOVE) ";
  CommandHost host;
  for (auto _ : state) {
    CTQCommandExpression expression(host);
    std::string result;
    if (!expression.evaluate(text, result)) state.SkipWithError("the command text was refused");
  }
}
BENCHMARK(BM_CommandText)->ArgName("conditions") SIZES(80);

// A DXF file of n lines read pair by pair, entity by entity.
void BM_DxfPairs(benchmark::State& state) {
  const std::string path = folder() + "/pairs" + std::to_string(state.range(0)) + ".dxf";
  std::string text = "0\nSECTION\n2\nENTITIES\n";
  for (long i = 0; i < state.range(0); ++i)
    text += "0\nLINE\n5\n" + std::to_string(100 + i) + "\n100\nAcDbEntity\n8\nCONTOUR\n62\n1\n10\n" + std::to_string(i) +
            ".5\n20\n0\n11\n" + std::to_string(i) + ".5\n21\n10\n";
  text += "0\nENDSEC\n0\nEOF\n";
  win::writeFileAtomic(path, text);
  for (auto _ : state) {
    drawlib::DxfReader reader;
    if (!reader.open(path) || !reader.findSection(drawlib::DxfReader::kEntities, 0, 0)) {
      state.SkipWithError("the section was not found");
      break;
    }
    long entities = 0;
    while (reader.readEntity()) {
      double real = 0;
      int whole = 0;
      std::string layer;
      reader.getReal(10, real);
      reader.getInt(62, whole);
      reader.findValue(8, layer);
      entities += reader.isType("LINE");
    }
    reader.close();
    if (entities != state.range(0)) state.SkipWithError("not every entity read");
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_DxfPairs)->ArgName("lines") SIZES(10000);

// A toolbar picture decoded and fitted into 16 x 15 and 64 x 2000, as the toolbar shows it.
void fitPicture(benchmark::State& state, const std::string& name, const std::string& bytes) {
  for (auto _ : state)
    for (const auto& box : {std::pair{16, 15}, std::pair{64, 2000}}) {
      std::unique_ptr<CBitmap> fitted;
      if (!tqDecodePicture(name, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), box.first,
                           box.second, RGB(192, 192, 192), fitted))
        state.SkipWithError("the picture was refused");
    }
}

void BM_PictureBitmap(benchmark::State& state) {
  fitPicture(state, "p.bmp", picturegen::bitmap(256, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_PictureBitmap)->ArgName("rows") SIZES(500);

void BM_PictureSlide(benchmark::State& state) { fitPicture(state, "p.sld", picturegen::slide(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_PictureSlide)->ArgName("vectors") SIZES(20000);

void BM_PictureWmf(benchmark::State& state) { fitPicture(state, "p.wmf", picturegen::wmf(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_PictureWmf)->ArgName("segments") SIZES(10000);

void BM_PictureEmf(benchmark::State& state) { fitPicture(state, "p.emf", picturegen::emf(static_cast<int>(state.range(0)))); }
BENCHMARK(BM_PictureEmf)->ArgName("segments") SIZES(10000);

}  // namespace

GROWTH_BENCHMARK_MAIN()
