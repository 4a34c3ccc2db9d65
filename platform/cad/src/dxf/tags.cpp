// DXF tags: the text read tag by tag, typed items from tags, and items written back as tags.
#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "cad/database.h"
#include "dxf/tags.h"
#include "win/codepage.h"
#include "win/end_by_signal.h"

namespace cad {

namespace {

std::string_view trim(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

// Powers of ten that doubles hold exactly.
constexpr double kTens[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// "[-]digits[.digits]" of at most 15 digits: a whole number over a power of ten, both exact, so
// their quotient is the correctly rounded value (as the general parser finds it).
bool shortDecimal(std::string_view s, double& v) {
  const char* p = s.data();
  const char* const end = p + s.size();
  const bool negative = p < end && *p == '-';
  if (negative) ++p;
  // the whole part, then the decimals: one test per digit (a longer text overflows m, unused then)
  uint64_t m = 0;
  const char* const whole = p;
  while (p < end && static_cast<unsigned>(*p - '0') < 10) m = m * 10 + static_cast<uint64_t>(*p++ - '0');
  std::ptrdiff_t digits = p - whole, decimals = 0;
  if (p < end && *p == '.') {
    const char* const fraction = ++p;
    while (p < end && static_cast<unsigned>(*p - '0') < 10) m = m * 10 + static_cast<uint64_t>(*p++ - '0');
    decimals = p - fraction;
    digits += decimals;
  }
  if (p != end || digits == 0 || digits > 15) return false;
  const double r = static_cast<double>(m) / kTens[decimals];
  v = negative ? -r : r;
  return true;
}

bool toReal(std::string_view s, double& v) {
  s = trim(s);
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  if (shortDecimal(s, v)) return true;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec == std::errc() && p == s.data() + s.size()) return true;
  v = 0;
  return false;
}

// Integers; a real in an integer group ("1.0") is taken when its value fits.
bool toInt(std::string_view s, int64_t& v) {
  s = trim(s);
  std::string_view digits = !s.empty() && s[0] == '+' ? s.substr(1) : s;
  auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
  if (ec == std::errc() && p == digits.data() + digits.size()) return true;
  double d = 0;
  v = 0;
  if (!toReal(s, d) || !std::isfinite(d) || d < -2147483648.0 || d > 4294967295.0) return false;
  v = static_cast<int64_t>(d);
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string fromHex(std::string_view s) {
  s = trim(s);
  std::string out;
  out.reserve(s.size() / 2);
  for (size_t i = 0; i + 1 < s.size(); i += 2) {
    int a = hexDigit(s[i]), b = hexDigit(s[i + 1]);
    out += static_cast<char>(((a < 0 ? 0 : a) << 4) | (b < 0 ? 0 : b));
  }
  return out;
}

// Decodes one UTF-8 sequence at s[i]; answers its length (0 when not valid UTF-8).
size_t utf8At(std::string_view s, size_t i, uint32_t& cp) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < n; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d >> 6) != 2) return 0;
    cp = (cp << 6) | (d & 0x3F);
  }
  // an overlong form, a surrogate or a code beyond Unicode is no character: another reader would
  // take its bytes for code-page characters, and writing it shortest would change the text
  static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kLeast[n] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 0;
  return n;
}

