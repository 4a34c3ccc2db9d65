// A test module standing for an outside program (adaptclient.arx): it finds svcadapt's host
// services by name at every use, as such programs do, and prints what they answer. For the
// operations that answer what a core service answers, it prints the core's answer beside the
// host service's (the core bound only for that comparison). Its commands:
//   ACLOOKUP   each service: registered, found, class, accepted
//   ACKERNEL   kernel slots with the core's answers; ACPOINT the profile point rules
//   ACMSG      message handles: loads, unloads and texts in a fixed order
//   ACUTILS    utilities slots with the core's answers
//   ACSPACE    spaces, their UCS and appends; ACIDS block records and selection sets
//   ACXFORM    block transforms and coordinate systems; ACVPORT every paper-space viewport
//   ACBAD      refused input; ACLINE types LINE into the command line
//   ACWATCH    prints the document locks from now on (again: no more)
//   ACLAYER    layer slots with the core's answers
//   ACDRAW     library blocks (BLK\<name>.dwg), block ids, entities into referenced blocks
//   ACUT       the parts-program bridge without and with a TQRhSrv registered here
//   ACUI       picks, selections, point input and drags (answers read from the script)
//   ACPICKEND  picks and selections answered from the script, each with the host's answer to it
//   ACCURVE    the description list of every model-space curve and of the curves in references,
//              the pick tolerances and polyline segment searches
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "adapter/kernelrxsrv.h"
#include "adapter/otherservices.h"
#include "adapter/utilsrxsrv.h"
#include "cad/blocks.h"
#include "cad/commands.h"
#include "cad/curves.h"
#include "cad/database.h"
#include "cad/documents.h"
#include "cad/entity.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/modules.h"
#include "cad/selection.h"
#include "cad/surfaces.h"
#include "cad/sysvars.h"
#include "cad/polylines.h"
#include "cad/tables.h"
#include "common/kernelsrv.h"
#include "common/layersrv.h"
#include "common/rhsrv.h"
#include "common/moduleapp.h"
#include "common/transaction.h"
#include "common/utilssrv.h"
#include "testsupport/clientmodule.h"

namespace {

using testsupport::say;

// Six decimals everywhere in the output: points, vectors and matrices use the same precision, so
// two answers that differ by less than the last printed digit can read as equal.
std::string num(double v) { return testsupport::fixedText(v, 6); }
std::string pt(const AcGePoint3d& p) { return testsupport::pointText(p, 6); }
std::string vec(const AcGeVector3d& v) { return testsupport::vectorText(v, 6); }
// Each item is followed by a bar, the last one too, so an empty list prints nothing while a list
// holding one empty item prints "|". Items "a" and "b" give "a|b|".
std::string list(const CStringList& items) {
  std::string out;
  for (POSITION pos = items.GetHeadPosition(); pos;) out += std::string(items.GetNext(pos)) + "|";
  return out;
}
// Prints the upper three rows, row by row, as twelve numbers with the translation in every fourth
// place; the bottom row is left out. cmdTransforms also compares matrices through this text, so
// equality there means equal to six decimals.
std::string matrix(const AcGeMatrix3d& m) {
  std::string out;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) out += (out.empty() ? "" : " ") + num(m.entry[r][c]);
  return out;
}

// These three return a null pointer when the lookup fails, so a command tests the result before
// its first call. Nothing is cached between commands: each run starts with a new lookup.
TQKernelRxSrv* kernel() { return tqHostService<TQKernelRxSrv>("TQKernelService"); }
TQRxUtilsSrv* utils() { return tqHostService<TQRxUtilsSrv>("TQUtilsService"); }
CTQRxMessageSrv* messages() { return tqHostService<CTQRxMessageSrv>("TQMessageSrv"); }

// The core's services, for the comparison only.
TQKernelSrv* coreKernel() { return tqBindServiceRegistry() ? tqKernelSrv() : nullptr; }
// The registry has to be bound before tqUtilsSrv is called; the condition keeps that order and
// gives null when binding fails. Commands that compare against the core treat that null like a
// missing host service.
TQUtilsSrv* coreUtils() { return tqBindServiceRegistry() ? tqUtilsSrv() : nullptr; }

// One table row: the slot, the operation, the host service's answer and the core's.
void row(const char* service, int slot, const char* name, const std::string& host, const std::string& core) {
  // The layout is the same for each comparison, so a difference shows as unequal brackets in one
  // line. Where an operation has no core counterpart, or its answer is known beforehand, the
  // caller passes a literal as the core text.
  say("%s %d %s: host [%s] core [%s]", service, slot, name, host.c_str(), core.c_str());
}

// Asked again at each use and never stored, because the working database changes when another
// drawing becomes current.
AcDbDatabase* db() { return acdbHostApplicationServices()->workingDatabase(); }

// --- ACLOOKUP -----------------------------------------------------------------------------------

template <class Service>
void lookupOne(const char* name) {
  // The name and the Service type must belong together, since the lookup is made for both.
  // Acceptance here means no more than a non-null pointer; no operation of the service is called.
  testsupport::sayServiceLookup(name, tqHostService<Service>(name) != nullptr);
}

// Shared by ACLOOKUP and by the module's init message, so the lines printed at load can be
// compared one to one with those printed later.
void lookupAll() {
  lookupOne<CTQRxMessageSrv>("TQMessageSrv");
  lookupOne<TQKernelRxSrv>("TQKernelService");
  lookupOne<TQRxUISrv>("TQUIService");
  lookupOne<TQRxUtilsSrv>("TQUtilsService");
  lookupOne<TQDrawSrv>("TQDrawService");
  lookupOne<TQRxLayerSrv>("TQLayersService");
  lookupOne<TQUTSrv>("TQUTService");
}

void cmdLookup() { lookupAll(); }

// --- ACKERNEL -----------------------------------------------------------------------------------

std::string str(const CString& s) { return std::string(s); }
// A bool argument is promoted to int and lands in this overload, which is why the pointer
// comparisons in the utilities rows print 1 or 0.
std::string str(int v) { return std::to_string(v); }
std::string str(double v) { return num(v); }
// The null test is needed because building a std::string from a null pointer is undefined; a
// service that answers null is printed as "(null)" instead.
std::string str(const char* s) { return s ? s : "(null)"; }

// The answer of a call with an output, then the output (in this order).
#define THEN(call, out) ([&] { const auto answer_ = (call); return str(answer_) + " " + (out); }())

