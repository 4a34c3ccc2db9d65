// The kernel's AutoLISP functions (TQgpps ... TQInitDrawing) and the command TQCFG. Optional
// arguments may be left out: a reader takes an argument only when its type fits, so a string
// where a default number could stand is the file.
#include <functional>

#include "cad/input.h"
#include "cad/lisp.h"
#include "common/lispargs.h"
#include "common/utilssrv.h"
#include "core/corefunctions.h"
#include "core/kernel.h"
#include "core/linesxdata.h"

namespace {

constexpr int kMsgNoScale = 122;  // "A scale lies between 1:1000000 and 1000000:1."

// Section and key, both required; the reader stays on the next argument.
bool sectionAndKey(CTQLispArgs& args, CString& section, CString& key) {
  // The && fixes the order: the section is consumed first, and when it is missing the key is not
  // tried at all.
  return args.getCString(section) && args.getCString(key);
}

// An optional file argument (null when absent).
const char* optionalFile(CTQLispArgs& args, CString& file) { return args.getCString(file) ? file.GetString() : nullptr; }

// Ends a function whose answer is only yes or no. RSRSLT is returned for nil as well, because nil
// is a valid AutoLISP result; RSERR is kept for missing or unfitting required arguments.
int retTorNil(int ok) {
  if (ok)
    acedRetT();
  else
    acedRetNil();
  return RSRSLT;
}

// Returns the list to AutoLISP as strings, or nil when the utility service is absent, the
// conversion fails or it leaves no chain.
int retStringList(const CStringList& items) {
  TQUtilsSrv* utils = tqUtilsSrv();
  resbuf* chain = nullptr;
  if (!utils || !utils->stringListToResbuf(items, &chain) || !chain) {
    acedRetNil();
    return RSRSLT;
  }
  // acedRetList takes its own copy, so the chain still belongs to this function and has to be
  // released after the call, not before it.
  acedRetList(chain);
  acutRelRb(chain);
  return RSRSLT;
}

// gppd and gppa: a number read by the given kernel reader, else the default, else nil.
int numberWithDefault(int (CTQKernel::*read)(const char*, const char*, double*, const char*)) {
  // The kernel reader comes in as a member pointer, so distances and angles share one body. With
  // ("S" "K" 2.5 "F") the default is 2.5 and the file F; with ("S" "K" "F") the real reader does
  // not match the string, hasDefault stays false and F is still taken as the file.
  CTQLispArgs args;
  CString section, key, file;
  if (!sectionAndKey(args, section, key)) return RSERR;
  double fallback = 0;
  const bool hasDefault = args.getReal(fallback) != 0;
  // Must follow the attempt to read the default, since the reader moves through the arguments in
  // order. The pointer refers to the buffer of the local file string, which therefore has to stay
  // alive and unchanged until the kernel call is over.
  const char* path = optionalFile(args, file);
  double value = 0;
  // A stored value wins over the caller's default. The default is not handed to the kernel; it is
  // used only after the read has failed.
  if ((tqKernel().*read)(section, key, &value, path))
    acedRetReal(value);
  else if (hasDefault)
    acedRetReal(fallback);
  else
    acedRetNil();
  return RSRSLT;
}

// The folder texts: HomeDir, LocalDir, TempDir.
int retText(const CString& text) {
  acedRetStr(text);
  return RSRSLT;
}

}  // namespace

// Takes no default: a third string is read as the file, so a default text could not be told apart
// from it. A failed read gives nil.
int lispGpps() {
  CTQLispArgs args;
  CString section, key, file, value;
  if (!sectionAndKey(args, section, key)) return RSERR;
  if (tqKernel().getProfileString(section, key, value, optionalFile(args, file)))
    acedRetStr(value);
  else
    acedRetNil();
  return RSRSLT;
}

int lispGppi() {
  CTQLispArgs args;
  CString section, key, file;
  if (!sectionAndKey(args, section, key)) return RSERR;
  int fallback = 0;
  // The flag, not the number, tells whether a default was given: an explicit default of 0 comes
  // back as 0, while no default gives nil.
  const bool hasDefault = args.getInt(fallback) != 0;
  const char* path = optionalFile(args, file);
  int value = 0;
  if (tqKernel().getProfileInt(section, key, &value, path))
    acedRetInt(value);
  else if (hasDefault)
    acedRetInt(fallback);
  else
    acedRetNil();
  return RSRSLT;
}

