// The platform's readers of outside input at n, 2n and 4n units of generated valid input, each
// called as its fuzz harness calls it: code-page texts, INI files, command lines, the host
// channel, ZIP archives, saved reports, SendKeys texts, the forms' and the dialogs' UI scripts,
// the AutoLISP reader and cadhost scripts. The program ends with each size's time against the
// size before (linear: about 2).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "benchfolder.h"
#include "cad/commandline.h"
#include "cad/lisp.h"
#include "cadscript.h"
#include "diagnostics/report_file.h"
#include "forms/controls.h"
#include "forms/error.h"
#include "forms/form.h"
#include "forms/keys.h"
#include "forms/runtime.h"
#include "forms/uiscript.h"
#include "growth.h"
#include "mfc/app.h"
#include "mfc/dialog.h"
#include "mfc/treectrl.h"
#include "mfc/uiscript.h"
#include "pylarn/wire.h"
#include "sample_resources.h"
#include "shell/startup.h"
#include "win/codepage.h"
#include "win/profile.h"
#include "win/recorder.h"
#include "win/shell.h"
#include "zip/zip_archive.h"

namespace {

std::string repeated(const std::string& unit, long n) {
  std::string text;
  text.reserve(unit.size() * static_cast<size_t>(n));
  for (long i = 0; i < n; ++i) text += unit;
  return text;
}

#define SIZES(n) ->Arg(n)->Arg(2 * (n))->Arg(4 * (n))->Unit(benchmark::kMillisecond)

// n lines of Czech and German text in UTF-8, then one in windows-1252.
void BM_CodePages(benchmark::State& state) {
  const std::string text = repeated("Hřídel Ø 40 mm – Zahnradwelle für Lager, čep ž\r\n", state.range(0)) + "Gr\xfc\xdf\r\n";
  for (auto _ : state) {
    const std::u32string points = win::utf8Decode(text);
    benchmark::DoNotOptimize(win::utf8Decode(win::utf8Encode(points)));
    benchmark::DoNotOptimize(win::textAsUtf8(text));
    for (const char* charset : {"windows-1250", "windows-1252", "iso-8859-2", "utf-8"})
      benchmark::DoNotOptimize(win::encodeText(text, charset));
  }
}
BENCHMARK(BM_CodePages)->ArgName("lines") SIZES(2000);

// An INI file read, every value of every section looked up, a section added.
void iniRead(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    win::IniFile ini;
    ini.parse(text);
    for (const std::string& section : ini.sections()) {
      for (const std::string& key : ini.keys(section)) benchmark::DoNotOptimize(ini.get(section, key));
      benchmark::DoNotOptimize(ini.sectionLines(section));
    }
    ini.set("BenchSection", "key", "value");
    benchmark::DoNotOptimize(ini.text());
  }
}

// n sections of four keys each, with a comment.
void BM_IniSections(benchmark::State& state) {
  std::string text;
  for (long i = 0; i < state.range(0); ++i)
    text += "[Section" + std::to_string(i) + "]\r\nPath=C:\\Torqvane\\data\r\n; note\r\nSize=12\r\nName = \"M12\"\r\n"
            "Layer=CONTOUR,7,CONTINUOUS\r\n\r\n";
  iniRead(state, text);
}
BENCHMARK(BM_IniSections)->ArgName("sections") SIZES(1000);

// One section of n keys.
void BM_IniKeys(benchmark::State& state) {
  std::string text = "[Layers]\r\n";
  for (long i = 0; i < state.range(0); ++i) text += "Layer" + std::to_string(i) + "=CONTOUR,7,CONTINUOUS,1,50\r\n";
  iniRead(state, text);
}
BENCHMARK(BM_IniKeys)->ArgName("keys") SIZES(2000);

// A command line of n arguments, quoted and plain, split, joined and split again.
void BM_CommandLine(benchmark::State& state) {
  const std::string line =
      "\"C:\\Program Files\\Calc\\calc.exe\"" + repeated(" /C_BASE \"SHAFT 1\" a\\\\\"b\\\" c", state.range(0) / 4);
  for (auto _ : state) {
    const std::vector<std::string> arguments = win::splitCommandLine(line);
    benchmark::DoNotOptimize(win::splitCommandLine(win::joinCommandLine(arguments)));
    benchmark::DoNotOptimize(Common::CommandArguments(line));
  }
}
BENCHMARK(BM_CommandLine)->ArgName("arguments") SIZES(4000);

