// The input stack: acedCommand feeds over the typed input (queued text, the script, the
// terminal), the script rules for cutting answers, "%" lines for dialogs and message boxes.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <string_view>

#include "cad/budgets.h"
#include "cad/convert.h"
#include "cad/terminal.h"
#include "internal.h"
#include "win/recorder.h"

namespace cad {

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

bool equalsNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

std::string formatReal(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.16g", v);
  double back = std::strtod(buf, nullptr);
  for (int prec = 6; prec < 16; ++prec) {
    char shortBuf[64];
    std::snprintf(shortBuf, sizeof shortBuf, "%.*g", prec, v);
    if (std::strtod(shortBuf, nullptr) == back) return shortBuf;
  }
  return buf;
}

std::string Answer::display() const {
  switch (kind) {
    case Text: return text;
    case Point:
      return formatReal(point.x) + "," + formatReal(point.y) + "," + formatReal(point.z);
    case Real: return formatReal(real);
    case Int: return std::to_string(static_cast<long>(real));
    case Entity: {
      char buf[48];
      std::snprintf(buf, sizeof buf, "<Entity name: %lx>", static_cast<unsigned long>(name[0]));
      return buf;
    }
    case Picks: return "<Selection set: " + std::to_string(name[0]) + ">";
    case Pause: return "\\";
    case Cancel:
    case End: return "*Cancel*";
    case Cursor: return "~" + formatReal(point.x) + "," + formatReal(point.y);
    case Event: return "&" + std::to_string(eventType) + ":" + std::to_string(eventValue);
  }
  return {};
}

Input& input() {
  static Input* in = new Input;
  return *in;
}

namespace {

// The UTF-8 byte order mark some editors write at the start of a text file: no input.
std::string_view withoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return text.substr(0, kMark.size()) == kMark ? text.substr(kMark.size()) : text;
}

}  // namespace

void Input::addScript(const std::string& text) {
  std::string t;
  t.reserve(text.size() + 1);
  for (char c : withoutByteOrderMark(text))
    if (c != '\r') t += c;
  if (!t.empty() && t.back() != '\n') t += '\n';
  // Text already read stays read; new text goes after what is queued.
  mBuf += t;
}

void Input::clear() {
  mBuf.clear();
  mPos = 0;
  mEnds = 0;
  mEndsTaken = 0;
  mStream = nullptr;
  mInteractive = false;
  mStreamStarted = false;
  mTokenLine = 0;
  mCounted = 0;
  mLines = 0;
  mQueuedEnd = 0;
  mLineAfterQueued = std::string::npos;
  mFeeds.clear();
  mHanded.clear();
  mAimed = false;
}

void Input::countLines(size_t to) {
  for (; mCounted < to && mCounted < mBuf.size(); ++mCounted)
    if (mBuf[mCounted] == '\n' && mCounted >= mQueuedEnd) ++mLines;
}

void Input::insertTyped(const std::string& text) {
  std::string t;
  for (char c : text)
    if (c != '\r') t += c;
  countLines(mPos);   // what was read before it, so that only queued text lies before mQueuedEnd
  if (mLineAfterQueued != std::string::npos && mLineAfterQueued >= mPos) mLineAfterQueued += t.size();
  else mLineAfterQueued = atLineStart() ? mPos + t.size() : std::string::npos;
  mQueuedEnd = std::max(mQueuedEnd, mPos) + t.size();
  mBuf.insert(mPos, t);
}