// Runs slot by slot, each row taking one answer from the host service and one from the core. The
// two answers are arguments of a single call, and C++ leaves open which is evaluated first.
// Therefore a row that changes something either sets the same value on both sides or gives each
// side its own target. Slot 25, the profile point, has its own command.
void cmdKernel() {
  TQKernelRxSrv* k = kernel();
  TQKernelSrv* c = coreKernel();
  if (!k || !c) return say("kernel: no service");
  row("kernel", 6, "isMcad", str(k->isMcad()), str(c->isMcad()));
  row("kernel", 7, "getStandardName", str(k->getStandardName()), str(c->getStandardName()));
  row("kernel", 8, "getScale", str(k->getScale()), str(c->getScale()));
  row("kernel", 9, "setScale", str(k->setScale(2.0)), str(c->setScale(2.0)));
  row("kernel", 10, "getDimScale", str(k->getDimScale()), str(c->getDimScale()));
  row("kernel", 11, "setDimFactor", str(k->setDimFactor(1.0)), str(c->setDimFactor(1.0)));
  // The reserved slots have no core call beside them; the literal 0 is the answer they are
  // compared with.
  row("kernel", 12, "reserved12", str(k->reserved12(7)), "0");
  row("kernel", 13, "getDwgMark", str(k->getDwgMark()), str(c->getDwgMark()));
  row("kernel", 15, "isDwgInitialized", str(k->isDwgInitialized()), str(c->isDwgInitialized()));
  row("kernel", 16, "isDesktopHost", str(k->isDesktopHost()), str(c->isDesktopHost()));
  row("kernel", 17, "getDdeString", str(k->getDdeString()), str(c->getDdeString()));
  row("kernel", 18, "getDdeTopic", str(k->getDdeTopic()), str(c->getDdeTopic()));
  row("kernel", 19, "reserved19", str(k->reserved19()), "0");
  // Host and core fill separate variables, so neither answer can hide the other. THEN makes the
  // call in a statement of its own and only then formats the output; in a plain sum of the two
  // texts the output could be read before the call had written it.
  CString hs, cs;
  row("kernel", 20, "getProfileString",
      THEN(k->getProfileString("General", "Standards", hs), str(hs)),
      THEN(c->getProfileString("General", "Standards", cs), str(cs)));
  // The start value -1 makes an untouched output visible: a call that fails without writing prints
  // its return value followed by -1. The variables are set back before each reuse for the same
  // reason, as otherwise the number from the previous row would seem to be the new answer.
  int hi = -1, ci = -1;
  row("kernel", 21, "getProfileInt", THEN(k->getProfileInt("Variables", "LUNITS", &hi), str(hi)),
      THEN(c->getProfileInt("Variables", "LUNITS", &ci), str(ci)));
  double hd = -1, cd = -1;
  row("kernel", 22, "getProfileDist", THEN(k->getProfileDist("Variables", "TextSize", &hd), str(hd)),
      THEN(c->getProfileDist("Variables", "TextSize", &cd), str(cd)));
  hd = cd = -1;
  row("kernel", 23, "getProfileAngle", THEN(k->getProfileAngle("Variables", "ltscale", &hd), str(hd)),
      THEN(c->getProfileAngle("Variables", "ltscale", &cd), str(cd)));
  hi = ci = -1;
  row("kernel", 24, "getProfileBool", THEN(k->getProfileBool("Layers", "LayerSystem", &hi), str(hi)),
      THEN(c->getProfileBool("Layers", "LayerSystem", &ci), str(ci)));
  CStringList hl, cl;
  row("kernel", 26, "getProfileList", THEN(k->getProfileList("Layers", "Layer0", &hl), list(hl)),
      THEN(c->getProfileList("Layers", "Layer0", &cl), list(cl)));
  // The lists are reused by the next two rows. Emptying them first keeps the earlier items out of
  // the next row, whether the call appends to its list or replaces it.
  hl.RemoveAll();
  cl.RemoveAll();
  row("kernel", 27, "getSectionKeys", THEN(k->getSectionKeys("Variables", &hl), list(hl)),
      THEN(c->getSectionKeys("Variables", &cl), list(cl)));
  hl.RemoveAll();
  cl.RemoveAll();
  row("kernel", 28, "getSectionValues", THEN(k->getSectionValues("Scales", "scale", &hl), list(hl)),
      THEN(c->getSectionValues("Scales", "scale", &cl), list(cl)));
  // Each side writes its own file with the same sections, keys and values. With a shared file the
  // second write would cover the first, and the text each side produced could not be compared
  // afterwards.
  const char* file = "C:\\adapt\\host.ini";
  const char* coreFile = "C:\\adapt\\core.ini";
  row("kernel", 29, "writeProfileString", str(k->writeProfileString("T", "s", "text", file)),
      str(c->writeProfileString("T", "s", "text", coreFile)));
  row("kernel", 30, "writeProfileInt", str(k->writeProfileInt("T", "i", 12, file)),
      str(c->writeProfileInt("T", "i", 12, coreFile)));
  row("kernel", 31, "writeProfileReal", str(k->writeProfileReal("T", "r", 0.1, file)),
      str(c->writeProfileReal("T", "r", 0.1, coreFile)));
  row("kernel", 32, "writeProfileBool", str(k->writeProfileBool("T", "b", 1, file)),
      str(c->writeProfileBool("T", "b", 1, coreFile)));
  row("kernel", 33, "writeProfilePoint", str(k->writeProfilePoint("T", "p", AcGePoint3d(1, 2.5, -3), file)),
      str(c->writeProfilePoint("T", "p", AcGePoint3d(1, 2.5, -3), coreFile)));
  hs = cs = "";
  row("kernel", 35, "getRegStringAbs",
      THEN(k->getRegStringAbs(HKEY_CURRENT_USER, "Control Panel\\International", "sDecimal", hs), str(hs)),
      THEN(c->getRegStringAbs(HKEY_CURRENT_USER, "Control Panel\\International", "sDecimal", cs), str(cs)));
  // Host and core write different value names here, "host" and "core", and the slot 34 row below
  // reads them crosswise: the host reads what the core wrote and the core what the host wrote.
  // That shows both use the same registry place, and it is why slot 36 has to run before slot 34.
  row("kernel", 36, "setRegString", str(k->setRegString(HKEY_CURRENT_USER, "Adapt", "host", "1")),
      str(c->setRegString(HKEY_CURRENT_USER, "Adapt", "core", "1")));
  hs = cs = "";
  row("kernel", 34, "getRegString", THEN(k->getRegString(HKEY_CURRENT_USER, "Adapt", "core", hs), str(hs)),
      THEN(c->getRegString(HKEY_CURRENT_USER, "Adapt", "host", cs), str(cs)));
  // Both sides write the same text to the same value, so the result does not depend on which one
  // writes last.
  row("kernel", 37, "setRegStringAbs", str(k->setRegStringAbs(HKEY_CURRENT_USER, "Software\\Adapt", "v", "h")),
      str(c->setRegStringAbs(HKEY_CURRENT_USER, "Software\\Adapt", "v", "h")));
  row("kernel", 38, "getMessage", str(k->getMessage(91)), str(c->getMessage(91)));
  row("kernel", 39, "getHomeDir", str(k->getHomeDir()), str(c->getHomeDir()));
  row("kernel", 40, "getLocalDir", str(k->getLocalDir()), str(c->getLocalDir()));
  row("kernel", 41, "getTempDir", str(k->getTempDir()), str(c->getTempDir()));
  // The quotes make an empty answer visible in the output; the core column is the literal pair of
  // quotes.
  row("kernel", 42, "getEmptyString", "\"" + str(k->getEmptyString()) + "\"", "\"\"");
  hs = cs = "";
  row("kernel", 43, "findFile", THEN(k->findFile("torqvane.cfg", hs), str(hs)),
      THEN(c->findFile("torqvane.cfg", cs), str(cs)));
  // Without this reset a search that fails and leaves its output alone would print the path found
  // by the row before it.
  hs = cs = "";
  row("kernel", 43, "findFile missing", THEN(k->findFile("none.cfg", hs), str(hs)),
      THEN(c->findFile("none.cfg", cs), str(cs)));
  row("kernel", 44, "getCfgFile", str(k->getCfgFile()), str(c->getCfgFile()));
  row("kernel", 45, "getEmptyString", "\"" + str(k->getEmptyStringAgain()) + "\"", "\"\"");
  row("kernel", 47, "reserved47", str(k->reserved47()), "0");
}

// The profile point: read back as written, and left alone when the key is missing.
void cmdPoint() {
  TQKernelRxSrv* k = kernel();
  TQKernelSrv* c = coreKernel();
  if (!k || !c) return say("point: no service");
  const char* file = "C:\\adapt\\point.ini";
  // The point is written once, through the host, and then read by both services from the same
  // file. The core's read therefore also checks the form in which the host wrote it.
  k->writeProfilePoint("P", "at", AcGePoint3d(1.5, -2, 30), file);
  struct Case {
    const char* key;
  } cases[] = {{"at"}, {"missing"}};
  for (const Case& each : cases) {
    // Both outputs start at (7, 8, 9), which differs from the stored (1.5, -2, 30) in each
    // coordinate. A read that succeeds must change all three numbers, and one that leaves the
    // point alone still shows 7, 8, 9.
    AcGePoint3d host(7, 8, 9), core(7, 8, 9);
    const int h = k->getProfilePoint("P", each.key, &host, file);
    const int r = c->getProfilePoint("P", each.key, &core, file);
    row("point", 25, each.key, str(h) + " " + pt(host), str(r) + " " + pt(core));
  }
}

// --- ACMSG --------------------------------------------------------------------------------------

void cmdMessages() {
  CTQRxMessageSrv* m = messages();
  if (!m) return say("messages: no service");
  // The preset text tells apart a call that stores a message from one that leaves the pointer as
  // it was. The return value is kept in a variable first, so t is read for printing after the call
  // has set it.
  auto text = [&](int handle, int number) {
    const char* t = "(unchanged)";
    const int ok = m->getMessage(handle, number, &t);
    say("msg get %d %d: %d [%s]", handle, number, ok, t);
  };
  const char* a = "C:\\Messages\\a.msg";
  say("msg load a: %d", m->loadMessageFile(a));
  // The same file is loaded a second time and then once more with its path in capitals. The
  // printed answers show whether these count as the file already loaded or as further loads.
  say("msg load a again: %d", m->loadMessageFile(a));
  say("msg load A case: %d", m->loadMessageFile("C:\\MESSAGES\\A.MSG"));
  say("msg load missing: %d", m->loadMessageFile("C:\\Messages\\missing.msg"));
  say("msg load empty: %d", m->loadMessageFile("C:\\Messages\\empty.msg"));
  text(0, 1);
  text(0, 2);
  // Two misses one after the other: the first text now reads the second number.
  const char* first = nullptr;
  const char* second = nullptr;
  m->getMessage(0, 70, &first);
  m->getMessage(0, 71, &second);
  say("msg misses: [%s] [%s] same buffer %d", first, second, first == second ? 1 : 0);
  // Unloading the same handle twice shows how the second call answers for a handle that is already
  // free; the text request after it uses that same handle.
  say("msg unload 0: %d", m->unloadMessageFile(0));
  say("msg unload 0 again: %d", m->unloadMessageFile(0));
  text(0, 1);
  // File b is loaded while handle 0 has just been given up, and a after that. The two printed
  // handles show whether the freed one is used again and where a goes when it is loaded anew.
  say("msg load b: %d", m->loadMessageFile("C:\\Messages\\b.msg"));
  say("msg load a after unload: %d", m->loadMessageFile(a));
  text(1, 1);
  text(3, 1);
  // One handle below zero and two higher ones. Each goes through the unload and then through a
  // text request, so both operations are seen with the same number.
  for (int bad : {-1, 4, 100}) {
    say("msg unload %d: %d", bad, m->unloadMessageFile(bad));
    text(bad, 1);
  }
}

// --- ACUTILS ------------------------------------------------------------------------------------