// Whether every byte of `s` belongs to a valid UTF-8 sequence.
bool validUtf8(std::string_view s) {
  uint32_t code = 0;
  for (size_t i = 0; i < s.size();) {
    const size_t n = utf8At(s, i, code);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// The bytes a text may hold as they are: printable ASCII but the "^" and "\\" of escapes.
constexpr auto kPlainByte = [] {
  std::array<bool, 256> t{};
  for (int c = 32; c < 0x80; ++c) t[static_cast<size_t>(c)] = c != '^' && c != '\\';
  return t;
}();

bool plainAscii(std::string_view s) {
  for (char c : s)
    if (!kPlainByte[static_cast<unsigned char>(c)]) return false;
  return true;
}

}  // namespace

// --- reading tags ---------------------------------------------------------------------------

namespace {

// The length of the value of a line of `len` bytes before its LF: every CR before the end goes
// (one is a line end of its own, more a value no save writes back).
size_t valueLength(const char* value, size_t len) {
  while (len && value[len - 1] == '\r') --len;
  return len;
}

}  // namespace

bool TagReader::nextLine(std::string_view& line) {
  if (mPos >= mText.size()) return false;
  const char* start = mText.data() + mPos;
  const void* nl = std::memchr(start, '\n', mText.size() - mPos);
  size_t len = nl ? static_cast<size_t>(static_cast<const char*>(nl) - start) : mText.size() - mPos;
  ++mLine;
  // No text of a drawing holds a NUL byte: a file with one is refused, whichever way it came (a
  // value cut there would be saved cut without a word).
  if (const void* nul = std::memchr(start, 0, len)) {
    const std::string before(start, std::min<size_t>(static_cast<size_t>(static_cast<const char*>(nul) - start), 40));
    fail("line " + std::to_string(mLine) + ": a NUL byte after \"" + before + "\": no text of a drawing holds one");
    return false;
  }
  mPos += len + (nl ? 1 : 0);
  line = std::string_view(start, valueLength(start, len));
  return true;
}

namespace {

// The LF ending a line from p (null when none before `end`), or a NUL before it in the first 32
// bytes (`sawNul` set: such a line goes the general way). Most values are short: eight bytes are
// searched at a time for both, long lines by memchr.
const char* lineEnd(const char* p, const char* end, bool& sawNul) {
  const char* const shortEnd = end - p > 32 ? p + 32 : end;
  while (shortEnd - p >= 8) {
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const uint64_t x = word ^ 0x0A0A0A0A0A0A0A0Aull;  // LF bytes become zero
    const uint64_t lf = (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
    const uint64_t nul = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
    if (lf | nul) {  // the lowest flag of either is a true LF or NUL byte
      const char* at = p + (__builtin_ctzll(lf | nul) >> 3);
      sawNul = *at != '\n';
      return at;
    }
    p += 8;
  }
  while (p < shortEnd && *p != '\n' && *p != '\0') ++p;
  if (p < shortEnd) {
    sawNul = *p != '\n';
    return p;
  }
  if (p == end) return nullptr;
  return static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
}

}  // namespace

// The common tag ("<blanks><digits><blanks>[CR]LF", a value line ending in LF) read in one
// scan; anything else goes the general way.
bool TagReader::quickAdvance() {
  const char* const end = mText.data() + mText.size();
  const char* q = mText.data() + mPos;
  int n = 0;
  bool negative = false;
  const char* value = nullptr;
  // most group codes stand in three columns ("  8", " 10", "330"): told by their four bytes
  if (end - q >= 4 && q[3] == '\n') {
    const unsigned d0 = static_cast<unsigned>(q[0] - '0'), d1 = static_cast<unsigned>(q[1] - '0'),
                   d2 = static_cast<unsigned>(q[2] - '0');
    if (d2 < 10 && d1 < 10 && (d0 < 10 || q[0] == ' ')) {
      n = static_cast<int>((d0 < 10 ? d0 * 100 : 0) + d1 * 10 + d2);
      value = q + 4;
    } else if (d2 < 10 && q[1] == ' ' && q[0] == ' ') {
      n = static_cast<int>(d2);
      value = q + 4;
    }
  }
  if (!value) {
    while (q < end && *q == ' ') ++q;
    negative = q < end && *q == '-';
    if (negative) ++q;
    const char* digits = q;
    while (q < end && static_cast<unsigned>(*q - '0') < 10 && q - digits < 9) n = n * 10 + (*q++ - '0');
    if (q == digits) return false;
    while (q < end && (*q == ' ' || *q == '\t')) ++q;
    if (q < end && *q == '\r') ++q;
    if (q >= end || *q != '\n') return false;
    value = q + 1;
  }
  bool sawNul = false;
  const char* nl = lineEnd(value, end, sawNul);
  if (!nl || sawNul) return false;
  size_t len = static_cast<size_t>(nl - value);
  if (len > 32 && std::memchr(value, 0, len)) return false;  // a shorter one was searched for it already
  len = valueLength(value, len);
  mCur.code = negative ? -n : n;
  mCur.value = std::string_view(value, len);
  mCur.line = mLine + 1;
  mLine += 2;
  mPos = static_cast<size_t>(nl + 1 - mText.data());
  return true;
}

void TagReader::readNext() {
  if (mAtEnd || quickAdvance()) return;
  std::string_view code, value;
  // blank lines at the very end are no tag
  if (!nextLine(code) || (trim(code).empty() && mPos >= mText.size())) {
    mAtEnd = true;
    return;
  }
  uint32_t codeLine = mLine;
  std::string_view c = trim(code);
  int n = 0;
  auto [p, ec] = std::from_chars(c.data(), c.data() + c.size(), n);
  if (c.empty() || ec != std::errc() || p != c.data() + c.size()) {
    mError = "line " + std::to_string(codeLine) + ": \"" + std::string(code.substr(0, 40)) + "\" is not a group code";
    mAtEnd = true;
    return;
  }
  if (!nextLine(value)) {
    fail("line " + std::to_string(codeLine) + ": the file ends after group code " + std::to_string(n));
    return;
  }
  mCur.code = n;
  mCur.value = value;
  mCur.line = codeLine;
}

namespace {
// Whether the group's value is read as a number (a coordinate or a real).
bool readsAsReal(int code);
}  // namespace

struct TagChunk {
  std::vector<RawTag> tags;
  bool last = false;  // the text ends after these tags
  uint32_t line = 0;  // then: the reader's line and error
  std::string error;
};

// Tags read by a thread of its own into a ring of chunks; the caller takes each chunk once it is
// full, and the last one carries how the text ended (its line and error).
class TagReader::Ahead {
 public:
  static constexpr size_t kChunkTags = 8192;
  static constexpr size_t kChunks = 4;

  explicit Ahead(std::string_view text) : mSource(text), mWorker(win::workerThread([this] { produce(); })) {}
  ~Ahead() {
    {
      std::lock_guard<std::mutex> hold(mLock);
      mStop = true;
    }
    mWake.notify_all();
    mWorker.join();
  }

  // The next chunk once it is full (the one before it given back). Memory that ran out in the
  // thread runs out here.
  const TagChunk& take() {
    std::unique_lock<std::mutex> hold(mLock);
    if (mTaken) ++mReleased;
    mWake.notify_all();
    mWake.wait(hold, [this] { return mProduced > mTaken || mOutOfMemory; });
    if (mProduced == mTaken) throw std::bad_alloc();
    return mChunks[mTaken++ % kChunks];
  }

 private:
  void produce() {
    try {
      fill();
    } catch (const std::bad_alloc&) {
      {
        std::lock_guard<std::mutex> hold(mLock);
        mOutOfMemory = true;
      }
      mWake.notify_all();
    }
  }

  void fill() {
    for (size_t k = 0;; ++k) {
      {
        std::unique_lock<std::mutex> hold(mLock);
        mWake.wait(hold, [&] { return mStop || k - mReleased < kChunks; });
        if (mStop) return;
      }
      TagChunk& c = mChunks[k % kChunks];
      c.tags.clear();
      c.tags.reserve(kChunkTags);
      while (c.tags.size() < kChunkTags && !mSource.atEnd()) {
        RawTag& t = c.tags.emplace_back(mSource.cur());
        if (readsAsReal(t.code) && !(toReal(t.value, t.real) && std::isfinite(t.real))) t.real = RawTag::kRealNoNumber;
        mSource.advance();
      }
      c.last = mSource.atEnd();
      c.line = mSource.line();
      c.error = mSource.error();
      {
        std::lock_guard<std::mutex> hold(mLock);
        mProduced = k + 1;
      }
      mWake.notify_all();
      if (c.last) return;
    }
  }

  TagReader mSource;
  TagChunk mChunks[kChunks];
  std::mutex mLock;
  std::condition_variable mWake;
  size_t mProduced = 0;  // chunks filled
  size_t mTaken = 0;     // chunks the caller took
  size_t mReleased = 0;  // chunks the caller is done with
  bool mStop = false;
  bool mOutOfMemory = false;  // the thread stopped there
  std::thread mWorker;  // last: it starts once the rest is made
};

TagReader::TagReader(std::string_view text) : TagReader(text, false) {}

TagReader::TagReader(std::string_view text, bool ahead) : mText(text) {
  if (ahead) {
    try {
      mAhead = std::make_unique<Ahead>(text);
    } catch (const std::system_error&) {
      // no thread: read here
    }
  }
  if (!mAhead && mText.substr(0, 3) == "\xEF\xBB\xBF") mPos = 3;
  advance();
}

TagReader::~TagReader() = default;

void TagReader::nextAhead() {
  if (mAtEnd) return;
  static const std::vector<RawTag> kNone;
  const std::vector<RawTag>* tags = mChunk ? &mChunk->tags : &kNone;
  while (mNext == tags->size()) {
    if (mChunk && mChunk->last) {
      mAtEnd = true;
      mLine = mChunk->line;
      if (mError.empty()) mError = mChunk->error;
      return;
    }
    mChunk = &mAhead->take();
    tags = &mChunk->tags;
    mNext = 0;
  }
  mCur = (*tags)[mNext++];
  mLine = mCur.line + 1;
}

void TagReader::takeRecord(std::vector<RawTag>& out) {
  if (mAtEnd) return;
  out.push_back(mCur);
  if (!mAhead) {
    for (advance(); !mAtEnd && mCur.code != 0; advance()) out.push_back(mCur);
    return;
  }
  // the tags up to the next group 0 taken from the chunks in runs
  for (;;) {
    const std::vector<RawTag>& tags = mChunk->tags;
    size_t end = mNext;
    while (end < tags.size() && tags[end].code != 0) ++end;
    out.insert(out.end(), tags.begin() + static_cast<ptrdiff_t>(mNext), tags.begin() + static_cast<ptrdiff_t>(end));
    mNext = end;
    const bool chunkEnds = end == tags.size();
    nextAhead();  // the group 0, or the next chunk's first tag, or the end
    if (!chunkEnds || mAtEnd || mCur.code == 0) return;
    out.push_back(mCur);
  }
}

// --- code pages -------------------------------------------------------------------------------

// The characters of a code page, made from iconv: the character of each byte, the two-byte
// characters of a double-byte page, the characters iconv reads a letter and a mark after it as
// (a Hebrew letter and its point, a Vietnamese vowel and its tone), and the bytes of each code
// point (where several read as one, those iconv writes for it).
struct CodePage::Table {
  uint32_t single[256] = {};                        // ASCII: itself; 0: none, or a lead byte
  bool lead[256] = {};                              // bytes that start two-byte characters
  std::vector<uint32_t> pairs;                      // by lead << 8 | trail; 0: none
  std::vector<std::array<uint32_t, 3>> joins;       // character, mark, the character of both
  std::vector<std::pair<uint32_t, uint32_t>> back;  // code point, bytes (the first the highest)
};

namespace {

// Bytes of a character as one number, the first in the highest byte used (no byte is 0).
uint32_t packed(const char* bytes, size_t n) {
  uint32_t v = 0;
  for (size_t k = 0; k < n; ++k) v = v << 8 | static_cast<unsigned char>(bytes[k]);
  return v;
}

// The one code point that exactly `n` bytes (at most 4) read as, a character iconv holds back
// for a mark included (0 when not one). `incomplete` tells that the bytes start a character that
// needs more, `held` that iconv held its character back (a mark after it may join it).
uint32_t readOne(iconv_t cd, const char* bytes, size_t n, bool* incomplete = nullptr, bool* held = nullptr) {
  char in[4];
  std::memcpy(in, bytes, n);
  uint32_t out[2] = {0, 0};
  char* ip = in;
  char* op = reinterpret_cast<char*>(out);
  size_t il = n, ol = sizeof out;
  if (held) *held = false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  const size_t r = iconv(cd, &ip, &il, &op, &ol);
  if (incomplete) *incomplete = r == static_cast<size_t>(-1) && errno == EINVAL;
  if (r == static_cast<size_t>(-1) || il != 0) return 0;
  if (held) *held = ol == sizeof out;
  if (iconv(cd, nullptr, nullptr, &op, &ol) == static_cast<size_t>(-1)) return 0;
  return ol == sizeof out - sizeof out[0] ? out[0] : 0;
}

// The bytes iconv writes for a code point, packed (0 when it writes none, or more than four).
uint32_t writtenBytes(iconv_t back, uint32_t code) {
  char out[8];
  char* ip = reinterpret_cast<char*>(&code);
  char* op = out;
  size_t il = sizeof code, ol = sizeof out;
  iconv(back, nullptr, nullptr, nullptr, nullptr);
  if (iconv(back, &ip, &il, &op, &ol) != 0 || iconv(back, nullptr, nullptr, &op, &ol) == static_cast<size_t>(-1))
    return 0;
  const size_t n = sizeof out - ol;
  return n >= 1 && n <= 4 ? packed(out, n) : 0;
}

bool makeTable(CodePage::Table& t, const char* charset) {
  iconv_t cd = iconv_open("UTF-32LE", charset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::vector<std::pair<uint32_t, uint32_t>> found;  // code point, bytes: in the order of their bytes
  std::vector<std::pair<uint32_t, std::string>> held;  // characters iconv holds back, and their bytes
  for (uint32_t b = 1; b < 256; ++b) {
    const char one = static_cast<char>(b);
    bool incomplete = false, waits = false;
    const uint32_t code = readOne(cd, &one, 1, &incomplete, &waits);
    if (b < 0x80) {  // ASCII is itself
      t.single[b] = b;
      if (waits && code == b) held.push_back({b, std::string(1, one)});
      continue;
    }
    t.single[b] = code;
    if (code) found.push_back({code, b});
    if (waits && code) held.push_back({code, std::string(1, one)});
    t.lead[b] = incomplete;
    if (!incomplete) continue;
    if (t.pairs.empty()) t.pairs.assign(size_t{1} << 16, 0);
    for (uint32_t trail = 1; trail < 256; ++trail) {
      const char two[2] = {one, static_cast<char>(trail)};
      const uint32_t pair = readOne(cd, two, 2);
      t.pairs[b << 8 | trail] = pair;
      if (pair) found.push_back({pair, b << 8 | trail});
    }
  }
  // a held character and a mark after it that iconv reads as one (which may be held in turn)
  std::vector<uint32_t> tried;
  for (size_t k = 0; k < held.size(); ++k) {
    const auto [base, bytes] = held[k];
    if (bytes.size() >= 4 || std::find(tried.begin(), tried.end(), base) != tried.end()) continue;
    tried.push_back(base);
    for (uint32_t m = 0x80; m < 256; ++m) {
      if (!t.single[m]) continue;
      const std::string both = bytes + static_cast<char>(m);
      bool waits = false;
      const uint32_t code = readOne(cd, both.data(), both.size(), nullptr, &waits);
      if (!code) continue;
      t.joins.push_back({base, t.single[m], code});
      found.push_back({code, packed(both.data(), both.size())});
      if (waits) held.push_back({code, both});
    }
  }
  iconv_close(cd);
  std::sort(t.joins.begin(), t.joins.end());
  t.joins.erase(std::unique(t.joins.begin(), t.joins.end()), t.joins.end());
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  iconv_t back = iconv_open(charset, "UTF-32LE");
  const bool writes = back != reinterpret_cast<iconv_t>(-1);
  for (size_t k = 0; k < found.size();) {
    size_t e = k + 1;
    while (e < found.size() && found[e].first == found[k].first) ++e;
    uint32_t bytes = found[k].second;  // the first bytes that read as the code point ...
    if (e - k > 1 && writes) {         // ... unless iconv writes others of them
      const uint32_t written = writtenBytes(back, found[k].first);
      for (size_t j = k; j < e; ++j)
        if (found[j].second == written) bytes = written;
    }
    t.back.push_back({found[k].first, bytes});
    k = e;
  }
  // where marks join, iconv writes more characters as a letter and marks than it reads as one
  if (!t.joins.empty() && writes) {
    const size_t read = t.back.size();
    for (uint32_t code = 0x80; code < 0x10000; ++code) {
      if (code >= 0xD800 && code <= 0xDFFF) continue;
      const auto at = std::lower_bound(t.back.begin(), t.back.begin() + static_cast<std::ptrdiff_t>(read), code,
                                       [](const auto& e, uint32_t c) { return e.first < c; });
      if (at != t.back.begin() + static_cast<std::ptrdiff_t>(read) && at->first == code) continue;
      if (const uint32_t bytes = writtenBytes(back, code)) t.back.push_back({code, bytes});
    }
    std::sort(t.back.begin(), t.back.end());
  }
  if (writes) iconv_close(back);
  return true;
}

// The table of an iconv charset (null when iconv lacks it), made once per process: every
// drawing read or written needs one.
const CodePage::Table* tableOf(const std::string& charset) {
  static std::mutex lock;
  static auto* tables = new std::map<std::string, std::unique_ptr<CodePage::Table>>;
  std::lock_guard<std::mutex> hold(lock);
  auto [at, added] = tables->try_emplace(charset);
  if (added) {
    at->second = std::make_unique<CodePage::Table>();
    if (!makeTable(*at->second, charset.c_str())) {
      tables->erase(at);
      return nullptr;
    }
  }
  return at->second.get();
}

// The iconv charsets of a $DWGCODEPAGE name in upper case, the first one iconv has to be taken
// (none for a name not known).
std::vector<std::string> charsetsOf(const std::string& name) {
  static const struct {
    const char* name;
    std::vector<std::string> charsets;
  } kNamed[] = {
      //  name          charsets
      {"ANSI_874",   {"WINDOWS-874"}},
      {"ANSI_1250",  {"WINDOWS-1250"}},
      {"ANSI_1251",  {"WINDOWS-1251"}},
      {"ANSI_1252",  {"WINDOWS-1252"}},
      {"ANSI_1253",  {"WINDOWS-1253"}},
      {"ANSI_1254",  {"WINDOWS-1254"}},
      {"ANSI_1255",  {"WINDOWS-1255"}},
      {"ANSI_1256",  {"WINDOWS-1256"}},
      {"ANSI_1257",  {"WINDOWS-1257"}},
      {"ANSI_1258",  {"WINDOWS-1258"}},
      {"ANSI_932",   {"CP932"}},
      {"ANSI_936",   {"GBK", "CP936"}},
      {"ANSI_949",   {"CP949"}},
      {"ANSI_950",   {"CP950", "BIG5"}},
      {"ANSI_1361",  {"JOHAB", "CP1361"}},
      {"DOS437",     {"CP437"}},
      {"DOS850",     {"CP850"}},
      {"DOS852",     {"CP852"}},
      {"DOS855",     {"CP855"}},
      {"DOS857",     {"CP857"}},
      {"DOS860",     {"CP860"}},
      {"DOS861",     {"CP861"}},
      {"DOS863",     {"CP863"}},
      {"DOS864",     {"CP864"}},
      {"DOS865",     {"CP865"}},
      {"DOS866",     {"CP866"}},
      {"DOS869",     {"CP869"}},
      {"DOS932",     {"CP932"}},
      {"MACINTOSH",  {"MACINTOSH"}},
      {"BIG5",       {"BIG5", "CP950"}},
      {"GB2312",     {"GBK", "CP936"}},
      {"KSC5601",    {"CP949", "EUC-KR"}},
      {"JOHAB",      {"JOHAB", "CP1361"}},
      {"ASCII",      {"ASCII"}},
  };
  for (const auto& n : kNamed)
    if (name == n.name) return n.charsets;
  // ISO8859-1 ... ISO8859-16
  const std::string_view iso = "ISO8859-";
  if (name.size() > iso.size() && name.compare(0, iso.size(), iso) == 0 &&
      std::all_of(name.begin() + static_cast<std::ptrdiff_t>(iso.size()), name.end(),
                  [](char c) { return c >= '0' && c <= '9'; }))
    return {"ISO-8859-" + name.substr(iso.size())};
  return {};
}

}  // namespace

CodePage::CodePage() { set("ANSI_1252"); }

void CodePage::set(std::string_view name) {
  std::string upper;
  for (char c : trim(name)) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper.empty()) upper = "ANSI_1252";  // the header's default
  mTable = nullptr;
  mUtf8 = upper == "UTF8" || upper == "UTF-8";
  if (!mUtf8)
    for (const std::string& charset : charsetsOf(upper))
      if ((mTable = tableOf(charset))) break;
  mUnknown = !mUtf8 && !mTable;
  mDoubleByte = mTable && !mTable->pairs.empty();
  mJoins = mTable && !mTable->joins.empty();
}

void CodePage::setVersion(std::string_view acadver) {
  int number = 0;
  if (acadver.size() > 2 && (acadver[0] == 'A' || acadver[0] == 'a') && (acadver[1] == 'C' || acadver[1] == 'c'))
    std::from_chars(acadver.data() + 2, acadver.data() + acadver.size(), number);
  mUtf8Version = number >= 1021;
}

size_t CodePage::bytesOf(uint32_t cp, char out[4]) const {
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (!mTable) {
    if (!mUnknown || cp < kKeptBytes || cp >= kKeptBytes + 0x80) return 0;
    out[0] = static_cast<char>(cp - kKeptBytes + 0x80);
    return 1;
  }
  const auto& back = mTable->back;
  const auto at = std::lower_bound(back.begin(), back.end(), cp, [](const auto& e, uint32_t c) { return e.first < c; });
  if (at == back.end() || at->first != cp) return 0;
  const uint32_t bytes = at->second;
  const size_t n = bytes > 0xFFFFFF ? 4 : bytes > 0xFFFF ? 3 : bytes > 0xFF ? 2 : 1;
  for (size_t k = 0; k < n; ++k) out[k] = static_cast<char>(bytes >> (8 * (n - 1 - k)));
  return n;
}

size_t CodePage::charAt(std::string_view s, size_t i, uint32_t& cp) const {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  if (!mTable) {
    if (mUtf8) return utf8At(s, i, cp);
    cp = b < 0x80 ? b : kKeptBytes + b - 0x80;
    return 1;
  }
  const Table& t = *mTable;
  size_t n = 1;
  if (t.lead[b]) {
    cp = i + 1 < s.size() ? t.pairs[b << 8 | static_cast<unsigned char>(s[i + 1])] : 0;
    n = 2;
  } else {
    cp = t.single[b];
  }
  if (!cp) return 0;
  while (mJoins && i + n < s.size()) {  // marks after it that iconv reads as one with it
    const uint32_t mark = t.single[static_cast<unsigned char>(s[i + n])];
    if (static_cast<unsigned char>(s[i + n]) < 0x80 || !mark) break;
    const std::array<uint32_t, 3> key{cp, mark, 0};
    const auto at = std::lower_bound(t.joins.begin(), t.joins.end(), key);
    if (at == t.joins.end() || (*at)[0] != cp || (*at)[1] != mark) break;
    cp = (*at)[2];
    ++n;
  }
  return n;
}

namespace {

// The text in the code page, "^" escapes for control characters; what the code page lacks (and
// with `escapeFirstHigh` the first character it has beyond ASCII) as \U+XXXX.
std::string encodeIn(std::string_view s, const CodePage* cp, bool escapeFirstHigh) {
  std::string out;
  out.reserve(s.size() + 8);
  bool afterCaret = false;  // a "^" was written last
  for (size_t i = 0; i < s.size();) {
    const size_t from = out.size();
    const char c = s[i];
    if (static_cast<unsigned char>(c) >= 0x80) {  // in the code page as itself, else \U+XXXX
      uint32_t code = 0;
      size_t n = utf8At(s, i, code);
      if (!n) code = static_cast<unsigned char>(c);
      char bytes[4];
      size_t count = cp ? cp->bytesOf(code, bytes) : 0;
      if (count && escapeFirstHigh) {
        count = 0;
        escapeFirstHigh = false;
      }
      if (count) {
        out.append(bytes, count);
      } else {
        static const char* hex = "0123456789ABCDEF";
        out += "\\U+";
        for (int shift = code > 0xFFFF ? 16 : 12; shift >= 0; shift -= 4) out += hex[(code >> shift) & 15];
      }
      i += n ? n : 1;
    } else {
      if (c == '^') out += '^';
      else if (static_cast<unsigned char>(c) < 32) (out += '^') += static_cast<char>(c + 64);
      else out += c;
      ++i;
    }
    // "^ " only where the byte written after the "^" would make a control character of it
    const unsigned char next = static_cast<unsigned char>(out[from]);
    if (afterCaret && (next <= ' ' || (next >= '@' && next <= '_'))) out.insert(from, 1, ' ');
    afterCaret = c == '^';
  }
  return out;
}

// Whether every byte beyond ASCII belongs to a character of the code page.
bool inCodePage(std::string_view s, const CodePage& cp) {
  uint32_t code = 0;
  for (size_t i = 0; i < s.size();) {
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t n = cp.charAt(s, i, code);
    if (!n) return false;
    i += n;
  }
  return true;
}

}  // namespace

std::string encodeControl(std::string_view s, const CodePage* cp) {
  if (plainAscii(s)) return std::string(s);
  std::string out = encodeIn(s, cp, false);
  // Code-page bytes that happen to form UTF-8 would be read back as UTF-8, as other characters:
  // the first of them is escaped, which leaves the bytes after it no valid sequence. (Texts of a
  // double-byte code page, or of one not known, are read in it first.)
  if ((!cp || cp->utf8First()) && std::any_of(out.begin(), out.end(), [](char c) { return c & 0x80; }) &&
      validUtf8(out))
    out = encodeIn(s, cp, true);
  return out;
}

// Texts in UTF-8 (some writers use it whatever the code page) are kept; others are in the
// drawing's code page. A byte that starts no character of it stands for the code point of its
// value (written back as \U+00XX where the code page has no such character).
std::string decodeControl(std::string_view in, const CodePage& cp) {
  if (plainAscii(in)) return std::string(in);
  const bool utf8 = validUtf8(in) && (cp.utf8First() || !inCodePage(in, cp));
  std::string out;
  out.reserve(in.size() + 8);
  for (size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '^' && i + 1 < in.size()) {
      char n = in[i + 1];
      if (n == ' ') {
        out += '^';
        ++i;
        continue;
      }
      if (n >= '@' && n <= '_') {
        out += static_cast<char>(n - 64);
        ++i;
        continue;
      }
    }
    if (c == '\\' && in.compare(i, 3, "\\U+") == 0 && i + 7 <= in.size()) {
      uint32_t code = 0;
      auto [p, ec] = std::from_chars(in.data() + i + 3, in.data() + i + 7, code, 16);
      // a surrogate stays text
      if (ec == std::errc() && p == in.data() + i + 7 && (code < 0xD800 || code > 0xDFFF)) {
        win::utf8Append(out, code);
        i += 6;
        continue;
      }
    }
    unsigned char b = static_cast<unsigned char>(c);
    const bool markAfter = cp.joinsMarks() && i + 1 < in.size() && static_cast<unsigned char>(in[i + 1]) >= 0x80;
    if ((b >= 0x80 || markAfter) && !utf8) {
      uint32_t code = 0;
      const size_t n = cp.charAt(in, i, code);
      win::utf8Append(out, n ? code : b);
      if (n) i += n - 1;
      continue;
    }
    out += c;
  }
  return out;
}

char* shortestReal(char* out, double v) {
  const double a = std::fabs(v);
  if (a >= 1e-6 && a < 1e9) {
    for (int k = 0; k <= 6; ++k) {
      // the fewest decimals that read back as v: r / 10^k rounds to v as the text r e-k does
      const double r = std::nearbyint(a * kTens[k]);
      if (r / kTens[k] != a) continue;
      char digits[24];
      const auto n = static_cast<int>(std::to_chars(digits, digits + sizeof digits, static_cast<uint64_t>(r)).ptr - digits);
      int sig = n;  // trailing zeros of a whole number are not significant
      if (k == 0)
        while (sig > 1 && digits[sig - 1] == '0') --sig;
      const int exp = n - 1 - k;
      const int absExp = exp < 0 ? -exp : exp;
      const int sciLen = sig + (sig > 1) + 2 + (absExp >= 100 ? 3 : 2);
      const int fixedLen = k == 0 ? n : n > k ? n + 1 : k + 2;
      if (fixedLen > sciLen) break;  // to_chars writes the shorter scientific form
      if (v < 0) *out++ = '-';
      if (k == 0) return std::copy(digits, digits + n, out);
      if (n > k) {
        out = std::copy(digits, digits + n - k, out);
        *out++ = '.';
        return std::copy(digits + n - k, digits + n, out);
      }
      *out++ = '0';
      *out++ = '.';
      out = std::fill_n(out, k - n, '0');
      return std::copy(digits, digits + n, out);
    }
  }
  return std::to_chars(out, out + 32, v).ptr;
}

uint64_t handleFromText(std::string_view s) {
  s = trim(s);
  if (s.empty() || s.size() > 16) return 0;
  uint64_t v = 0;
  for (char c : s) {
    int d = hexDigit(c);
    if (d < 0) return 0;
    v = (v << 4) | static_cast<uint64_t>(d);
  }
  return v;
}

namespace {

// What a group is read as, by its code: the x of a point, a handle, or a value of its code's type
// (a coordinate with no point before it is a number of its own, as it is written).
enum class ReadAs : uint8_t { PointX, Handle, Int, Real, Binary, Text };

ReadAs readAsOf(int code) {
  if (isPointStart(code)) return ReadAs::PointX;
  if (isPointerCode(code)) return ReadAs::Handle;
  switch (isPointStart(code - 10) || isPointStart(code - 20) ? VT::Real : valueTypeOfCode(code)) {
    case VT::Int: return ReadAs::Int;
    case VT::Real: return ReadAs::Real;
    case VT::Binary: return ReadAs::Binary;
    default: return ReadAs::Text;  // texts, and values of codes of no known type
  }
}

// The codes of drawing files from a table made once (every tag asks).
constexpr int kCodesInTable = 1072;
const std::array<ReadAs, kCodesInTable>& readAsTable() {
  static const auto table = [] {
    std::array<ReadAs, kCodesInTable> t{};
    for (int c = 0; c < kCodesInTable; ++c) t[static_cast<size_t>(c)] = readAsOf(c);
    return t;
  }();
  return table;
}

bool readsAsReal(int code) {
  const ReadAs kind = code >= 0 && code < kCodesInTable ? readAsTable()[static_cast<size_t>(code)] : readAsOf(code);
  return kind == ReadAs::PointX || kind == ReadAs::Real;
}

}  // namespace

ItemList itemsFromTags(const std::vector<RawTag>& tags, size_t from, size_t to, AcDbDatabase* db,
                       const CodePage& cp, std::string* malformed) {
  ItemList out;
  itemsFromTags(tags, from, to, db, cp, out, malformed);
  return out;
}

void itemsFromTags(const std::vector<RawTag>& tags, size_t from, size_t to, AcDbDatabase* db, const CodePage& cp,
                   ItemList& out, std::string* malformed) {
  out.clear();
  out.reserve(to - from);
  auto refuse = [&](const RawTag& t, const char* what) {
    if (malformed && malformed->empty())
      *malformed = "line " + std::to_string(t.line) + ": group " + std::to_string(t.code) + " value \"" +
                   std::string(t.value.substr(0, 40)) + "\" is not " + what;
  };
  // a coordinate or a number: finite, written whole in the C locale
  auto real = [&](const RawTag& t, double& d) {
    const uint64_t bits = std::bit_cast<uint64_t>(t.real);
    if (bits == RawTag::kNotReadBits) {
      if (toReal(t.value, d) && std::isfinite(d)) return true;
    } else if (bits != RawTag::kNoNumberBits) {
      d = t.real;
      return true;
    }
    refuse(t, "a number");
    return false;
  };
  // each item is made in place (no value built aside and moved in)
  auto add = [&out](int code) -> DxfValue& {
    DxfItem& it = out.emplace_back();
    it.code = static_cast<int16_t>(code);
    return it.v;
  };
  const std::array<ReadAs, kCodesInTable>& readAs = readAsTable();
  for (size_t i = from; i < to; ++i) {
    const RawTag& t = tags[i];
    int code = t.code;
    const ReadAs kind = code >= 0 && code < kCodesInTable ? readAs[static_cast<size_t>(code)] : readAsOf(code);
    switch (kind) {
      case ReadAs::PointX: {
        AcGePoint3d p;
        bool ok = real(t, p.x);
        int dim = 1;
        if (i + 1 < to && tags[i + 1].code == code + 10) {
          ok = real(tags[++i], p.y) && ok;
          dim = 2;
        }
        if (i + 1 < to && tags[i + 1].code == code + 20) {  // also after a missing y (written as 0)
          ok = real(tags[++i], p.z) && ok;
          dim = 3;
        }
        if (!ok) break;
        DxfValue& v = add(code);
        v.type = VT::Point;
        v.p = p;
        v.dim = static_cast<uint8_t>(dim < 3 ? 2 : 3);
        break;
      }
      case ReadAs::Handle: {
        AcDbObjectId id;
        uint64_t h = handleFromText(t.value);
        if (db && h) db->getAcDbObjectId(id, true, AcDbHandle(h));
        DxfValue& v = add(code);
        v.type = VT::Id;
        v.id = id;
        break;
      }
      case ReadAs::Int: {
        int64_t n = 0;
        if (!toInt(t.value, n)) {
          refuse(t, "an integer");
          break;
        }
        DxfValue& v = add(code);
        v.type = VT::Int;
        v.i = n;
        break;
      }
      case ReadAs::Real: {
        double d = 0;
        if (!real(t, d)) break;
        if (joinPointZ(out, code, d)) break;
        DxfValue& v = add(code);
        v.type = VT::Real;
        v.d = d;
        break;
      }
      case ReadAs::Binary: {
        DxfValue& v = add(code);
        v.type = VT::Binary;
        v.s = fromHex(t.value);
        break;
      }
      case ReadAs::Text: {
        DxfValue& v = add(code);
        v.type = VT::String;
        if (code == 5 || code == 105) v.s.assign(trim(t.value));
        else if (plainAscii(t.value)) v.s.assign(t.value);
        else v.s = decodeControl(t.value, cp);
        break;
      }
    }
  }
}

// --- writing tags -----------------------------------------------------------------------------

// A number as drawing files write it: "0.0" for zero (and what is not finite), a decimal point or
// an exponent always. At most 40 chars.
char* TagWriter::realText(char* out, double v) const {
  if (!std::isfinite(v) || v == 0) return std::copy_n("0.0", 3, out);
  char* end = mPrecision >= 16 ? shortestReal(out, v)
                               : std::to_chars(out, out + 32, v, std::chars_format::general, mPrecision).ptr;
  const bool point = std::find_if(out, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) != end;
  return point ? end : std::copy_n(".0", 2, end);
}

std::string TagWriter::real(double v) const {
  char buf[48];
  return std::string(buf, realText(buf, v));
}

void TagWriter::realValue(double v) {
  char* end = realText(room(48), v);
  *end++ = '\n';
  mEnd = end;
}

// Group codes right-aligned in three columns, as drawing files have them (the lines of the
// codes of drawing files made once).
namespace {

struct CodeLine {
  char text[8];
  uint8_t size;
};

// The lines of the codes of drawing files, made at compile time.
constexpr auto kCodeLines = [] {
  std::array<CodeLine, 1072> t{};
  for (size_t k = 0; k < t.size(); ++k) {
    char digits[8] = {};
    size_t n = 0;
    for (size_t v = k; n == 0 || v > 0; v /= 10) digits[n++] = static_cast<char>('0' + v % 10);
    const size_t pad = n < 3 ? 3 - n : 0;
    for (size_t i = 0; i < pad; ++i) t[k].text[i] = ' ';
    for (size_t i = 0; i < n; ++i) t[k].text[pad + i] = digits[n - 1 - i];
    t[k].text[pad + n] = '\n';
    t[k].size = static_cast<uint8_t>(pad + n + 1);
  }
  return t;
}();

}  // namespace

void TagWriter::code(int c) {
  const auto& lines = kCodeLines;
  if (mSink && size() >= mLimit) flush();
  char* out = room(16);
  if (c >= 0 && static_cast<size_t>(c) < lines.size()) {
    std::memcpy(out, lines[static_cast<size_t>(c)].text, sizeof(CodeLine::text));  // the room holds all eight
    mEnd = out + lines[static_cast<size_t>(c)].size;
    return;
  }
  char buf[16];
  char* end = std::to_chars(buf, buf + sizeof buf, c).ptr;
  size_t n = static_cast<size_t>(end - buf);
  for (; n < 3; ++n) *out++ = ' ';
  out = std::copy(buf, end, out);
  *out++ = '\n';
  mEnd = out;
}

void TagWriter::text(std::string_view s) {
  char* out = room(s.size() + 1);
  std::memcpy(out, s.data(), s.size());
  out[s.size()] = '\n';
  mEnd = out + s.size() + 1;
}

void TagWriter::append(const char* p, size_t n) {
  std::memcpy(room(n), p, n);
  mEnd += n;
}

// Out of line, as is flush: the calls that write a tag stay small.
[[gnu::noinline]] char* TagWriter::grow(size_t n) {
  const size_t used = size();
  size_t capacity = std::max<size_t>({size_t{64} << 10, 2 * static_cast<size_t>(mLast - mBuffer.get()), used + n});
  std::unique_ptr<char[]> grown(new char[capacity]);
  if (used) std::memcpy(grown.get(), mBuffer.get(), used);
  mBuffer = std::move(grown);
  mEnd = mBuffer.get() + used;
  mLast = mBuffer.get() + capacity;
  return mEnd;
}

std::string TagWriter::takeText() {
  std::string out;
  takeTextInto(out);
  return out;
}

void TagWriter::takeTextInto(std::string& out) {
  out.assign(mBuffer.get(), size());
  mEnd = mBuffer.get();
}

[[gnu::noinline]] bool TagWriter::flush() {
  if (!mSink) return true;
  if (!mSinkFailed && size() && !mSink(mContext, std::string_view(mBuffer.get(), size()))) mSinkFailed = true;
  mEnd = mBuffer.get();
  return !mSinkFailed;
}

void TagWriter::passText(std::string& text) {
  if (!mSink) return append(text.data(), text.size());
  flush();
  if (mSinkFailed || text.empty()) return;
  if (!(mTake ? mTake(mContext, text) : mSink(mContext, text))) mSinkFailed = true;
}

void TagWriter::tag(int c, std::string_view value) {
  code(c);
  text(value);
}

void TagWriter::textValue(int c, std::string_view s) {
  if (c == 5 || c == 105 || plainAscii(s)) tag(c, s);
  else tag(c, encodeControl(s, mCp));
}

void TagWriter::integer(int c, int64_t v) {
  code(c);
  char* out = room(24);
  out = std::to_chars(out, out + 23, v).ptr;
  *out++ = '\n';
  mEnd = out;
}

void TagWriter::value(int c, const DxfValue& v) {
  switch (v.type) {
    case VT::None: tag(c, ""); break;
    case VT::Int: integer(c, v.i); break;
    case VT::Real:
      code(c);
      realValue(v.d);
      break;
    case VT::Point:
      code(c);
      realValue(v.p.x);
      code(c + 10);
      realValue(v.p.y);
      if (v.dim == 3) {
        code(c + 20);
        realValue(v.p.z);
      }
      break;
    case VT::String: textValue(c, v.s); break;
    case VT::Id: {
      AcDbObjectId id = v.id;
      char buf[24];
      if (id.isValid() && !id.isErased()) {
        id.handle().getIntoAsciiBuffer(buf, sizeof buf);
        tag(c, buf);
      } else {
        tag(c, "0");
      }
      break;
    }
    case VT::Binary: {
      static const char* hex = "0123456789ABCDEF";
      const std::string& b = v.s;
      size_t p = 0;
      do {
        code(c);
        char* out = room(2 * 127 + 1);
        for (size_t k = p; k < b.size() && k < p + 127; ++k) {
          *out++ = hex[(static_cast<unsigned char>(b[k]) >> 4) & 15];
          *out++ = hex[static_cast<unsigned char>(b[k]) & 15];
        }
        *out++ = '\n';
        mEnd = out;
        p += 127;
      } while (p < b.size());
      break;
    }
  }
}

}  // namespace cad
