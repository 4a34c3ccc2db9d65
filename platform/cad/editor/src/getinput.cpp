// The input functions (acedGetPoint ... acedGetKword, acedGetInput) over one engine: the
// initget flags and keywords of the next call, prompts and echoes, transparent commands and
// AutoLISP at prompts, typed values in the drawing's units, keywords and their abbreviations.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cad/convert.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/lisp.h"
#include "cad/sysvars.h"
#include "cad/terminal.h"
#include "getinput_internal.h"
#include "internal.h"
#include "osnap.h"
#include "win/windows.h"

namespace cad {

namespace {

// Turns the answer to a prompt into a point, number, keyword or string for the public acedGet
// functions. acedInitGet stores flags and keywords here, and readInput takes them once at its
// start. It then loops: askAnswer shows the prompt and resolves transparent commands and AutoLISP,
// and the answer is converted according to the wanted kind, with a refused value leading to
// another round. Snap and angle overrides are carried from one round to the next until a later
// answer uses them. The public functions copy the result out only when the read succeeds.
InitGet& pendingInitGet() {
  static auto* g = new InitGet;
  return *g;
}

// Tests one keyword against the input, ignoring case. The characters before the first lowercase
// letter are the shortest accepted abbreviation, and longer input must continue the keyword:
// "LType" takes "LT" and "lty" but not "L". A keyword starting in lowercase is matched by its
// capitals and digits instead, so "eXit" takes "x". The full word matches in both cases.
bool requiresKeyword(const std::string& kw, const std::string& in) {
  if (in.empty()) return false;
  if (equalsNoCase(kw, in)) return true;
  std::string ukw = upper(kw), uin = upper(in);
  size_t lead = 0;
  while (lead < kw.size() && !std::islower(static_cast<unsigned char>(kw[lead]))) ++lead;
  if (lead > 0) return uin.size() >= lead && ukw.compare(0, uin.size(), uin) == 0;
  std::string caps;
  for (char c : kw)
    if (std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c))) caps += c;
  return !caps.empty() && equalsNoCase(caps, in);
}

}  // namespace

// Copies the settings and resets the stored ones, so they govern a single input call and cannot
// leak into the next.
InitGet takeInitGet() {
  InitGet g = pendingInitGet();
  pendingInitGet() = InitGet();
  return g;
}

// Splits the list into local and global keywords paired by position. "Ja Nein _Yes No" gives
// locals Ja, Nein and globals Yes, No: the first underscored word after a local one starts the
// globals and loses its underscore. A lone "_" switches over without adding a word.
void InitGet::parse(const std::string& list) {
  locals.clear();
  globals.clear();
  bool global = false;
  size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && std::isspace(static_cast<unsigned char>(list[i]))) ++i;
    size_t start = i;
    while (i < list.size() && !std::isspace(static_cast<unsigned char>(list[i]))) ++i;
    // Trailing blanks leave no word to read; without this stop an empty keyword would be added.
    if (start == i) break;
    std::string word = list.substr(start, i - start);
    if (word == "_") {
      global = true;
      continue;
    }
    if (!global && word[0] == '_' && !locals.empty()) {
      global = true;
      word = word.substr(1);
    }
    (global ? globals : locals).push_back(word);
  }
}

// Finds the first keyword that fits and reports its global form. With "Ja Nein _Yes No", "j" is
// looked up among the locals and "_y" among the globals, and both yield "Yes". An underscore with
// no globals defined is dropped and the locals are searched.
bool InitGet::match(const std::string& text, std::string& keyword) const {
  if (text.empty()) return false;
  bool wantGlobal = text[0] == '_';
  std::string in = wantGlobal ? text.substr(1) : text;
  const std::vector<std::string>& first = wantGlobal && !globals.empty() ? globals : locals;
  for (size_t k = 0; k < first.size(); ++k) {
    if (!requiresKeyword(first[k], in)) continue;
    if (&first == &globals) keyword = globals[k];
    else keyword = k < globals.size() ? globals[k] : locals[k];
    return true;
  }
  return false;
}