void cmdUtils() {
  // Host and core are required together, since nearly every row asks both. The command also
  // changes the drawing's state: it sets system variables and puts a key on the last entity.
  TQRxUtilsSrv* u = utils();
  TQUtilsSrv* c = coreUtils();
  if (!u || !c) return say("utilities: no service");
  row("utils", 6, "isPaperSpace", str(u->isPaperSpace()), str(c->isPaperSpace()));
  row("utils", 7, "isModelSpace", str(u->isModelSpace()), str(c->isModelSpace()));
  row("utils", 8, "getAcadMainWindow", str(u->getAcadMainWindow() != nullptr), str(c->getAcadMainWindow() != nullptr));
  // Compares the two pointers themselves. The row above has to be read with it, because it shows
  // whether each pointer is non-null, and two null pointers would compare equal as well.
  row("utils", 8, "main window same", str(u->getAcadMainWindow() == c->getAcadMainWindow()), "1");
  row("utils", 9, "getAcadFrame", str(u->getAcadFrame() == c->getAcadFrame()), "1");
  row("utils", 10, "getViewWindow", str(u->getViewWindow() == c->getViewWindow()), "1");
  int hi = -7, ci = -7;
  row("utils", 28, "getVarInt", THEN(u->getVarInt("OSMODE", &hi), str(hi)),
      THEN(c->getVarInt("OSMODE", &ci), str(ci)));
  // VIEWSIZE holds a real number and is asked for here as an integer. The start value -7 shows
  // whether either service wrote its output in spite of the type.
  hi = ci = -7;
  row("utils", 28, "getVarInt real", THEN(u->getVarInt("VIEWSIZE", &hi), str(hi)),
      THEN(c->getVarInt("VIEWSIZE", &ci), str(ci)));
  AcGePoint3d hp(7, 8, 9);
  // The core takes a plain coordinate array where the host takes an AcGePoint3d, so the core's
  // result is turned into a point before printing and both sides go through the same formatting.
  ads_point cp = {7, 8, 9};
  row("utils", 31, "getVarPoint", THEN(u->getVarPoint("LIMMAX", &hp), pt(hp)),
      THEN(c->getVarPoint("LIMMAX", cp), pt(AcGePoint3d(cp[0], cp[1], cp[2]))));
  hp = AcGePoint3d(7, 8, 9);
  // CLAYER holds a string. The comparison text is a literal: a return of 0 and the point still at
  // its start value (7, 8, 9).
  row("utils", 31, "getVarPoint string", THEN(u->getVarPoint("CLAYER", &hp), pt(hp)), "0 " + pt({7, 8, 9}));
  double hd = -1, cd = -1;
  row("utils", 32, "getVarReal", THEN(u->getVarReal("VIEWSIZE", &hd), str(hd)),
      THEN(c->getVarReal("VIEWSIZE", &cd), str(cd)));
  CString hs, cs;
  row("utils", 33, "getVarString", THEN(u->getVarString("CLAYER", &hs), str(hs)),
      THEN(c->getVarString("CLAYER", &cs), str(cs)));
  // Each side gets its own variable, USERI1 and USERI2, so one success cannot cover a failure of
  // the other. The real and string rows do the same; LASTPOINT exists once, so there both sides
  // set the same point.
  row("utils", 34, "setVarInt", str(u->setVarInt("USERI1", 5)), str(c->setVarInt("USERI2", 5)));
  row("utils", 35, "setVarPoint", str(u->setVarPoint("LASTPOINT", AcGePoint3d(1, 2, 3))),
      str(c->setVarPoint("LASTPOINT", CTQPoint3d(1, 2, 3))));
  row("utils", 36, "setVarReal", str(u->setVarReal("USERR1", 2.5)), str(c->setVarReal("USERR2", 2.5)));
  row("utils", 37, "setVarString", str(u->setVarString("USERS1", "x")), str(c->setVarString("USERS2", "x")));
  row("utils", 37, "setVarString bad", str(u->setVarString("NOSUCHVAR", "x")), str(c->setVarString("NOSUCHVAR", "x")));
  row("utils", 52, "toForwardSlashes", str(u->toForwardSlashes("C:\\a\\b.dwg")), str(c->toForwardSlashes("C:\\a\\b.dwg")));
  row("utils", 53, "rad2Deg", str(u->rad2Deg(1.0)), str(c->rad2Deg(1.0)));
  row("utils", 54, "deg2Rad", str(u->deg2Rad(90.0)), str(c->deg2Rad(90.0)));
  // Two and three coordinates, a part that is not a number, too few and too many. The text itself
  // serves as the name of the row.
  for (const char* text : {"1,2", "1.5,2,3", "x,2", "7", "1,2,3,4"}) {
    AcGePoint3d h(7, 8, 9);
    CTQPoint3d r(7, 8, 9);
    const int hr = u->stringToPoint(text, &h), cr = c->stringToPoint(text, &r);
    // The core's point is printed only when its call succeeded; after a failure (7, 8, 9) stands
    // in for it. For a refused text the columns therefore match only if the host left its own
    // output untouched.
    row("utils", 56, text, str(hr) + " " + pt(h), str(cr) + " " + (cr ? pt({r.x, r.y, r.z}) : pt({7, 8, 9})));
  }
  // One whole number, one with a fraction and one text that is no number. The same three go to the
  // integer, real and result-buffer conversions, so their treatment of "2.5" and "x" can be
  // compared.
  CStringList items;
  items.AddTail("1");
  items.AddTail("2.5");
  items.AddTail("x");
  CArray<int, int> hia, cia;
  u->stringListToIntArray(items, hia);
  c->stringListToIntArray(items, cia);
  std::string hv, cv;
  for (int i = 0; i < hia.GetSize(); ++i) hv += str(hia[i]) + " ";
  for (int i = 0; i < cia.GetSize(); ++i) cv += str(cia[i]) + " ";
  row("utils", 57, "stringListToIntArray", hv, cv);
  CArray<double, double> hra, cra;
  u->stringListToRealArray(items, hra);
  c->stringListToRealArray(items, cra);
  hv = cv = "";
  for (int i = 0; i < hra.GetSize(); ++i) hv += num(hra[i]) + " ";
  for (int i = 0; i < cra.GetSize(); ++i) cv += num(cra[i]) + " ";
  row("utils", 58, "stringListToRealArray", hv, cv);
  resbuf* hrb = nullptr;
  resbuf* crb = nullptr;
  const int hn = u->stringListToResbuf(items, &hrb), cn = c->stringListToResbuf(items, &crb);
  // Prints the type codes of a chain and not its values: the row compares how each item was
  // classified and how many buffers came back.
  auto describe = [](const resbuf* rb) {
    std::string out;
    for (; rb; rb = rb->rbnext) out += std::to_string(rb->restype) + " ";
    return out;
  };
  row("utils", 59, "stringListToResbuf", str(hn) + " " + describe(hrb), str(cn) + " " + describe(crb));
  // Appending to an empty list has to give the appended chain itself, which is checked by
  // comparing pointers. No new chain is made in that case, so a single release of tail frees
  // everything.
  resbuf* tail = acutBuildList(RTSHORT, 1, 0);
  row("utils", 60, "appendResbuf null", str(u->appendResbuf(nullptr, tail) == tail), "1");
  acutRelRb(tail);
  // Both conversions hand their chains over to the caller, which releases them once the row has
  // been printed.
  acutRelRb(hrb);
  acutRelRb(crb);
  // Scale factors 1, 2 and 3 on the diagonal and the translation (5, 6, 7) in the fourth column.
  // As the numbers differ, swapped rows and columns would show at once in the printed matrix.
  ads_matrix ads = {{1, 0, 0, 5}, {0, 2, 0, 6}, {0, 0, 3, 7}, {0, 0, 0, 1}};
  // The matrices come back as pointers owned by the caller and are deleted below. The host's must
  // live until matrixToAds has read it.
  AcGeMatrix3d* hm = u->adsToMatrix(ads);
  AcGeMatrix3d* cm = c->adsToMatrix(ads);
  row("utils", 42, "adsToMatrix", hm ? matrix(*hm) : "null", cm ? matrix(*cm) : "null");
  // Starts as zeros, so if the host returned no matrix the row prints 0 in place of the 5, 2 and 7
  // picked from [0][3], [1][1] and [2][3].
  ads_matrix back = {};
  if (hm) u->matrixToAds(*hm, back);
  row("utils", 43, "matrixToAds", num(back[0][3]) + " " + num(back[1][1]) + " " + num(back[2][3]), "5.000000 2.000000 7.000000");
  delete hm;
  delete cm;
  ads_point from = {1, 2, 3}, to = {0, 0, 0};
  u->copyPoint(from, to);
  row("utils", 69, "copyPoint", pt({to[0], to[1], to[2]}), pt({1, 2, 3}));
  AcGePoint3d set;
  u->setPoint(4, 5, 6, set);
  row("utils", 68, "setPoint", pt(set), pt({4, 5, 6}));
  // The literal shows the rule of the format: twenty decimals for each coordinate, commas between
  // them and no blanks.
  row("utils", 55, "pointToString", str(u->pointToString(AcGePoint3d(1, 2, 0))),
      "1.00000000000000000000,2.00000000000000000000,0.00000000000000000000");
  row("utils", 55, "pointToString negative", str(u->pointToString(AcGePoint3d(-0.5, 1e6, 0.1))),
      "-0.50000000000000000000,1000000.00000000000000000000,0.10000000000000000555");
  // Checks that very long numbers are not cut off. 1e300 has 301 digits before the point, so with
  // the point and twenty decimals it takes 322 characters; the negative one takes 323, the zero 22
  // and the two commas 2, which makes 669.
  row("utils", 55, "pointToString long", str(static_cast<int>(u->pointToString(AcGePoint3d(1e300, -1e300, 0)).GetLength())),
      "669");
  // Entity keys by object id against the core's by entity name, on the last entity.
  ads_name last;
  // The rows for entity keys are left out when the drawing holds no entity. The host addresses the
  // entity by object id and the core by entity name, so the name is turned into an id first; the
  // key is set before both sides read it.
  if (acdbEntLast(last) == RTNORM) {
    AcDbObjectId id;
    acdbGetObjectId(id, last);
    row("utils", 71, "setEntityKey", str(u->setEntityKey(id, "K-17")), "1");
    CString hk, ck;
    row("utils", 70, "getEntityKey", THEN(u->getEntityKey(id, &hk), str(hk)),
        THEN(c->getEntityKey(last, &ck), str(ck)));
  }
  // The entities of model space, by block name and by space, through the core's collectors.
  AcDbVoidPtrArray ho, co;
  const int hb = u->getBlockId(nullptr, nullptr, &ho, "*Model_Space");
  const int cb = c->collectBlockEntitiesByName(nullptr, nullptr, &co, "*Model_Space");
  row("utils", 13, "getBlockId", str(hb) + " " + str(ho.length()), str(cb) + " " + str(co.length()));
  // The collectors return their entities open, so each has to be closed here. An entity left open
  // would block later commands that want to write to it.
  for (int i = 0; i < ho.length(); ++i) static_cast<AcDbObject*>(ho[i])->close();
  for (int i = 0; i < co.length(); ++i) static_cast<AcDbObject*>(co[i])->close();
  // The arrays still hold the pointers just closed. Without setting them back to zero length, a
  // collector that appends would leave those at the front and they would be closed a second time
  // below.
  ho.setLogicalLength(0);
  co.setLogicalLength(0);
  const int hsb = u->getSpaceBlockId(nullptr, AcDbLine::desc(), &ho, 1);
  const int csb = c->collectSpaceEntities(nullptr, AcDbLine::desc(), &co, 1);
  row("utils", 14, "getSpaceBlockId lines", str(hsb) + " " + str(ho.length()), str(csb) + " " + str(co.length()));
  for (int i = 0; i < ho.length(); ++i) static_cast<AcDbObject*>(ho[i])->close();
  for (int i = 0; i < co.length(); ++i) static_cast<AcDbObject*>(co[i])->close();
}

// --- ACSPACE ------------------------------------------------------------------------------------

