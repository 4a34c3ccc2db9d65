// The tag layer of drawing files: (group code, text) pairs read from DXF text in one pass (views
// into the text, no copies) and written to it, and their conversion to typed items (points from
// their x/y/z tags, handles to ids, hexadecimal binary chunks, "^J"-style control characters,
// characters of the drawing's code page). It knows no entities.
#pragma once

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/values.h"

namespace cad {

struct RawTag {
  int code = 0;
  uint32_t line = 0;  // of the group code, from 1
  std::string_view value;
  // A coordinate's or a real's number as a reader ahead read it (finite), or one of the marks
  // below (NaNs that no number read is).
  double real = kRealNotRead;

  static constexpr uint64_t kNotReadBits = 0x7FF8'0000'0000'0001, kNoNumberBits = 0x7FF8'0000'0000'0002;
  static constexpr double kRealNotRead = std::bit_cast<double>(kNotReadBits);
  static constexpr double kRealNoNumber = std::bit_cast<double>(kNoNumberBits);
};

struct TagChunk;

// The tags of a DXF text one after the other (LF or CR LF; group codes with blanks). A UTF-8 byte
// order mark before the first line, which some editors write, is no part of it.
class TagReader {
 public:
  explicit TagReader(std::string_view text);
  // With `ahead`, a thread of its own reads the tags ahead of the caller (a large text): the
  // same tags, lines and errors.
  TagReader(std::string_view text, bool ahead);
  ~TagReader();
  TagReader(const TagReader&) = delete;
  TagReader& operator=(const TagReader&) = delete;
  bool atEnd() const { return mAtEnd; }
  const RawTag& cur() const { return mCur; }
  void advance() {
    if (mAhead)
      nextAhead();
    else
      readNext();
  }
  // The current tag and the tags after it up to the next group 0, appended to `out`; the reader
  // then stands on that group 0 (or at the end).
  void takeRecord(std::vector<RawTag>& out);
  // Whether the current tag is "0 <name>".
  bool at(std::string_view name) const { return !mAtEnd && mCur.code == 0 && mCur.value == name; }
  // Set when the text ended inside a tag or a group code was not a number.
  const std::string& error() const { return mError; }
  // Ends the reading with an error of the reader's own (the first one given stays).
  void fail(const std::string& why) {
    if (mError.empty()) mError = why;
    mAtEnd = true;
  }
  uint32_t line() const { return mLine; }

 private:
  class Ahead;
  void readNext();
  void nextAhead();
  bool nextLine(std::string_view& line);
  bool quickAdvance();
  std::string_view mText;
  size_t mPos = 0;
  uint32_t mLine = 0;
  RawTag mCur;
  bool mAtEnd = false;
  std::string mError;
  std::unique_ptr<Ahead> mAhead;
  const TagChunk* mChunk = nullptr;  // with a reader ahead: its chunk being read
  size_t mNext = 0;                   // and the next tag in it
};

// The code page of a drawing's texts ($DWGCODEPAGE): every one a drawing can name (the ANSI_,
// DOS and ISO8859 pages, MACINTOSH, the double-byte ANSI_932, ANSI_936, ANSI_949, ANSI_950,
// ANSI_1361, DOS932, BIG5, GB2312, KSC5601 and JOHAB) is read and written as its own bytes, after
// tables made from the system's iconv; characters outside it are written as \U+XXXX. Texts of a
// name it does not know keep their bytes beyond ASCII, each as a private-use character
// (kKeptBytes on), which is written back as that byte.
class CodePage {
 public:
  struct Table;
  static constexpr uint32_t kKeptBytes = 0xEF80;  // U+EF80 ... U+EFFF: the bytes 0x80 ... 0xFF
  CodePage();  // ANSI_1252
  // From a $DWGCODEPAGE value ("ANSI_1252", "dos437" ...; none: ANSI_1252).
  void set(std::string_view name);
  // From $ACADVER: files from AC1021 on hold UTF-8 texts whatever their code page says.
  void setVersion(std::string_view acadver);
  bool utf8Version() const { return mUtf8Version; }
  // Whether the name set is one this reader knows.
  bool known() const { return !mUnknown; }
  // The code page's bytes for a code point beyond ASCII into `out` (1 to 4: iconv writes some
  // characters as a letter and marks after it); 0 when it has none.
  size_t bytesOf(uint32_t cp, char out[4]) const;
  // The character of the code page at s[i] (a byte of 0x80 or more, or one before such a byte
  // where marks join the character before them): its code point and its length; 0 when none
  // starts there (a byte the code page leaves out, a lead byte whose second byte does not follow).
  size_t charAt(std::string_view s, size_t i, uint32_t& cp) const;
  // Whether a mark (a byte of 0x80 or more) and the character before it, ASCII too, may read as
  // one character (Hebrew points, Vietnamese tones).
  bool joinsMarks() const { return mJoins; }
  // Whether a text that is valid UTF-8 is taken as UTF-8 (some writers use it whatever the code
  // page). Double-byte texts often look like UTF-8, and the bytes of a code page not known are
  // kept: there only files of a UTF-8 version are.
  bool utf8First() const { return mUtf8Version || (!mDoubleByte && !mUnknown); }