// A prompt and its answer, with transparent commands and AutoLISP handled.
Answer askAnswer(const std::string& prompt, ReadMode mode, bool allowCommands) {
  // Each pass asks the prompt once. Transparent commands and failed expressions go round again, so
  // the caller sees only a real answer, a cancel or an end.
  for (;;) {
    // A cancelled command asks nothing more: its later prompts answer at once.
    if (commandCancelled()) return input().cancelledAnswer();
    if (commandFrames().empty()) takeLoopCancel();  // a loop stopped before is settled: asked anew
    bool user = input().nextFromUser();
    Answer oracle;
    if (user && oracleAnswers(prompt, allowCommands, oracle)) {
      showPrompt(prompt, true);
      echoAnswer(oracle, true);
      if (oracle.kind != Answer::Text) return oracle;
      runCommand(oracle.text, false);  // a transparent command the oracle typed
      continue;
    }
    // Waiting for the user is an idle turn of the message loop: due timers run first.
    if (user && !input().typedPending()) win::runTimers();
    showPrompt(prompt, user);
    Answer a = input().next(mode);
    bool fromUser = !a.fromCode;
    // A lone apostrophe is an ordinary answer, since there is no command name after it. Where
    // allowCommands is false, as at string prompts, text starting with an apostrophe or a
    // parenthesis is returned as typed.
    if (a.kind == Answer::Text && allowCommands && a.text.size() > 1 && a.text[0] == '\'') {
      echoAnswer(a, fromUser);
      runCommand(a.text, false);
      continue;
    }
    if (a.kind == Answer::Text && allowCommands && !a.text.empty() && a.text[0] == '(') {
      echoAnswer(a, fromUser);
      resbuf* rb = nullptr;
      // The +1 must be matched by the -1 below; the result is checked only after both, so a failed
      // evaluation is balanced too.
      setLispActive(+1);
      bool ok = evalLisp(a.text, nullptr, &rb);
      setLispActive(-1);
      if (!ok) {
        acutRelRb(rb);
        continue;
      }
      // An expression with no result, or with a type not listed below, counts as empty text, which
      // readInput treats like Enter.
      Answer v = Answer::makeText("");
      if (rb) {
        switch (rb->restype) {
          case RTPOINT:
          case RT3DPOINT:
            v = Answer::of(Answer::Point);
            v.point = AcGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1],
                                  rb->restype == RTPOINT ? 0.0 : rb->resval.rpoint[2]);
            break;
          case RTREAL: v = Answer::of(Answer::Real); v.real = rb->resval.rreal; break;
          case RTSHORT: v = Answer::of(Answer::Int); v.real = rb->resval.rint; break;
          case RTLONG: v = Answer::of(Answer::Int); v.real = static_cast<double>(rb->resval.rlong); break;
          case RTSTR: v = Answer::makeText(rb->resval.rstring ? rb->resval.rstring : ""); break;
          case RTENAME: v = Answer::of(Answer::Entity); v.name[0] = rb->resval.rlname[0]; v.name[1] = rb->resval.rlname[1]; break;
          case RTPICKS: v = Answer::of(Answer::Picks); v.name[0] = rb->resval.rlname[0]; v.name[1] = rb->resval.rlname[1]; break;
          default: break;
        }
      }
      // The values have been copied into v by now, so the result chain can be released before
      // returning.
      acutRelRb(rb);
      v.fromCode = true;  // already echoed
      return v;
    }
    echoAnswer(a, fromUser);
    return a;
  }
}