// Appends a line from (x,0) to (x,1) with the selector; prints the result and where it went.
void appendLine(TQRxUtilsSrv* u, double x, int selector) {
  auto* line = new AcDbLine(AcGePoint3d(x, 0, 0), AcGePoint3d(x, 1, 0));
  AcDbObjectId id;
  const int ok = u->appendEntityToSpaceId(line, &id, selector);
  std::string where = "nowhere";
  // A successful append leaves the line open and owned by the database, so its owner is read and
  // it is then closed. A refused line still belongs to the caller and has to be deleted; deleting
  // it after a success would destroy an object the database owns.
  if (ok) {
    where = line->ownerId() == db()->modelSpaceId() ? "model space" : line->ownerId() == db()->paperSpaceId() ? "paper space" : "?";
    line->close();
  } else {
    delete line;
  }
  say("append selector %d: %d %s", selector, ok, where.c_str());
}

void cmdSpace() {
  TQRxUtilsSrv* u = utils();
  if (!u) return say("space: no service");
  say("paper %d model %d", u->isPaperSpace(), u->isModelSpace());
  // The selector also serves as the x position, so a line's place tells which selector stored it:
  // the one appended with selector 2 runs from (2,0) to (2,1).
  for (int selector : {0, 1, 2, 3, -1}) appendLine(u, selector, selector);
  AcDbObjectId space;
  for (int selector : {0, 1, 2, 3}) {
    // Cleared in each round; otherwise a call that fails and writes nothing would show the space
    // found for the previous selector.
    space = AcDbObjectId::kNull;
    const int ok = u->getCurrentSpaceId(&space, selector);
    say("space id %d: %d %s", selector, ok,
        space.isNull() ? "null" : space == db()->modelSpaceId() ? "model" : space == db()->paperSpaceId() ? "paper" : "?");
  }
  say("ucs origin %s", pt(u->getSpaceUcsOrigin()).c_str());
  say("ucs x %s y %s z %s", vec(u->getSpaceUcsXDir()).c_str(), vec(u->getSpaceUcsYDir()).c_str(),
      vec(u->getSpaceUcsZDir()).c_str());
  say("ucs matrix %s", matrix(u->getSpaceUcsMatrix()).c_str());
  // Two entities appended, one refused: the refused one is deleted, the others closed.
  AcDbVoidPtrArray entities;
  entities.append(new AcDbLine(AcGePoint3d(20, 0, 0), AcGePoint3d(21, 0, 0)));
  entities.append(new AcDbLine(AcGePoint3d(22, 0, 0), AcGePoint3d(23, 0, 0)));
  // The service takes the entities over, stored or not, so nothing in either array may be closed
  // or deleted here after the call.
  u->appendEntitiesToSpace(&entities, 1);
  AcDbVoidPtrArray refused;
  refused.append(new AcDbLine(AcGePoint3d(24, 0, 0), AcGePoint3d(25, 0, 0)));
  u->appendEntitiesToSpace(&refused, 3);
  AcDbObjectIdArray ids;
  u->getBlockEntityIds(db()->modelSpaceId(), ids);
  say("model space holds %d entities", ids.length());
}

// --- ACIDS --------------------------------------------------------------------------------------

std::string handles(const AcDbObjectIdArray& ids) {
  std::string out;
  for (int i = 0; i < ids.length(); ++i) out += ids[i].handle().ascii() + " ";
  return out;
}

// Works on model space as it stands, so the printed handles depend on the drawing. It leaves one
// block named EMPTY behind and ends with a selection that the user or a script has to answer.
void cmdIds() {
  TQRxUtilsSrv* u = utils();
  if (!u) return say("ids: no service");
  AcDbObjectIdArray all;
  int r = u->getBlockEntityIds(db()->modelSpaceId(), all);
  say("48 model: %d %s", r, handles(all).c_str());
  AcDbObjectId last;
  r = u->getLastEntityId(db()->modelSpaceId(), last);
  say("49 model: %d %s", r, last.isNull() ? "null" : last.handle().ascii().c_str());
  // An empty block record.
  AcDbBlockTable* table = nullptr;
  AcDbObjectId emptyId;
  if (db()->getBlockTable(table, AcDb::kForWrite) == Acad::eOk) {
    auto* record = new AcDbBlockTableRecord;
    record->setName("EMPTY");
    // Once the table has accepted the record, the database owns it and it is only closed; a record
    // that was not added is still ours and is deleted. The table is closed in both cases, since
    // later lookups need it.
    if (table->add(emptyId, record) == Acad::eOk) record->close(); else delete record;
    table->close();
  }
  AcDbObjectIdArray none;
  // Preset to a valid id on purpose: if "null" is printed for the empty block, the call itself has
  // cleared the output.
  last = db()->modelSpaceId();
  r = u->getBlockEntityIds(emptyId, none);
  say("48 empty: %d %d", r, none.length());
  r = u->getLastEntityId(emptyId, last);
  say("49 empty: %d %s", r, last.isNull() ? "null" : "set");
  // With two or more entities the first has something after it and is not also the last, so the
  // two cases below are really different. With ids A, B and C, asking after A concerns B and C,
  // and asking after C concerns nothing.
  if (all.length() >= 2) {
    AcDbObjectIdArray after;
    r = u->getEntityIdsAfter(db()->modelSpaceId(), all[0], after);
    say("50 after first: %d %s", r, handles(after).c_str());
    after.setLogicalLength(0);
    r = u->getEntityIdsAfter(db()->modelSpaceId(), all[all.length() - 1], after);
    say("50 after last: %d %s", r, handles(after).c_str());
    after.setLogicalLength(0);
    // The id of the paper-space record exists in the drawing but is not an entity of model space,
    // so the search through that space cannot meet it.
    r = u->getEntityIdsAfter(db()->modelSpaceId(), db()->paperSpaceId(), after);
    say("50 after a foreign id: %d %s", r, handles(after).c_str());
  }
  // Ids to a set and back.
  ads_name ss;
  r = u->idsToSs(all, ss);
  say("62 ids to set: %d", r);
  long length = 0;
  acedSSLength(ss, &length);
  AcDbObjectIdArray back;
  // Turning the set back into ids lets the handles be compared with the list printed at the top,
  // and the length from the host gives an independent count.
  r = u->ssToIds(ss, back);
  say("61 set to ids: %d %s (length %ld)", r, handles(back).c_str(), length);
  acedSSFree(ss);
  // A set chosen by the user: the first member's marker.
  ads_name picked;
  // Called without a method, points or filter, which makes the host ask for a selection. If none
  // is made, this last check is skipped.
  if (acedSSGet(nullptr, nullptr, nullptr, nullptr, picked) == RTNORM) {
    int marker = -1;
    resbuf* description = nullptr;
    acedSSNameX(&description, picked, 0);
    // The selection method is taken from the second buffer of the description, or -1 if there is
    // none. It has to be read before the chain is released on the next line.
    const int method = description && description->rbnext ? description->rbnext->resval.rint : -1;
    acutRelRb(description);
    const int found = u->getFirstPickMarker(picked, &marker);
    say("24 first pick marker: %d %d (method %d)", found, marker, method);
    acedSSFree(picked);
  }
}

// --- ACXFORM ------------------------------------------------------------------------------------

void cmdTransforms() {
  TQRxUtilsSrv* u = utils();
  if (!u) return say("transforms: no service");
  // Every block reference of model space: slots 38, 39 and 40 and a definition point mapped.
  AcDbObjectIdArray ids;
  u->getBlockEntityIds(db()->modelSpaceId(), ids);
  for (int i = 0; i < ids.length(); ++i) {
    AcDbBlockReference* reference = nullptr;
    // Opening with a block reference pointer fails for objects of other classes, so this line also
    // filters: lines, circles and the like are passed over.
    if (acdbOpenObject(reference, ids[i], AcDb::kForRead) != Acad::eOk) continue;
    AcGeMatrix3d m39, m40, m38;
    const int r39 = u->getBlockRefTransform(reference, m39);
    const int r40 = u->getBlockRefTransformById(ids[i], m40);
    // Slot 38 works inside a transaction, so one is started just for that call and ended straight
    // after it. The matrix is a copy held here and stays valid afterwards.
    AcDbTransactionManager* manager = tqCurDocTransactionManager();
    AcTransaction* tr = manager->startTransaction();
    const int r38 = u->getBlockRefTransformTr(tr, reference, m38);
    manager->endTransaction();
    say("reference %s: 39 %d 40 %d 38 %d same %d", ids[i].handle().ascii().c_str(), r39, r40, r38,
        matrix(m39) == matrix(m40) && matrix(m39) == matrix(m38) ? 1 : 0);
    say("  matrix %s", matrix(m39).c_str());
    // The reference's own transform, printed below the service's answer so that any difference
    // between the two can be read off.
    say("  raw %s", matrix(reference->blockTransform()).c_str());
    reference->close();
  }
  AcGeMatrix3d a, b;
  // The axes of a are perpendicular but 2, 3 and 1 long, so normalizing has something to change.
  // Those of b have length 1 and form a right-handed system: (1,0,0) crossed with (0,0,1) gives
  // (0,-1,0), its z axis.
  a.setCoordSystem(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 2, 0), AcGeVector3d(-3, 0, 0), AcGeVector3d(0, 0, 1));
  b.setCoordSystem(AcGePoint3d(5, 0, 0), AcGeVector3d(1, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(0, -1, 0));
  say("41 valid %d", u->isValidCoordSystem(a));
  AcGeMatrix3d zero;
  // An x axis of length zero spans no space, which is the case the validity test has to tell apart
  // from a, whose axes are merely not of unit length.
  zero.setCoordSystem(AcGePoint3d(1, 2, 3), AcGeVector3d(0, 0, 0), AcGeVector3d(0, 1, 0), AcGeVector3d(0, 0, 1));
  say("41 zero axis %d", u->isValidCoordSystem(zero));
  // The result is shown by applying it to the origin of a, (1, 2, 3), and to the direction of its
  // x axis, (0, 1, 0); their images can be compared with the origin (5, 0, 0) and x axis of b.
  const AcGeMatrix3d aligned = u->alignCoordSystems(a, b);
  say("44 align: origin %s x %s", pt(aligned * AcGePoint3d(1, 2, 3)).c_str(),
      vec(aligned * AcGeVector3d(0, 1, 0)).c_str());
  say("45 transform %s", matrix(u->transformCoordSystem(a, AcGeMatrix3d::translation(AcGeVector3d(10, 0, 0)))).c_str());
  say("46 normalize %s", matrix(u->normalizeCoordSystem(a)).c_str());
  // Two negative factors and one positive, with sizes 1, 2 and 0.5, so the printed matrix shows
  // whether the size of a factor matters or just its sign.
  AcGeScale3d mirror;
  mirror.sx = -1;
  mirror.sy = 2;
  mirror.sz = -0.5;
  say("47 mirror %s", matrix(u->mirrorCoordSystem(a, mirror)).c_str());
}