int lispGppd() { return numberWithDefault(&CTQKernel::getProfileDist); }
int lispGppa() { return numberWithDefault(&CTQKernel::getProfileAngle); }

int lispGppb() {
  CTQLispArgs args;
  CString section, key, file;
  if (!sectionAndKey(args, section, key)) return RSERR;
  int value = 0;
  // A failed read and a stored false both end as nil, so the caller cannot tell them apart. The &&
  // makes sure the value is looked at only after a successful read.
  return retTorNil(tqKernel().getProfileBool(section, key, &value, optionalFile(args, file)) && value);
}

// Follows the same sequence as the number readers: required texts, optional default point,
// optional file, then stored value, default or nil.
int lispGppp() {
  CTQLispArgs args;
  CString section, key, file;
  if (!sectionAndKey(args, section, key)) return RSERR;
  ads_point fallback = {0, 0, 0};
  const bool hasDefault = args.getPoint(fallback) != 0;
  AcGePoint3d value;
  if (tqKernel().getProfilePoint(section, key, &value, optionalFile(args, file))) {
    // acedRetPoint works on a plain array of three doubles, so the kernel's point object is
    // unpacked first; the fallback already has that form.
    const ads_point out = {value.x, value.y, value.z};
    acedRetPoint(out);
  } else if (hasDefault) {
    acedRetPoint(fallback);
  } else {
    acedRetNil();
  }
  return RSRSLT;
}

int lispGetSecKeys() {
  CTQLispArgs args;
  CString section, file;
  if (!args.getCString(section)) return RSERR;
  CStringList keys;
  // The kernel's return code is not consulted here; what the list holds afterwards decides the
  // answer in retStringList.
  tqKernel().getSectionKeys(section, &keys, optionalFile(args, file));
  return retStringList(keys);
}

int lispGetSecValues() {
  CTQLispArgs args;
  CString section, prefix, file;
  // The prefix is required, so a single string after the section is the prefix, never the file. To
  // name a file the caller has to pass all three.
  if (!args.getCString(section) || !args.getCString(prefix)) return RSERR;
  CStringList values;
  tqKernel().getSectionValues(section, prefix, &values, optionalFile(args, file));
  return retStringList(values);
}

// Writes a text in three steps: the kernel is asked for a reason to refuse, then the value is
// written, then a changed default standard is applied to the drawing. The result is T only when
// the write itself succeeded.
int lispWpps() {
  CTQLispArgs args;
  CString section, key, value, file;
  if (!sectionAndKey(args, section, key) || !args.getCString(value)) return RSERR;
  // Read once and kept, because the reader moves past the argument and the path is needed for the
  // refusal check, the write and the test below.
  const char* const into = optionalFile(args, file);
  CTQKernel& kernel = tqKernel();
  const CString refusal = kernel.writeRefusal(section, key, value, into);
  // A non-empty text is the reason for refusing. It is shown to the user and nil is returned
  // before anything is written.
  if (!refusal.IsEmpty()) {
    acutPrintf("\n%s", refusal.GetString());
    acedRetNil();
    return RSRSLT;
  }
  // The result is kept because the standard may be taken over only after a successful write.
  // Naming a file rules that out, as into is then not null. Section and key are compared without
  // regard to case, so "general" with "DEFAULT" counts too.
  const int written = kernel.writeProfileString(section, key, value, into);
  // The drawing's standard written (as the Torqvane menu's "Drafting standard..." does): the
  // drawing takes it at once.
  if (written && !into && section.CompareNoCase("General") == 0 &&
      (key.CompareNoCase("Default") == 0 || key.CompareNoCase("$Default") == 0))
    kernel.takeStoredStandard();
  return retTorNil(written);
}

