// Temporary graphics and interactive loops: acedGrRead from the input, acedGrDraw and acedGrVecs
// with a screen model (XOR ink draws and erases), acedRedraw, and acedDragGen with its sampler.
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>

#include "cad/convert.h"
#include "cad/entlist.h"
#include "cad/input.h"
#include "cad/selection.h"
#include "cad/terminal.h"
#include "getinput_internal.h"
#include "internal.h"
#include "osnap.h"

namespace cad {

namespace {

// Keeps an in-memory model of the temporary graphics on screen and runs the two interactive loops
// that read the user's input. Drawing and redraw calls change one shared Screen and add a line to
// its log, and the query functions read the same state back. acedGrRead turns answers into single
// events and parks typed characters in Screen, so later calls deliver those before they read new
// input. acedDragGen hands cursor positions and the final point to the caller's sampler until a
// point, a keyword, an empty answer or a cancel ends the drag.
struct Screen {
  std::vector<std::string> log;
  std::map<std::string, int> vectors;  // key -> count on screen
  std::map<long, int> redraw;          // entity name -> last redraw mode
  std::deque<std::pair<int, int>> pendingKeys;  // grread events still to deliver (type, value)
};

// Allocated on first use and not deleted, so no destructor runs at exit and late callers still
// find it.
Screen& screen() {
  static auto* s = new Screen;
  return *s;
}

std::string pointText(const AcGePoint3d& p) { return formatReal(p.x) + "," + formatReal(p.y) + "," + formatReal(p.z); }

// The two ends are put in text order, so a vector drawn from b to a has the same key as one from a
// to b and can erase it. Points that print alike count as the same point.
std::string vectorKey(const AcGePoint3d& a, const AcGePoint3d& b) {
  std::string ka = pointText(a), kb = pointText(b);
  return ka < kb ? ka + ";" + kb : kb + ";" + ka;
}

// Colour 0 removes the vector, the XOR colours toggle it and other colours put it on the screen.
void drawVector(const AcGePoint3d& a, const AcGePoint3d& b, int color) {
  Screen& s = screen();
  std::string key = vectorKey(a, b);
  if (color == 0) {
    s.vectors.erase(key);
  } else if (color == -1 || color == 256 || color == -256) {
    // XOR ink: drawing a vector that is on the screen erases it.
    auto it = s.vectors.find(key);
    // Drawn twice with colour -1, a vector is added and then removed, so the count goes from 0 to
    // 1 and back to 0.
    if (it != s.vectors.end()) s.vectors.erase(it);
    else s.vectors[key] = 1;
  } else {
    // Set rather than added up: the same vector drawn twice in colour 7 is still one entry.
    s.vectors[key] = 1;
  }
}

}  // namespace

const std::vector<std::string>& graphicsLog() { return screen().log; }
int screenVectorCount() { return static_cast<int>(screen().vectors.size()); }
// Answers 0 for an entity that has no redraw recorded. Only the first long of the name is looked
// up, as acedRedraw stores it.
int redrawState(const ads_name ent) {
  auto it = screen().redraw.find(ent[0]);
  return it == screen().redraw.end() ? 0 : it->second;
}
void clearGraphics() {
  Screen& s = screen();
  s.log.clear();
  s.vectors.clear();
  s.redraw.clear();
  s.pendingKeys.clear();
}
// Log lines and vectors carry no drawing, so they go altogether. Redraw modes go for entities of
// `db` and for ids that no longer lead to a database.
void dropGraphicsOf(AcDbDatabase* db) {
  Screen& s = screen();
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<std::string>().swap(s.log);
  s.vectors.clear();
  for (auto it = s.redraw.begin(); it != s.redraw.end();) {
    // the key is the first long of the entity's name: its id
    AcDbDatabase* owner = AcDbObjectId::fromRaw(static_cast<int32_t>(it->first)).database();
    // erase() answers the next position, so the loop header has no step of its own.
    it = !owner || owner == db ? s.redraw.erase(it) : std::next(it);
  }
}

}  // namespace cad

