// Modules: loading the probe module with its messages in order (the drawings open, the current
// one last), the module table of the Windows look-ups, its command, AutoLISP functions and
// service, unloading with everything it registered, a module that refuses to start, and the
// system registry.
#include <cstdlib>
#include <filesystem>

#include "cad/commands.h"
#include "cad/editorreactors.h"
#include "cad/lisp.h"
#include "cad/modules.h"
#include "cad/services.h"
#include "editor_fixture.h"
#include "testsupport/cadhost.h"
#include "win/modules.h"
#include "win/paths.h"

namespace {

using editortest::EditorTest;

std::string probePath() {
  const char* build = std::getenv("TORQVANE_BUILD");
  return std::string(build ? build : ".") + "/tests-bin/probe.arx";
}

std::string evalLisp(const std::string& text) {
  std::string printed;
  if (!cad::evalLisp(text, &printed)) return "<error>";
  return printed;
}

class ModulesTest : public EditorTest {
 protected:
  void TearDown() override {
    cad::shutdownHost();
    EditorTest::TearDown();
  }
};

TEST_F(ModulesTest, MessagesInOrderAndTheDrawingsOpen) {
  cad::newDocument("Second.dwg");  // current
  ASSERT_EQ(acedArxLoad(probePath().c_str()), RTNORM);
  EXPECT_EQ(transcript(), "\n[probe] init\n[probe] load Test.dwg\n[probe] load Second.dwg");
  EXPECT_EQ(acedArxLoad(probePath().c_str()), RTERROR);  // already loaded
  cad::commandLine().clearTranscript();
  cad::newDocument("Third.dwg");
  EXPECT_EQ(transcript(), "\n[probe] load Third.dwg");
  cad::commandLine().clearTranscript();
  cad::shutdownHost();
  EXPECT_EQ(transcript(),
            "\n[probe] quit\n[probe] unload drawing\n[probe] unload drawing\n[probe] unload drawing\n[probe] unload");
}

TEST_F(ModulesTest, EveryHostLifetimeTellsItsModulesToQuitOnce) {
  for (int lifetime = 0; lifetime < 2; ++lifetime) {
    SCOPED_TRACE(lifetime);
    ASSERT_EQ(acedArxLoad(probePath().c_str()), RTNORM);
    cad::commandLine().clearTranscript();
    cad::quitModules();
    cad::quitModules();  // the signal path, then the ordinary end
    cad::shutdownHost();
    const std::string told = transcript();
    EXPECT_EQ(told.rfind("\n[probe] quit\n", 0), 0u) << told;
    EXPECT_EQ(told.find("quit", told.find("quit") + 1), std::string::npos) << told;
  }
}

TEST_F(ModulesTest, WindowsLookupsCommandsFunctionsAndServices) {
  ASSERT_EQ(acedArxLoad(probePath().c_str()), RTNORM);
  HMODULE h = GetModuleHandle("PROBE.ARX");
  ASSERT_NE(h, nullptr);
  EXPECT_NE(GetProcAddress(h, "acrxEntryPoint"), nullptr);
  resbuf* loaded = acedArxLoaded();
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(std::string(loaded->resval.rstring).find("probe.arx"), std::string::npos);
  acutRelRb(loaded);

  run("PROBECIRCLE 10,10\n(probeadd 2 3.5)\n(probesubr)\nPROBEHELLO\n");
  EXPECT_NE(transcript().find("Running in probe.arx"), std::string::npos);
  EXPECT_NE(transcript().find("\n5.5"), std::string::npos);
  EXPECT_NE(transcript().find("\n\"by message\""), std::string::npos);
  EXPECT_NE(transcript().find("Hello from probe.arx"), std::string::npos);
  EXPECT_NE(transcript().find("[probe] start PROBECIRCLE"), std::string::npos);
  EXPECT_NE(transcript().find("[probe] start CIRCLE"), std::string::npos);
  EXPECT_EQ(countEntities(), 1);

  EXPECT_TRUE(acrxServiceIsRegistered("ProbeService"));
  EXPECT_NE(acrxServiceDictionary->at("ProbeService"), nullptr);

  ASSERT_EQ(acedArxUnload("probe.arx"), RTNORM);
  EXPECT_EQ(GetModuleHandle("probe.arx"), nullptr);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd("PROBEPAUSE"), nullptr);
  EXPECT_EQ(acrxServiceDictionary->at("ProbeService"), nullptr);  // its object went with the module
  EXPECT_TRUE(acrxServiceIsRegistered("ProbeService"));           // the name stays registered
  EXPECT_EQ(evalLisp("(probeadd 1 2)"), "<error>");
  EXPECT_EQ(acedArxUnload("probe.arx"), RTERROR);
  cad::commandLine().clearTranscript();
  run("PROBECIRCLE\n");
  EXPECT_NE(transcript().find("Unknown command"), std::string::npos);
}

