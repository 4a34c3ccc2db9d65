// The AutoLISP functions of the interaction and utility services: input, keywords, picking and
// dragging through TQUISrv, and value conversions, spaces, tokens, keys, programs and queued
// expressions through TQUtilsSrv. Argument errors answer RSERR; failed input answers nil.
#include <cstdio>
#include <string>

#include "cad/input.h"
#include "cad/lisp.h"
#include "common/lispargs.h"
#include "common/tqstring.h"
#include "common/uisrv.h"
#include "common/utilssrv.h"
#include "core/corefunctions.h"

namespace {

// p is read only when done is nonzero, so callers may pass an array that a failed or cancelled
// input never filled. Both outcomes return RSRSLT: failed input is a nil result, not a Lisp error.
int retPointOrNil(int done, const ads_point p) {
  if (done)
    acedRetPoint(p);
  else
    acedRetNil();
  return RSRSLT;
}

int retBool(int flag) {
  if (flag)
    acedRetT();
  else
    acedRetNil();
  return RSRSLT;
}

// One conversion of a format: its text ("%-8.3f") and its letter.
struct Conversion {
  // spec stops before any size letter and before the conversion letter: "%-8.3f" gives spec
  // "%-8.3" and letter 'f'. The caller adds back the size and letter that fit the argument.
  std::string spec;
  char letter = 0;
};

// Reads the conversion that starts at format[at] (a '%'); false for one this formatter does not
// take (a '*' width, %n, %p, an unknown letter or the end of the text).
bool readConversion(const char* format, size_t& at, Conversion& out) {
  // The parts are taken in printf's order: flags, width, precision, size, letter. Only digits
  // count as a width, so a '*' is left to the letter test below and refused there.
  size_t i = at + 1;
  out.spec = "%";
  while (format[i] && std::string("-+ #0").find(format[i]) != std::string::npos) out.spec += format[i++];
  while (format[i] >= '0' && format[i] <= '9') out.spec += format[i++];
  if (format[i] == '.') {
    out.spec += format[i++];
    while (format[i] >= '0' && format[i] <= '9') out.spec += format[i++];
  }
  while (format[i] == 'h' || format[i] == 'l') ++i;  // the argument's own type decides the size
  out.letter = format[i];
  if (!out.letter || std::string("diouxXcfeEgGs").find(out.letter) == std::string::npos) return false;
  // at moves only on success and comes to rest on the letter itself, because the caller's loop
  // steps past it with ++at. For "%5d" starting at 0 it becomes 2.
  at = i;
  return true;
}

template <class T>
std::string formatOne(const std::string& spec, T value) {
  // The first call only measures. The buffer gets one byte more for the terminator that snprintf
  // writes, and the resize drops it again: 42 with "%5ld" measures 5, uses 6 bytes and returns 5
  // characters. A negative count is snprintf's error and gives an empty text.
  const int n = std::snprintf(nullptr, 0, spec.c_str(), value);
  if (n < 0) return std::string();
  std::string text(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(&text[0], text.size(), spec.c_str(), value);
  text.resize(static_cast<size_t>(n));
  return text;
}

}  // namespace

// The text of the format with the arguments (reals, integers and strings; others are skipped);
// false when there is no argument, a conversion has none or one of another type, or the format
// has a conversion this formatter does not take.
static bool tqCheckedFormat(const char* format, const resbuf* args, std::string& out) {
  const resbuf* arg = args;
  // Hands out the next usable argument and moves arg past it, so conversions and arguments pair up
  // from left to right. Null means the list is used up.
  auto nextArg = [&arg]() -> const resbuf* {
    while (arg && arg->restype != RTREAL && arg->restype != RTSHORT && arg->restype != RTLONG &&
           arg->restype != RTSTR)
      arg = arg->rbnext;
    const resbuf* current = arg;
    if (arg) arg = arg->rbnext;
    return current;
  };
  {
    // The check walks its own pointer so that arg still stands at the first argument afterwards.
    // It makes even a format without conversions fail when no real, integer or string follows it.
    const resbuf* probe = args;
    while (probe && probe->restype != RTREAL && probe->restype != RTSHORT && probe->restype != RTLONG &&
           probe->restype != RTSTR)
      probe = probe->rbnext;
    if (!probe) return false;
  }
  out.clear();
  for (size_t at = 0; format[at]; ++at) {
    if (format[at] != '%') {
      out += format[at];
      continue;
    }
    // "%%" has to be caught before readConversion, which refuses '%' as a letter. It uses up no
    // argument.
    if (format[at + 1] == '%') {
      out += '%';
      ++at;
      continue;
    }
    Conversion c;
    if (!readConversion(format, at, c)) return false;
    const resbuf* value = nextArg();
    if (!value) return false;
    switch (c.letter) {
      case 's':
        if (value->restype != RTSTR) return false;
        // A null string prints as empty text, since snprintf must not be given a null for %s.
        out += formatOne(c.spec + "s", value->resval.rstring ? value->resval.rstring : "");
        break;
      case 'f': case 'e': case 'E': case 'g': case 'G':
        // Nothing is converted between integers and reals: "%f" with 5 makes the whole format
        // fail, and so does "%d" with 5.0.
        if (value->restype != RTREAL) return false;
        out += formatOne(c.spec + c.letter, value->resval.rreal);
        break;
      default: {
        if (value->restype != RTSHORT && value->restype != RTLONG) return false;
        // Short and long integers sit in different members of the value union, so restype picks
        // the member. Both end up as long, which is why an 'l' goes before the letter below.
        const long v = value->restype == RTSHORT ? value->resval.rint : value->resval.rlong;
        // %c takes an int, not a long, and the value is first cut to one byte: 321 becomes 65,
        // which prints as 'A' in ASCII.
        if (c.letter == 'c')
          out += formatOne(c.spec + "c", static_cast<int>(static_cast<unsigned char>(v)));
        else
          out += formatOne(c.spec + "l" + c.letter, v);
      }
    }
  }
  // Arguments left over after the last conversion are ignored.
  return true;
}

int lispInitget() {
  CTQLispArgs args;
  // nil is set up front as the value of a successful call; a refused initGet answers RSERR
  // instead.
  acedRetNil();
  int flags = 0;
  const char* keywords = nullptr;
  if (args.getInt(flags)) args.getString(keywords);
  TQUISrv* ui = tqUISrv();
  if (!ui || ui->initGet(flags, keywords) != RTNORM) return RSERR;
  return RSRSLT;
}

int lispGetpoint() {
  CTQLispArgs args;
  ads_point base, p;
  const int hasBase = args.getPoint(base);
  const char* prompt = nullptr;
  args.getString(prompt);
  TQUISrv* ui = tqUISrv();
  if (!ui) return RSERR;
  // Without a base point, null is passed and the prompt has no point to draw from. The return code
  // picks the Lisp answer: a point, a keyword string, an error for RTCAN and RTERROR, and nil for
  // the rest, such as RTNONE after an empty answer.
  switch (ui->getPointEx(hasBase ? base : nullptr, prompt, p, 0)) {
    case RTNORM: acedRetPoint(p); return RSRSLT;
    case RTKWORD: {
      // getPointEx left the typed word in the document's last keyword, and the next point prompt
      // empties it, so it is fetched right away.
      CString keyword;
      if (ui->getLastKeyword(&keyword))
        acedRetStr(keyword);
      else
        acedRetVoid();
      return RSRSLT;
    }
    case RTCAN:
    case RTERROR: return RSERR;
    default: acedRetNil(); return RSRSLT;
  }
}

int lispPolar() {
  ads_point p;
  TQUISrv* ui = tqUISrv();
  // A missing service and a cancelled prompt both end as nil. p is passed as a pointer, so it does
  // not matter which of the two arguments is evaluated first.
  return retPointOrNil(ui && ui->getPolarPoint(p), p);
}

int lispMidpt() {
  ads_point p;
  TQUISrv* ui = tqUISrv();
  return retPointOrNil(ui && ui->getMidPoint(p), p);
}

int lispRelat() {
  ads_point p;
  TQUISrv* ui = tqUISrv();
  // getRelativePointFrom prompts for the base itself, so the Lisp function takes no arguments.
  return retPointOrNil(ui && ui->getRelativePointFrom(p), p);
}

int lispGetkwd() {
  CTQLispArgs args;
  const char* format = nullptr;
  const char* spec = nullptr;
  TQUISrv* ui = tqUISrv();
  if (!args.getString(format) || !args.getString(spec) || !ui) return RSERR;
  int index = 0;
  // A failed prompt answers RSERR here, not nil as in lispGetdist. On success Lisp gets the index
  // of the keyword, not its text.
  if (!ui->getKword(format, spec, &index, nullptr, nullptr, 1)) return RSERR;
  acedRetInt(index);
  return RSRSLT;
}

int lispKwd() {
  CTQLispArgs args;
  const char* input = nullptr;
  const char* spec = nullptr;
  // Without an input string the answer is 0 before spec is looked at, so a missing spec is an
  // error only when there is something to match.
  if (!args.getString(input)) {
    acedRetInt(0);
    return RSRSLT;
  }
  TQUISrv* ui = tqUISrv();
  if (!args.getString(spec) || !ui) return RSERR;
  acedRetInt(ui->matchKeyword(input, spec));
  return RSRSLT;
}

int lispInikwd() {
  CTQLispArgs args;
  const char* spec = nullptr;
  TQUISrv* ui = tqUISrv();
  if (!args.getString(spec) || !ui) return RSERR;
  CString list;
  int defaultIndex = 0;
  // The index of the default is received but not passed on; Lisp gets the keyword list alone.
  ui->parseKeywordPrompt(spec, &list, &defaultIndex);
  acedRetStr(list);
  return RSRSLT;
}

int lispSetDraggenScaleRef() {
  CTQLispArgs args;
  double reference = 0.0;
  TQUISrv* ui = tqUISrv();
  if (!args.getReal(reference) || !ui) return RSERR;
  ui->setDragScaleRef(reference);
  acedRetT();
  return RSRSLT;
}

namespace {

// Selection set, base point and the optional rubber-band flag (default on), then the drag.
int dragFromArgs(CTQLispArgs& args, int kind, const char* prompt, const char* spec) {
  ads_name ss;
  ads_point base, result;
  TQUISrv* ui = tqUISrv();
  // The reader is shared with the caller, which may already have taken kind, prompt and spec from
  // it, so these reads go on where it stopped. The set and the base are both required, in that
  // order.
  if (!args.getSelectionSet(ss) || !args.getPoint(base) || !ui) return RSERR;
  int rubberBand = 1;
  args.getBool(rubberBand);
  int index = 0;
  // A keyword answers its index only if spec was given; apart from that and a finished drag, the
  // result is nil.
  const int r = ui->dragGen(kind, prompt, spec, ss, base, result, &index, rubberBand);
  if (r == RTNORM)
    acedRetPoint(result);
  else if (r == RTKWORD && spec)
    acedRetInt(index);
  else
    acedRetNil();
  return RSRSLT;
}

}  // namespace

int lispDraggen() {
  CTQLispArgs args;
  int kind = 0;
  const char* prompt = nullptr;
  const char* spec = nullptr;
  if (!args.getInt(kind) || !args.getString(prompt)) return RSERR;
  // spec is optional: left null, the drag runs without a keyword list.
  args.getString(spec);
  return dragFromArgs(args, kind, prompt, spec);
}

// Takes the arguments that follow spec in lispDraggen, with kind fixed at 0 and no prompt or
// keywords, so the answer is a point or nil.
int lispMoveSS() {
  CTQLispArgs args;
  return dragFromArgs(args, 0, nullptr, nullptr);
}

int lispRotSS() {
  CTQLispArgs args;
  return dragFromArgs(args, 1, nullptr, nullptr);
}

namespace {

// [base point], prompt, [option-menu section]: a distance (angle = 0) or an angle.
int valueFromArgs(int angle) {
  CTQLispArgs args;
  ads_point base;
  // A leading point selects the prompt that measures from it; without one, the user also shows
  // where to measure from or types the value.
  const int hasBase = args.getPoint(base);
  const char* prompt = nullptr;
  const char* section = nullptr;
  TQUISrv* ui = tqUISrv();
  if (!args.getString(prompt) || !ui) return RSERR;
  // section may stay null, and getValue then leaves the option toolbar alone.
  args.getString(section);
  double value = 0.0;
  int done = 0;
  if (angle)
    done = hasBase ? ui->getAngle(base, prompt, &value, section) : ui->getAngleNoBase(prompt, &value, section);
  else
    done = hasBase ? ui->getDist(base, prompt, &value, section) : ui->getDistNoBase(prompt, &value, section);
  // Success is kept apart from the value so that a result of 0.0 reaches Lisp as 0.0 and not as
  // nil.
  if (done)
    acedRetReal(value);
  else
    acedRetNil();
  return RSRSLT;
}

}  // namespace

int lispGetangle() { return valueFromArgs(1); }
int lispGetdist() { return valueFromArgs(0); }

int lispNentselp() {
  CTQLispArgs args;
  const char* prompt = nullptr;
  args.getString(prompt);
  TQUISrv* ui = tqUISrv();
  resbuf* list = ui ? ui->nentSelPSegment(prompt) : nullptr;
  if (list)
    acedRetList(list);
  else
    acedRetNil();
  // The list still belongs to this function after acedRetList, so it is released here.
  acutRelRb(list);
  return RSRSLT;
}

int lispRedraw() {
  CTQLispArgs args;
  ads_name ss;
  int mode = 0;
  TQUISrv* ui = tqUISrv();
  if (!args.getSelectionSet(ss) || !args.getInt(mode) || !ui) return RSERR;
  ui->redrawSS(ss, mode);
  acedRetT();
  return RSRSLT;
}

int lispStrformat() {
  CTQLispArgs args;
  const char* format = nullptr;
  if (!args.getString(format)) return RSERR;
  std::string text;
  // getCurrent hands over the arguments that follow the format. A mismatch is nil and not an
  // error: "%d" with "abc" answers nil.
  if (tqCheckedFormat(format, args.getCurrent(), text))
    acedRetStr(text.c_str());
  else
    acedRetNil();
  return RSRSLT;
}

int lispExec() {
  CTQLispArgs args;
  CString program, arguments;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!args.getCString(program) || !utils) return RSERR;
  // The argument text is optional and stays empty when it is not given.
  args.getCString(arguments);
  return retBool(utils->execProgram(program, arguments));
}