int acedGrRead(int track, int* type, struct resbuf* result) {
  using cad::Answer;
  cad::Screen& s = cad::screen();
  if (!type || !result) return RTERROR;
  result->rbnext = nullptr;
  for (;;) {
    // Tested on each turn and before the queue, so characters typed ahead are not delivered to a
    // cancelled command.
    if (cad::commandCancelled()) {  // a cancelled command reads nothing more
      cad::input().cancelledAnswer();
      return RTCAN;
    }
    // One key per call: the text "ab" comes out as (2, 97), (2, 98) and (2, 13) over three calls,
    // before any new answer is read.
    if (!s.pendingKeys.empty()) {
      auto [t, v] = s.pendingKeys.front();
      s.pendingKeys.pop_front();
      *type = t;
      result->restype = RTSHORT;
      result->resval.rint = static_cast<short>(v);
      s.log.push_back("grread " + std::to_string(t) + " " + std::to_string(v));
      return RTNORM;
    }
    Answer a = cad::input().next(cad::ReadMode::Word);
    if (a.kind == Answer::End || a.kind == Answer::Cancel) {
      s.log.push_back("grread cancel");
      cad::noteCancel();
      return RTCAN;
    }
    AcGePoint3d p;
    if (a.kind == Answer::Cursor) {
      // Cursor positions are reported only when bit 1 of `track` is set; otherwise the loop waits
      // for the next answer.
      if (!(track & 1)) continue;
      *type = 5;
      p = a.point;
    } else if (a.kind == Answer::Event) {
      *type = a.eventType;
      result->restype = RTSHORT;
      result->resval.rint = static_cast<short>(a.eventValue);
      s.log.push_back("grread " + std::to_string(a.eventType) + " " + std::to_string(a.eventValue));
      // Text that reads as a point is tried before the keyboard branch, so typed coordinates
      // arrive as a pick (type 3) and not as keys.
      return RTNORM;
    } else if (a.kind == Answer::Point || (a.kind == Answer::Text && cad::parsePointText(a.text, p))) {
      if (a.kind == Answer::Point) p = a.point;
      *type = 3;
    } else if (a.kind == Answer::Text) {
      // Keyboard: "!text" or any other text types its characters, then Enter.
      std::string keys = !a.text.empty() && a.text[0] == '!' ? a.text.substr(1) : a.text;
      // Taken as unsigned char so that bytes above 127 give codes 128 to 255 and not negative
      // ones.
      for (unsigned char c : keys) s.pendingKeys.push_back({2, c});
      // Enter is queued even when there are no characters, so an empty text still yields one
      // event.
      s.pendingKeys.push_back({2, 13});
      continue;
    } else {
      continue;
    }
    result->restype = RT3DPOINT;
    result->resval.rpoint[0] = p.x;
    result->resval.rpoint[1] = p.y;
    result->resval.rpoint[2] = p.z;
    s.log.push_back("grread " + std::to_string(*type) + " " + cad::pointText(p));
    return RTNORM;
  }
}

// `hl` shows only in the log line; the screen model keeps no highlight.
int acedGrDraw(const ads_point from, const ads_point to, int color, int hl) {
  if (!from || !to) return RTERROR;
  AcGePoint3d a(from), b(to);
  cad::screen().log.push_back("grdraw " + cad::pointText(a) + " " + cad::pointText(b) + " " + std::to_string(color) +
                              (hl ? " hl" : ""));
  cad::drawVector(a, b, color);
  return RTNORM;
}

// A colour in the list holds for the vectors after it until the next colour; 7 applies before the
// first. Anything else must come as two points in a row, or the call stops with RTERROR.
int acedGrVecs(const struct resbuf* vlist, ads_matrix mat) {
  int color = 7;
  int segments = 0;
  AcGeMatrix3d m;
  if (mat)
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) m.entry[r][c] = mat[r][c];
  for (const resbuf* rb = vlist; rb; rb = rb->rbnext) {
    if (rb->restype == RTSHORT) {
      color = rb->resval.rint;
      continue;
    }
    if (rb->restype != RTPOINT && rb->restype != RT3DPOINT) return RTERROR;
    const resbuf* second = rb->rbnext;
    if (!second || (second->restype != RTPOINT && second->restype != RT3DPOINT)) return RTERROR;
    // An RTPOINT has two coordinates only, so its z is taken as 0 and not read.
    AcGePoint3d a(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->restype == RTPOINT ? 0.0 : rb->resval.rpoint[2]);
    AcGePoint3d b(second->resval.rpoint[0], second->resval.rpoint[1],
                  second->restype == RTPOINT ? 0.0 : second->resval.rpoint[2]);
    if (mat) {
      a.transformBy(m);
      b.transformBy(m);
    }
    cad::drawVector(a, b, color);
    ++segments;
    // Moves onto the second point, and the loop then steps past it: p1 p2 p3 p4 gives the two
    // vectors p1-p2 and p3-p4, not a chain of three.
    rb = second;
  }
  cad::screen().log.push_back("grvecs " + std::to_string(segments));
  return RTNORM;
}