// --- ACVPORT ------------------------------------------------------------------------------------

void cmdViewports() {
  TQRxUtilsSrv* u = utils();
  if (!u) return say("viewports: no service");
  AcDbObjectIdArray ids;
  u->getBlockEntityIds(db()->paperSpaceId(), ids);
  for (int i = 0; i < ids.length(); ++i) {
    AcDbViewport* vp = nullptr;
    // Passes over everything in paper space that is not a viewport, as opening with this pointer
    // type fails for other classes.
    if (acdbOpenObject(vp, ids[i], AcDb::kForRead) != Acad::eOk) continue;
    const AcGeMatrix3d m = u->getViewportMatrix(vp);
    say("viewport %s", ids[i].handle().ascii().c_str());
    say("  63 matrix %s", matrix(m).c_str());
    const AcGePoint3d c = vp->centerPoint();
    // Both are halves: w and h reach from the centre to the edges.
    const double w = vp->width() / 2, h = vp->height() / 2;
    // The centre, the middle of the right edge, the middle of the top edge and a point inside. For
    // a viewport 8 wide and 6 high centred at (0,0), w is 4 and h is 3, so the points are (0,0),
    // (4,0), (0,3) and (-2,-1).
    for (const AcGePoint3d& p : {c, AcGePoint3d(c.x + w, c.y, 0), AcGePoint3d(c.x, c.y + h, 0), AcGePoint3d(c.x - w / 2, c.y - h / 3, 0)}) {
      const AcGePoint3d world = m * p;
      AcGePoint3d paper;
      // The way back from world to paper: the result should match the point the loop started from.
      // The call stands before the print because it writes the point that is printed. Its last
      // argument 1 asks for the test against the viewport's border, which 0 leaves out.
      const int inside = u->modelToPaperPoint(vp, world, paper, 1);
      say("  paper %s world %s back %s inside %d", pt(p).c_str(), pt(world).c_str(), pt(paper).c_str(), inside);
    }
    // One point exactly on the lower right corner and one 0.000001 beyond the right edge, to show
    // whether the border counts as inside and how narrow the tolerance is.
    AcGePoint3d border(c.x + w, c.y - h, 0), outside(c.x + w + 1e-6, c.y, 0), paper;
    say("  65 border %d outside %d", u->isPointInViewport(vp, border), u->isPointInViewport(vp, outside));
    // Three half widths to the right of the centre, which is one full viewport width beyond the
    // right edge. The same point is then asked with the border test and without it.
    const AcGePoint3d far = m * AcGePoint3d(c.x + 3 * w, c.y, 0);
    say("  64 outside: test %d no test %d", u->modelToPaperPoint(vp, far, paper, 1), u->modelToPaperPoint(vp, far, paper, 0));
    say("  66 view centre %s", pt(u->getViewportViewCenter(vp)).c_str());
    say("  67 scale %s", num(u->getViewportScale(vp)).c_str());
    vp->close();
  }
}

// --- ACBAD --------------------------------------------------------------------------------------

void cmdBad() {
  TQRxUtilsSrv* u = utils();
  CTQRxMessageSrv* m = messages();
  if (!u || !m) return say("bad: no service");
  // An erased entity.
  auto* line = new AcDbLine(AcGePoint3d(50, 0, 0), AcGePoint3d(51, 0, 0));
  AcDbObjectId erased;
  u->appendEntityToSpaceId(line, &erased, 1);
  // The line is still open from the append, so it can be erased directly. Its id stays known but
  // now names an erased object, and the calls below are given that id.
  line->erase();
  line->close();
  AcDbObjectIdArray ids;
  ids.append(erased);
  // Zeroed, so that the length query below has a defined name to look at. If it fails, no
  // selection set was left behind by the call.
  ads_name ss = {0, 0};
  const int made = u->idsToSs(ids, ss);
  long length = -1;
  say("62 erased ids: %d set left %d", made, acedSSLength(ss, &length) == RTNORM ? 1 : 0);
  AcGeMatrix3d m40 = AcGeMatrix3d::kIdentity;
  say("40 erased id: %d", u->getBlockRefTransformById(erased, m40));
  AcDbObjectIdArray after;
  say("48 erased record id: %d %d", u->getBlockEntityIds(erased, after), after.length());
  // Starts as the model space id, so an unchanged value after the call shows that an unknown
  // selector does not touch the output.
  AcDbObjectId id = db()->modelSpaceId();
  const int found = u->getCurrentSpaceId(&id, 7);
  say("51 selector 7: %d unchanged %d", found, id == db()->modelSpaceId() ? 1 : 0);
  auto* other = new AcDbLine(AcGePoint3d(60, 0, 0), AcGePoint3d(61, 0, 0));
  say("17 selector 7: %d", u->appendEntityToSpaceId(other, &id, 7));
  // The line was not taken into a space, so it is still owned here and is deleted, not closed.
  delete other;
  // A non-viewport object where a viewport is expected: a line's id.
  AcDbViewport* vp = nullptr;
  // The last argument allows erased objects to be opened. That way a failure comes from the class
  // of the object and not from the line having been erased above.
  say("viewport open of a line: %d", acdbOpenObject(vp, erased, AcDb::kForRead, true) == Acad::eOk ? 1 : 0);
  // The id passed is that of the model space record: an object that exists and is not erased, but
  // is no block reference.
  say("40 line id: %d", u->getBlockRefTransformById(db()->modelSpaceId(), m40));
  const char* text = "(unchanged)";
  const int unloaded = m->unloadMessageFile(-1), got = m->getMessage(-1, 1, &text);
  say("msg -1: unload %d get %d [%s]", unloaded, got, text);
  say("kernel point missing section: %d", kernel()->getProfilePoint("NoSection", "NoKey", nullptr));
}

// --- ACLINE -------------------------------------------------------------------------------------

void cmdLine() {
  TQRxUtilsSrv* u = utils();
  if (!u) return say("line: no service");
  // The text carries no blank or line end of its own. The message after it says that the call has
  // returned, not that the command has run.
  u->sendCommandString("LINE");
  say("sent LINE");
}

// --- ACWATCH: document locks while it is on ---------------------------------------------------

class LockWatcher : public AcApDocManagerReactor {
 public:
  // The reactor stays attached from load to unload, and this flag alone decides whether a lock
  // change is printed. ACWATCH can therefore be switched at will without attaching or removing
  // anything.
  bool on = false;
  void documentLockModeChanged(AcApDocument*, AcAp::DocLockMode, AcAp::DocLockMode, AcAp::DocLockMode current,
                               const char*) override {
    // Prints the third of the reported modes, the one in force now, as a plain number.
    if (on) say("[lock] mode %d", static_cast<int>(current));
  }
};

// Static, because the document manager keeps its address for as long as the module is loaded; the
// entry point adds and removes it.
LockWatcher gWatcher;

void cmdWatch() {
  gWatcher.on = !gWatcher.on;
  say("watching locks: %d", gWatcher.on ? 1 : 0);
}


// --- ACLAYER ------------------------------------------------------------------------------------

TQRxLayerSrv* layers() { return tqHostService<TQRxLayerSrv>("TQLayersService"); }

// Reads the variable straight from the host and through neither service, so it can judge both. A
// string result is allocated for the caller: it is copied first and then released. If the variable
// cannot be read, "?" is returned.
std::string clayer() {
  resbuf value;
  std::string name = "?";
  if (acedGetVar("CLAYER", &value) == RTNORM && value.restype == RTSTR) {
    name = value.resval.rstring;
    acutDelString(value.resval.rstring);
  }
  return name;
}