namespace {

// Records the cancel before reporting it; readInput returns through here wherever it detects a
// cancel itself.
int cancelled() {
  noteCancel();
  return RTCAN;
}

// Integer answers carry their value in the real field as well, so one read serves both kinds.
bool numberOf(const Answer& a, double& v) {
  if (a.kind == Answer::Real || a.kind == Answer::Int) {
    v = a.real;
    return true;
  }
  return false;
}

// A picked entity counts as a point only if the pick position came with it. Text is parsed as
// coordinates, and p is meaningful only when this returns true.
bool pointOf(const Answer& a, AcGePoint3d& p) {
  if (a.kind == Answer::Point || (a.kind == Answer::Entity && a.hasPoint) || a.kind == Answer::Cursor) {
    p = a.point;
    return true;
  }
  if (a.kind == Answer::Text) return parsePointText(a.text, p);
  return false;
}

// Zero and sign checks of numbers; prints the host's message when the value is refused.
bool valueAllowed(double v, int flags) {
  // The combined case comes first so that one message names both limits: with both flags, 0 and -5
  // are refused here. With RSG_NONEG alone, 0 passes.
  if ((flags & RSG_NOZERO) && (flags & RSG_NONEG) && v <= 0) {
    printText("\nValue must be positive and nonzero.");
    return false;
  }
  if ((flags & RSG_NOZERO) && v == 0) {
    printText("\nValue must be nonzero.");
    return false;
  }
  if ((flags & RSG_NONEG) && v < 0) {
    printText("\nValue must be positive.");
    return false;
  }
  return true;
}

// Converts an angle as the user states it into one measured counterclockwise from the X axis. With
// ANGBASE at 90 degrees, 30 becomes 120, or 60 when ANGDIR is nonzero.
double userAngleToAbsolute(double a) {
  double base = getSysVarReal("ANGBASE", 0.0);
  bool clockwise = getSysVarInt("ANGDIR", 0) != 0;
  return clockwise ? base - a : base + a;
}

double normalize(double a) {
  double r = std::fmod(a, 2 * kPi);
  // fmod keeps the sign of its argument, so a negative remainder needs one more turn: -90 degrees
  // becomes 270.
  if (r < 0) r += 2 * kPi;
  return r;
}

}  // namespace