TEST_F(ModulesTest, ALockedModuleStaysUntilTheHostEnds) {
  ASSERT_EQ(acedArxLoad(probePath().c_str()), RTNORM);
  EXPECT_FALSE(acrxApplicationIsLocked("probe.arx"));
  run("PROBELOCK\n");
  EXPECT_TRUE(acrxApplicationIsLocked("probe.arx"));
  EXPECT_EQ(acedArxUnload("probe.arx"), RTERROR);
  EXPECT_NE(GetModuleHandle("probe.arx"), nullptr);
  cad::shutdownHost();
  EXPECT_EQ(GetModuleHandle("probe.arx"), nullptr);
}

TEST_F(ModulesTest, AModuleThatRefusesToStartIsUnloaded) {
  setenv("PROBE_REFUSE", "1", 1);
  EXPECT_EQ(acedArxLoad(probePath().c_str()), RTERROR);
  unsetenv("PROBE_REFUSE");
  EXPECT_EQ(acedArxLoaded(), nullptr);
  EXPECT_EQ(GetModuleHandle("probe.arx"), nullptr);
  EXPECT_NE(transcript().find("[probe] refusing"), std::string::npos);
  EXPECT_EQ(acedArxLoad("/no/such/module.arx"), RTERROR);
}

TEST_F(ModulesTest, SystemRegistry) {
  AcRxDictionary* reg = acrxSysRegistry();
  ASSERT_NE(reg, nullptr);
  EXPECT_EQ(AcEditor::cast(reg->at("AcEditor")), acedEditor);
  EXPECT_NE(AcEdCommandStack::cast(reg->at("ACAD_REGISTERED_COMMANDS")), nullptr);
  EXPECT_NE(acrxDynamicLinker, nullptr);
  EXPECT_NE(acrxServiceDictionary, nullptr);
  EXPECT_NE(acrxClassDictionary, nullptr);
  EXPECT_TRUE(acrxClassDictionary->has("AcDbLine"));
  AcRxClass* line = AcRxClass::cast(acrxClassDictionary->at("AcDbLine"));
  ASSERT_NE(line, nullptr);
  EXPECT_STREQ(line->dxfName(), "LINE");
  EXPECT_EQ(acrxClassDictionary->at("NoSuchClass"), nullptr);

  // A service registered twice keeps the first object.
  static AcRxService first, second;
  EXPECT_FALSE(acrxServiceIsRegistered("TestService"));
  EXPECT_EQ(acrxDynamicLinker->registerService("TestService", &first), &first);
  EXPECT_EQ(acrxDynamicLinker->registerService("TestService", &second), &first);
  EXPECT_TRUE(acrxServiceIsRegistered("TestService"));
}

}  // namespace