void cmdLayers() {
  TQRxLayerSrv* l = layers();
  TQLayerSrv* c = tqBindServiceRegistry() ? tqLayerSrv() : nullptr;
  if (!l || !c) return say("layers: no service");
  CString hs, cs;
  row("layers", 6, "getLayerName", THEN(l->getLayerName(1, &hs, 0), str(hs)), THEN(c->getLayerName(1, &cs, 0), str(cs)));
  hs = cs = "";
  row("layers", 6, "getLayerName missing", THEN(l->getLayerName(999, &hs, 0), str(hs)),
      THEN(c->getLayerName(999, &cs, 0), str(cs)));
  const std::string before = clayer();
  // The four steps act on the same current layer, so each has its own statement: set and restore
  // through the host, then set and restore through the core. As arguments of row they could run in
  // any order. THEN reads the current layer after each call.
  std::string host = THEN(l->setCurrentLayer(1), clayer());
  std::string back = THEN(l->restoreCurrentLayer(), clayer());
  std::string core = THEN(c->setCurrentLayer(1), clayer());
  std::string coreBack = THEN(c->restoreCurrentLayer(), clayer());
  row("layers", 7, "setCurrentLayer", host, core);
  row("layers", 8, "restoreCurrentLayer", back, coreBack);
  // The layer before any change, to be compared with the layer shown after each of the two
  // restores.
  say("current layer before %s", before.c_str());
  int hf = -1, cf = -1;
  row("layers", 9, "getLayerState", THEN(l->getLayerState("THIN", &hf), str(hf)), THEN(c->getLayerState("THIN", &cf), str(cf)));
  hf = cf = -1;
  row("layers", 9, "getLayerState missing", THEN(l->getLayerState("NOSUCH", &hf), str(hf)),
      THEN(c->getLayerState("NOSUCH", &cf), str(cf)));
  hf = cf = -1;
  row("layers", 10, "getLayerStateByIndex", THEN(l->getLayerStateByIndex(1, &hf), str(hf)),
      THEN(c->getLayerStateByIndex(1, &cf), str(cf)));
  // Set through one service from the same state, read through the other.
  c->setLayerState("THIN", 0);
  host = str(l->setLayerState("THIN", 1)) + " " + THEN(c->getLayerState("THIN", &cf), str(cf));
  c->setLayerState("THIN", 0);
  core = str(c->setLayerState("THIN", 1)) + " " + THEN(l->getLayerState("THIN", &hf), str(hf));
  row("layers", 11, "setLayerState", host, core);
  c->setLayerStateByIndex(1, 0);
  host = str(l->setLayerStateByIndex(1, 1)) + " " + THEN(c->getLayerStateByIndex(1, &cf), str(cf));
  c->setLayerStateByIndex(1, 0);
  core = str(c->setLayerStateByIndex(1, 1)) + " " + THEN(l->getLayerStateByIndex(1, &hf), str(hf));
  row("layers", 12, "setLayerStateByIndex", host, core);
  // Ends with the layer at index 1 in state 0, so the state set for the last row does not stay in
  // the drawing.
  c->setLayerStateByIndex(1, 0);
  hs = cs = "";
  row("layers", 13, "getLayerGroup", THEN(l->getLayerGroup("GEAR$THIN", &hs), str(hs)),
      THEN(c->getLayerGroup("GEAR$THIN", &cs), str(cs)));
  CString hg, hp, cg, cp;
  // Two outputs, printed with a bar between them, so an empty group or an empty rest can be
  // recognised.
  row("layers", 14, "splitLayerName", THEN(l->splitLayerName("GEAR$THIN", &hg, &hp), str(hg) + "|" + str(hp)),
      THEN(c->splitLayerName("GEAR$THIN", &cg, &cp), str(cg) + "|" + str(cp)));
}

// --- ACDRAW -------------------------------------------------------------------------------------

TQDrawSrv* drawing() { return tqHostService<TQDrawSrv>("TQDrawService"); }

// The entities of a block record, as their DXF names.
std::string contents(const AcDbObjectId& recordId) {
  AcDbBlockTableRecord* record = nullptr;
  // A null id and a record that cannot be opened both give "(none)", while an existing record
  // without entities gives "0".
  if (recordId.isNull() || acdbOpenObject(record, recordId, AcDb::kForRead) != Acad::eOk) return "(none)";
  AcDbBlockTableRecordIterator* it = nullptr;
  std::string out;
  int count = 0;
  if (record->newIterator(it) == Acad::eOk) {
    // The count goes up with each step, also for an entity that cannot be opened and is skipped by
    // the continue. Three entities of which one fails to open give a 3 followed by two names.
    for (; !it->done(); it->step(), ++count) {
      AcDbEntity* e = nullptr;
      if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
      out += std::string(" ") + e->isA()->name();
      e->close();
    }
    // The iterator belongs to the caller and is deleted while its record is still open.
    delete it;
  }
  record->close();
  return std::to_string(count) + out;
}

// Gives 0 when the service is missing. cmdDraw takes differences of this number to see whether a
// refused insert left a block behind.
int blockCount() {
  AcDbObjectIdArray ids;
  if (TQDrawSrv* d = drawing()) d->getBlockIds(ids);
  return ids.length();
}

// Takes over the entity in every case: deleted if the record cannot be opened or refuses it,
// closed if it was stored. Callers can therefore pass a new object directly and must not use it
// afterwards.
void addToBlock(const AcDbObjectId& recordId, AcDbEntity* entity) {
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, recordId, AcDb::kForWrite) != Acad::eOk) return (void)delete entity;
  AcDbObjectId id;
  if (record->appendAcDbEntity(id, entity) == Acad::eOk) entity->close(); else delete entity;
  record->close();
}

// Returns a null id if the block table cannot be opened. Record and table are closed again before
// returning, so the caller can open the new block for writing at once.
AcDbObjectId defineBlock(const char* name) {
  AcDbBlockTable* table = nullptr;
  AcDbObjectId id;
  if (db()->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) return id;
  auto* record = new AcDbBlockTableRecord;
  record->setName(name);
  if (table->add(id, record) == Acad::eOk) record->close(); else delete record;
  table->close();
  return id;
}

// A reference of the block in model space; its id.
AcDbObjectId placeReference(const AcDbObjectId& recordId, const AcGePoint3d& at, double rotation, double scale) {
  auto* reference = new AcDbBlockReference(at, recordId);
  reference->setRotation(rotation);
  AcGeScale3d factors;
  // One factor for the three axes, so these references are never distorted.
  factors.sx = factors.sy = factors.sz = scale;
  reference->setScaleFactors(factors);
  AcDbObjectId id;
  TQRxUtilsSrv* u = utils();
  // A stored reference is open and must be closed so that later steps can open it by id; without
  // the service, or after a refusal, it still belongs here and is deleted.
  if (u && u->appendEntityToSpaceId(reference, &id, 1)) reference->close(); else delete reference;
  return id;
}

std::string linePoints(const AcDbLine& line) { return pt(line.startPoint()) + "-" + pt(line.endPoint()); }

// The line stays the caller's concern: it is still open after the call and has to be closed if it
// was stored or deleted if it was refused. A null id leaves the reference null, which is then
// passed on as a case of its own. The line is printed after the call, so its coordinates show
// whether it was converted or left as it was.
void appendCase(const char* label, const AcDbObjectId& referenceId, AcDbLine* line) {
  AcDbBlockReference* reference = nullptr;
  if (!referenceId.isNull()) acdbOpenObject(reference, referenceId, AcDb::kForRead);
  const int r = drawing()->appendToReferencedBlock(reference, line);
  say("9 %s: %d line %s record %s", label, r, line ? linePoints(*line).c_str() : "null",
      reference ? contents(reference->blockTableRecord()).c_str() : "-");
  if (reference) reference->close();
}

void cmdDraw() {
  TQDrawSrv* d = drawing();
  TQKernelSrv* k = coreKernel();
  if (!d || !k) return say("draw: no service");
  AcDbObjectId id;
  int found = d->findBlock("flange", id);
  say("6 find flange: %d %s", found, id.isNull() ? "null" : "set");
  // Taken before the first insert and printed with the block ids near the end, which shows how
  // many blocks the steps in between have added.
  const int blocks = blockCount();
  AcDbObjectId first;
  int r = d->insertLibraryBlock("flange", first, 0);
  say("7 flange reload 0: %d record %s", r, contents(first).c_str());
  found = d->findBlock("flange", id);
  say("6 find flange: %d same %d", found, id == first ? 1 : 0);
  // A circle is added to the definition to make it differ from the one just read. In the two
  // inserts that follow, its presence or absence tells whether the definition was kept or read
  // again, and "same" tells whether the record kept its id.
  addToBlock(first, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1));
  AcDbObjectId again;
  r = d->insertLibraryBlock("flange", again, 0);
  say("7 defined, reload 0: %d same %d record %s", r, again == first ? 1 : 0, contents(again).c_str());
  r = d->insertLibraryBlock("flange", again, 1);
  say("7 defined, reload 1: %d same %d record %s", r, again == first ? 1 : 0, contents(again).c_str());
  {  // an object of the definition on a locked layer: reload 1 is refused and says so
    AcDbLayerTable* layers = nullptr;
    AcDbObjectId lk;
    if (db()->getLayerTable(layers, AcDb::kForWrite) == Acad::eOk) {
      auto* layer = new AcDbLayerTableRecord;
      layer->setName("LK");
      if (layers->add(lk, layer) == Acad::eOk) layer->close(); else delete layer;
      layers->close();
    }
    auto* circle = new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d(0, 0, 1), 1);
    circle->setLayer(lk);
    addToBlock(first, circle);
    // Opens the layer, changes the flag and closes it again, so the layer is not held open while
    // the service works on the block.
    auto lock = [&](bool on) {
      AcDbLayerTableRecord* layer = nullptr;
      if (acdbOpenObject(layer, lk, AcDb::kForWrite) != Acad::eOk) return;
      layer->setIsLocked(on);
      layer->close();
    };
    lock(true);
    r = d->insertLibraryBlock("flange", again, 1);
    say("7 locked, reload 1: %d record %s", r, contents(first).c_str());
    // After unlocking, the same insert is tried again with nothing else changed, which ties the
    // difference between the two answers to the lock.
    lock(false);
    r = d->insertLibraryBlock("flange", again, 1);
    say("7 unlocked, reload 1: %d same %d record %s", r, again == first ? 1 : 0, contents(again).c_str());
  }
  // A block that exists in this drawing while its name has no library file. It separates finding a
  // definition in the drawing from reading one out of the library, with reload 0 and then 1.
  const AcDbObjectId here = defineBlock("ONLYHERE");
  again = AcDbObjectId();
  r = d->insertLibraryBlock("ONLYHERE", again, 0);
  say("7 no file, defined, reload 0: %d same %d", r, again == here ? 1 : 0);
  r = d->insertLibraryBlock("ONLYHERE", again, 1);
  say("7 no file, defined, reload 1: %d", r);
  // The next two inserts are compared with this count: "+0" means that the failed read left no
  // empty or half-read block in the table.
  const int before = blockCount();
  again = AcDbObjectId();
  r = d->insertLibraryBlock("nofile", again, 0);
  say("7 no file: %d id %s blocks +%d", r, again.isNull() ? "null" : "set", blockCount() - before);
  r = d->insertLibraryBlock("notdwg", again, 0);
  say("7 not a drawing: %d id %s blocks +%d", r, again.isNull() ? "null" : "set", blockCount() - before);
  AcDbObjectIdArray host, core;
  const int hr = d->getBlockIds(host);
  // -1 stands for a core service that could not be reached, which keeps it apart from the
  // service's own answers.
  const int cr = coreUtils() ? coreUtils()->getBlockIds(&core) : -1;
  say("8 block ids: %d %d core %d %d same %d (before %d)", hr, host.length(), cr, core.length(),
      handles(host) == handles(core) ? 1 : 0, blocks);
  // Entities into referenced blocks: a reference turned 90 degrees and scaled 2 at (100,50); the
  // drawing's reference on layer ZEROSCALE, if any, has an X scale of 0.
  const AcDbObjectId turned = placeReference(first, AcGePoint3d(100, 50, 0), cad::kPi / 2, 2);
  // Given in world coordinates along the y axis. Seen from the reference it starts at (0,0) and
  // runs 10 units; turning back by 90 degrees gives (10,0), and dividing by the scale 2 gives
  // (5,0). With the block's base point at its origin, the line in block coordinates is (0,0,0) to
  // (5,0,0).
  auto* line = new AcDbLine(AcGePoint3d(100, 50, 0), AcGePoint3d(100, 60, 0));
  appendCase("turned", turned, line);
  line->close();
  AcDbObjectIdArray ids;
  utils()->getBlockEntityIds(db()->modelSpaceId(), ids);
  for (int i = 0; i < ids.length(); ++i) {
    AcDbBlockReference* reference = nullptr;
    if (acdbOpenObject(reference, ids[i], AcDb::kForRead) != Acad::eOk) continue;
    // The layer name is allocated for the caller, so it is compared first and then released.
    char* layer = reference->layer();
    const bool flat = std::string(layer) == "ZEROSCALE";
    acutDelString(layer);
    // Closed before appendCase opens the same reference again by its id, so this loop holds
    // nothing open while the service works.
    reference->close();
    if (!flat) continue;
    auto* loose = new AcDbLine(AcGePoint3d(1, 2, 0), AcGePoint3d(3, 4, 0));
    appendCase("scale 0", ids[i], loose);
    // The line was not stored in the block, so it has no other owner and is deleted here.
    delete loose;
  }
  appendCase("null entity", turned, nullptr);
  auto* loose = new AcDbLine(AcGePoint3d(1, 2, 0), AcGePoint3d(3, 4, 0));
  appendCase("null reference", AcDbObjectId(), loose);
  delete loose;
  // A line of another drawing: the append is refused and the line put back.
  AcDbDatabase other(true, true);
  auto* foreign = new AcDbLine(AcGePoint3d(1, 2, 0), AcGePoint3d(3, 4, 0));
  AcDbBlockTableRecord* space = nullptr;
  AcDbObjectId foreignId;
  if (acdbOpenObject(space, other.modelSpaceId(), AcDb::kForWrite) == Acad::eOk) {
    if (space->appendAcDbEntity(foreignId, foreign) != Acad::eOk) foreignId = AcDbObjectId();
    space->close();
  }
  // Without a stored line there is no case to test; the line then belongs to no database and is
  // deleted before leaving.
  if (foreignId.isNull()) {
    delete foreign;
    return say("9 other drawing: no line");
  }
  appendCase("other drawing", turned, foreign);
  // Closed and not deleted: the line belongs to the second database, which is destroyed when the
  // function returns.
  foreign->close();
}

