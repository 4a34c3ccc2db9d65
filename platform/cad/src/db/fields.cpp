// The field-table walkers: groups out (lists, files, binary levels), groups in with dispatch by
// subclass and group code, defaults, and the binary coding of item lists.
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>

#include "cad/tables.h"
#include "db/core.h"
#include "db/fields.h"
#include "db/filers.h"

namespace cad {

// The rows of a chain in one list, with where each section ends and, per group code, the rows
// that take it (codes of drawing files; others are searched).
struct FlatChain {
  // Codes 0 to 1071 have an index entry; 1071 is the highest code of extended data.
  static constexpr int kCodes = 1072;
  std::vector<const FieldRow*> rows;
  std::vector<int> sectionEnd;        // per row: the next subclass row (or the end)
  std::vector<uint32_t> codeStart;    // per code: its first entry in byCode (kCodes + 1 entries)
  std::vector<int> byCode;            // row indexes, ascending per code
};

// The levels of a chain and their rows.
struct ChainRows {
  // Root table first, leaf last. Row numbers count through the levels in this order, so they
  // depend on it.
  std::vector<const FieldTable*> levels;
  FlatChain flat;
};

namespace {

TableIndex tableIndexOf(Tbl t) {
  switch (t) {
    case Tbl::Layer: return kLayerTbl;
    case Tbl::Ltype: return kLtypeTbl;
    case Tbl::Style: return kStyleTbl;
    case Tbl::DimStyle: return kDimStyleTbl;
    case Tbl::Block: return kBlockTbl;
    case Tbl::AppId: return kAppIdTbl;
    case Tbl::Ucs: return kUcsTbl;
    case Tbl::View: return kViewTbl;
    case Tbl::Vport: return kVportTbl;
    case Tbl::None: break;
  }
  // Reached for None only to satisfy the return type; symbolLookup turns None away before it calls
  // here.
  return kLayerTbl;
}

// Whether a field equal to its default is left out: binary filing keeps every field.
bool omitsDefault(const FieldRow& row, Mode mode) {
  if (mode == Mode::Binary) return false;
  // kOpt holds for lists and files alike, kOptFile for files alone.
  return (row.flags & kOpt) || ((row.flags & kOptFile) && mode == Mode::File);
}

// How a row's group stood in the drawing file the object was read from.
enum class AsRead { Unknown, Held, Lacked };

AsRead asRead(uint64_t fileGroups, size_t rowIndex) {
  // The mask has a bit for each of rows 0 to 62. Later rows, and objects that no file was read
  // into, answer Unknown and follow the flags of the row.
  if (!(fileGroups & kReadFromFile) || rowIndex >= 63) return AsRead::Unknown;
  return (fileGroups >> rowIndex) & 1 ? AsRead::Held : AsRead::Lacked;
}

// A group of a file-read object is written as the file had it: a default the file lacked stays
// out, a default it held stays in.
void writeRow(const AcDbObject* o, const FieldRow& row, DxfStream& s, AsRead held = AsRead::Unknown) {
  if (row.kind == FK::Subclass) {
    // Binary filing needs no markers, because writeLevel and readLevel handle one level at a time.
    if (s.mode != Mode::Binary) s.putString(100, row.marker);
    return;
  }
  if (s.mode == Mode::File && (row.flags & kNoFile)) return;
  if (s.mode == Mode::List && (row.flags & kNoList)) return;
  if (row.kind == FK::Custom) {
    // A custom row writes its own groups and decides itself what to leave out; what the file held
    // is not passed on to it.
    row.out(o, s);
    return;
  }
  DxfValue v;
  row.get(o, v);
  // What the file held comes before the row's flags: Held keeps a default, Lacked drops it, and
  // only Unknown asks omitsDefault. A value that differs from the default is written in each case.
  bool omit = held == AsRead::Held ? false : held == AsRead::Lacked || omitsDefault(row, s.mode);
  if (row.kind == FK::SymRef) {
    if (s.mode == Mode::Binary) {
      // Binary filing keeps the id itself, so no name has to be found again on reading.
      s.put(row.code, std::move(v));
      return;
    }
    if (v.id.isNull()) {
      if (omit) return;
      // A null reference that may not be left out is written under the default's name, or as an
      // empty string if the row has none.
      s.putString(row.code, row.def.type == VT::String ? row.def.s : std::string());
      return;
    }
    // the record's name as it stands (no copy: every entity names its layer and line type)
    const auto* rec = AcDbSymbolTableRecord::cast(objectOf(v.id));
    std::string_view name = rec ? rec->name() : "";
    if (omit && row.def.type == VT::String && namesEqual(name, row.def.s)) return;
    // The file's own spelling is used only while it still equals the record's name. Once the
    // record is renamed the two differ, and the new name is written.
    if (s.mode == Mode::File)
      for (const auto& [code, spelled] : o->core().peek().fileSpellings)
        if (code == row.code && namesEqual(spelled, name)) name = spelled;
    s.putString(row.code, name);
    return;
  }
  // A null Ref counts as a default whatever the row declares.
  if (omit && (v == row.def || (row.kind == FK::Ref && v.id.isNull()))) return;
  if (row.kind == FK::Point2) v.dim = 2;
  if (row.kind == FK::Angle && s.mode == Mode::File) v.d = fileDegreesOf(v.d);
  s.put(row.code, std::move(v));
}

// Gives the same answer to the reader and to rowIndexOf: a row barred from a mode does not take
// groups there, so the group can go to another row with that code. Binary mode bars none.
bool rowMatches(const FieldRow& row, int code, Mode mode) {
  if (row.kind == FK::Subclass) return false;
  if (mode == Mode::File && (row.flags & kNoFile)) return false;
  if (mode == Mode::List && (row.flags & kNoList)) return false;
  if (row.code == code) return true;
  for (auto c : row.alsoCodes)
    if (c == code) return true;
  return false;
}

// Turns a group into the value that the row's setter expects, without setting it. False means that
// it does not fit, and readChain then decides between a note and an error.
bool convertIn(AcDbObject* o, const FieldRow& row, const DxfItem& item, DxfStream& s, DxfValue& out) {
  const DxfValue& v = item.v;
  switch (row.kind) {
    case FK::Int16: case FK::Int32: case FK::Int8: case FK::Bool:
      // Whole and real numbers stand in for each other, so a list may give 1.0 for an integer
      // field or 2 for a real one.
      if (v.type != VT::Int && v.type != VT::Real) return false;
      out = DxfValue::ofInt(v.asInt());
      return true;
    case FK::Real: case FK::Angle:
      if (v.type != VT::Int && v.type != VT::Real) return false;
      out = DxfValue::ofReal(v.asReal());
      // an angle in a file is degrees; one of a list is radians, kept as the file keeps them
      if (row.kind == FK::Angle && s.mode == Mode::File) out.d = radiansOfFileDegrees(out.d);
      else if (row.kind == FK::Angle && s.mode == Mode::List) out.d = fileRadians(out.d);
      return true;
    case FK::Point3: case FK::Point2: case FK::Vector3:
      if (v.type != VT::Point) return false;
      out = v;
      return true;
    case FK::String:
      if (v.type != VT::String) return false;
      out = v;
      return true;
    case FK::Ref:
      if (v.type != VT::Id) return false;
      out = v;
      return true;
    case FK::SymRef: {
      // An id needs no lookup; this is how a binary level comes back, since writeRow filed the id.
      if (v.type == VT::Id) {
        out = v;
        return true;
      }
      if (v.type != VT::String) return false;
      AcDbDatabase* db = s.db ? s.db : o->database();
      if (!db) return false;
      // names of drawing files are read as the records' names were repaired
      const std::string& name = s.mode == Mode::File ? repairedSymbolName(v.s) : v.s;
      AcDbObjectId id = symbolLookup(db, row.table, name);
      // a block may be defined further on in the file: the reader finds it once all is read
      if (id.isNull() && row.table == Tbl::Block && s.mode == Mode::File && !name.empty()) {
        out = DxfValue::ofId(AcDbObjectId::kNull);
        return true;
      }
      // a linetype the file does not define (or defines further on) keeps its name: the reader
      // finds or makes it once all is read
      if (id.isNull() && row.table == Tbl::Ltype && s.mode == Mode::File && !name.empty()) {
        o->core().extras().fileSpellings.emplace_back(row.code, name);
        out = DxfValue::ofId(AcDbObjectId::kNull);
        return true;
      }
      // From here on each step runs only if those before found nothing: the default for an empty
      // name, a layer made for rows that allow it, a text style made for files, and last the
      // default in place of an unknown name. The order matters, since making the record keeps the
      // name while the default loses it.
      if (id.isNull() && v.s.empty() && row.def.type == VT::String) id = symbolLookup(db, row.table, row.def.s);
      if (id.isNull() && (row.flags & kCreate) && !v.s.empty()) {
        id = ensureLayer(db, name);
        if (s.mode == Mode::File) s.note(102, o->handle().ascii(), "layer \"" + name + "\" created", true);
      }
      if (id.isNull() && s.mode == Mode::File && row.table == Tbl::Style && !v.s.empty()) {
        id = ensureTextStyle(db, name);  // its name stays what the texts read
        if (!id.isNull()) s.note(103, o->handle().ascii(), "text style \"" + name + "\" made", true);
      }
      // A file falls back on the default for any row that has one; a list does so only where the
      // row carries kDefault, and otherwise the unknown name is an error.
      if (id.isNull() && (s.mode == Mode::File || (row.flags & kDefault)) && row.def.type == VT::String) {
        id = symbolLookup(db, row.table, row.def.s);
        if (s.mode == Mode::File)
          s.note(103, o->handle().ascii(), "unknown name \"" + v.s + "\": \"" + row.def.s + "\" used", true);
      }
      if (id.isNull()) {
        // Set here so that readChain keeps this more exact status instead of eInvalidResBuf.
        s.fail(Acad::eKeyNotFound);
        return false;
      }
      if (s.mode == Mode::File) keepFileSpelling(o, row.code, name, id);
      out = DxfValue::ofId(id);
      return true;
    }
    case FK::Subclass: case FK::Custom: break;
  }
  return false;
}

}  // namespace

void keepFileSpelling(AcDbObject* o, int code, const std::string& spelled, AcDbObjectId record) {
  // Kept only if the spelling differs from the record's name yet counts as the same name, so the
  // usual case costs no storage. writeRow uses it to write the name back as it was read.
  if (auto* rec = AcDbSymbolTableRecord::cast(objectOf(record)); rec && spelled != rec->name() && namesEqual(spelled, rec->name()))
    o->core().extras().fileSpellings.emplace_back(code, spelled);
}

namespace {

void makeFlat(ChainRows& c) {
  FlatChain& f = c.flat;
  for (const FieldTable* t : c.levels)
    for (const FieldRow& r : t->rows) f.rows.push_back(&r);
  const int n = static_cast<int>(f.rows.size());
  f.sectionEnd.assign(f.rows.size(), n);
  // Walking backwards, next holds the nearest subclass row further on. For rows S a b S c the ends
  // are 3 3 3 5 5: the first section stops at the second marker and the last one at the end.
  for (int k = n - 1, next = n; k >= 0; --k) {
    f.sectionEnd[static_cast<size_t>(k)] = next;
    if (f.rows[static_cast<size_t>(k)]->kind == FK::Subclass) next = k;
  }
  // the rows of each code in row order (a row taking a code twice counts once)
  std::vector<std::pair<int, int>> taken;  // (code, row)
  for (int k = 0; k < n; ++k) {
    const FieldRow& r = *f.rows[static_cast<size_t>(k)];
    if (r.kind == FK::Subclass) continue;
    auto add = [&](int code) {
      // Codes outside the index are left out here; rowFor searches the rows for them.
      if (code >= 0 && code < FlatChain::kCodes) taken.emplace_back(code, k);
    };
    add(r.code);
    for (auto c : r.alsoCodes) add(c);
  }
  // The pairs were added in row order and the stable sort keeps it within a code. That puts
  // repeats of a pair side by side, as std::unique needs, and lets rowFor take the first match as
  // the first row.
  std::stable_sort(taken.begin(), taken.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  taken.erase(std::unique(taken.begin(), taken.end()), taken.end());
  f.codeStart.assign(FlatChain::kCodes + 1, 0);
  // Counts go one place up so that the running sum turns them into starts. With two rows for code
  // 10 and one for 40, codeStart is 0 at 10, 2 from 11 to 40, and 3 from 41 on, so code c has the
  // entries from codeStart[c] up to codeStart[c + 1].
  for (const auto& [code, row] : taken) ++f.codeStart[static_cast<size_t>(code) + 1];
  for (size_t c = 1; c < f.codeStart.size(); ++c) f.codeStart[c] += f.codeStart[c - 1];
  f.byCode.reserve(taken.size());
  for (const auto& [code, row] : taken) f.byCode.push_back(row);
}

// The rows of the chain from the root table to `t` (or of `t` alone), made once per table and
// kept in it; none for a null table.
const ChainRows& rowsOf(const FieldTable* t, bool wholeChain) {
  if (!t) {  // no table: no rows
    static const ChainRows none = [] {
      ChainRows c;
      // Even without rows the index must be filled, because rowFor reads codeStart before it knows
      // that there is nothing to find.
      makeFlat(c);
      return c;
    }();
    return none;
  }
  std::atomic<const ChainRows*>& slot = wholeChain ? t->chainRows : t->levelRows;
  // The usual path takes no lock. The acquire pairs with the release store below, so a thread that
  // sees the pointer also sees the finished rows.
  if (const ChainRows* made = slot.load(std::memory_order_acquire)) return *made;
  static std::mutex lock;
  // A deque does not move its elements when it grows at the end, so the pointers already kept in
  // the tables stay valid.
  static auto* all = new std::deque<ChainRows>;  // lives for the process, as the tables do
  std::lock_guard<std::mutex> hold(lock);
  // Looked at again under the lock, as another thread may have made the rows while this one
  // waited.
  if (const ChainRows* made = slot.load(std::memory_order_relaxed)) return *made;
  ChainRows& c = all->emplace_back();
  // Each parent goes in at the front, which puts the root first.
  if (wholeChain)
    for (const FieldTable* level = t; level; level = level->parent) c.levels.insert(c.levels.begin(), level);
  else
    c.levels.push_back(t);
  makeFlat(c);
  // Must come after makeFlat: from here on other threads read the rows without the lock.
  slot.store(&c, std::memory_order_release);
  return c;
}

const std::vector<const FieldTable*>& chainOf(const FieldTable* leaf) { return rowsOf(leaf, true).levels; }

// The row a group goes to: the first that takes it in the current section, else the first in
// the chain; -1 when none.
int rowFor(const FlatChain& f, int code, int current, Mode mode) {
  auto usable = [&](int k) { return rowMatches(*f.rows[static_cast<size_t>(k)], code, mode); };
  if (code < 0 || code >= FlatChain::kCodes) {
    const int n = static_cast<int>(f.rows.size());
    // The same code may stand in several sections with different meanings, so the section of the
    // last marker goes first. Before any marker current is -1 and the whole chain is searched,
    // which also serves lists that carry no markers.
    if (current >= 0)
      for (int k = current + 1; k < f.sectionEnd[static_cast<size_t>(current)]; ++k)
        if (usable(k)) return k;
    for (int k = 0; k < n; ++k)
      if (usable(k)) return k;
    return -1;
  }
  const int* first = f.byCode.data() + f.codeStart[static_cast<size_t>(code)];
  const int* last = f.byCode.data() + f.codeStart[static_cast<size_t>(code) + 1];
  if (current >= 0)
    for (const int* k = first; k < last; ++k)
      if (*k > current && *k < f.sectionEnd[static_cast<size_t>(current)] && usable(*k)) return *k;
  for (const int* k = first; k < last; ++k)
    if (usable(*k)) return *k;
  return -1;
}

// Each pass of the loop must move s.pos forward. Handlers that may consume any number of groups
// are therefore checked afterwards, and one group is skipped if they took none; otherwise the loop
// would not end.
void readChain(AcDbObject* o, const FlatChain& chainRows, DxfStream& s, void (*unknown)(AcDbObject*, DxfStream&)) {
  const std::vector<const FieldRow*>& flat = chainRows.rows;
  // rows met before (custom rows read their first group otherwise); few chains pass 128 rows
  uint64_t touchedBits[2] = {0, 0};
  std::vector<bool> touchedMore(flat.size() > 128 ? flat.size() : 0, false);
  auto touched = [&](int k) {
    return k < 128 ? ((touchedBits[k >> 6] >> (k & 63)) & 1) != 0 : static_cast<bool>(touchedMore[k]);
  };
  auto touch = [&](int k) {
    if (k < 128) touchedBits[k >> 6] |= uint64_t{1} << (k & 63);
    else touchedMore[k] = true;
  };
  uint64_t* fileGroups = s.mode == Mode::File ? &o->core().fileGroups : nullptr;
  // Starts with no rows marked, so bits from an earlier reading do not survive. A row that no
  // group reaches then counts as Lacked.
  if (fileGroups) *fileGroups = kReadFromFile;
  int current = -1;
  while (!s.atEnd()) {
    const DxfItem& item = s.cur();
    if (item.code == 100) {
      // With the same marker at rows 5 and 12: from current = 5 the search notes 5, then moves on
      // to 12 and stops. From current = 12 nothing lies further on, so it returns to 5, the first.
      int found = -1;
      for (size_t k = 0; k < flat.size(); ++k)
        if (flat[k]->kind == FK::Subclass && item.v.s == flat[k]->marker) {
          // a marker that repeats (TEXT's second AcDbText) moves on to the next one
          if (static_cast<int>(k) > current || found < 0) found = static_cast<int>(k);
          if (static_cast<int>(k) > current) break;
        }
      if (found >= 0) {
        current = found;
        ++s.pos;
      } else if (unknown) {
        size_t before = s.pos;
        unknown(o, s);
        if (s.pos == before) ++s.pos;
      } else {
        ++s.pos;
      }
      continue;
    }
    const int hit = rowFor(chainRows, item.code, current, s.mode);
    if (hit < 0) {
      size_t before = s.pos;
      if (unknown) unknown(o, s);
      if (s.pos == before) ++s.pos;
      continue;
    }
    const FieldRow& row = *flat[static_cast<size_t>(hit)];
    // Marked before conversion: the bit says that the file had the group, not that its value could
    // be used.
    if (fileGroups && hit < 63) *fileGroups |= uint64_t{1} << hit;
    if (row.kind == FK::Custom) {
      size_t before = s.pos;
      // The last argument is true only at the row's first group, where a custom row can clear what
      // it held before it starts collecting.
      if (row.in) row.in(o, s, !touched(hit));
      touch(hit);
      if (s.pos == before) ++s.pos;
      continue;
    }
    // A row that cannot be set still takes its group, which keeps the group from reaching the
    // unknown handler.
    if ((row.flags & kNoRead) || !row.set) {
      ++s.pos;
      continue;
    }
    DxfValue v;
    if (convertIn(o, row, item, s, v)) {
      row.set(o, v);
    } else if (s.mode == Mode::File) {
      // A bad group in a file costs only that field and leaves a note. In a list or binary level
      // it sets an error, and the first error is the one kept.
      s.note(110, o->handle().ascii(), "group " + std::to_string(item.code) + " could not be read", true);
    } else if (s.status == Acad::eOk) {
      s.fail(Acad::eInvalidResBuf);
    }
    ++s.pos;
  }
}

void resetTable(AcDbObject* o, const FieldTable* t) {
  for (const FieldRow& r : t->rows) {
    if (r.kind == FK::Subclass) continue;
    if (r.kind == FK::Custom) {
      if (r.reset) r.reset(o);
      continue;
    }
    if (!r.set) continue;
    if (r.kind == FK::SymRef || r.kind == FK::Ref) {
      // References go to null and not to the row's default, which for a symbol is a name and would
      // need a database to look up.
      r.set(o, DxfValue::ofId(AcDbObjectId::kNull));
      continue;
    }
    r.set(o, r.def);
  }
}

}  // namespace

void writeFields(const AcDbObject* o, const FieldTable* leaf, DxfStream& s) {
  uint64_t fileGroups = s.mode == Mode::File ? o->core().fileGroups : 0;
  // Counts through all levels and includes the subclass rows, exactly as makeFlat numbers them. If
  // the two drifted apart, the bits set by readChain would be read for the wrong rows.
  size_t k = 0;
  for (const FieldTable* t : chainOf(leaf))
    for (const FieldRow& r : t->rows) writeRow(o, r, s, asRead(fileGroups, k++));
}

// Gives the row number for fileHeld and fileLacked. It takes the first row of the chain that
// accepts the code in file mode, whatever its section, and -1 if none does, which both of them
// answer with false.
int rowIndexOf(const FieldTable* leaf, int code) {
  int k = 0;
  for (const FieldTable* t : chainOf(leaf))
    for (const FieldRow& r : t->rows) {
      if (rowMatches(r, code, Mode::File)) return k;
      ++k;
    }
  return -1;
}

// For an object not read from a file, or a row past 62, this and fileLacked are both false; one is
// not the opposite of the other.
bool fileHeld(const AcDbObject* o, int rowIndex) {
  return rowIndex >= 0 && asRead(o->core().fileGroups, static_cast<size_t>(rowIndex)) == AsRead::Held;
}

bool fileLacked(const AcDbObject* o, int rowIndex) {
  return rowIndex >= 0 && asRead(o->core().fileGroups, static_cast<size_t>(rowIndex)) == AsRead::Lacked;
}

// Fields whose groups do not occur keep their values. A caller who wants defaults there calls
// resetFields first.
void readFields(AcDbObject* o, const FieldTable* leaf, DxfStream& s, void (*unknown)(AcDbObject*, DxfStream&)) {
  readChain(o, rowsOf(leaf, true).flat, s, unknown);
}

void resetFields(AcDbObject* o, const FieldTable* leaf) {
  // Runs from root to leaf, so where two levels set the same thing the derived one has the last
  // word.
  for (const FieldTable* t : chainOf(leaf)) resetTable(o, t);
}

namespace {

std::vector<std::unique_ptr<ItemList>>& scratchPool() {
  // One pool per thread, so lists are taken and returned without a lock.
  thread_local std::vector<std::unique_ptr<ItemList>> pool;
  return pool;
}

}  // namespace

ScratchItems::ScratchItems() {
  auto& pool = scratchPool();
  if (pool.empty()) {
    mList = new ItemList;
  } else {
    // The list leaves the pool while in use, so nested filings each get one of their own. This
    // object holds it as a plain pointer until the destructor gives it back.
    mList = pool.back().release();
    pool.pop_back();
  }
}

ScratchItems::~ScratchItems() {
  mList->clear();
  scratchPool().emplace_back(mList);
}

Acad::ErrorStatus writeLevel(const AcDbObject* o, const FieldTable* level, AcDbDwgFiler* filer) {
  ScratchItems scratch;
  DxfStream s;
  // The stream borrows the pooled list by swapping, and the swap at the end returns it before
  // scratch is destroyed. Without the second swap the pool would get back the stream's own empty
  // list.
  s.items.swap(scratch.list());
  s.mode = Mode::Binary;
  s.db = filer->database();
  // Only the rows of this level are filed, not those of its parents; each level needs a call of
  // its own.
  for (const FieldRow& r : level->rows) writeRow(o, r, s);
  Acad::ErrorStatus es = writeItems(s.items, filer);
  s.items.swap(scratch.list());
  return es;
}

Acad::ErrorStatus readLevel(AcDbObject* o, const FieldTable* level, AcDbDwgFiler* filer) {
  ScratchItems scratch;
  DxfStream s;
  s.items.swap(scratch.list());
  s.mode = Mode::Binary;
  s.db = filer->database();
  Acad::ErrorStatus es = readItems(s.items, filer);
  // All items are read before the object is touched, so an error of the filer leaves it as it was.
  // The reset then clears what custom rows might otherwise add to.
  if (es == Acad::eOk) {
    resetTable(o, level);
    // The level's own rows are used without the chain, so a code that a parent also has cannot
    // land there.
    readChain(o, rowsOf(level, false).flat, s, nullptr);
  }
  s.items.swap(scratch.list());
  return es;
}

// The layout is a count, then for each item its code, a byte for the type and the value. readItems
// follows it step by step, so a change here needs the same change there, and reordering VT would
// change the meaning of stored bytes.
Acad::ErrorStatus writeItems(const ItemList& items, AcDbDwgFiler* filer) {
  filer->writeInt32(static_cast<int32_t>(items.size()));
  for (const DxfItem& it : items) {
    filer->writeInt16(it.code);
    filer->writeUInt8(static_cast<uint8_t>(it.v.type));
    switch (it.v.type) {
      case VT::None: break;
      case VT::Int: filer->writeInt64(it.v.i); break;
      case VT::Real: filer->writeDouble(it.v.d); break;
      case VT::Point:
        filer->writePoint3d(it.v.p);
        // Three coordinates are written even for a 2D point; this byte keeps the difference.
        filer->writeUInt8(it.v.dim);
        break;
      case VT::String: filer->writeString(it.v.s); break;
      case VT::Binary: {
        filer->writeUInt32(static_cast<uint32_t>(it.v.s.size()));
        filer->writeBytes(it.v.s.data(), static_cast<uint32_t>(it.v.s.size()));
        break;
      }
      case VT::Id: {
        // The group code says how the id refers to its object. A code that is not a pointer code,
        // as with symbol references filed under their name's code, goes out as a hard pointer.
        // Reading maps the code the same way, so the two agree.
        int kind = isPointerCode(it.code) ? idKindOfCode(it.code) : kHardPointer;
        switch (kind) {
          case kHardOwner: filer->writeHardOwnershipId(it.v.id); break;
          case kSoftOwner: filer->writeSoftOwnershipId(it.v.id); break;
          case kHardPointer: filer->writeHardPointerId(it.v.id); break;
          default: filer->writeSoftPointerId(it.v.id); break;
        }
        break;
      }
    }
  }
  return filer->filerStatus();
}

Acad::ErrorStatus readItems(ItemList& items, AcDbDwgFiler* filer) {
  items.clear();
  int32_t n = 0;
  if (filer->readInt32(&n) != Acad::eOk) return filer->filerStatus();
  // A negative count can only come from damaged data. A count that is too large ends at the first
  // failed read in the loop below.
  if (n < 0) {
    filer->setFilerStatus(Acad::eFilerError);
    return Acad::eFilerError;
  }
  for (int32_t k = 0; k < n; ++k) {
    DxfItem it;
    int16_t code = 0;
    uint8_t type = 0;
    filer->readInt16(&code);
    filer->readUInt8(&type);
    it.code = code;
    it.v.type = static_cast<VT>(type);
    switch (it.v.type) {
      case VT::None: break;
      case VT::Int: filer->readInt64(&it.v.i); break;
      case VT::Real: filer->readDouble(&it.v.d); break;
      case VT::Point: filer->readPoint3d(&it.v.p); filer->readUInt8(&it.v.dim); break;
      case VT::String: filer->readString(it.v.s); break;
      case VT::Binary: {
        uint32_t len = 0;
        filer->readUInt32(&len);
        // The length is used only if it was read without error, so no buffer is made from a failed
        // read.
        if (filer->filerStatus() == Acad::eOk) {
          it.v.s.assign(len, '\0');
          filer->readBytes(it.v.s.data(), len);
        }
        break;
      }
      case VT::Id: {
        int kind = isPointerCode(code) ? idKindOfCode(code) : kHardPointer;
        switch (kind) {
          case kHardOwner: { AcDbHardOwnershipId id; filer->readHardOwnershipId(&id); it.v.id = id; break; }
          case kSoftOwner: { AcDbSoftOwnershipId id; filer->readSoftOwnershipId(&id); it.v.id = id; break; }
          case kHardPointer: { AcDbHardPointerId id; filer->readHardPointerId(&id); it.v.id = id; break; }
          default: { AcDbSoftPointerId id; filer->readSoftPointerId(&id); it.v.id = id; break; }
        }
        break;
      }
      // The size of an unknown type's value is not known, so the items after it could not be
      // found; reading stops here.
      default: filer->setFilerStatus(Acad::eFilerError); break;
    }
    // An item read only in part is dropped. Those before it stay in the list, so the caller has to
    // look at the status before using it.
    if (filer->filerStatus() != Acad::eOk) return filer->filerStatus();
    items.push_back(std::move(it));
  }
  return filer->filerStatus();
}

std::string symbolName(AcDbDatabase*, AcDbObjectId id) {
  auto* rec = AcDbSymbolTableRecord::cast(objectOf(id));
  // Returns a copy, which stays valid if the record is later renamed or goes. A null id, or one
  // that is no symbol record, gives an empty string.
  return rec ? std::string(rec->name()) : std::string();
}

AcDbObjectId symbolLookup(AcDbDatabase* db, Tbl table, const std::string& name) {
  // None is answered here because tableIndexOf would map it to the layer table, and a layer of
  // that name could then be found by mistake.
  if (!db || table == Tbl::None) return AcDbObjectId::kNull;
  return findRecord(db, tableIndexOf(table), name);
}

}  // namespace cad