bool Input::fill() {
  if (mPos < mBuf.size()) return true;
  if (!mStream) return false;
  std::string line;
  if (!std::getline(*mStream, line)) {
    mStream = nullptr;
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (!mStreamStarted) line = std::string(withoutByteOrderMark(line));
  mStreamStarted = true;
  dropRead(mPos);  // keeps the buffer small
  mBuf += line + "\n";
  return true;
}

void Input::dropRead(size_t cut) {
  countLines(cut);
  mCounted -= cut;
  mBuf.erase(0, cut);
  mPos -= cut;
  mTokenStart = mTokenStart > cut ? mTokenStart - cut : 0;
  mQueuedEnd = mQueuedEnd > cut ? mQueuedEnd - cut : 0;
  if (mLineAfterQueued != std::string::npos)
    mLineAfterQueued = mLineAfterQueued >= cut ? mLineAfterQueued - cut : std::string::npos;
}

bool Input::exhausted() {
  for (;;) {
    if (mPos >= mBuf.size() && !fill()) return true;
    if (atLineStart()) takeDirectives(false);
    if (mPos < mBuf.size()) return false;
  }
}

bool Input::skipToLine(const std::string& line) {
  for (size_t at = mPos; at < mBuf.size();) {
    size_t end = mBuf.find('\n', at);
    if (end == std::string::npos) end = mBuf.size();
    if ((at == 0 || mBuf[at - 1] == '\n') && equalsNoCase(trim(mBuf.substr(at, end - at)), line)) {
      mPos = at;
      return true;
    }
    at = end + 1;
  }
  return false;
}

bool Input::nextLineAfterEmptyIs(const std::string& line) const {
  if (!mFeeds.empty() && !mFeeds.back().empty()) return false;
  if (mPos >= mBuf.size() || !atLineStart()) return false;
  for (size_t at = mPos; at < mBuf.size();) {
    size_t end = mBuf.find('\n', at);
    if (end == std::string::npos) end = mBuf.size();
    const std::string text = trim(mBuf.substr(at, end - at));
    if (!text.empty()) return equalsNoCase(text, line);
    at = end + 1;
  }
  return false;
}

bool Input::nextLineIs(const std::string& line) const {
  if (!mFeeds.empty() && !mFeeds.back().empty()) return false;
  if (mPos >= mBuf.size() || !atLineStart()) return false;
  size_t end = mBuf.find('\n', mPos);
  return equalsNoCase(trim(mBuf.substr(mPos, end == std::string::npos ? std::string::npos : end - mPos)), line);
}

void Input::handleDialogLine(const std::string& raw, int lineNumber) {
  std::string line = trim(raw.substr(1));
  std::string word = line, rest;
  size_t sp = line.find_first_of(" \t");
  if (sp != std::string::npos) {
    word = line.substr(0, sp);
    rest = trim(line.substr(sp));
  }
  std::string w = upper(word);
  if (w == "ANSWER") {
    mHanded.push_back({lineNumber, trim(raw), rest, true});
    win::answers().push(rest);
    return;
  }
  std::string forward = line;
  if (w == "PRESS") {
    std::string r = upper(rest);
    std::string id = r == "OK" ? "1" : r == "CANCEL" ? "2" : r == "YES" ? "6" : r == "NO" ? "7" : rest;
    forward = "click " + id;
  } else if (w == "SET") {
    size_t eq = rest.find('=');
    forward = eq == std::string::npos ? "set " + rest : "set " + trim(rest.substr(0, eq)) + " " + rest.substr(eq + 1);
  }
  if (mDialogSink) {
    mHanded.push_back({lineNumber, trim(raw), forward, false});
    mDialogSink(forward);
  } else win::recorder().record("dialog-input", {{"line", forward}, {"taken", "no"}});
}

void Input::takeDirectives(bool atRead) {
  while (mPos < mBuf.size() && atLineStart()) {
    char c = mBuf[mPos];
    if (c != ';' && c != '%') return;
    size_t end = mBuf.find('\n', mPos);
    if (end == std::string::npos) end = mBuf.size();
    std::string line = mBuf.substr(mPos, end - mPos);
    // The host's own lines wait for the next read, so that they act between two answers.
    std::string word, rest;
    bool host = c == '%' && hostScriptLine(line, word, rest);
    // Lines aimed at a modeless window ("%window NAME" and those after it) wait as well: they act
    // on the window the running prompt shows.
    const bool waits = host || (c == '%' && (word == "WINDOW" || mAimed));
    if (waits && !atRead) return;
    countLines(mPos);
    const int lineNumber = mPos >= mQueuedEnd ? mLines + 1 : 0;
    mPos = end < mBuf.size() ? end + 1 : end;
    if (host) {
      runHostScriptLine(word, rest, lineNumber);
    } else if (c == '%') {
      if (word == "WINDOW") mAimed = !rest.empty();
      // What a window types meanwhile goes in now, ahead of the lines after the action.
      const size_t mark = typedQueueMark();
      handleDialogLine(line, lineNumber);
      flushTypedQueueFrom(mark);
    }
  }
}

namespace {

bool parseEvent(const std::string& t, Answer& a) {
  // &T:V
  if (t.size() < 4 || t[0] != '&') return false;
  size_t colon = t.find(':');
  if (colon == std::string::npos) return false;
  char* end = nullptr;
  long type = std::strtol(t.c_str() + 1, &end, 10);
  if (end != t.c_str() + colon) return false;
  long value = std::strtol(t.c_str() + colon + 1, &end, 10);
  if (*end) return false;
  a.kind = Answer::Event;
  a.eventType = static_cast<int>(type);
  a.eventValue = static_cast<int>(value);
  return true;
}

bool parseCursor(const std::string& t, Answer& a) {
  if (t.size() < 2 || t[0] != '~') return false;
  double v[3] = {0, 0, 0};
  int n = 0;
  size_t start = 1;
  while (n < 3) {
    size_t comma = t.find(',', start);
    std::string part = t.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (!stringToDistance(part, 2, v[n])) return false;
    ++n;
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  if (n < 2) return false;
  a.kind = Answer::Cursor;
  a.point = AcGePoint3d(v[0], v[1], v[2]);
  return true;
}

}  // namespace

Answer Input::readText(ReadMode mode) {
  // A long script (a day of drawings) and the text code queued in front of it leave the buffer as
  // they are read; the character before the next stays (it tells whether a line starts there).
  if (mPos > kReadKept) dropRead(mPos - 1);
  for (;;) {
    if (mPos >= mBuf.size() && !fill()) return Answer::of(Answer::End);
    if (atLineStart()) takeDirectives(true);
    if (mPos < mBuf.size()) break;
  }
  mTokenStart = mPos;
  countLines(mPos);
  mTokenLine = mPos >= mQueuedEnd ? mLines + 1 : 0;
  std::string token;
  if (mode == ReadMode::Command && mBuf[mPos] == '(') {
    // An AutoLISP expression: up to the matching parenthesis, over several lines if needed.
    int depth = 0;
    bool inString = false;
    for (;;) {
      if (mPos >= mBuf.size()) {
        if (!fill()) break;
        continue;
      }
      char c = mBuf[mPos++];
      token += c;
      if (inString) {
        if (c == '\\' && mPos < mBuf.size()) token += mBuf[mPos++];
        else if (c == '"') inString = false;
        continue;
      }
      if (c == '"') inString = true;
      else if (c == ';') {  // a comment up to the line end
        token.pop_back();
        while (mPos < mBuf.size() && mBuf[mPos] != '\n') ++mPos;
      } else if (c == '(') ++depth;
      else if (c == ')' && --depth == 0) break;
    }
    if (mPos < mBuf.size() && (mBuf[mPos] == ' ' || mBuf[mPos] == '\n')) ++mPos;
    if (mPos > 0 && mBuf[mPos - 1] == '\n') takeDirectives(false);
    return Answer::makeText(token);
  }
  bool endedLine = false;
  while (mPos < mBuf.size()) {
    if (mPos == mLineAfterQueued && !token.empty()) break;  // the queued text ends here
    char c = mBuf[mPos];
    if (c == kInterruptKey) {
      if (token.empty()) {
        // Ctrl-C at the terminal comes as a line of its own: the line end goes with it.
        const bool ownLine = mInteractive && mPos >= mQueuedEnd && atLineStart() && mPos + 1 < mBuf.size() &&
                             mBuf[mPos + 1] == '\n';
        mPos += ownLine ? 2 : 1;
        if (ownLine) takeDirectives(false);
        return Answer::of(Answer::Cancel);
      }
      break;
    }
    ++mPos;
    if (c == '\n') {
      endedLine = true;
      break;
    }
    if (c == ' ' && mode != ReadMode::Line) break;
    token += c;
  }
  if (endedLine) takeDirectives(false);
  if (token == "^C" || token == "^c") return Answer::of(Answer::Cancel);
  // Escape and Ctrl-D typed at the terminal, each on a line of its own.
  const bool typed = mInteractive && mTokenStart >= mQueuedEnd;
  if (typed && endedLine && token.size() == 1 && (token[0] == kEscapeKey || token[0] == kEndKey)) {
    Answer a = Answer::of(Answer::Cancel);
    a.endKey = token[0] == kEndKey;
    return a;
  }
  Answer a;
  if (parseCursor(token, a) || parseEvent(token, a)) return a;
  return Answer::makeText(token);
}

std::string Input::dropRestOfLine() {
  if (mPos == 0 || mPos > mBuf.size() || atLineStart()) return {};
  size_t end = mBuf.find('\n', mPos);
  if (end == std::string::npos) end = mBuf.size();
  if (mLineAfterQueued != std::string::npos && mLineAfterQueued > mPos) end = std::min(end, mLineAfterQueued);
  std::string rest = mBuf.substr(mPos, end - mPos);
  mPos = end < mBuf.size() && mBuf[end] == '\n' ? end + 1 : end;
  if (atLineStart()) takeDirectives(false);
  return trim(rest);
}

Answer Input::counted(Answer a) {
  // Code that asks again and again after the input has run out would never end: after
  // budget::kInputEnds answers of an empty input in a row the host gives up.
  mCancelsUnread = 0;
  if (a.kind != Answer::End) {
    mEnds = 0;
    return a;
  }
  ++mEndsTaken;
  if (++mEnds > budget::kInputEnds) {
    printText("\n*The input has run out; the host ends*\n");
    std::exit(3);
  }
  return a;
}

Answer Input::cancelledAnswer() {
  if (++mCancelsUnread > budget::kInputEnds) {
    printText("\n*The cancelled command keeps asking; the host ends*\n");
    std::exit(3);
  }
  return Answer::of(Answer::Cancel);
}

Answer Input::nextTyped(ReadMode mode) {
  Answer a = counted(readText(mode));
  a.typed = mInteractive && a.kind != Answer::End && mTokenStart >= mQueuedEnd;
  return a;
}

Answer Input::next(ReadMode mode) {
  if (!mFeeds.empty()) {
    std::deque<Answer>& feed = mFeeds.back();
    if (!feed.empty()) {
      Answer a = feed.front();
      feed.pop_front();
      if (a.kind != Answer::Pause) return a;
    }
  }
  Answer a = nextTyped(mode);
  a.fromCode = false;
  return a;
}

void Input::pushFeed(std::deque<Answer> items) {
  for (Answer& a : items) a.fromCode = true;
  mFeeds.push_back(std::move(items));
}

std::deque<Answer> Input::popFeed() {
  if (mFeeds.empty()) return {};
  std::deque<Answer> rest = std::move(mFeeds.back());
  mFeeds.pop_back();
  return rest;
}

bool Input::takeFeedItem(Answer& a) {
  if (mFeeds.empty() || mFeeds.back().empty()) return false;
  a = mFeeds.back().front();
  mFeeds.back().pop_front();
  return true;
}

}  // namespace cad