int lispWppi() {
  CTQLispArgs args;
  CString section, key, file;
  int value = 0;
  // When writing, the value is required and not a default: leaving it out is an argument error,
  // and nothing is written.
  if (!sectionAndKey(args, section, key) || !args.getInt(value)) return RSERR;
  return retTorNil(tqKernel().writeProfileInt(section, key, value, optionalFile(args, file)));
}

int lispWppd() {
  CTQLispArgs args;
  CString section, key, file;
  double value = 0;
  if (!sectionAndKey(args, section, key) || !args.getReal(value)) return RSERR;
  return retTorNil(tqKernel().writeProfileReal(section, key, value, optionalFile(args, file)));
}

int lispWppb() {
  CTQLispArgs args;
  CString section, key, file;
  int value = 0;
  if (!sectionAndKey(args, section, key) || !args.getBool(value)) return RSERR;
  // Reduces the flag to exactly 1 or 0 before it reaches the kernel.
  return retTorNil(tqKernel().writeProfileBool(section, key, value ? 1 : 0, optionalFile(args, file)));
}

int lispWppp() {
  CTQLispArgs args;
  CString section, key, file;
  ads_point point = {0, 0, 0};
  if (!sectionAndKey(args, section, key) || !args.getPoint(point)) return RSERR;
  // The reverse of the conversion in lispGppp: the array from AutoLISP becomes a point object for
  // the kernel.
  const AcGePoint3d value(point[0], point[1], point[2]);
  return retTorNil(tqKernel().writeProfilePoint(section, key, value, optionalFile(args, file)));
}

int lispFindFile() {
  CTQLispArgs args;
  CString name, path;
  if (!args.getCString(name)) return RSERR;
  if (tqKernel().findFile(name, path))
    acedRetStr(path);
  else
    acedRetNil();
  return RSRSLT;
}

int lispHomeDir() { return retText(tqKernel().homeDir); }
int lispLocalDir() { return retText(tqKernel().localDir); }
int lispTempDir() { return retText(tqKernel().tempDir); }
int lispStdName() { return retText(tqKernel().standardName); }

int lispGetScale() {
  acedRetReal(tqKernel().getScale());
  return RSRSLT;
}

int lispSetScale() {
  CTQLispArgs args;
  double scale = 0;
  if (!args.getReal(scale)) return RSERR;
  // The range is checked before the kernel is touched, so a refused scale leaves the current one
  // as it was; the user sees the message and the caller gets nil.
  if (!CTQKernel::isDrawingScale(scale)) {
    acutPrintf("%s", tqKernel().getMessage(kMsgNoScale));
    acedRetNil();
    return RSRSLT;
  }
  return retTorNil(tqKernel().setScale(scale));
}

int lispGetDimScale() {
  acedRetReal(tqKernel().getDimScale());
  return RSRSLT;
}

int lispSetDimFactor() {
  CTQLispArgs args;
  double factor = 0;
  if (!args.getReal(factor)) return RSERR;
  // What comes back is the result of the kernel call, not simply the factor that was passed in.
  acedRetReal(tqKernel().setDimFactor(factor));
  return RSRSLT;
}

int lispGetAcadVersion() {
  acedRetReal(tqKernel().acadVersion);
  return RSRSLT;
}

// Answers T whatever the kernel call returns, so the result says nothing about its success.
int lispNotInitialize() {
  tqKernel().notInitialize();
  acedRetT();
  return RSRSLT;
}

int lispIsDwgInitialized() { return retTorNil(tqKernel().dwgInitEnabled); }

// Both arguments are optional, so this function has no argument error. With only a string, the
// integer reader does not match, context stays 0 and the string becomes the topic; with no string
// the kernel gets a null topic.
int lispHelp() {
  CTQLispArgs args;
  int context = 0;
  CString topic;
  args.getInt(context);
  const bool hasTopic = args.getCString(topic) != 0;
  return retTorNil(tqKernel().showHelp(context, hasTopic ? topic.GetString() : nullptr));
}

int lispInitDrawing() {
  acedRetVoid();
  return RSRSLT;
}

void cmdCfg() {
  CTQLinesXData copy;
  int created = 0;
  // Prints only when the drawing's data could be opened. The created flag is needed for the call
  // but is not evaluated here.
  if (copy.openForDrawing(created)) copy.printLines();
}
