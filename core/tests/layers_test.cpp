// The layer service against a drawing: definitions read from the configuration, layer-group
// names, switching to defined layers and back in both layer modes, per-document restore records
// and layer states.
#include <string>
#include <vector>

#include "cad/entlist.h"
#include "common/records.h"
#include "core/configcache.h"
#include "core/layersrv_impl.h"
#include "kernelfixture.h"

namespace {

using kerneltest::KernelTest;

// The items of a definition are name, colour, linetype, plot flag and lineweight, and an item may
// be left empty: Layer1=THIN,3,,1,25 reads as colour 3, no linetype, plotted, lineweight 25.
// Number 6 has no line, which the lookups of 6 and of GAP depend on.
const char kLayersCfg[] =
    "[General]\n"
    "Standards=ISO\n"
    "$Default=ISO\n"
    "[Layers]\n"
    "LayerSystem=1\n"
    "Layer0=CONTOUR,7,CONTINUOUS,1,50\n"
    "Layer1=THIN,3,,1,25\n"
    "Layer2=DASHES,,DASHED,2\n"
    "Layer3=HATCH,1,,0\n"
    "Layer4=AXIS\n"
    "Layer5=NOLTYPE,2,NOSUCHTYPE\n"
    "Layer7=GAP\n"
    "[SysLayers]\n"
    "Syslayer9=ZELK_SYS,5,,0,35\n";

class LayerTest : public KernelTest {
 protected:
  // The service is made after start() has succeeded, when the kernel has its configuration and a
  // drawing is open. The fixture keeps a plain pointer; the base class releases the service
  // registry at the end of the test.
  void SetUp() override {
    KernelTest::SetUp();
    ASSERT_TRUE(start(kLayersCfg));
    layers = new CTQLayerSrv;
  }

  static std::string var(const char* name) {
    CString value;
    tqUtilsSrv()->getVarString(name, &value);
    return value.str();
  }
  static std::string clayer() { return var("CLAYER"); }

  // Makes a plain layer (colour 7, CONTINUOUS) with the given state flags.
  void addLayer(const char* name, int flags = 0) {
    // The layer is written to the drawing before its state is set, because setLayerState finds it
    // by name.
    CTQLayer layer;
    ASSERT_TRUE(layer.create(name, "", 7, 0, 0, 0, 0, 1, -3));
    layer.update();
    ASSERT_TRUE(layers->setLayerState(name, flags));
  }
  // A failed lookup gives -1, which no combination of the state flags (0 to 31) can be mistaken
  // for.
  int state(const char* name) {
    int flags = -1;
    return layers->getLayerState(name, &flags) ? flags : -1;
  }