// Reads one value of the wanted kind and fills the matching field of out. Returns RTNORM for a
// value, RTNONE for an empty answer, RTKWORD for a keyword given in place of a value, and RTCAN on
// cancel or end of input. Every refusal prints its reason and continues the loop, so callers never
// receive an invalid value.
int readInput(Want want, const double* base, const char* promptText, InputValue& out) {
  // Taken before the first prompt, so a transparent command run at that prompt does not consume
  // these settings, and they still apply when the prompt is repeated.
  InitGet ig = takeInitGet();
  std::string prompt = promptText ? promptText : "";
  ReadMode mode = want == Want::StringLine ? ReadMode::Line
                  : want == Want::StringWord ? ReadMode::Word
                                             : ReadMode::Command;
  bool isString = want == Want::StringLine || want == Want::StringWord;
  bool pointLike = want == Want::Point || want == Want::Corner || want == Want::Dist || want == Want::Angle ||
                   want == Want::Orient || want == Want::Included;
  Units units = currentUnits();
  bool overridden = false;
  bool hasSnapOverride = false;
  int snapOverride = 0;
  bool hasAngleOverride = false;
  double angleOverride = 0;
  bool again = false;
  for (;;) {
    // Asked again (after a refusal said why): the prompt on a line of its own.
    std::string shown = overridden ? std::string() : prompt;
    if (again && !shown.empty() && shown[0] != '\n') shown.insert(0, "\n");
    again = true;
    Answer a = askAnswer(shown, mode, !isString);
    overridden = false;
    if (a.kind == Answer::End || a.kind == Answer::Cancel) return cancelled();

    // Handled before the empty check: an empty string is a valid result with RTNORM, not RTNONE.
    // An answer that is not text is given in its display form.
    if (isString) {
      out.text = a.kind == Answer::Text ? a.text : a.display();
      return RTNORM;
    }

    if (a.kind == Answer::Text && a.text.empty()) {
      if (ig.flags & RSG_NONULL) {
        printText(want == Want::Point || want == Want::Corner ? "\nRequires a point." : "\nRequires a value.");
        continue;
      }
      return RTNONE;
    }

    std::string keyword;
    int bits = 0;
    // Keywords are tried first, so one that is spelled like an object snap name wins over the
    // snap.
    if (pointLike && a.kind == Answer::Text && !ig.match(a.text, keyword) && parseSnapOverride(a.text, bits)) {
      out.osnap = upper(a.text[0] == '_' ? a.text.substr(1) : a.text);
      hasSnapOverride = true;
      snapOverride = bits;
      overridden = true;
      continue;
    }
    // Object snaps of a point answer: the override typed before it, else the running snaps
    // (not for a point typed at the terminal). A deferred tangent keeps the pick.
    auto snapped = [&](AcGePoint3d& p) {
      int modes = hasSnapOverride ? snapOverride : a.typed || !out.snaps ? 0 : runningSnaps();
      if (hasSnapOverride && out.deferTangent && (snapOverride & kSnapTan)) modes = 0;
      // An override serves a single point; the next one falls back to the running snaps.
      hasSnapOverride = false;
      AcGePoint3d from = base ? AcGePoint3d(base) : AcGePoint3d();
      AcGePoint3d s;
      // When no snap is found the point stays as given.
      if (modes && snapPoint(modes, p, base ? &from : nullptr, s)) p = s;
    };
    bool pointSnapped = false;
    // "<angle": the next point lies on the ray at that angle from the base (or LASTPOINT).
    double overrideAngle = 0;
    if ((want == Want::Point || want == Want::Corner || want == Want::Dist) && a.kind == Answer::Text &&
        a.text.size() > 1 && a.text[0] == '<' && stringToAngle(a.text.substr(1), units.aunits, overrideAngle)) {
      printText("\nAngle Override: " + angleToString(overrideAngle, units.aunits, units.auprec));
      // The echo above shows the angle as the user stated it; the projection below needs it
      // measured from the X axis.
      angleOverride = userAngleToAbsolute(overrideAngle);
      hasAngleOverride = true;
      overridden = true;
      continue;
    }
    if (hasAngleOverride) {
      AcGePoint3d p;
      if (pointOf(a, p)) {
        snapped(p);
        if (loopCancelled()) return cancelled();
        AcGePoint3d from = base ? AcGePoint3d(base) : lastPoint();
        AcGeVector3d dir(std::cos(angleOverride), std::sin(angleOverride), 0);
        // Projects the point onto the line through the base. From (0,0) at 45 degrees, a pick at
        // (10,0) gives about 7.07 along, hence (5,5). A pick behind the base gives a negative
        // length and stays on the same line.
        double along = (p - from).dotProduct(dir);
        p = from + dir * along;
        a = Answer::of(Answer::Point);
        a.point = p;
      } else {
        double d = 0;
        // A bare distance is laid off along the angle: 5 at 90 degrees from (2,3) gives (2,8). For
        // Want::Dist the typed number is already the answer, so it is left alone.
        if (want != Want::Dist && a.kind == Answer::Text && stringToDistance(a.text, units.lunits, d)) {
          AcGePoint3d from = base ? AcGePoint3d(base) : lastPoint();
          a = Answer::of(Answer::Point);
          a.point = from + AcGeVector3d(std::cos(angleOverride), std::sin(angleOverride), 0) * d;
        }
      }
      // The override ends with this answer even if it was a keyword. Marking the point as snapped
      // keeps the cases below from pulling it off the line again.
      hasAngleOverride = false;
      pointSnapped = true;
    }

    // Runs only after the answer failed to read as a value, so a keyword that also parses as a
    // value loses to it. Returns 0 when the text is no keyword; with RSG_OTHER set, arbitrary text
    // is passed on as RTKWORD.
    auto tryKeyword = [&]() -> int {
      if (a.kind != Answer::Text) return 0;
      if (ig.match(a.text, keyword)) {
        setPendingInput(keyword);
        out.text = keyword;
        return RTKWORD;
      }
      if (ig.flags & RSG_OTHER) {
        setPendingInput(a.text);
        out.text = a.text;
        return RTKWORD;
      }
      return 0;
    };

    // At a prompt for a number a decimal comma is no point: it is refused as no number.
    const bool commaNumber = (ig.flags & RSG_NUMBER) && a.kind == Answer::Text && isDecimalCommaForm(a.text);
    // A value beyond its range: the reason said, the prompt asked again.
    auto outOfRange = [](double v) {
      const std::string reason = rangeReason(v, NumberRange());
      if (reason.empty()) return false;
      printText("\n" + reason);
      return true;
    };
    // A number typed beyond what a double holds ("1e309", "1e-400") is refused as beyond the
    // range, as every number prompt refuses it.
    auto beyondRange = [&]() {
      if (a.kind != Answer::Text) return false;
      const std::string reason = beyondRangeReason(a.text, NumberRange());
      if (reason.empty()) return false;
      printText("\n" + reason);
      return true;
    };

    switch (want) {
      case Want::Point:
      case Want::Corner: {
        AcGePoint3d p;
        if (!commaNumber && pointOf(a, p)) {
          if (!pointSnapped) snapped(p);
          if (loopCancelled()) return cancelled();  // the snap stopped at the cancel point
          // A coordinate beyond a drawing's reach, as a number would be.
          const double farthest = std::fabs(p.x) >= std::fabs(p.y) && std::fabs(p.x) >= std::fabs(p.z) ? p.x
                                  : std::fabs(p.y) >= std::fabs(p.z)                                  ? p.y
                                                                                                       : p.z;
          // Checking the coordinate of largest magnitude covers all three: for (3,-8,5) only -8 is
          // tested.
          if (outOfRange(farthest)) continue;
          out.point = p;
          // Set only once the point is accepted, because a later angle override without a base
          // starts from it.
          setLastPoint(p);
          return RTNORM;
        }
        if (int k = tryKeyword()) return k;
        printText(ig.locals.empty() ? "\nInvalid point." : "\nPoint or option keyword required.");
        continue;
      }
      case Want::Dist: {
        double v = 0;
        AcGePoint3d p;
        // A comma, "<" or "@" marks point text, so "3,4" skips the distance parser and is read as
        // a point below.
        bool have = numberOf(a, v) || (a.kind == Answer::Text && a.text.find_first_of(",<@") == std::string::npos &&
                                       stringToDistance(a.text, units.lunits, v));
        if (!have && !commaNumber && pointOf(a, p)) {
          if (!pointSnapped) snapped(p);
          if (loopCancelled()) return cancelled();  // the snap stopped at the cancel point
          AcGePoint3d from;
          if (base) {
            from = AcGePoint3d(base);
          } else {
            from = p;
            InitGet keep = ig;
            InputValue second;
            // The nested call takes the pending settings, so it is handed just the 2D flag.
            // Keywords and the ban on empty answers do not carry over, and Enter at the second
            // point ends the whole call with RTNONE.
            pendingInitGet() = InitGet();
            pendingInitGet().flags = ig.flags & RSG_2D;
            int rc = readInput(Want::Point, nullptr, "\nSpecify second point: ", second);
            if (rc != RTNORM) return rc == RTNONE ? RTNONE : rc;
            ig = keep;
            p = second.point;
          }
          AcGeVector3d d = p - from;
          // The height difference is dropped for 2D distances: from (0,0,0) to (3,4,12) measures 5
          // instead of 13.
          if (ig.flags & RSG_2D) d.z = 0;
          v = d.length();
          have = true;
        }
        if (!have) {
          if (int k = tryKeyword()) return k;
          if (!beyondRange()) printText("\nRequires numeric distance or second point.");
          continue;
        }
        // The range check goes first and short-circuits, so a refused value prints one message.
        if (outOfRange(v) || !valueAllowed(v, ig.flags)) continue;
        out.real = v == 0 ? 0.0 : v;  // -0 is 0
        return RTNORM;
      }
      case Want::Angle:
      case Want::Orient:
      case Want::Included: {
        double v = 0;
        AcGePoint3d p;
        bool have = false;
        bool typed = false;
        if (numberOf(a, v) || (a.kind == Answer::Text && a.text.find_first_of(",<@") == std::string::npos &&
                               stringToAngle(a.text, units.aunits, v))) {
          // A number from an expression or from code is read as if typed, in the drawing's angle
          // units: with decimal degrees, 90 becomes a quarter turn in radians.
          if (a.kind != Answer::Text) stringToAngle(formatReal(v), units.aunits, v);
          if (outOfRange(v)) continue;
          v = userAngleToAbsolute(v);
          have = true;
          typed = true;
        } else if (!commaNumber && pointOf(a, p)) {
          if (!pointSnapped) snapped(p);
          if (loopCancelled()) return cancelled();  // the snap stopped at the cancel point
          AcGePoint3d from;
          if (base) {
            from = AcGePoint3d(base);
          } else {
            from = p;
            InputValue second;
            int rc = readInput(Want::Point, nullptr, "\nSpecify second point: ", second);
            if (rc != RTNORM) return rc;
            p = second.point;
          }
          // Both points are copied to plain arrays for acutAngle; its result is already measured
          // from the X axis, so the user's base and direction are not applied as they are for a
          // typed angle.
          ads_point f = {from.x, from.y, from.z}, t = {p.x, p.y, p.z};
          v = acutAngle(f, t);
          have = true;
        }
        if (!have) {
          if (int k = tryKeyword()) return k;
          if (!beyondRange()) printText("\nRequires numeric angle or second point.");
          continue;
        }
        // Only Orient keeps the absolute angle. With ANGBASE at 90 degrees, a typed 30 is 120 by
        // now: Orient returns 120, Angle returns 30. With ANGDIR clockwise it is 60, so Angle gets
        // -30 and normalizes it to 330.
        if (want != Want::Orient) v -= getSysVarReal("ANGBASE", 0.0);
        if (want != Want::Included || !typed) v = normalize(v);  // a typed included angle keeps its sign and size
        // Only the zero check applies to angles; a typed included angle may be negative even under
        // RSG_NONEG.
        if (!valueAllowed(v, ig.flags & RSG_NOZERO)) continue;
        out.real = v;
        return RTNORM;
      }
      case Want::Real: {
        double v = 0;
        // The fixed format argument, unlike units.lunits elsewhere, makes a real read the same way
        // whatever linear units the drawing uses.
        bool have = numberOf(a, v) || (a.kind == Answer::Text && stringToDistance(a.text, 2, v));
        if (!have) {
          if (int k = tryKeyword()) return k;
          if (!beyondRange()) printText("\nRequires a real value.");
          continue;
        }
        if (outOfRange(v) || !valueAllowed(v, ig.flags)) continue;
        out.real = v == 0 ? 0.0 : v;  // -0 is 0
        return RTNORM;
      }
      case Want::Int: {
        double v = 0;
        bool have = numberOf(a, v);
        if (!have && a.kind == Answer::Text) {
          char* end = nullptr;
          long n = std::strtol(a.text.c_str(), &end, 10);
          // The whole text must be consumed, so "12.5" and "12a" are not integers and go on to the
          // keyword test. A number too large for long is clamped by strtol and refused by the
          // range check below.
          have = !a.text.empty() && *end == '\0';
          v = static_cast<double>(n);
        }
        // A real result of 2.0 is accepted as an integer, 2.5 is not.
        if (have && std::floor(v) != v) have = false;
        if (!have) {
          if (int k = tryKeyword()) return k;
          printText("\nRequires an integer value.");
          continue;
        }
        if (v < -32768 || v > 32767) {  // what an integer answer holds, within what the prompt takes
          // The lower limit in the message follows the flags: -32768 normally, 0 when negatives
          // are barred, 1 when zero is barred too.
          const double low = !(ig.flags & RSG_NONEG) ? -32768 : (ig.flags & RSG_NOZERO) ? 1 : 0;
          printText("\n" + rangeReason(v, NumberRange{low, 32767}));
          continue;
        }
        if (!valueAllowed(v, ig.flags)) continue;
        out.integer = static_cast<int>(v);
        return RTNORM;
      }
      case Want::Kword: {
        if (a.kind == Answer::Text && ig.match(a.text, keyword)) {
          setPendingInput(keyword);
          out.text = keyword;
          // Here the keyword is the requested value, so it returns RTNORM; RTKWORD is for keywords
          // given in place of another value.
          return RTNORM;
        }
        if (a.kind == Answer::Text && (ig.flags & RSG_OTHER)) {
          setPendingInput(a.text);
          out.text = a.text;
          return RTNORM;
        }
        printText("\nInvalid option keyword.");
        continue;
      }
      default:
        return RTERROR;
    }
  }
}