namespace {

// A module unloaded from AutoLISP while a drawing is open: what it attached to the drawing goes
// with it, so the next object added does not call into unloaded code.
TEST_F(ModulesTest, UnloadingFromLispDetachesTheModulesDatabaseReactors) {
  std::string path = probePath();
  EXPECT_EQ(evalLisp("(arxload \"" + path + "\")"), "\"" + path + "\"");
  EXPECT_NE(evalLisp("(member \"probe.arx\" (arx))"), "nil");
  run("LINE 0,0 1,1 \n");
  EXPECT_EQ(evalLisp("(arxunload \"probe.arx\")"), "\"probe.arx\"");
  EXPECT_EQ(evalLisp("(arx)"), "nil");
  run("LINE 1,1 2,2 \nCIRCLE 0,0 1\n");
  EXPECT_EQ(countEntities(), 3);
  EXPECT_EQ(evalLisp("(arxunload \"probe.arx\" 'notloaded)"), "NOTLOADED");
  EXPECT_EQ(evalLisp("(arxload \"/no/such.arx\" \"failed\")"), "\"failed\"");
  EXPECT_EQ(evalLisp("(arxload \"/no/such.arx\")"), "<error>");
}

}  // namespace

namespace {

// A library beside the drawing is not a module of the installation: a bare name is looked up in
// the root's bin/ and the program's folder only, by every road that loads modules.
TEST_F(ModulesTest, ABareNameIsNotTakenFromTheCurrentFolder) {
  const std::string folder = root.native("drawings");
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(probePath(), folder + "/stray.arx");
  ASSERT_TRUE(SetCurrentDirectory(folder.c_str()));
  EXPECT_EQ(acedArxLoad("stray.arx"), RTERROR);
  EXPECT_NE(transcript().find("Unable to find \"stray.arx\"."), std::string::npos) << transcript();
  EXPECT_EQ(evalLisp("(arxload \"stray.arx\")"), "<error>");
  EXPECT_FALSE(acrxDynamicLinker->loadModule("stray.arx", false, false));
  EXPECT_EQ(evalLisp("(arx)"), "nil");
  // Named by its path it is what the user chose.
  EXPECT_EQ(acedArxLoad("./stray.arx"), RTNORM);
}

// The files the host ships are the installation's too: the hatch patterns and a menu named
// without a folder are never taken from the current folder, where a stranger may have left them.
TEST_F(ModulesTest, ShippedFilesAreNotTakenFromTheCurrentFolder) {
  const std::string folder = root.native("drawings");
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(root.write("drawings/cadhost.pat", "*STRAY, a stranger's pattern\n0, 0,0, 0,1\n"));
  ASSERT_TRUE(root.write("drawings/stray.mnu", "***MENUGROUP=STRAY\n"));
  const std::string before = win::currentDirectory();
  ASSERT_TRUE(SetCurrentDirectory(folder.c_str()));
  run("_-bhatch _p ?\n");
  run("MENULOAD stray\n");
  const std::string bare = transcript();
  cad::commandLine().clearTranscript();
  run("MENULOAD ./stray\n");
  const std::string named = transcript();
  ASSERT_TRUE(win::setCurrentDirectory(before));
  EXPECT_NE(bare.find("No pattern file \"cadhost.pat\"."), std::string::npos) << bare;
  EXPECT_EQ(bare.find("STRAY"), std::string::npos) << bare;
  EXPECT_NE(bare.find("Menu file \"stray\" not found."), std::string::npos) << bare;
  // Named by its path it is what the user chose.
  EXPECT_NE(named.find("Menu group STRAY loaded."), std::string::npos) << named;
}

}  // namespace