// n messages on the host channel, decoded whole and in two pieces, each encoded again.
void BM_HostChannel(benchmark::State& state) {
  const std::string bytes = repeated("SEND\t4101\t0\tXAV00000001\nCALL\t1005\ta\\\\b\\tc\\nd\\r\n", state.range(0) / 2);
  for (auto _ : state) {
    std::string whole = bytes;
    const std::vector<pylarn::Message> messages = pylarn::decode(whole);
    std::string pending = bytes.substr(0, bytes.size() / 2);
    std::vector<pylarn::Message> split = pylarn::decode(pending);
    pending += bytes.substr(bytes.size() / 2);
    for (auto& m : pylarn::decode(pending)) split.push_back(std::move(m));
    for (const pylarn::Message& m : messages) benchmark::DoNotOptimize(pylarn::encode(m));
    if (messages.size() != static_cast<size_t>(state.range(0))) state.SkipWithError("not every message decoded");
  }
}
BENCHMARK(BM_HostChannel)->ArgName("messages") SIZES(10000);

// An archive of n small deflated entries opened, each entry read into memory.
void BM_ZipRead(benchmark::State& state) {
  const long n = state.range(0);
  static const std::string folder = makeBenchFolder("readers-zip");
  const std::string path = folder + "/a" + std::to_string(n) + ".zip";
  {
    ZipArchive zip;
    zip.open(path.c_str(), ZipArchive::create);
    const std::string text = repeated("Diagnostics line of the report\r\n", 8);
    for (long i = 0; i < n; ++i) zip.addNewBlock(("report\\part" + std::to_string(i) + ".txt").c_str(), text.data(), text.size());
    zip.close();
  }
  for (auto _ : state) {
    ZipArchive zip;
    zip.open(path.c_str(), ZipArchive::openReadOnly);
    std::vector<char> bytes;
    for (int i = 0; i < zip.entryCount(); ++i)
      if (!zip.extractToMemory(i, bytes)) state.SkipWithError("an entry did not read");
    if (zip.entryCount() != n) state.SkipWithError("not every entry listed");
    zip.close();
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_ZipRead)->ArgName("entries") SIZES(2000);

// A saved report of n groups of three levels, read into the tree and written out again.
void BM_Report(benchmark::State& state) {
  static CTreeCtrl& tree = *[] {
    auto* t = new CTreeCtrl;   // never destroyed: the window table may go first at exit
    t->Create(0, CRect(0, 0, 10, 10), nullptr, 1);
    return t;
  }();
  std::string text = "Diagnostics: Monday, January 05, 2026 Version: 1.0.0.0\r\n\r\n";
  for (long i = 0; i < state.range(0); ++i)
    text += "Hardware " + std::to_string(i) + "\r\n\tDrives\r\n\t\tFixed / 1 KB Free\r\n\t\tRemovable /media\r\n";
  for (auto _ : state) {
    tree.DeleteAllItems();
    loadReport(tree, text);
    benchmark::DoNotOptimize(reportLines(tree, tree.GetRootItem()));
  }
}
BENCHMARK(BM_Report)->ArgName("groups") SIZES(1000);

class KeyForm : public forms::Form {
 public:
  KeyForm() : Form("frmKeys") { Text1.SetMaxLength(64); }
  forms::TextBox Text1{*this, "Text1"};
  forms::CommandButton cmdOK{*this, "cmdOK"};
};

// n groups of the SendKeys notation parsed and sent to a form.
void BM_SendKeys(benchmark::State& state) {
  const std::string group = "+{TAB}ab{LEFT 3}^(z)";
  const std::string keys = repeated(group, state.range(0));
  const size_t each = forms::ParseKeys(group).size();
  for (auto _ : state) {
    if (forms::ParseKeys(keys).size() != each * static_cast<size_t>(state.range(0))) state.SkipWithError("keys lost");
    forms::Runtime rt;
    KeyForm form;
    form.Show();
    form.SendKeys(keys);
  }
}
BENCHMARK(BM_SendKeys)->ArgName("groups") SIZES(1000);

class ScriptForm : public forms::Form {
 public:
  ScriptForm() : Form("frmMain") {
    Combo1.AddItem("M10");
    Combo1.AddItem("M12");
    Text1.SetMaxLength(16);
    cmdOK.OnClick = [this] { Hide(); };
  }
  forms::TextBox Text1{*this, "Text1"};
  forms::ComboBox Combo1{*this, "Combo1"};
  forms::CheckBox Check1{*this, "Check1"};
  forms::HScrollBar HScroll1{*this, "HScroll1"};
  forms::CommandButton cmdOK{*this, "cmdOK"};
};

// A UI script of n rounds of ten lines on a form.
void BM_UiScript(benchmark::State& state) {
  const std::string text = repeated(
      "show frmMain\nset frmMain.Text1 \"12x5\"\nselect frmMain.Combo1 1\nkey frmMain.Text1 {BS 3}+{TAB}\n"
      "click frmMain.Check1\nexpect frmMain.Check1.Value 1\nset frmMain.HScroll1 40\ntick 100\n"
      "click frmMain.Check1\nclick frmMain.cmdOK\n",
      state.range(0));
  for (auto _ : state) {
    forms::Runtime rt;
    ScriptForm form;
    forms::UiScript script(rt);
    script.Load(text);
    try {
      script.Run();
    } catch (const forms::Error& e) {
      state.SkipWithError("the script was refused");
    }
    win::recorder().clear();
  }
}
BENCHMARK(BM_UiScript)->ArgName("rounds") SIZES(500);

const HINSTANCE kModule = reinterpret_cast<HINSTANCE>(0x4000);

class TreeDialog : public CDialog {
 public:
  TreeDialog() : CDialog(200) {}
  CTreeCtrl m_tree;
  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, 12, m_tree); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    m_tree.InsertItem("B", m_tree.InsertItem("Sub", m_tree.InsertItem("A")));
    return TRUE;
  }
};