namespace {

int convertAngle(bool toRadians) {
  CTQLispArgs args;
  double value = 0.0;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!args.getReal(value) || !utils) return RSERR;
  acedRetReal(toRadians ? utils->deg2Rad(value) : utils->rad2Deg(value));
  return RSRSLT;
}

}  // namespace

int lispDeg2Rad() { return convertAngle(true); }
int lispRad2Deg() { return convertAngle(false); }

int lispIsPspace() {
  TQUtilsSrv* utils = tqUtilsSrv();
  // Without the service the answer is nil, the same as outside paper space.
  return retBool(utils && utils->isPaperSpace());
}

int lispIsMspace() {
  TQUtilsSrv* utils = tqUtilsSrv();
  return retBool(utils && utils->isModelSpace());
}

int lispToken() {
  CTQLispArgs args;
  CString text;
  const char* separator = nullptr;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!args.getCString(text) || !utils) return RSERR;
  args.getString(separator);
  CStringList items;
  resbuf* list = nullptr;
  // Only the first character of the separator counts, so ", " splits at ','; a missing or empty
  // one means a space. No items, or a failed conversion to a list, answers nil.
  if (CTQString(text).split(items, separator && *separator ? *separator : ' ') <= 0 ||
      !utils->stringListToResbuf(items, &list) || !list) {
    acedRetNil();
    return RSRSLT;
  }
  acedRetList(list);
  acutRelRb(list);
  return RSRSLT;
}

int lispXkey() {
  CTQLispArgs args;
  ads_name entity;
  TQUtilsSrv* utils = tqUtilsSrv();
  if (!args.getEntityName(entity) || !utils) return RSERR;
  const char* key = nullptr;
  // A string after the entity name turns the call into a write that answers T or nil. Without it
  // the key is read, and nil means there was nothing to hand back.
  if (args.getString(key)) return retBool(utils->setEntityKey(entity, key));
  CString value;
  if (utils->getEntityKey(entity, &value))
    acedRetStr(value);
  else
    acedRetNil();
  return RSRSLT;
}

// Queues its string arguments in order, so one call can pass several expressions, and stops at the
// first argument that getCString does not take. The result is void even when nothing was queued.
int lispSendMessage() {
  CTQLispArgs args;
  TQUtilsSrv* utils = tqUtilsSrv();
  CString expression;
  while (utils && args.getCString(expression)) utils->queueExpression(expression);
  acedRetVoid();
  return RSRSLT;
}