namespace {

// A module whose code runs is not unloaded, whatever road asks: its command waiting at a prompt
// (also inside a command of its own), the module itself through the dynamic linker, an AutoLISP
// function of it asking for a point. The refusal names the command; the command goes on to its
// end, and afterwards the module unloads.
TEST_F(ModulesTest, AModuleIsNotUnloadedWhileItsCodeRuns) {
  struct Case {
    const char* lines;
    const char* said;
    int entities;  // what the command made after the refusal
  } cases[] = {
      /* 1 */ {"PROBECIRCLE\n(arxunload \"probe.arx\")\n10,10\n",
               "\nApplication \"probe.arx\" cannot be unloaded while its command PROBECIRCLE runs.", 1},
      /* 2 */ {"PROBEPAUSE\n(arxunload \"probe.arx\")\n",  // the pause of the LINE it runs
               "\nApplication \"probe.arx\" cannot be unloaded while its command PROBEPAUSE runs.", 0},
      /* 3 */ {"PROBEUNLOAD\n", "\nApplication \"probe.arx\" cannot be unloaded while its command PROBEUNLOAD runs.",
               0},
      /* 4 */ {"(probepoint)\n(arxunload \"probe.arx\")\n3,3\n",
               "\nApplication \"probe.arx\" cannot be unloaded while its code runs.", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    ASSERT_EQ(acedArxLoad(probePath().c_str()), RTNORM);
    const int before = countEntities();
    cad::commandLine().clearTranscript();
    run(c.lines);
    EXPECT_NE(transcript().find(c.said), std::string::npos) << transcript();
    EXPECT_NE(GetModuleHandle("probe.arx"), nullptr);
    EXPECT_EQ(countEntities() - before, c.entities) << transcript();
    EXPECT_EQ(acedArxUnload("probe.arx"), RTNORM) << transcript();
  }
}

// At the prompt of a host command no module's code waits: the module unloads, and the command
// ends as it would have.
TEST_F(ModulesTest, AModuleUnloadsAtAHostCommandsPrompt) {
  ASSERT_EQ(acedArxLoad(probePath().c_str()), RTNORM);
  run("LINE 0,0 (arxunload \"probe.arx\") 1,1 \n");
  EXPECT_EQ(GetModuleHandle("probe.arx"), nullptr) << transcript();
  EXPECT_EQ(countEntities(), 1) << transcript();
}

}  // namespace

namespace {

// The shipped modules in cadhost: a module unloaded at a prompt of its own command (or the core
// under a module's command, or a module under another module's command) stays, said with the
// command's name, and the command goes on; after the Escape it unloads. At a host command's
// prompt it unloads at once.
TEST(ShippedModulesTest, NoModuleIsUnloadedUnderACommandThatNeedsIt) {
  struct Case {
    const char* command;  // with the answers up to the prompt
    const char* module;
    const char* refusal;  // "" when it unloads at the prompt
  } cases[] = {
      /* 1 */ {"TQXL2PTS", "auxgeom", "while its command TQXL2PTS runs"},
      /* 2 */ {"TQDIMALI", "measura", "while its command TQDIMALI runs"},
      /* 3 */ {"TQMANUALBALL\n", "itemroll", "while its command TQMANUALBALL runs"},
      /* 4 */ {"TQLAXIS", "draftkit", "while its command TQLAXIS runs"},
      /* 5 */ {"TQZIGZAG", "draftkit", "while its command TQZIGZAG runs"},
      /* 6 */ {"TQPIN2D", "solidlink", "while its command TQPIN2D runs"},
      /* 7 */ {"TQXL2PTS", "torqvane", "while its code runs in TQXL2PTS"},
      /* 8 */ {"TQXL2PTS", "draftkit", "while TQXL2PTS runs"},
      /* 9 */ {"LINE 0,0", "auxgeom", ""},
  };
  testsupport::CadhostRoot host;
  std::string missing;
  ASSERT_TRUE(host.layOutInstallation(missing) && host.layOut({"BLK/BALLOON_ISO.dwg"}, missing)) << missing;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + std::string(" ") + c.module);
    const std::string unload = "(arxunload \"" + std::string(c.module) + ".arx\")\n";
    const std::string gone = "(member \"" + std::string(c.module) + ".arx\" (arx))";
    std::string said;
    ASSERT_EQ(host.session({"torqvane.arx"}, c.command + std::string("\n") + unload + gone + "\n^C\n" + unload + gone + "\n",
                           said),
              0)
        << said;
    const std::vector<std::string> answers = testsupport::answersTo(said, gone);
    if (*c.refusal) {
      EXPECT_NE(said.find("Application \"" + std::string(c.module) + ".arx\" cannot be unloaded " + c.refusal + ".\n"),
                std::string::npos)
          << said;
      EXPECT_NE(said.find("*Cancel*"), std::string::npos) << said;  // the command still asked
    } else {
      EXPECT_EQ(said.find("cannot be unloaded"), std::string::npos) << said;
    }
    EXPECT_EQ(answers, std::vector<std::string>{"nil"}) << said;
  }
}

}  // namespace