// --- ACUT ---------------------------------------------------------------------------------------

// The parts program's service as its module registers it: slot 1 answers 10 v + 1, slot 2 10 v + 2.
class PartsProgram final : public TQRhSrv {
 public:
  // The object registers itself under this name in its constructor, and that name is the handle by
  // which cmdBridge removes it again.
  PartsProgram() { registerAs("TQRhSrv"); }
  int reserved1(int v) override { return 10 * v + 1; }
  int convertInfo(int v) override { return 10 * v + 2; }
  int runRequest(const char*) override { return 0; }
  void getFormatFolder(CString*) override {}
};

void cmdBridge() {
  TQUTSrv* ut = tqHostService<TQUTSrv>("TQUTService");
  if (!ut || !tqBindServiceRegistry()) return say("bridge: no service");
  // Asked before a parts service is registered here, as the baseline for the same two calls after
  // the removal.
  say("ut without: %d %d", ut->rhCall1(4), ut->rhCall2(4));
  // The pointer is not kept because the constructor has already registered the object; it is
  // reached through the registry and removed by name below.
  new PartsProgram;
  // Different arguments, so the answers tell both which operation was reached and what it was
  // given: 4 through the first gives 41, and 5 through the second gives 52.
  say("ut with: %d %d", ut->rhCall1(4), ut->rhCall2(5));
  tqDeleteService("TQRhSrv");
  say("ut after: %d %d", ut->rhCall1(4), ut->rhCall2(4));
}

// --- ACUI ---------------------------------------------------------------------------------------

TQRxUISrv* ui() { return tqHostService<TQRxUISrv>("TQUIService"); }

// Script: a pick of the line (0,0)-(10,0) at 5,0; a nested pick at 104,0 of the line in the
// block NEST referenced at (100,0) with scale 2; a selection "5,0" and Enter; then the point
// inputs and drags below in order.
void cmdInteraction() {
  TQRxUISrv* u = ui();
  if (!u || !utils()) return say("ui: no service");
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  AcDbObjectId lineId;
  utils()->appendEntityToSpaceId(line, &lineId, 1);
  line->close();
  const AcDbObjectId nest = defineBlock("NEST");
  // In block coordinates the line runs from (0,0) to (5,0). The reference at (100,0) with scale 2
  // shows it from (100,0) to (110,0), so the scripted pick at (104,0) meets it at x = 2 inside the
  // block.
  addToBlock(nest, new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)));
  placeReference(nest, AcGePoint3d(100, 0, 0), 0, 2);

  AcDbEntity* entity = nullptr;
  // Starts at (-1, -1, -1), away from the scripted picks, so an unwritten pick point is
  // recognised.
  AcGePoint3d pick(-1, -1, -1);
  int r = u->entSelOpen(nullptr, "\nPick: ", AcDb::kForRead, entity, pick);
  say("6 entSelOpen: %d %s at %s", r, entity ? entity->isA()->name() : "null", pt(pick).c_str());
  // The picked entity is handed over open and has to be closed here. If it stayed open, the later
  // steps that open the same line for writing would fail.
  if (entity) entity->close();
  AcGeMatrix3d xform;
  resbuf* containers = nullptr;
  entity = nullptr;
  r = u->nentSelPOpen(nullptr, "\nNested pick: ", AcDb::kForRead, entity, pick, xform, containers);
  int count = 0;
  for (resbuf* rb = containers; rb; rb = rb->rbnext) ++count;
  say("7 nentSelPOpen: %d %s at %s containers %d", r, entity ? entity->isA()->name() : "null", pt(pick).c_str(), count);
  say("7 matrix: %s", matrix(xform).c_str());
  if (entity) entity->close();
  // The chain of containing references belongs to the caller and is released after it has been
  // counted.
  acutRelRb(containers);
  // The nested line already open for read cannot be opened for write: the references are
  // released.
  AcDbObjectIdArray nested;
  utils()->getBlockEntityIds(nest, nested);
  AcDbEntity* held = nullptr;
  // Kept open for reading across the next pick, because an object with a reader cannot be opened
  // for writing. It is closed after the results are printed.
  if (!nested.isEmpty()) acdbOpenObject(held, nested[0], AcDb::kForRead);
  // A non-null pointer that is not an entity and is never followed. It is there so that a null
  // after the failed call shows that the service cleared the output.
  entity = reinterpret_cast<AcDbEntity*>(&pick);
  containers = acutNewRb(RTSHORT);
  // The service may overwrite containers, so the address of this buffer is kept apart; it is
  // released through mine, whatever containers holds afterwards.
  resbuf* mine = containers;
  r = u->nentSelPOpen(nullptr, "\nNested pick: ", AcDb::kForWrite, entity, pick, xform, containers);
  say("7 nentSelPOpen held: %d entity %s containers %s", r, entity ? "set" : "null", containers ? "set" : "null");
  acutRelRb(mine);
  if (held) held->close();
  AcDbVoidPtrArray objects;
  // The filter asks for circles while the scripted selection points at the line, so the count
  // shows whether the class filter is applied to what was picked.
  r = u->selectObjects(nullptr, AcDbCircle::desc(), objects);
  say("8 selectObjects circles: %d %d", r, objects.length());

  // Slot 14's codes against 12 and 13: a keyword, a point.
  AcGePoint3d p(7, 7, 7);
  u->initGet(0, "Exit");
  r = u->getPointEx(nullptr, "\nPoint or [Exit]: ", p);
  say("14 keyword: %d", r);
  // Keywords set by initGet hold for the next input only, so they are given again before the
  // second prompt. The points asked for afterwards run without keywords.
  u->initGet(0, "Exit");
  p = AcGePoint3d(7, 7, 7);
  r = u->getPointExNoBase("\nPoint or [Exit]: ", p);
  say("13 keyword: %d", r);
  r = u->getPointEx(nullptr, "\nPoint: ", p);
  say("14 point: %d %s", r, pt(p).c_str());
  p = AcGePoint3d(7, 7, 7);
  r = u->getPointExFrom(AcGePoint3d(1, 1, 0), "\nPoint: ", p);
  say("12 point: %d %s", r, pt(p).c_str());
  // Cancelled: the points stay.
  p = AcGePoint3d(7, 7, 7);
  r = u->getRelativePoint(AcGePoint3d(0, 0, 0), p);
  say("15 cancelled: %d %s", r, pt(p).c_str());
  AcDbObjectIdArray ids;
  ids.append(lineId);
  // Set away from the origin, which is also the base point of the drag, so that a written result
  // can be told from an untouched one.
  p = AcGePoint3d(7, 7, 7);
  int keyword = -1;
  r = u->dragGenIds(0, "\nDrag: ", "", ids, AcGePoint3d(0, 0, 0), p, &keyword, 1);
  say("26 cancelled: %d %s", r, pt(p).c_str());
  say("37 a line: %d", u->filterAttributesOfId(lineId, 0));
  // Erased ids make no set: nothing is dragged.
  AcDbEntity* erased = nullptr;
  if (acdbOpenObject(erased, lineId, AcDb::kForWrite) == Acad::eOk) {
    erased->erase();
    erased->close();
  }
  p = AcGePoint3d(7, 7, 7);
  r = u->dragGenIds(0, "\nDrag: ", "", ids, AcGePoint3d(0, 0, 0), p, &keyword, 1);
  say("26 erased: %d %s", r, pt(p).c_str());
}

// --- ACCURVE ------------------------------------------------------------------------------------