// Replaces the stored settings as a whole, so flags and keywords from an earlier call that were
// not used are dropped.
void setInitGet(int flags, const std::string& keywords) {
  InitGet g;
  g.flags = flags;
  g.keywords = keywords;
  g.parse(keywords);
  pendingInitGet() = g;
}

}  // namespace cad

namespace {

// size includes the terminator. "HELLO" into 4 bytes leaves "HEL" and returns RTINPUTTRUNCATED, so
// the result is terminated even when cut short.
int copyText(const std::string& text, char* result, size_t size) {
  if (!result || size == 0) return RTERROR;
  if (text.size() + 1 > size) {
    std::memcpy(result, text.data(), size - 1);
    result[size - 1] = '\0';
    return RTINPUTTRUNCATED;
  }
  std::memcpy(result, text.c_str(), text.size() + 1);
  return RTNORM;
}

// pt may be null, meaning no base point. result is written only on RTNORM, so it keeps its old
// contents after a cancel, an empty answer or a keyword.
int pointCall(cad::Want want, const ads_point pt, const char* prompt, ads_point result) {
  cad::InputValue v;
  int rc = cad::readInput(want, pt, prompt, v);
  if (rc == RTNORM && result) {
    result[0] = v.point.x;
    result[1] = v.point.y;
    result[2] = v.point.z;
  }
  return rc;
}

int realCall(cad::Want want, const ads_point pt, const char* prompt, ads_real* result) {
  cad::InputValue v;
  int rc = cad::readInput(want, pt, prompt, v);
  if (rc == RTNORM && result) *result = v.real;
  return rc;
}

}  // namespace