 private:
  const Table* mTable = nullptr;  // null: UTF-8, or a name not known
  bool mUtf8 = false;             // "UTF8": texts in UTF-8, written with \U+XXXX beyond ASCII
  bool mUnknown = false;
  bool mDoubleByte = false;
  bool mJoins = false;
  bool mUtf8Version = false;
};

// Typed items of a record's tags (File mode; ids through the database). A number that does not
// read (an integer group reading "inf", a coordinate "12,5") is left out; `malformed` then gets
// the first such value by its line and group, unless it names one already.
ItemList itemsFromTags(const std::vector<RawTag>& tags, size_t from, size_t to, AcDbDatabase* db,
                       const CodePage& cp, std::string* malformed = nullptr);
// The same into a list whose storage is reused.
void itemsFromTags(const std::vector<RawTag>& tags, size_t from, size_t to, AcDbDatabase* db, const CodePage& cp,
                   ItemList& out, std::string* malformed = nullptr);

// A handle from hexadecimal text (null when the text is not one).
uint64_t handleFromText(std::string_view s);

// The shortest text that reads back as `v`, as std::to_chars writes it; values of up to six
// decimals below a billion (most of a drawing's) without its general algorithm. Needs 32 chars.
char* shortestReal(char* out, double v);

class TagWriter {
 public:
  explicit TagWriter(int precision = 16, const CodePage* cp = nullptr) : mPrecision(precision), mCp(cp) {}
  void tag(int code, std::string_view value);
  void integer(int code, int64_t v);
  void item(const DxfItem& it) { value(it.code, it.v); }
  void value(int code, const DxfValue& v);
  // A text value: control characters and characters beyond ASCII written as drawing files write
  // them (not in handles).
  void textValue(int code, std::string_view s);
  void items(const ItemList& list) {
    for (const auto& it : list) item(it);
  }
  std::string real(double v) const;
  // The text written since the last flush, handed over (the writer starts afresh).
  std::string takeText();
  // The same into `out`, whose storage is kept for the next.
  void takeTextInto(std::string& out);
  void discardText() { mEnd = mBuffer.get(); }
  // Called with the text written so far whenever it passes the limit, which then starts afresh.
  // `take`, when given, takes whole texts passed on (passText) and leaves a spare in their place.
  void setSink(size_t limit, bool (*sink)(void*, std::string_view), void* context,
               bool (*take)(void*, std::string&) = nullptr) {
    mLimit = limit;
    mSink = sink;
    mTake = take;
    mContext = context;
  }
  bool flush();
  // Text formatted by another writer, after what this one holds: handed to the sink when there
  // is one (`text` is then what the sink left in its place).
  void passText(std::string& text);

 private:
  void code(int c);
  char* realText(char* out, double v) const;
  void realValue(double v);
  void text(std::string_view s);
  void append(const char* p, size_t n);
  // Room for n more chars at mEnd (the buffer grows; text is written there, then mEnd moves).
  char* room(size_t n) { return static_cast<size_t>(mLast - mEnd) >= n ? mEnd : grow(n); }
  char* grow(size_t n);
  size_t size() const { return static_cast<size_t>(mEnd - mBuffer.get()); }
  int mPrecision;
  const CodePage* mCp;
  std::unique_ptr<char[]> mBuffer;
  char* mEnd = nullptr;
  char* mLast = nullptr;
  size_t mLimit = 0;
  bool (*mSink)(void*, std::string_view) = nullptr;
  bool (*mTake)(void*, std::string&) = nullptr;
  void* mContext = nullptr;
  bool mSinkFailed = false;
};

std::string encodeControl(std::string_view s, const CodePage* cp = nullptr);
std::string decodeControl(std::string_view s, const CodePage& cp);

}  // namespace cad