// Without an entity the vectors are cleared whatever the mode is, while recorded redraw modes
// stay. With one, the mode must be 1 to 4.
int acedRedraw(const ads_name ent, int mode) {
  cad::Screen& s = cad::screen();
  if (!ent) {
    s.vectors.clear();
    s.log.push_back("redraw " + std::to_string(mode));
    return RTNORM;
  }
  AcDbObjectId id;
  if (acdbGetObjectId(id, ent) != Acad::eOk || id.isNull()) return RTERROR;
  if (mode < 1 || mode > 4) return RTERROR;
  s.redraw[ent[0]] = mode;
  s.log.push_back("redraw " + id.handle().ascii() + " " + std::to_string(mode));
  return RTNORM;
}

// `p` is written only when the drag ends with RTNORM.
int acedDragGen(const ads_name ss, const char* pmt, int cursor, int (*scnf)(ads_point pt, ads_matrix mt), ads_point p) {
  using cad::Answer;
  (void)cursor;
  if (!scnf || !p) return RTERROR;
  long len = 0;
  if (ss && acedSSLength(ss, &len) != RTNORM) return RTERROR;
  // Taken once before the loop, because taking disarms it: the same keywords and flags serve each
  // prompt of this drag.
  cad::InitGet ig = cad::takeInitGet();
  cad::Screen& s = cad::screen();
  s.log.push_back("drag start " + std::to_string(len));
  std::string prompt = pmt ? pmt : "";
  // Calls the sampler with an identity matrix and takes the point back from it, so the sampler may
  // move the position.
  auto sample = [&](AcGePoint3d& at) {
    ads_point pt = {at.x, at.y, at.z};
    ads_matrix mt;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) mt[r][c] = r == c ? 1.0 : 0.0;
    int rc = scnf(pt, mt);
    at = AcGePoint3d(pt);
    s.log.push_back("drag sample " + cad::pointText(at) + " " + std::to_string(rc));
    return rc;
  };
  bool promptShown = false;
  bool hasSnapOverride = false;
  int snapOverride = 0;
  for (;;) {
    // Cursor positions do not show the prompt again.
    Answer a = cad::askAnswer(promptShown ? std::string() : prompt, cad::ReadMode::Command, true);
    promptShown = true;
    if (a.kind == Answer::End || a.kind == Answer::Cancel) {
      s.log.push_back("drag cancel");
      cad::noteCancel();
      return RTCAN;
    }
    if (a.kind == Answer::Cursor) {
      AcGePoint3d at = a.point;
      int rc = sample(at);
      // RTNORM and RTNONE both let the drag go on; RTCAN is passed to the caller and other codes
      // become RTERROR.
      if (rc != RTNORM && rc != RTNONE) return rc == RTCAN ? RTCAN : RTERROR;
      continue;
    }
    if (a.kind == Answer::Text && a.text.empty()) {
      s.log.push_back("drag none");
      return RTNONE;
    }
    std::string keyword;
    int bits = 0;
    // Keywords are tried first, so a keyword spelled like a snap name stays a keyword. The
    // override waits for the next point.
    if (a.kind == Answer::Text && !ig.match(a.text, keyword) && cad::parseSnapOverride(a.text, bits)) {
      hasSnapOverride = true;
      snapOverride = bits;
      continue;
    }
    AcGePoint3d at;
    bool isPoint = a.kind == Answer::Point || (a.kind == Answer::Entity && a.hasPoint) ||
                   (a.kind == Answer::Text && cad::parsePointText(a.text, at));
    // For text, parsePointText has already filled `at`.
    if (a.kind != Answer::Text) at = a.point;
    if (isPoint) {
      // The final point snaps as every point input does; cursor positions do not.
      int modes = hasSnapOverride ? snapOverride : a.typed ? 0 : cad::runningSnaps();
      AcGePoint3d snapped;
      if (modes && cad::snapPoint(modes, at, nullptr, snapped)) at = snapped;
      if (cad::loopCancelled()) {  // the snap stopped at the cancel point
        cad::noteCancel();
        return RTCAN;
      }
      // The final point also goes through the sampler, and `p` receives it as the sampler left it.
      int rc = sample(at);
      if (rc != RTNORM && rc != RTNONE) return rc == RTCAN ? RTCAN : RTERROR;
      p[0] = at.x;
      p[1] = at.y;
      p[2] = at.z;
      s.log.push_back("drag end " + cad::pointText(at));
      return RTNORM;
    }
    if (a.kind == Answer::Text) {
      std::string keyword;
      if (ig.match(a.text, keyword)) {
        // The return code says only that a keyword was chosen; its text is left as pending input
        // for the caller to fetch.
        cad::setPendingInput(keyword);
        return RTKWORD;
      }
      if (ig.flags & RSG_OTHER) {
        cad::setPendingInput(a.text);
        return RTSTR;
      }
    }
    cad::printText("\nInvalid point.");
    // A refused answer shows the prompt again and drops the override typed before it.
    promptShown = false;
    hasSnapOverride = false;
  }
}