int acedInitGet(int val, const char* kwl) {
  cad::setInitGet(val, kwl ? kwl : "");
  return RTNORM;
}

int acedGetPoint(const ads_point pt, const char* prompt, ads_point result) {
  return pointCall(cad::Want::Point, pt, prompt, result);
}

int acedGetCorner(const ads_point pt, const char* prompt, ads_point result) {
  // A corner needs its opposite corner as base, so a null one is refused before anything is asked.
  if (!pt) return RTERROR;
  return pointCall(cad::Want::Corner, pt, prompt, result);
}

int acedGetDist(const ads_point pt, const char* prompt, ads_real* result) {
  return realCall(cad::Want::Dist, pt, prompt, result);
}

int acedGetAngle(const ads_point pt, const char* prompt, ads_real* result) {
  return realCall(cad::Want::Angle, pt, prompt, result);
}

int acedGetOrient(const ads_point pt, const char* prompt, ads_real* result) {
  return realCall(cad::Want::Orient, pt, prompt, result);
}

int acedGetReal(const char* prompt, ads_real* result) { return realCall(cad::Want::Real, nullptr, prompt, result); }

int acedGetInt(const char* prompt, int* result) {
  cad::InputValue v;
  int rc = cad::readInput(cad::Want::Int, nullptr, prompt, v);
  if (rc == RTNORM && result) *result = v.integer;
  return rc;
}