// A dialog's UI script of n rounds of five lines, closed by its OK button.
void BM_DialogScript(benchmark::State& state) {
  static const mfc::ResourceSet resources = sampleResources();
  static const bool registered = (mfc::registerResources(kModule, &resources), true);
  (void)registered;
  const std::string text =
      repeated("set 10 gear box\ncheck 11 1\nselect 12 A>Sub>B\nexpand 12 A\ncollapse 12 A\n", state.range(0)) + "click 1\n";
  std::ostringstream sink;
  for (auto _ : state) {
    sink.str("");
    mfc::uiInput().clear();
    mfc::uiInput().setOutput(&sink);
    std::istringstream script(text);
    mfc::uiInput().setStream(&script);
    AfxSetResourceHandle(kModule);
    TreeDialog dialog;
    if (dialog.DoModal() != IDOK) state.SkipWithError("the dialog did not end by OK");
  }
  mfc::uiInput().clear();
  win::recorder().clear();
}
BENCHMARK(BM_DialogScript)->ArgName("rounds") SIZES(500);

// One AutoLISP expression of n lists READ and printed back.
void BM_LispRead(benchmark::State& state) {
  freshBenchDrawing();
  const std::string expr =
      "(read \"(" + repeated("(f (x / y) (setq y (* x 2.5)) (list x y \\\"s\\\\\\\"q\\\" (quote (1 . 2)))) ", state.range(0)) +
      ")\")";
  std::string printed;
  for (auto _ : state) {
    cad::evalLisp(expr, &printed);
    cad::commandLine().clearTranscript();
  }
  if (printed.size() < static_cast<size_t>(state.range(0))) state.SkipWithError("not read whole");
}
BENCHMARK(BM_LispRead)->ArgName("lists") SIZES(2000);

// A cadhost script of n rounds of LINE and CIRCLE on a new drawing.
void BM_CadScript(benchmark::State& state) {
  const std::string script = repeated("LINE 0,0 10,0 @5<90 \nCIRCLE 2,2 1.5\n", state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    freshBenchDrawing();
    state.ResumeTiming();
    runBenchScript(script);
    state.PauseTiming();
    cad::commandLine().clearTranscript();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CadScript)->ArgName("rounds") SIZES(1000);

}  // namespace

GROWTH_BENCHMARK_MAIN()