std::string items(const resbuf* list) {
  // Keeps "no list" apart from a list of zero length. The number in brackets at the front of a
  // printed list is its count of buffers.
  if (!list) return "null";
  std::string out;
  int count = 0;
  for (const resbuf* rb = list; rb; rb = rb->rbnext, ++count) {
    out += (out.empty() ? "" : " ") + std::to_string(rb->restype) + "=";
    // Group code 0, the entity type, is looked up as RTDXF0, because a plain 0 marks the end of a
    // list in this library. The printed code stays the original 0.
    switch (cad::groupValueKind(rb->restype == 0 ? static_cast<int>(RTDXF0) : rb->restype)) {
      case cad::RbKind::String: out += rb->resval.rstring; break;
      case cad::RbKind::Point: out += pt(AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2])); break;
      case cad::RbKind::Real: out += num(rb->resval.rreal); break;
      case cad::RbKind::Short: out += std::to_string(rb->resval.rint); break;
      // Entity names are valid for one session only and would print differently in each run. The
      // handle is stored with the drawing, so it is printed in their place, or "?" if the name
      // leads to no object.
      case cad::RbKind::Name: {
        AcDbObjectId id;
        out += acdbGetObjectId(id, rb->resval.rlname) == Acad::eOk ? id.handle().ascii() : std::string("?");
        break;
      }
      default: out += "?";
    }
  }
  return "(" + std::to_string(count) + ") " + out;
}

// The list of one curve picked at `pick` (world), with the transform of its nesting.
resbuf* describe(TQRxUtilsSrv* u, AcDbEntity* e, const AcGePoint3d& pick, const AcGeMatrix3d& m) {
  // The first cast that succeeds chooses the slot. An entity of a class not listed here ends in a
  // null list, which is printed as "null". The pick is a world point throughout; the matrix leads
  // from the curve's own coordinates to the world.
  if (auto* c = AcDbPolyline::cast(e)) return u->getLwPolylineData(c, pick, m, 3);
  if (auto* c = AcDbRay::cast(e)) return u->getRayData(c, pick, m, 3);
  if (auto* c = AcDbXline::cast(e)) return u->getXlineData(c, pick, m, 3);
  if (auto* c = AcDbEllipse::cast(e)) return u->getEllipseData(c, pick, m, 3);
  if (auto* c = AcDbArc::cast(e)) return u->getArcData(c, pick, m, 3);
  if (auto* c = AcDbCircle::cast(e)) return u->getCircleData(c, pick, m, 3);
  if (auto* c = AcDbLine::cast(e)) return u->getLineData(c, pick, m, 3);
  return nullptr;
}

// Owns the list from describe and releases it after printing. The class name is printed as well,
// so a null list can be traced to the kind of entity that gave it.
void describeOne(TQRxUtilsSrv* u, const char* label, AcDbEntity* e, const AcGePoint3d& pick, const AcGeMatrix3d& m) {
  resbuf* list = describe(u, e, pick, m);
  say("curve %s %s at %s: %s", label, e->isA()->name(), pt(pick).c_str(), items(list).c_str());
  acutRelRb(list);
}

void cmdCurves() {
  TQRxUtilsSrv* u = utils();
  if (!u) return say("curves: no service");
  AcGeTol box, aperture;
  const int rb = u->getPickboxTolerance(box), ra = u->getApertureTolerance(aperture);
  // The height of the view is printed before the two tolerances so that they can be judged against
  // the zoom in force during the run.
  double viewSize = 0;
  u->getVarReal("VIEWSIZE", &viewSize);
  say("viewsize %s", num(viewSize).c_str());
  say("79 pickbox %d %s 80 aperture %d %s", rb, num(box.equalPoint()).c_str(), ra, num(aperture.equalPoint()).c_str());
  AcDbObjectIdArray ids;
  u->getBlockEntityIds(db()->modelSpaceId(), ids);
  for (int i = 0; i < ids.length(); ++i) {
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, ids[i], AcDb::kForRead) != Acad::eOk) continue;
    if (auto* reference = AcDbBlockReference::cast(e)) {
      AcGeMatrix3d m;
      u->getBlockRefTransform(reference, m);
      AcDbObjectIdArray inner;
      u->getBlockEntityIds(reference->blockTableRecord(), inner);
      // Goes one level deep: a reference found inside the block is not followed, and describe has
      // no slot for it.
      for (int j = 0; j < inner.length(); ++j) {
        AcDbEntity* nested = nullptr;
        if (acdbOpenObject(nested, inner[j], AcDb::kForRead) != Acad::eOk) continue;
        AcGePoint3d at;
        // A circle is picked at its rightmost point, centre plus radius along x; other curves are
        // picked at their start point. The point is still in block coordinates here and is mapped
        // by m in the call below.
        if (auto* c = AcDbCircle::cast(nested)) at = c->center() + AcGeVector3d(c->radius(), 0, 0);
        else if (auto* curve = AcDbCurve::cast(nested)) curve->getStartPoint(at);
        describeOne(u, "nested", nested, m * at, m);
        nested->close();
      }
    } else if (auto* p = AcDbPolyline::cast(e)) {
      // Shared vertices, a point on the arc only, a point far from every segment.
      for (const AcGePoint3d& at : {AcGePoint3d(40, 0, 0), AcGePoint3d(30, 0, 0), AcGePoint3d(45, 5, 0),
                                    AcGePoint3d(35, 5, 0)}) {
        describeOne(u, "pline", e, at, AcGeMatrix3d::kIdentity);
        AcGeLineSeg3d line;
        AcGeCircArc3d arc;
        // Both searches get the same point, so the output shows whether it was taken for part of a
        // line, of an arc, of both or of neither. The segments are read for printing only if the
        // matching call succeeded.
        const int fl = u->getPolylineLineSeg(p, at, line), fa = u->getPolylineArcSeg(p, at, arc);
        say("  82 %d %s-%s 81 %d %s r %s", fl, fl ? pt(line.startPoint()).c_str() : "", fl ? pt(line.endPoint()).c_str() : "",
            fa, fa ? pt(arc.center()).c_str() : "", fa ? num(arc.radius()).c_str() : "");
      }
    } else {
      // Stays at the origin for entities that are not curves. A construction line has no start
      // because it runs without end both ways, so its base point is used instead.
      AcGePoint3d at;
      if (auto* c = AcDbCircle::cast(e)) at = c->center() + AcGeVector3d(c->radius(), 0, 0);
      else if (auto* x = AcDbXline::cast(e)) at = x->basePoint();
      else if (auto* curve = AcDbCurve::cast(e)) curve->getStartPoint(at);
      describeOne(u, "model", e, at, AcGeMatrix3d::kIdentity);
    }
    e->close();
  }
  // A curve outside the drawing has no entity name.
  AcDbLine loose(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0));
  say("78 loose: %s", items(u->getLineData(&loose, AcGePoint3d(0, 0, 0), AcGeMatrix3d::kIdentity, 0)).c_str());
  say("78 null: %s", items(u->getLineData(nullptr, AcGePoint3d(0, 0, 0), AcGeMatrix3d::kIdentity, 0)).c_str());
}

// --- ACPICKEND ----------------------------------------------------------------------------------

// Script: four answers to a pick, then four to a selection; each printed with what slot 38
// says the host answered.
void cmdPickEnds() {
  TQRxUISrv* u = ui();
  if (!u || !utils()) return say("pick ends: no service");
  // Gives the scripted picks something to meet: a line along the x axis from 0 to 10.
  auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  AcDbObjectId lineId;
  utils()->appendEntityToSpaceId(line, &lineId, 1);
  line->close();
  for (int k = 0; k < 4; ++k) {
    AcDbEntity* entity = nullptr;
    AcGePoint3d pick;
    int r = u->entSelOpen(nullptr, "\nPick: ", AcDb::kForRead, entity, pick);
    // The pick is finished in its own statement before lastPickResult is asked, since that answer
    // describes the last pick made. Within one argument list the order of the two would be open.
    say("6 pick %d: %d last %d", k, r, u->lastPickResult());
    if (entity) entity->close();
  }
  for (int k = 0; k < 4; ++k) {
    AcDbVoidPtrArray objects;
    // No class is given here, so nothing is filtered by type. The objects come back open and are
    // closed in each round, before the next selection can return the same ones.
    int r = u->selectObjects(nullptr, nullptr, objects);
    say("8 selection %d: %d last %d", k, r, u->lastPickResult());
    for (int i = 0; i < objects.length(); ++i) static_cast<AcDbObject*>(objects[i])->close();
  }
}

// The link between command names and functions; a function missing here cannot be started from the
// command line.
const testsupport::ClientCommand kCommands[] = {
    {"ACLOOKUP", cmdLookup},     {"ACKERNEL", cmdKernel}, {"ACPOINT", cmdPoint}, {"ACMSG", cmdMessages},
    {"ACUTILS", cmdUtils},       {"ACSPACE", cmdSpace},   {"ACIDS", cmdIds},     {"ACXFORM", cmdTransforms},
    {"ACVPORT", cmdViewports},   {"ACBAD", cmdBad},       {"ACLINE", cmdLine},     {"ACWATCH", cmdWatch},
    {"ACCURVE", cmdCurves},      {"ACLAYER", cmdLayers},  {"ACDRAW", cmdDraw},   {"ACUT", cmdBridge},
    {"ACUI", cmdInteraction},    {"ACPICKEND", cmdPickEnds},
};

}  // namespace

TQ_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void*) {
  // The lookup comes first, so its lines show what was found at load time, before any command of
  // this module exists. Other messages than load and unload are answered with kRetOK and change
  // nothing.
  if (msg == AcRx::kInitAppMsg) {
    say("[client] before the services:");
    lookupAll();
    testsupport::registerClientCommands("ADAPTCLIENT", kCommands);
    acDocManagerPtr()->addReactor(&gWatcher);
  } else if (msg == AcRx::kUnloadAppMsg) {
    // The watcher lives inside this module. If it stayed attached after unloading, the document
    // manager would call into memory that is no longer there at the next lock change.
    acDocManagerPtr()->removeReactor(&gWatcher);
  }
  return AcRx::kRetOK;
}