// The caller's buffer must hold at least 133 bytes: 132 characters and the terminator.
int acedGetString(int cronly, const char* prompt, char* result) { return acedGetString(cronly, prompt, result, 133); }

int acedGetString(int cronly, const char* prompt, char* result, size_t bufLen) {
  cad::takeInitGet();  // initget does not apply to strings
  cad::InputValue v;
  int rc = cad::readInput(cronly ? cad::Want::StringLine : cad::Want::StringWord, nullptr, prompt, v);
  // On a cancel the buffer is left untouched.
  if (rc != RTNORM) return rc;
  return copyText(v.text, result, bufLen);
}

int acedGetString(int cronly, const char* prompt, std::string& result) {
  cad::takeInitGet();
  cad::InputValue v;
  int rc = cad::readInput(cronly ? cad::Want::StringLine : cad::Want::StringWord, nullptr, prompt, v);
  if (rc == RTNORM) result = v.text;
  return rc;
}

int acedGetKword(const char* prompt, char* result) { return acedGetKword(prompt, result, 133); }

int acedGetKword(const char* prompt, char* result, size_t bufLen) {
  cad::InputValue v;
  int rc = cad::readInput(cad::Want::Kword, nullptr, prompt, v);
  // Enter clears the buffer so that a keyword from an earlier call is not mistaken for the answer.
  if (rc == RTNONE && result && bufLen) result[0] = '\0';
  if (rc != RTNORM) return rc;
  return copyText(v.text, result, bufLen);
}

int acedGetInput(char* str) { return acedGetInput(str, 133); }

// Asks nothing: it copies the pending input, which readInput sets when it accepts a keyword or,
// under RSG_OTHER, other text.
int acedGetInput(char* str, size_t bufLen) { return copyText(cad::pendingInput(), str, bufLen); }