  CTQLayerSrv* layers = nullptr;
};

// One expected lookup. When found is 0, the other fields hold the values the outputs were preset
// to, as a failed lookup must leave them alone.
struct Definition {
  int n;
  int found;
  const char* name;
  int color;
  const char* linetype;
  int plot;
  int lineweight;
};

TEST_F(LayerTest, DefinitionsFromTheConfiguration) {
  // An empty or missing colour is 7 (0 is no layer colour); a plot item other than 1 is 0.
  const Definition rows[] = {
      {0, 1, "CONTOUR", 7, "CONTINUOUS", 1, 50},
      {1, 1, "THIN", 3, "", 1, 25},
      {2, 1, "DASHES", 7, "DASHED", 0, -3},
      {3, 1, "HATCH", 1, "", 0, -3},
      {4, 1, "AXIS", 7, "", 1, -3},
      {6, 0, "untouched", -1, "untouched", -1, -1},
      {99, 0, "untouched", -1, "untouched", -1, -1},
  };
  for (const Definition& row : rows) {
    // The presets differ from what a definition here can give, so a lookup of 6 that wrote a
    // default colour of 7 before failing would show up.
    CString name = "untouched", linetype = "untouched";
    int color = -1, plot = -1, lineweight = -1;
    EXPECT_EQ(layers->getLayerDef(row.n, &name, &color, &linetype, &plot, &lineweight), row.found) << row.n;
    EXPECT_EQ(name.str(), row.name) << row.n;
    EXPECT_EQ(color, row.color) << row.n;
    EXPECT_EQ(linetype.str(), row.linetype) << row.n;
    EXPECT_EQ(plot, row.plot) << row.n;
    EXPECT_EQ(lineweight, row.lineweight) << row.n;
  }
  // Numbers stop at the first gap: 7 is not reached.
  CArray<int, int> indices;
  ASSERT_TRUE(layers->getLayerIndices(&indices));
  // Six entries are the numbers 0 to 5.
  EXPECT_EQ(indices.GetSize(), 6);
  int n = -1;
  EXPECT_TRUE(layers->findLayerIndex("HATCH", &n));
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(layers->findLayerIndex("GAP", &n));
  // The name is compared with its case: HATCH is number 3, hatch is not found.
  EXPECT_FALSE(layers->findLayerIndex("hatch", &n));
  CStringList names;
  ASSERT_TRUE(layers->getLayerNames(&names));
  EXPECT_EQ(names.GetCount(), 6);
  EXPECT_EQ(names.GetHead().str(), "CONTOUR");

  CString sys;
  int color = 0, plot = 1, lineweight = 0;
  // The linetype is not asked for, so null is passed in its place. The presets of plot and
  // lineweight differ from the definition, so both must really be written.
  ASSERT_TRUE(layers->getSysLayerDef(9, &sys, &color, nullptr, &plot, &lineweight));
  EXPECT_EQ(sys.str(), "ZELK_SYS");
  EXPECT_EQ(color, 5);
  EXPECT_EQ(plot, 0);
  EXPECT_EQ(lineweight, 35);
  // System definitions are looked up one by one: 9 is found although 8 and the numbers below it
  // are missing.
  EXPECT_FALSE(layers->getSysLayerName(8, &sys));
}

// One name to split. A "-" in group or plain means that the output was not written.
struct Split {
  char separator;
  const char* name;
  int answer;
  const char* group;
  const char* plain;
};

// A definition is read from the file once and kept, however many commands ask for it, until the
// file changes or a profile is written; the drawing's copy still answers for what it holds.
TEST_F(LayerTest, DefinitionsKeptUntilTheFileChanges) {
  // Gives the definition as "name,colour", or "none" when the number is not defined.
  auto definition = [&](int n) {
    tqConfigCache().commandBoundary();  // each in a command of its own
    CString name;
    int color = -1;
    if (!layers->getLayerDef(n, &name, &color, nullptr, nullptr, nullptr)) return std::string("none");
    return name.str() + "," + std::to_string(color);
  };
  unsigned long before = 0;
  for (int i = 0; i < 50; ++i) {
    // The first pass may read the file, so the count is taken as the second begins. The remaining
    // 49 passes, each with a lookup, a switch and a restore, must add no read.
    if (i == 1) before = tqConfigCache().reads();  // after the first of each read
    ASSERT_EQ(definition(1), "THIN,3");
    tqConfigCache().commandBoundary();
    ASSERT_TRUE(layers->setCurrentLayer(1));
    ASSERT_TRUE(layers->setCurrentLayer(99));
  }
  EXPECT_EQ(tqConfigCache().reads() - before, 0u);

  std::string changed = kLayersCfg;
  // The 13 characters of "Layer1=THIN,3" are replaced and the rest of the line stays, giving
  // "Layer1=THINNER,4,,1,25".
  changed.replace(changed.find("Layer1=THIN,3"), 13, "Layer1=THINNER,4");
  root.write("bin/torqvane.cfg", changed);
  EXPECT_EQ(definition(1), "THINNER,4");
  ASSERT_TRUE(tqKernel().writeProfileString("Layers", "Layer1", "FINE,5"));
  EXPECT_EQ(definition(1), "FINE,5");
  // A line in the drawing's copy wins over the same key in the file, even though the file has just
  // been written.
  setCopy({"[Layers]", "$Layer1=COPIED,6"});
  EXPECT_EQ(definition(1), "COPIED,6");
}

TEST_F(LayerTest, LayerGroupNames) {
  // The split is at the last separator, so A$B$C gives A$B and C. With '_' the prefix ZELK_
  // belongs to the plain name: G_ZELK_AXIS gives G and ZELK_AXIS. ZELK_AXIS alone answers 0
  // although both outputs are written.
  const Split rows[] = {
      {'$', "PART1$CONTOUR", 1, "PART1", "CONTOUR"},
      {'$', "A$B$C", 1, "A$B", "C"},
      {'$', "$X", 0, "-", "-"},
      {'$', "X$", 0, "-", "-"},
      {'$', "CONTOUR", 0, "-", "-"},
      {'$', "G_ZELK_AXIS", 0, "-", "-"},
      {'_', "A_B_C", 1, "A_B", "C"},
      {'_', "G_ZELK_AXIS", 1, "G", "ZELK_AXIS"},
      {'_', "ZELK_AXIS", 0, "ZELK", "AXIS"},
      {'_', "SHAFT_AXIS", 1, "SHAFT", "AXIS"},
  };
  for (const Split& row : rows) {
    // The separator is read from the kernel, so it is set anew for each row.
    tqKernel().layerSeparator = row.separator;
    CString group = "-", plain = "-";
    EXPECT_EQ(layers->splitLayerName(row.name, &group, &plain), row.answer) << row.name;
    EXPECT_EQ(group.str(), row.group) << row.name;
    EXPECT_EQ(plain.str(), row.plain) << row.name;
  }
}

TEST_F(LayerTest, SwitchAndRestoreWithTheLayerSystemOn) {
  // The layer does not exist yet and is made from its definition: the empty linetype becomes
  // CONTINUOUS and the plot item 0 becomes the not-plotted flag.
  ASSERT_TRUE(layers->setCurrentLayer(3));
  EXPECT_EQ(clayer(), "HATCH");
  EXPECT_EQ(var("CELTYPE"), "BYLAYER");
  CTQLayer hatch;
  ASSERT_TRUE(hatch.open("HATCH"));
  EXPECT_EQ(hatch.getColor(), 1);
  EXPECT_EQ(hatch.getLinetype().str(), "CONTINUOUS");
  EXPECT_EQ(state("HATCH"), kTQLayerNotPlotted);

  // 99 has no definition. While a restore record exists, such a number means going back, here to
  // layer 0.
  EXPECT_TRUE(layers->setCurrentLayer(99));
  EXPECT_EQ(clayer(), "0");
  // The record is emptied by a restore: a second one looks for definition 99.
  EXPECT_FALSE(layers->setCurrentLayer(99));
  EXPECT_EQ(clayer(), "0");

  // A definition whose linetype can be neither found nor loaded makes nothing.
  EXPECT_FALSE(layers->setCurrentLayer(5));
  EXPECT_FALSE(tqLayerExists("NOLTYPE"));
  EXPECT_FALSE(layers->setCurrentLayer(39));
}

TEST_F(LayerTest, DefinedLayersInTheGroupOfTheCurrentLayer) {
  addLayer("PART1$CONTOUR");
  ASSERT_TRUE(layers->setCurrentLayerByName("PART1$CONTOUR"));
  CString name;
  // The last argument decides whether the group of the current layer is put in front: 1 gives
  // PART1$HATCH, 0 gives HATCH.
  ASSERT_TRUE(layers->getLayerName(3, &name, 1));
  EXPECT_EQ(name.str(), "PART1$HATCH");
  ASSERT_TRUE(layers->getLayerName(3, &name, 0));
  EXPECT_EQ(name.str(), "HATCH");
  ASSERT_TRUE(layers->setCurrentLayer(3));
  EXPECT_EQ(clayer(), "PART1$HATCH");
  EXPECT_FALSE(tqLayerExists("HATCH"));
  // System layers never take a group.
  ASSERT_TRUE(layers->setCurrentSysLayer(9));
  EXPECT_EQ(clayer(), "ZELK_SYS");
  // The system switch keeps a restore record as well. It goes back to PART1$HATCH, current just
  // before it, and not to PART1$CONTOUR.
  ASSERT_TRUE(layers->setCurrentSysLayer(99));
  EXPECT_EQ(clayer(), "PART1$HATCH");
}

TEST_F(LayerTest, AnEntityPutOnADefinedLayer) {
  const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
  resbuf* list = acutBuildList(RTDXF0, "LINE", 10, a, 11, b, RTNONE);
  ads_name made = {0, 0};
  ASSERT_EQ(acdbEntMakeX(list, made), RTNORM);
  acutRelRb(list);
  {
    // This object ends with the block, so the layer is later read from the drawing through a new
    // one.
    CTQEntity line;
    ASSERT_TRUE(line.open(CTQEname(made)));
    // Made by a switch to it and a switch back: the current layer stays.
    EXPECT_TRUE(line.setLayerByNumber(3));
    // An undefined number fails and leaves the line on HATCH, as the last check shows.
    EXPECT_FALSE(line.setLayerByNumber(39));
  }
  EXPECT_EQ(clayer(), "0");
  EXPECT_EQ(state("HATCH"), kTQLayerNotPlotted);
  CTQEntity line;
  ASSERT_TRUE(line.open(CTQEname(made)));
  EXPECT_EQ(line.getLayer().str(), "HATCH");
}

TEST_F(LayerTest, AnExistingDefinedLayerIsMadeUsableAndKeepsItsLook) {
  addLayer("AXIS", kTQLayerFrozen | kTQLayerLocked | kTQLayerOff);
  {
    CTQLayer axis;
    ASSERT_TRUE(axis.open("AXIS"));
    // Definition 4 gives no colour and would mean 7. Colour 4 tells whether the switch overwrote
    // the existing layer.
    axis.setColor(4);
  }
  ASSERT_TRUE(layers->setCurrentLayer(4));
  EXPECT_EQ(clayer(), "AXIS");
  EXPECT_EQ(state("AXIS"), 0);
  CTQLayer axis;
  ASSERT_TRUE(axis.open("AXIS"));
  EXPECT_EQ(axis.getColor(), 4);
}

TEST_F(LayerTest, SwitchAndRestoreWithTheLayerSystemOff) {
  // The section for the standard ISO, which start() selected, overrides LayerSystem=1 of [Layers].
  // The flag is then read again, since the service already exists.
  root.write("bin/torqvane.cfg", std::string(kLayersCfg) + "[Layers.ISO]\nLayerSystem=0\n");
  ASSERT_TRUE(layers->readLayerSystemFlag());
  ASSERT_EQ(layers->m_layerSystem, 0);
  // A colour other than the definition's is set first, so that the restore has something to bring
  // back.
  tqUtilsSrv()->setVarString("CECOLOR", "5");
  ASSERT_TRUE(layers->setLayerState("0", kTQLayerLocked));

  // With the layer system off no layer is made or switched to. The definition's colour 1 and its
  // missing linetype go into CECOLOR and CELTYPE instead.
  ASSERT_TRUE(layers->setCurrentLayer(3));
  EXPECT_EQ(clayer(), "0");
  EXPECT_FALSE(tqLayerExists("HATCH"));
  EXPECT_EQ(var("CELTYPE"), "CONTINUOUS");
  EXPECT_EQ(var("CECOLOR"), "1");
  // The current layer takes the definition's plot flag and is unlocked.
  EXPECT_EQ(state("0"), kTQLayerNotPlotted);

  ASSERT_TRUE(layers->setCurrentLayer(99));
  EXPECT_EQ(var("CELTYPE"), "BYLAYER");
  EXPECT_EQ(var("CECOLOR"), "5");
  EXPECT_FALSE(layers->setCurrentLayer(99));
}

TEST_F(LayerTest, EachDocumentRestoresItsOwnLayer) {
  AcApDocument* first = curDoc();
  ASSERT_TRUE(layers->setCurrentLayer(3));
  AcApDocument* second = cad::newDocument("Second.dwg");
  ASSERT_TRUE(layers->setCurrentLayer(1));
  // A further switch replaces the record: after 1 and then 4, going back leads to THIN and not to
  // layer 0.
  ASSERT_TRUE(layers->setCurrentLayer(4));
  EXPECT_EQ(CTQLayerSrv::docLayerStateCount(), 2);
  ASSERT_TRUE(layers->setCurrentLayer(99));
  EXPECT_EQ(clayer(), "THIN");
  acDocManagerPtr()->setCurDocument(first);
  ASSERT_TRUE(layers->setCurrentLayer(99));
  EXPECT_EQ(clayer(), "0");
  cad::closeDocument(second);
  // A restore empties a record but keeps it in the count; closing the document removes it.
  EXPECT_EQ(CTQLayerSrv::docLayerStateCount(), 1);
}

TEST_F(LayerTest, StatesAsFlags) {
  addLayer("L");
  // The flags are independent bits: each alone, some together and all five must read back as they
  // were set.
  for (int flags : {0, 1, 2, 4, 8, 16, 4 + 16, 1 + 2 + 8, 31}) {
    ASSERT_TRUE(layers->setLayerState("L", flags));
    EXPECT_EQ(state("L"), flags) << flags;
  }
  // Colour -7 and no plot group: off only.
  {
    CTQLayer layer;
    ASSERT_TRUE(layer.open("L"));
    // Group 62 is the DXF colour, and a negative one means that the layer is off. The last pass of
    // the loop left all five flags set, so making the layer plottable takes one away and four
    // remain.
    layer.setInt(62, static_cast<short>(-7));
    layer.setPlottable(1);
  }
  EXPECT_EQ(state("L"), kTQLayerOff | kTQLayerFrozen | kTQLayerLocked | kTQLayerFrozenInNewViewports);
  EXPECT_FALSE(layers->setLayerState("MISSING", 0));
  EXPECT_EQ(state("MISSING"), -1);
  // By number: the layer of the current group.
  ASSERT_TRUE(layers->setCurrentLayer(1));
  ASSERT_TRUE(layers->setLayerStateByIndex(1, kTQLayerLocked));
  int flags = 0;
  ASSERT_TRUE(layers->getLayerStateByIndex(1, &flags));
  EXPECT_EQ(flags, kTQLayerLocked);
  // The definition exists, but no switch in this test has made its layer, so there is no state to
  // read.
  EXPECT_FALSE(layers->getSysLayerState(9, &flags));
}

}  // namespace
