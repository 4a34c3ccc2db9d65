// The core's configuration of any bytes, read the ways the core reads it: the start-up (the
// standards), typed profile reads, the layer definitions, the drawing's copy (taken, stored,
// merged, exchanged through its file), the module list torqvane.rx and the menu sections of the
// module INI.
#include <cstdint>
#include <string>

#include "core/kernel.h"
#include "core/layersrv_impl.h"
#include "core/linesxdata.h"
#include "core_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzcore::Session session;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CTQKernel& k = tqKernel();

  session.root.write("bin/torqvane.cfg", bytes);
  k.initStandards();
  for (const char* standard : {"", "ISO"}) {
    k.standardName = standard;
    for (const char* key : {"AppDwgMark", "levelSize", "Standards", "A", "$A"}) {
      int whole = 0, yes = 0;
      double number = 0, angle = 0;
      CString text;
      AcGePoint3d point;
      CStringList items;
      k.getProfileString("General", key, text);
      k.getProfileInt("General", key, &whole);
      k.getProfileDist("General", key, &number);
      k.getProfileAngle("General", key, &angle);
      k.getProfileBool("General", key, &yes);
      k.getProfilePoint("General", key, &point);
      k.getProfileList("General", key, &items);
    }
  }

  CTQLinesXData copy;
  if (copy.loadFromCfgFile(nullptr)) copy.saveToDrawing();
  CTQLinesXData stored;
  if (stored.loadFromDrawing()) {
    CString value;
    stored.getValue("General", "A", value);
    stored.setValue("General", "A", "1");
    stored.mergeFromCfgFile(nullptr);
  }
  const std::string exchange = session.root.native("tmp/exchange.ini");
  session.root.write("tmp/exchange.ini", bytes);
  CTQLinesXData imported;
  if (imported.importFromFile(exchange.c_str())) {
    CString value;
    imported.getValue("General", "A", value);
    imported.setValue("S", "B", "2");
    imported.exportToFile(exchange.c_str());
  }
  k.syncDrawingCopy();

  static CTQLayerSrv& layers = *new CTQLayerSrv;   // a service: registered once, as the module does
  layers.readLayerSystemFlag();
  for (int n : {-1, 0, 1, 7, 15, 99}) {
    CString name, linetype, group, plain;
    int color = 0, plot = 0, weight = 0, index = 0;
    if (layers.getLayerDef(n, &name, &color, &linetype, &plot, &weight)) {
      layers.findLayerIndex(name, &index);
      layers.splitLayerName(name, &group, &plain);
      layers.setCurrentLayer(n);
    }
    layers.getSysLayerDef(n, &name, &color, &linetype, &plot, &weight);
  }
  layers.restoreCurrentLayer();

  session.root.write("bin/torqvane.rx", bytes);
  CStringList names;
  k.readModuleList(names);

  session.root.write("bin/torqvane.ini", bytes);
  k.initIniName();
  k.initInitFlags();
  k.loadMenus();
  session.root.write("bin/torqvane.ini", fuzzcore::kIni);
  k.initIniName();
  k.initInitFlags();
  return 0;
}
