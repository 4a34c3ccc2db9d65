// Reading ASCII DXF into an empty database: header variables, classes, tables and records,
// blocks with their entities, entities of the layouts, objects; block names of references once the
// whole file is read (blocks may come after them); custom objects through their DWG filer records;
// then an audit that adds what a drawing must have and notes what it fixed.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <optional>
#include <set>

#include "cad/blocks.h"
#include "cad/curves.h"
#include "cad/dictionaries.h"
#include "cad/dimensions.h"
#include "cad/dxf.h"
#include "cad/polylines.h"
#include "cad/reach.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "cad/terminal.h"
#include "cad/text.h"
#include "db/core.h"
#include "db/customrecords.h"
#include "db/fields.h"
#include "db/filers.h"
#include "db/generic.h"
#include "db/listio.h"
#include "db/objectpool.h"
#include "dxf/tags.h"

namespace cad {

void buildDefaultDrawing(AcDbDatabase* db);
Acad::ErrorStatus readDxfSource(AcDbDatabase* db, std::string_view text, std::vector<AuditEntry>* audit,
                                DrawingFileIn* source);

namespace {

constexpr const char* kCancelled = "the reading was cancelled";

// The indexed colours 0-255 as 0xRRGGBB: the published palette of the AutoCAD Color Index, as
// DXF libraries (ezdxf's DXF_DEFAULT_COLORS) give it.
constexpr uint32_t kIndexedColors[256] = {
    0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0xFFFFFF,
    0x808080, 0xC0C0C0, 0xFF0000, 0xFF7F7F, 0xA50000, 0xA55252, 0x7F0000, 0x7F3F3F,
    0x4C0000, 0x4C2626, 0x260000, 0x261313, 0xFF3F00, 0xFF9F7F, 0xA52900, 0xA56752,
    0x7F1F00, 0x7F4F3F, 0x4C1300, 0x4C2F26, 0x260900, 0x261713, 0xFF7F00, 0xFFBF7F,
    0xA55200, 0xA57C52, 0x7F3F00, 0x7F5F3F, 0x4C2600, 0x4C3926, 0x261300, 0x261C13,
    0xFFBF00, 0xFFDF7F, 0xA57C00, 0xA59152, 0x7F5F00, 0x7F6F3F, 0x4C3900, 0x4C4226,
    0x261C00, 0x262113, 0xFFFF00, 0xFFFF7F, 0xA5A500, 0xA5A552, 0x7F7F00, 0x7F7F3F,
    0x4C4C00, 0x4C4C26, 0x262600, 0x262613, 0xBFFF00, 0xDFFF7F, 0x7CA500, 0x91A552,
    0x5F7F00, 0x6F7F3F, 0x394C00, 0x424C26, 0x1C2600, 0x212613, 0x7FFF00, 0xBFFF7F,
    0x52A500, 0x7CA552, 0x3F7F00, 0x5F7F3F, 0x264C00, 0x394C26, 0x132600, 0x1C2613,
    0x3FFF00, 0x9FFF7F, 0x29A500, 0x67A552, 0x1F7F00, 0x4F7F3F, 0x134C00, 0x2F4C26,
    0x092600, 0x172613, 0x00FF00, 0x7FFF7F, 0x00A500, 0x52A552, 0x007F00, 0x3F7F3F,
    0x004C00, 0x264C26, 0x002600, 0x132613, 0x00FF3F, 0x7FFF9F, 0x00A529, 0x52A567,
    0x007F1F, 0x3F7F4F, 0x004C13, 0x264C2F, 0x002609, 0x135817, 0x00FF7F, 0x7FFFBF,
    0x00A552, 0x52A57C, 0x007F3F, 0x3F7F5F, 0x004C26, 0x264C39, 0x002613, 0x13581C,
    0x00FFBF, 0x7FFFDF, 0x00A57C, 0x52A591, 0x007F5F, 0x3F7F6F, 0x004C39, 0x264C42,
    0x00261C, 0x135858, 0x00FFFF, 0x7FFFFF, 0x00A5A5, 0x52A5A5, 0x007F7F, 0x3F7F7F,
    0x004C4C, 0x264C4C, 0x002626, 0x135858, 0x00BFFF, 0x7FDFFF, 0x007CA5, 0x5291A5,
    0x005F7F, 0x3F6F7F, 0x00394C, 0x26427E, 0x001C26, 0x135858, 0x007FFF, 0x7FBFFF,
    0x0052A5, 0x527CA5, 0x003F7F, 0x3F5F7F, 0x00264C, 0x26397E, 0x001326, 0x131C58,
    0x003FFF, 0x7F9FFF, 0x0029A5, 0x5267A5, 0x001F7F, 0x3F4F7F, 0x00134C, 0x262F7E,
    0x000926, 0x131758, 0x0000FF, 0x7F7FFF, 0x0000A5, 0x5252A5, 0x00007F, 0x3F3F7F,
    0x00004C, 0x26267E, 0x000026, 0x131358, 0x3F00FF, 0x9F7FFF, 0x2900A5, 0x6752A5,
    0x1F007F, 0x4F3F7F, 0x13004C, 0x2F267E, 0x090026, 0x171358, 0x7F00FF, 0xBF7FFF,
    0x5200A5, 0x7C52A5, 0x3F007F, 0x5F3F7F, 0x26004C, 0x39267E, 0x130026, 0x1C1358,
    0xBF00FF, 0xDF7FFF, 0x7C00A5, 0x9152A5, 0x5F007F, 0x6F3F7F, 0x39004C, 0x42264C,
    0x1C0026, 0x581358, 0xFF00FF, 0xFF7FFF, 0xA500A5, 0xA552A5, 0x7F007F, 0x7F3F7F,
    0x4C004C, 0x4C264C, 0x260026, 0x581358, 0xFF00BF, 0xFF7FDF, 0xA5007C, 0xA55291,
    0x7F005F, 0x7F3F6F, 0x4C0039, 0x4C2642, 0x26001C, 0x581358, 0xFF007F, 0xFF7FBF,
    0xA50052, 0xA5527C, 0x7F003F, 0x7F3F5F, 0x4C0026, 0x4C2639, 0x260013, 0x58131C,
    0xFF003F, 0xFF7F9F, 0xA50029, 0xA55267, 0x7F001F, 0x7F3F4F, 0x4C0013, 0x4C262F,
    0x260009, 0x581317, 0x000000, 0x656565, 0x666666, 0x999999, 0xCCCCCC, 0xFFFFFF,
};

// The indexed colour (1-255) nearest to a true colour 0xRRGGBB. Colour 7 is drawn black on a
// light background and white on a dark one: it stands for both.
int16_t nearestColorIndex(uint32_t rgb) {
  auto distance = [rgb](uint32_t c) {
    const int dr = int(rgb >> 16 & 0xFF) - int(c >> 16 & 0xFF), dg = int(rgb >> 8 & 0xFF) - int(c >> 8 & 0xFF),
              db = int(rgb & 0xFF) - int(c & 0xFF);
    return dr * dr + dg * dg + db * db;
  };
  int16_t best = 7;
  int bestDistance = std::min(distance(0xFFFFFF), distance(0x000000));
  for (int16_t i = 1; i < 256; ++i)
    if (distance(kIndexedColors[i]) < bestDistance) {
      best = i;
      bestDistance = distance(kIndexedColors[i]);
    }
  return best;
}

constexpr std::string_view kBinaryDxf = "AutoCAD Binary DXF";

struct PendingCustom {
  AcDbObjectId id;
  std::string bytes;
  uint32_t line = 0;  // of its record
};

// A text this large is read with its tags and storage made ready by threads beside the reader.
constexpr size_t kLargeText = size_t{8} << 20;

class Reader {
 public:
  Reader(AcDbDatabase* db, std::string_view text, std::vector<AuditEntry>* audit, DrawingFileIn* source)
      : mDb(db),
        mD(dbi(db)),
        mAudit(audit),
        mT(text, text.size() >= kLargeText),
        mBegin(text.data()),
        mTextSize(text.size()),
        mSource(source) {}

  Acad::ErrorStatus run() {
    mD.loading = true;
    std::optional<MemoryAhead> ahead;
    if (mTextSize >= kLargeText) ahead.emplace();
    // A binary DXF file begins with its own first line; what follows is no text of tags.
    if (std::string_view(mBegin, mTextSize).substr(0, kBinaryDxf.size()) == kBinaryDxf)
      return refuse("it is a binary DXF file, and binary DXF files are not read (only ASCII DXF)");
    bool sawEof = false;
    bool strayNoted = false;
    bool sawSection = false;
    while (!mT.atEnd()) {
      if (mT.at("EOF")) {
        sawEof = true;
        break;
      }
      if (mT.cur().code == 999 && !sawSection) {  // the writer's comment: kept, other readers heed it
        mD.fileComments.emplace_back(mT.cur().value);
        mT.advance();
        continue;
      }
      if (!mT.at("SECTION")) {  // tags between sections
        if (!strayNoted) note(110, "", at() + "group " + std::to_string(mT.cur().code) + " outside a section skipped", true);
        strayNoted = true;
        mT.advance();
        continue;
      }
      mT.advance();
      sawSection = true;
      mSection.clear();
      if (!mT.atEnd() && mT.cur().code == 2) {
        mSection = std::string(mT.cur().value);
        mT.advance();
      }
      if (mSection == "HEADER") header();
      else if (mSection == "CLASSES") classes();
      else if (mSection == "TABLES") tables();
      else if (mSection == "BLOCKS") blocks();
      else if (mSection == "ENTITIES") entities();
      else if (mSection == "OBJECTS") objects();
      else
        while (!sectionEnds()) skipRecord();
      if (mT.at("ENDSEC")) {
        skipRecord();
      } else if (!mT.atEnd()) {  // EOF or the next SECTION: the section is closed here
        note(109, "", at() + "ENDSEC missing at the end of the " + mSection + " section", true);
      } else {
        continue;  // the text ended inside the section
      }
      mSection.clear();
    }
    if (!mT.error().empty()) return refuse(mT.error());
    if (!sawEof)
      return refuse("line " + std::to_string(mT.line()) + ": the file ends " +
                    (mSection.empty() ? std::string("before its EOF") : "inside the " + mSection + " section") +
                    ": it is incomplete");
    resolveBlockNames();
    customs();
    audit();
    if (mCancelled) return refuse(kCancelled);
    mD.readFromFile = true;
    mD.loading = false;
    mD.journal->clear();
    return Acad::eOk;
  }

 private:
  void note(int code, const std::string& handle, const std::string& msg, bool fixed) {
    if (mAudit) mAudit->push_back({code, handle, msg, fixed});
  }
  Acad::ErrorStatus refuse(const std::string& msg) {
    if (msg == kCancelled) takeLoopCancel();  // said here: the open is refused
    note(111, "", msg, false);
    return Acad::eDxfReadAborted;
  }
  // "line N: " of the current tag.
  std::string at() const { return "line " + std::to_string(mT.cur().line) + ": "; }

  // An integer as read, a real held within [low, high].
  static int64_t wholeNumberOf(const DxfValue& v, int64_t low, int64_t high) {
    return v.type == VT::Real ? DxfValue::wholeNumberWithin(v.d, low, high) : v.asInt();
  }

  // --- records: "0 TYPE" and the tags up to the next group 0 ---
  bool sectionEnds() const { return mT.atEnd() || mT.at("ENDSEC") || mT.at("EOF") || mT.at("SECTION"); }
  void readRecord(std::vector<RawTag>& rec) {
    rec.clear();
    mT.takeRecord(rec);
    if (cancelPoint()) mT.fail(kCancelled);  // the record is made; nothing after it is read
  }
  // The text before the current record is read: its pages go back to the file, a megabyte at a
  // time (each hand-back costs the system a flush of its address translations).
  void releaseRead() {
    if (!mSource || mT.atEnd()) return;
    size_t at = static_cast<size_t>(mT.cur().value.data() - mBegin);
    if (at < mReleased + (size_t{1} << 20)) return;
    mSource->release(at, mTextSize < kLargeText);  // a large text's tags are read ahead
    mReleased = at;
  }
  void skipRecord() {
    for (mT.advance(); !mT.atEnd() && mT.cur().code != 0; mT.advance()) {
    }
  }

  void header() {
    std::vector<RawTag>& rec = mRec;
    while (!sectionEnds()) {
      if (mT.cur().code != 9) {
        mT.advance();
        continue;
      }
      std::string name(mT.cur().value);
      rec.clear();
      for (mT.advance(); !mT.atEnd() && mT.cur().code != 9 && mT.cur().code != 0; mT.advance()) rec.push_back(mT.cur());
      ItemList items = itemsFromTags(rec, 0, rec.size(), nullptr, mCp, &mMalformed);
      if (!mMalformed.empty()) return mT.fail(mMalformed);
      std::string bare = !name.empty() && name[0] == '$' ? name.substr(1) : name;
      if (bare.empty()) continue;  // a variable without a name: nothing to write it back by
      const HeaderVarInfo* info = headerVarByName(bare.c_str());
      std::string upper = upperName(bare);
      if (!items.empty()) mD.headerGiven.insert(upper);
      if (upper == "HANDSEED") {
        if (!items.empty()) mSeed = handleFromText(items[0].v.s);
        if (mSeed > mD.nextHandle) mD.nextHandle = mSeed;  // objects made while reading come after
        // handles stay below the seed: the index is sized once for the records the text may
        // hold (none takes less than 32 bytes; handles above that go to its map)
        mD.byHandle.reserve(std::min<uint64_t>(mSeed, mTextSize / 32));
      } else if (info && !items.empty()) {
        HeaderValue v;
        const DxfItem& it = items[0];
        switch (info->kind) {
          // a real (a value in a coordinate's group) is held within what the variable holds
          case HeaderValue::Short: v = HeaderValue::shortValue(static_cast<int>(wholeNumberOf(it.v, INT16_MIN, INT16_MAX))); break;
          case HeaderValue::Long: v = HeaderValue::longValue(static_cast<int32_t>(wholeNumberOf(it.v, INT32_MIN, INT32_MAX))); break;
          case HeaderValue::Real: v = HeaderValue::realValue(info->angle ? radiansOfFileDegrees(it.v.asReal()) : it.v.asReal()); break;
          case HeaderValue::Point2: v = HeaderValue::point2(it.v.p.x, it.v.p.y); break;
          case HeaderValue::Point3: v = HeaderValue::point3(it.v.p); break;
          case HeaderValue::Text: v = HeaderValue::text(it.v.type == VT::String ? it.v.s : std::string()); break;
          case HeaderValue::None: break;
        }
        if (it.v.type == VT::Id) v = HeaderValue::text(it.v.id.isNull() ? "" : it.v.id.handle().ascii());
        mDb->setHeaderVar(info->name, v);
        if (upper == "DWGCODEPAGE") mCp.set(v.s);  // the texts that follow are in it
        if (upper == "ACADVER") mCp.setVersion(v.s);
        if (upper == "ACADVER") mVersion = v.s;
      } else if (!info) {
        mD.extraHeader.push_back({bare, items});
      }
    }
    // a code page not known (its texts' bytes are kept), where texts are not UTF-8
    HeaderValue codePage;
    if (!mCp.known() && !mCp.utf8Version() && mDb->getHeaderVar("DWGCODEPAGE", codePage))
      note(115, "", "its code page \"" + codePage.s + "\" is not known here: the bytes of its texts beyond ASCII "
                    "are kept as read and saved unchanged", true);
  }

  void classes() {
    while (!sectionEnds()) {
      if (!mT.at("CLASS")) {
        skipRecord();
        continue;
      }
      readRecord(mRec);
      const ItemList items = itemsFromTags(mRec, 1, mRec.size(), nullptr, mCp, &mMalformed);
      if (!mMalformed.empty()) return mT.fail(mMalformed);
      ClassRecord c;
      for (const DxfItem& it : items) {
        switch (it.code) {
          case 1: c.dxfName = it.v.s; break;
          case 2: c.className = it.v.s; break;
          case 3: c.appName = it.v.s; break;
          case 90: c.proxyFlags = static_cast<int>(it.v.asInt()); break;
          case 281: c.isEntity = it.v.asInt() != 0; break;
          default: break;
        }
      }
      // classes of the host itself are not kept; custom ones are written again
      AcRxClass* cls = classByDxfName(c.dxfName.c_str());
      if (!cls || !cls->isHostClass()) mD.fileClasses.push_back(c);
    }
  }

  // Handle and owner of a record, then its groups after them.
  struct Record {
    std::string type;
    AcDbHandle handle;
    AcDbObjectId owner;
    uint32_t line = 0;
    ItemList items;   // the record's groups (object level included) without xdata
    ItemList xdata;
  };

  Record record(const std::vector<RawTag>& tags) {
    Record r;
    r.type = tags[0].value;
    r.line = tags[0].line;
    if (!mSpare.empty()) {  // the lists' storage is reused from record to record
      r.items = std::move(mSpare.back());
      mSpare.pop_back();
    }
    if (r.items.capacity() < tags.size()) r.items.reserve(std::max(tags.size(), 2 * r.items.capacity()));
    itemsFromTags(tags, 1, tags.size(), mDb, mCp, r.items, &mMalformed);
    if (!mMalformed.empty()) mT.fail(mMalformed);   // the record is made; nothing after it is read
    // handle, owner and extended data leave the list; the rest closes up in place
    size_t kept = 0;
    bool seenMarker = false;
    bool inX = false;
    bool dimStyle = namesEqual(r.type, "DIMSTYLE");
    bool inGroup = false;
    bool embedded = false;
    for (size_t k = 0; k < r.items.size(); ++k) {
      DxfItem& it = r.items[k];
      if (it.code == 1001 && !inX) {
        inX = true;
        r.xdata.reserve(r.items.size() - k);
      }
      if (inX) {
        r.xdata.push_back(std::move(it));
        continue;
      }
      // An embedded object (a newer MTEXT's columns) reuses the record's group codes up to the
      // extended data: its groups are left out, so that they do not overwrite the record's own.
      if (it.code == 101) embedded = true;
      if (embedded) continue;
      // a dimension style's handle is group 105: its group 5 is the arrow block's name (DIMBLK)
      if ((it.code == 105 || (it.code == 5 && !dimStyle)) && r.handle.isNull() && it.v.type == VT::String) {
        r.handle = AcDbHandle(handleFromText(it.v.s));
        continue;
      }
      if (it.code == 100) seenMarker = true;
      if (it.code == 102 && it.v.type == VT::String) inGroup = !it.v.s.empty() && it.v.s[0] == '{';
      // the owner is the first 330 outside a 102 group (reactors come before it)
      if (it.code == 330 && !seenMarker && !inGroup && r.owner.isNull()) {
        r.owner = it.v.id;
        continue;
      }
      if (kept != k) r.items[kept] = std::move(it);
      ++kept;
    }
    r.items.erase(r.items.begin() + static_cast<long>(kept), r.items.end());
    if (embedded) note(119, r.handle.ascii(), r.type, true);
    return r;
  }

  // An entity's true colour (group 420), which files of AC1015 cannot hold, becomes the nearest
  // indexed colour (group 62, in place of one the file gave beside it) and is noted (114): the
  // drawing keeps the colour it shows, and its save says so.
  void trueColor(Record& r) {
    const size_t none = r.items.size();
    size_t at = none, index = none;
    for (size_t k = 0; k < r.items.size(); ++k) {
      const DxfItem& it = r.items[k];
      if (it.code == 100 && it.v.type == VT::String && std::string_view(it.v.s) != "AcDbEntity" &&
          !namesEqual(it.v.s, "AcDbEntity"))
        break;  // past its common groups
      if (it.code == 420 && at == none && it.v.type == VT::Int) at = k;
      if (it.code == 62 && index == none) index = k;
    }
    if (at == none) return;
    const uint32_t rgb = static_cast<uint32_t>(r.items[at].v.asInt()) & 0xFFFFFF;
    const int16_t nearest = nearestColorIndex(rgb);
    r.items[at] = DxfItem(62, DxfValue::ofInt(nearest));
    if (index != none) r.items.erase(r.items.begin() + static_cast<long>(index));
    char text[8];
    std::snprintf(text, sizeof text, "%06X", rgb);
    note(114, r.handle.ascii(), "line " + std::to_string(r.line) + ": true colour #" + text +
                                    " (group 420) read as the nearest indexed colour " + std::to_string(nearest), true);
  }

  // A record's list goes back for the next record when no object took it.
  void recycle(Record& r) {
    if (r.items.capacity() && mSpare.size() < 4) {
      r.items.clear();
      mSpare.push_back(std::move(r.items));
    }
  }

  // Splits off a custom class's filer record ("100 <class name>" and its 310 chunks).
  std::string takeCustom(AcDbObject* o, ItemList& items) {
    AcRxClass* cls = o->isA();
    if (!cls || cls->isHostClass()) return {};
    size_t m = findMarker(items, 0, cls->name());
    std::string bytes;
    if (m >= items.size()) return bytes;
    for (size_t k = m + 1; k < items.size(); ++k)
      if (items[k].code == 310) bytes += items[k].v.s;
    items.erase(items.begin() + static_cast<long>(m), items.end());
    return bytes;
  }

  AcDbObject* make(const Record& r, bool entity) {
    AcDbObject* o = createByDxfName(r.type, &r.items, mD.readNames);
    if (!o) {
      // a plug-in's object written by this host: its class name marks its filer record
      bool custom = false;
      for (const auto& c : mD.fileClasses)
        if (namesEqual(c.dxfName, r.type) && findMarker(r.items, 0, c.className.c_str()) < r.items.size()) custom = true;
      if (custom) note(107, r.handle.ascii(), "class of " + r.type + " is not registered: kept as read", true);
      // a record of an unknown class is what its section holds (a class list read after the
      // entities, or one that contradicts them, does not drop them)
      if (entity) {
        auto* g = new AcDbGenericEntity;
        g->setDxfName(r.type.c_str());
        o = g;
      } else {
        auto* g = new AcDbGenericObject;
        g->setDxfName(r.type.c_str());
        o = g;
      }
    }
    return o;
  }

  void apply(AcDbObject* o, Record& r) {
    std::string custom = takeCustom(o, r.items);
    DxfStream s;
    s.mode = Mode::File;
    s.db = mDb;
    s.audit = mAudit;
    s.items = std::move(r.items);
    AcDbDxfFiler filer(s);
    o->dxfInFields(&filer);
    r.items = std::move(s.items);
    recycle(r);
    if (!r.xdata.empty()) o->core().extras().xdata = std::move(r.xdata);
    if (!custom.empty()) mCustoms.push_back({AcDbObjectId::kNull, custom, r.line});
    mLastCustom = !custom.empty();
  }

  void finishCustom(AcDbObject* o) {
    if (mLastCustom) mCustoms.back().id = o->objectId();
    mLastCustom = false;
  }

  void tables() {
    static const std::map<std::string, TableIndex, std::less<>> kTables = {
        {"VPORT", kVportTbl}, {"LTYPE", kLtypeTbl}, {"LAYER", kLayerTbl},       {"STYLE", kStyleTbl},
        {"VIEW", kViewTbl},   {"UCS", kUcsTbl},     {"APPID", kAppIdTbl},       {"DIMSTYLE", kDimStyleTbl},
        {"BLOCK_RECORD", kBlockTbl}};
    while (!sectionEnds()) {
      if (!mT.at("TABLE")) {
        if (mT.cur().code == 0) note(110, "", at() + std::string(mT.cur().value) + " outside a table skipped", true);
        skipRecord();
        continue;
      }
      readRecord(mRec);
      std::string name;
      AcDbHandle handle;
      for (size_t k = 1; k < mRec.size(); ++k) {
        if (mRec[k].code == 2) name = mRec[k].value;
        if (mRec[k].code == 5) handle = AcDbHandle(handleFromText(mRec[k].value));
      }
      auto t = kTables.find(upperName(name));
      AcDbSymbolTable* table = nullptr;
      if (t != kTables.end()) table = ensureTable(t->second, handle);
      while (!sectionEnds() && !mT.at("ENDTAB")) {
        if (mT.at("TABLE")) {
          note(109, "", at() + "ENDTAB missing at the end of the " + name + " table", true);
          break;
        }
        readRecord(mRec);
        if (table) tableRecord(table, mRec);
      }
      if (mT.at("ENDTAB")) skipRecord();
    }
  }

  AcDbSymbolTable* ensureTable(TableIndex t, AcDbHandle handle) {
    if (AcDbSymbolTable* existing = tableOf(mDb, t)) return existing;
    AcDbSymbolTable* table = nullptr;
    switch (t) {
      case kBlockTbl: table = new AcDbBlockTable; break;
      case kLayerTbl: table = new AcDbLayerTable; break;
      case kLtypeTbl: table = new AcDbLinetypeTable; break;
      case kStyleTbl: table = new AcDbTextStyleTable; break;
      case kDimStyleTbl: table = new AcDbDimStyleTable; break;
      case kAppIdTbl: table = new AcDbRegAppTable; break;
      case kUcsTbl: table = new AcDbUCSTable; break;
      case kViewTbl: table = new AcDbViewTable; break;
      default: table = new AcDbViewportTable; break;
    }
    addObject(mDb, table, AcDbObjectId::kNull, handle);
    closeObject(table);
    mD.tables[t] = table->objectId();
    return table;
  }

  void tableRecord(AcDbSymbolTable* table, const std::vector<RawTag>& tags) {
    Record r = record(tags);
    AcDbObject* o = createByDxfName(r.type, &r.items, mD.readNames);
    auto* rec = AcDbSymbolTableRecord::cast(o);
    if (!rec || !rec->isKindOf(table->recordClass())) {
      delete o;
      return;
    }
    apply(rec, r);
    if (!*rec->name()) {
      note(110, r.handle.ascii(), "a " + r.type + " record without a name was skipped", true);
      delete rec;
      return;
    }
    std::string repaired = repairedSymbolName(rec->name());
    if (repaired != rec->name()) {
      note(112, r.handle.ascii(), "line " + std::to_string(r.line) + ": " + r.type + " name \"" + rec->name() +
                                      "\" holds characters names exclude: renamed \"" + repaired + "\"", true);
      rec->setName(repaired.c_str());
    }
    if (table->has(rec->name())) {
      note(105, r.handle.ascii(), std::string("duplicate record \"") + rec->name() + "\" skipped", true);
      delete rec;
      return;
    }
    AcDbObjectId id;
    if (addRecordInternal(table, rec, id, r.handle) != Acad::eOk) {
      delete rec;
      return;
    }
    finishCustom(rec);
    closeObject(rec);
  }

  // Reads one entity (with its sub-entities) from `i`; appends it to the block record.
  // Whether the current tag starts a record of a complex entity's parts.
  std::string subEntityAhead() const {
    if (mT.atEnd() || mT.cur().code != 0) return {};
    for (std::string_view t : {"ATTRIB", "VERTEX", "SEQEND"})
      if (namesEqual(mT.cur().value, t)) return std::string(t);
    return {};
  }

  static bool isStructure(std::string_view type) {
    for (std::string_view s : {"SECTION", "ENDSEC", "TABLE", "ENDTAB", "BLOCK", "ENDBLK", "EOF", "CLASS"})
      if (type == s) return true;
    return false;
  }

  // The block a reference or a dimension names (group 2), as the file spells it; its record is
  // found once the whole file is read when the block comes later.
  static std::string blockNameOf(const AcDbEntity* ent, const ItemList& items) {
    if (!AcDbBlockReference::cast(ent) && !AcDbDimension::cast(ent)) return {};
    for (const auto& it : items)
      if (it.code == 2 && it.v.type == VT::String) return it.v.s;
    return {};
  }
  static AcDbObjectId blockOf(const AcDbEntity* ent) {
    if (auto* ref = AcDbBlockReference::cast(ent)) return ref->blockTableRecord();
    if (auto* dim = AcDbDimension::cast(ent)) return dim->dimBlockId();
    return AcDbObjectId::kNull;
  }

  // An entity with a point or size beyond a drawing's reach stops the read, as a number that
  // does not read does.
  bool refusedBeyondReach(Record& r) {
    const DxfItem* far = beyondReach(r.items);
    if (!far) return false;
    mT.fail("line " + std::to_string(r.line) + ": the " + r.type + "'s " + beyondReachText(*far));
    recycle(r);
    return true;
  }

  // Reads one entity (with its sub-entities) at the current tag; appends it to the block record.
  void entity(AcDbBlockTableRecord* btr) {
    readRecord(mRec);
    Record r = record(mRec);
    if (refusedBeyondReach(r)) return;
    std::string type = upperName(r.type);
    if (type == "ATTRIB" || type == "VERTEX" || type == "SEQEND") {
      note(110, r.handle.ascii(), "line " + std::to_string(r.line) + ": " + type + " without its header skipped", true);
      return;
    }
    if (isStructure(type)) {  // never kept as an entity, never written back
      note(110, r.handle.ascii(), "line " + std::to_string(r.line) + ": " + r.type + " does not belong in the " +
                                      mSection + " section: skipped", true);
      return;
    }
    trueColor(r);
    AcDbObject* o = make(r, true);
    auto* ent = AcDbEntity::cast(o);
    if (!ent) {
      delete o;
      return;
    }
    const std::string blockName = blockNameOf(ent, r.items);
    apply(ent, r);
    if (auto* sp = AcDbSpline::cast(ent)) {  // a size beyond the host's budget stops the read
      if (const std::string why = sp->beyondBudget(); !why.empty()) {
        mT.fail("line " + std::to_string(r.line) + ": the " + r.type + "'s " + why);
        delete ent;
        return;
      }
    }
    // the block it belongs to: its owner when that is a layout block, else the given one
    AcDbBlockTableRecord* target = btr;
    if (!target) {
      auto* owner = blockRecordOf(r.owner);
      target = owner && owner->isLayout() ? owner
               : blockRecordOf(ent->spaceFlag() == 1 ? mDb->paperSpaceId() : mDb->modelSpaceId());
    }
    std::vector<AcDbEntity*> subs;
    AcDbHandle seqendHandle;
    Record seqend;  // the file's end marker, whose own properties it keeps
    bool seqendRead = false;
    bool complex = AcDbComplexPolyline::cast(ent) || AcDbBlockReference::cast(ent);
    if (complex) {
      for (std::string t = subEntityAhead(); !t.empty(); t = subEntityAhead()) {
        readRecord(mRec);
        Record sr = record(mRec);
        if (refusedBeyondReach(sr)) break;
        if (t == "SEQEND") {
          seqendHandle = sr.handle;
          seqend = std::move(sr);
          seqendRead = true;
          break;
        }
        trueColor(sr);
        AcDbObject* so = createByDxfName(t, &sr.items, mD.readNames);
        if (auto* pl = AcDbComplexPolyline::cast(ent); pl && t == "VERTEX" && !(pl->polyFlags() & (8 | 16 | 64)) &&
                                                        !AcDb2dVertex::cast(so) && so) {
          delete so;
          so = new AcDb2dVertex;
        }
        auto* sub = AcDbEntity::cast(so);
        if (!sub) {
          delete so;
          continue;
        }
        apply(sub, sr);
        mSubHandles.push_back(sr.handle);
        subs.push_back(sub);
      }
    }
    if (!target || appendEntityTo(target, ent, r.handle) != Acad::eOk) {
      delete ent;
      for (auto* s : subs) delete s;
      mSubHandles.clear();
      return;
    }
    finishCustom(ent);
    if (!blockName.empty() && blockOf(ent).isNull()) mBlockNames.push_back({ent->objectId(), blockName});
    for (size_t k = 0; k < subs.size(); ++k) {
      if (addObject(mDb, subs[k], ent->objectId(), mSubHandles[k]) != Acad::eOk) {
        delete subs[k];
        continue;
      }
      closeObject(subs[k]);
      if (auto* ref = AcDbBlockReference::cast(ent)) ref->attributeIdsForWrite().push_back(subs[k]->objectId());
      if (auto* pl = AcDbComplexPolyline::cast(ent)) pl->vertexIdsForWrite().push_back(subs[k]->objectId());
    }
    mSubHandles.clear();
    if (complex && (!subs.empty() || AcDbComplexPolyline::cast(ent))) {
      auto* se = new AcDbSequenceEnd;
      if (seqendRead) {
        trueColor(seqend);
        apply(se, seqend);
      } else {
        se->setPropertiesFrom(ent);
      }
      if (addObject(mDb, se, ent->objectId(), seqendHandle) == Acad::eOk) {
        closeObject(se);
        if (auto* ref = AcDbBlockReference::cast(ent)) ref->setSeqendId(se->objectId());
        if (auto* pl = AcDbComplexPolyline::cast(ent)) pl->setSeqendId(se->objectId());
      } else {
        delete se;
      }
    }
    closeObject(ent);
  }

  // A block record the reader makes (not in the file): empty, with that handle when given.
  AcDbBlockTableRecord* newBlockRecord(const std::string& name, AcDbHandle handle) {
    AcDbSymbolTable* table = ensureTable(kBlockTbl, AcDbHandle());
    auto* btr = new AcDbBlockTableRecord;
    btr->setName(name.c_str());
    AcDbObjectId id;
    if (addRecordInternal(table, btr, id, handle) != Acad::eOk) {
      delete btr;
      return nullptr;
    }
    closeObject(btr);
    return btr;
  }

  AcDbBlockTableRecord* blockForBegin(const Record& r, const std::string& name) {
    if (auto* btr = blockRecordOf(r.owner)) return btr;
    // Files without a BLOCK_RECORD table: the record is made here. One the block names as its
    // owner (a table lost from the file) is that record: what points at it finds the block.
    const bool lostOwner = !r.owner.isNull() && !objectOf(r.owner);
    AcDbObjectId id = findRecord(mDb, kBlockTbl, name);
    // R12 names model and paper space "$MODEL_SPACE" and "$PAPER_SPACE"
    if (id.isNull() && namesEqual(name, "$MODEL_SPACE")) id = mD.modelSpace;
    if (id.isNull() && namesEqual(name, "$PAPER_SPACE")) id = mD.paperSpace;
    if (auto* btr = blockRecordOf(id)) {
      if (lostOwner) mLostOwners.emplace(r.owner.handle().value(), id);
      return btr;
    }
    return newBlockRecord(name, lostOwner ? r.owner.handle() : AcDbHandle());
  }

  void blocks() {
    standardRecords();
    while (!sectionEnds()) {
      if (!mT.at("BLOCK")) {
        if (mT.cur().code == 0) note(110, "", at() + std::string(mT.cur().value) + " outside a block skipped", true);
        skipRecord();
        continue;
      }
      readRecord(mRec);
      Record r = record(mRec);
      std::string name;
      int16_t flags = 0;
      AcGePoint3d base;
      std::string path, comments;
      for (const auto& it : r.items) {
        if (it.code == 2) name = repairedSymbolName(it.v.s);
        else if (it.code == 70) flags = static_cast<int16_t>(it.v.asInt());
        else if (it.code == 10) base = it.v.p;
        else if (it.code == 1) path = it.v.s;
        else if (it.code == 4) comments = it.v.s;
      }
      AcDbBlockTableRecord* btr = name.empty() ? nullptr : blockForBegin(r, name);
      if (btr) {
        btr->setPathName(path.c_str());  // a block given twice takes the later path, also none
        btr->setBlockFlags(path.empty() ? flags : static_cast<int16_t>(flags | 4));
        btr->setOrigin(base);
        btr->setComments(comments.c_str());
        if (btr->blockBeginId().isNull()) {
          auto* b = new AcDbBlockBegin;
          Record br = r;
          br.items.clear();
          for (const auto& it : r.items)  // only the entity section; the rest is the record's
            if (it.code != 2 && it.code != 70 && it.code != 10 && it.code != 1 && it.code != 3 && it.code != 4)
              br.items.push_back(it);
          apply(b, br);
          if (addObject(mDb, b, btr->objectId(), r.handle) == Acad::eOk) {
            closeObject(b);
            btr->blockBeginIdRef() = b->objectId();
          } else {
            delete b;
          }
        }
      }
      recycle(r);
      while (!sectionEnds() && !mT.at("ENDBLK")) {
        if (mT.at("BLOCK")) {
          note(109, "", at() + "ENDBLK missing at the end of block \"" + name + "\"", true);
          break;
        }
        if (mT.cur().code != 0) {
          mT.advance();
          continue;
        }
        releaseRead();
        entity(btr && !btr->isLayout() ? btr : nullptr);
      }
      if (mT.at("ENDBLK")) {
        readRecord(mRec);
        Record er = record(mRec);
        if (btr && btr->blockEndId().isNull()) {
          auto* end = new AcDbBlockEnd;
          apply(end, er);
          if (addObject(mDb, end, btr->objectId(), er.handle) == Acad::eOk) {
            closeObject(end);
            btr->blockEndIdRef() = end->objectId();
          } else {
            delete end;
          }
        }
        recycle(er);
      }
      if (btr) {
        bool attdefs = btr->hasAttributeDefinitions();
        if (attdefs) btr->setBlockFlags(static_cast<int16_t>(btr->blockFlags() | 2));
      }
    }
  }

  void entities() {
    standardRecords();
    while (!sectionEnds()) {
      if (mT.cur().code != 0) {
        mT.advance();
        continue;
      }
      releaseRead();
      entity(nullptr);
    }
  }

  void objects() {
    bool first = true;
    while (!sectionEnds()) {
      if (mT.cur().code != 0) {
        mT.advance();
        continue;
      }
      releaseRead();
      readRecord(mRec);
      Record r = record(mRec);
      if (isStructure(upperName(r.type))) {
        note(110, r.handle.ascii(), "line " + std::to_string(r.line) + ": " + r.type + " does not belong in the " +
                                        mSection + " section: skipped", true);
        continue;
      }
      AcDbObject* o = make(r, false);
      // an entity or a table record among the objects is not where it belongs (nor written there)
      if (AcDbEntity::cast(o) || AcDbSymbolTableRecord::cast(o)) {
        delete o;
        note(110, r.handle.ascii(), r.type + " in the OBJECTS section skipped", true);
        continue;
      }
      apply(o, r);
      if (addObject(mDb, o, r.owner, r.handle) != Acad::eOk) {
        delete o;
        continue;
      }
      finishCustom(o);
      closeObject(o);
      if (auto* g = AcDbGenericObject::cast(o); g && namesEqual(g->dxfName(), "LAYOUT")) mLayouts.push_back(o->objectId());
      // a later section's first dictionary owned by another is no root
      if (first && AcDbDictionary::cast(o) && (mD.nod.isNull() || o->ownerId().isNull())) mD.nod = o->objectId();
      first = false;
    }
  }

  // The objects of the OBJECTS section (not entities, tables or their records).
  static bool isPlainObject(const AcDbObject* o) {
    return o && !AcDbEntity::cast(o) && !AcDbSymbolTable::cast(o) && !AcDbSymbolTableRecord::cast(o);
  }

  // Whether an owner of the object, at any depth, is erased (the writer leaves it out then).
  static bool ownerDropped(const AcDbObject* o) {
    for (int depth = 0; depth < 64 && o; ++depth) {
      const AcDbObject* owner = objectOf(o->ownerId());
      if (!owner || owner == o) return false;
      if (owner->isErased()) return true;
      o = owner;
    }
    return false;
  }

  // The type an object was read as, printable.
  static std::string typeOf(const AcDbObject* o) {
    std::string type = AcDbGenericObject::cast(o) ? AcDbGenericObject::cast(o)->dxfName()
                       : o->isA()->dxfName()     ? o->isA()->dxfName()
                                                 : o->isA()->name();
    for (char& c : type)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return type;
  }

  // An object whose owner was dropped that a dictionary which stays names is that dictionary's
  // (dictionaries so kept pass it on to what they name).
  void keepWhatDictionariesName() {
    std::vector<AcDbDictionary*> kept;
    for (AcDbObjectId id : mNonEntities)
      if (auto* dict = AcDbDictionary::cast(objectOf(id)); dict && !dict->isErased() && !ownerDropped(dict))
        kept.push_back(dict);
    while (!kept.empty()) {
      AcDbDictionary* dict = kept.back();
      kept.pop_back();
      for (const auto& [key, entry] : dict->entries()) {
        AcDbObject* o = objectOf(entry);
        if (!isPlainObject(o) || o->isErased() || entry == mD.nod || !ownerDropped(o)) continue;
        o->core().owner = dict->objectId();
        note(113, o->handle().ascii(), "entry \"" + key + "\" of dictionary " + dict->handle().ascii() +
                                           " named an object whose owner was dropped: owned by the dictionary", true);
        if (auto* held = AcDbDictionary::cast(o)) kept.push_back(held);
      }
    }
  }

  // What a dropped object owns, at any depth, goes with it; each is named when the drawing opens.
  void dropWhatDroppedObjectsOwn() {
    std::vector<AcDbObject*> owned;
    for (AcDbObjectId id : mNonEntities)
      if (AcDbObject* o = objectOf(id); isPlainObject(o) && !o->isErased() && ownerDropped(o)) owned.push_back(o);
    for (AcDbObject* o : owned) {
      setErased(o, true);
      note(118, o->handle().ascii(), typeOf(o) + " " + o->handle().ascii(), true);
    }
  }

  // An entry naming an object the file does not hold, or one dropped, goes (the save would leave
  // it out), named when the drawing opens.
  void dropEntriesOfMissingObjects() {
    for (AcDbObjectId id : mNonEntities) {
      auto* dict = AcDbDictionary::cast(objectOf(id));
      if (!dict || dict->isErased()) continue;
      std::vector<std::string> gone;
      for (const auto& [key, entry] : dict->entries())
        if (AcDbObject* o = objectOf(entry); !o || o->isErased()) gone.push_back(key);
      for (const std::string& key : gone) {
        AcDbObjectId entry;
        dict->remove(key.c_str(), entry);
        note(120, dict->handle().ascii(), "entry \"" + key + "\" of dictionary " + dict->handle().ascii() + " -> " +
                                              entry.handle().ascii(), true);
      }
    }
  }

  // References and dimensions read before their block (defined later in BLOCKS, or BLOCKS after
  // ENTITIES) get it now. A block the file does not define at all is made empty, so that its
  // references keep their name (each such block is noted once); a dimension's is built by the
  // audit.
  void resolveBlockNames() {
    for (const auto& [id, spelled] : mBlockNames) {
      auto* ent = AcDbEntity::cast(objectOf(id));
      const std::string name = repairedSymbolName(spelled);
      AcDbObjectId block = findRecord(mDb, kBlockTbl, name);
      if (auto* dim = AcDbDimension::cast(ent)) {
        dim->setDimBlockId(block);
        continue;
      }
      auto* ref = AcDbBlockReference::cast(ent);
      if (!ref) continue;
      if (block.isNull()) {
        AcDbBlockTableRecord* made = newBlockRecord(name, AcDbHandle());
        if (!made) continue;
        block = made->objectId();
        note(104, block.handle().ascii(), "block \"" + name + "\" is referenced but not defined: made empty", true);
      }
      ref->setBlockTableRecord(block);
      keepFileSpelling(ref, 2, name, block);
    }
    mBlockNames.clear();
  }

  // The linetype an entity or a layer names (group 6) where the file had none of that name when
  // it was read (it has `current` in its place): found now (defined further on), else made
  // continuous under that name, so that the name is kept; each linetype made is noted once.
  // Null when the object has the linetype it names.
  AcDbObjectId linetypeNamedBy(AcDbObject* o, AcDbObjectId current) {
    for (const auto& [code, spelled] : o->core().peek().fileSpellings) {
      if (code != 6 || (!current.isNull() && namesEqual(symbolNameOf(current), spelled))) continue;
      AcDbObjectId id = findRecord(mDb, kLtypeTbl, spelled);
      if (!id.isNull()) return id;
      auto* rec = new AcDbLinetypeTableRecord;
      rec->setName(spelled.c_str());
      if (addRecordInternal(ensureTable(kLtypeTbl, AcDbHandle()), rec, id) != Acad::eOk) {
        delete rec;
        return AcDbObjectId::kNull;
      }
      closeObject(rec);
      note(117, id.handle().ascii(), "linetype \"" + spelled + "\" is used but not defined: made continuous", true);
      return id;
    }
    return AcDbObjectId::kNull;
  }

  // Layouts point at their block records. In a file without its BLOCK_RECORD table they point at
  // the records the table lost: now at those made for the blocks (drawings of R13 and later have
  // the table: its loss is noted). A layout whose record the file lacks gets model space (the
  // model layout), paper space, or a new paper-space block: other programs read no layout
  // without its block.
  void linkLayouts() {
    if (mBlockTableMade && mVersion.size() > 2 && std::atoi(mVersion.c_str() + 2) >= 1012)  // AC1012: R13
      note(116, "", "the drawing has no BLOCK_RECORD table, which drawings of its version hold: it was rebuilt from "
                    "the blocks", true);
    std::vector<std::pair<AcDbGenericObject*, size_t>> unlinked;  // a layout and its pointer's place
    for (auto id : mLayouts) {
      auto* layout = AcDbGenericObject::cast(objectOf(id));
      if (!layout) continue;
      ItemList& items = layout->groups().items;
      size_t k = findMarker(items, 0, "AcDbLayout");
      if (k == items.size()) continue;  // no layout's groups: kept as read
      while (k < items.size() && !(items[k].code == 330 && items[k].v.type == VT::Id)) ++k;
      if (k == items.size()) items.emplace_back(330, DxfValue::ofId(AcDbObjectId::kNull));
      if (auto lost = mLostOwners.find(items[k].v.id.handle().value()); lost != mLostOwners.end())
        items[k].v.id = lost->second;
      if (auto* btr = blockRecordOf(items[k].v.id)) {
        if (mBlockTableMade && !objectOf(btr->layoutId())) btr->setLayoutId(id);
      } else {
        unlinked.emplace_back(layout, k);
      }
    }
    for (const auto& [layout, k] : unlinked) {
      ItemList& items = layout->groups().items;
      const size_t at = findMarker(items, 0, "AcDbLayout");
      std::string name;
      for (size_t j = at; j < items.size() && name.empty(); ++j)
        if (items[j].code == 1 && items[j].v.type == VT::String) name = items[j].v.s;
      AcDbBlockTableRecord* btr = blockRecordOf(namesEqual(name, "Model") ? mD.modelSpace : mD.paperSpace);
      if (!btr || objectOf(btr->layoutId())) {  // taken: the first free "*Paper_SpaceN"
        int n = 0;
        while (!findRecord(mDb, kBlockTbl, "*Paper_Space" + std::to_string(n)).isNull()) ++n;
        btr = newBlockRecord("*Paper_Space" + std::to_string(n), AcDbHandle());
        if (!btr) continue;
      }
      items[k].v.id = btr->objectId();
      btr->setLayoutId(layout->objectId());
      note(101, layout->handle().ascii(), "layout \"" + name + "\" without its block record: given \"" + btr->name() + "\"", true);
    }
  }

  // The plug-ins' objects read from their own records. An entity its record puts beyond a
  // drawing's reach stays a record of its class, as its groups and its record were read.
  void customs() {
    for (const auto& c : mCustoms) {
      AcDbObject* o = objectOf(c.id);
      if (!o) continue;
      BinaryFiler f(AcDb::kFileFiler, mDb);
      f.fileIds = true;
      f.setBytes(c.bytes);
      AcDbObjectId owner = o->ownerId();
      PackedItems xdata = o->core().peek().xdata;
      const bool entity = AcDbEntity::cast(o) != nullptr;
      const std::string asGroups = entity ? snapshot(o) : std::string();
      Acad::ErrorStatus es = o->dwgInFields(&f);
      if (es == Acad::eMakeMeProxy) {
        // a newer record than the class reads: the object goes back to its groups as read
        o->core().owner = owner;
        keepAsProxy(o, c.bytes);
        note(108, c.id.handle().ascii(), "record of a newer version kept as a proxy", true);
        continue;
      }
      if (es != Acad::eOk) note(108, o->handle().ascii(), std::string("record of ") + o->isA()->name() + " failed to read: " + acadErrorStatusText(es), false);
      o->core().owner = owner;
      if (o->core().peek().xdata.empty() && !xdata.empty()) o->core().extras().xdata = std::move(xdata);
      if (const std::string far = entity ? beyondReachOf(AcDbEntity::cast(o)) : std::string(); !far.empty()) {
        const std::string kept = dxfTypeOf(o) + " " + o->handle().ascii() + " (line " + std::to_string(c.line) +
                                 ") stays a record of " + o->isA()->name() + ": " + far.substr(far.find("group "));
        restoreSnapshot(o, asGroups);
        keepAsProxy(o, c.bytes);
        note(120, c.id.handle().ascii(), kept, true);
      }
    }
  }

  // The tables and the records every drawing has (made when a file lacks them).
  void standardRecords() {
    for (int t = 0; t < kTableCount; ++t)
      if (mD.tables[t].isNull()) {
        ensureTable(static_cast<TableIndex>(t), AcDbHandle());
        note(101, "", "missing table created", true);
        if (t == kBlockTbl) mBlockTableMade = true;
      }
    auto need = [&](TableIndex t, AcDbSymbolTableRecord* rec) {
      if (!findRecord(mDb, t, rec->name()).isNull()) {
        delete rec;
        return;
      }
      AcDbObjectId id;
      if (addRecordInternal(tableOf(mDb, t), rec, id) == Acad::eOk) {
        note(101, id.handle().ascii(), std::string("record \"") + rec->name() + "\" created", true);
        closeObject(rec);
      } else {
        delete rec;
      }
    };
    auto named = [](auto* r, const char* n) {
      r->setName(n);
      return r;
    };
    need(kLtypeTbl, named(new AcDbLinetypeTableRecord, "BYBLOCK"));
    need(kLtypeTbl, named(new AcDbLinetypeTableRecord, "BYLAYER"));
    need(kLtypeTbl, named(new AcDbLinetypeTableRecord, "CONTINUOUS"));
    auto* l0 = named(new AcDbLayerTableRecord, "0");
    l0->setLinetypeObjectId(findRecord(mDb, kLtypeTbl, "CONTINUOUS"));
    need(kLayerTbl, l0);
    need(kStyleTbl, named(new AcDbTextStyleTableRecord, "STANDARD"));
    need(kAppIdTbl, named(new AcDbRegAppTableRecord, "ACAD"));
    need(kDimStyleTbl, named(new AcDbDimStyleTableRecord, "STANDARD"));
    need(kVportTbl, named(new AcDbViewportTableRecord, "*ACTIVE"));
    need(kBlockTbl, named(new AcDbBlockTableRecord, "*Model_Space"));
    need(kBlockTbl, named(new AcDbBlockTableRecord, "*Paper_Space"));
    mD.modelSpace = findRecord(mDb, kBlockTbl, "*Model_Space");
    mD.paperSpace = findRecord(mDb, kBlockTbl, "*Paper_Space");
    // model and paper space first in the block table
    if (auto* table = tableOf(mDb, kBlockTbl); table && !mD.modelSpace.isNull() && !mD.paperSpace.isNull())
      table->moveRecordsFirst({mD.modelSpace, mD.paperSpace});
  }

  // A drawing in a metric unit ($INSUNITS) without a measurement system or paper limits gets the
  // metric ones: measurement 1 and the A3 sheet (420 x 297 mm) in its unit from the lower left
  // corner the file gives. Without a unit, or in another one, the defaults stay.
  void metricDefaults() {
    // millimetres per unit of the metric $INSUNITS values (4 mm ... 17 gigametres)
    static const std::map<int, double> kMetric = {{4, 1.0},   {5, 10.0},  {6, 1e3},  {7, 1e6},  {11, 1e-7}, {12, 1e-6},
                                                  {13, 1e-3}, {14, 100.0}, {15, 1e4}, {16, 1e5}, {17, 1e12}};
    HeaderValue units;
    if (!mD.headerGiven.count("INSUNITS") || !mDb->getHeaderVar("INSUNITS", units)) return;
    const auto metric = kMetric.find(static_cast<int>(units.i));
    if (metric == kMetric.end()) return;
    // What the unit gives counts as given by the file (AcDbDatabase::headerVarGiven).
    if (mD.headerGiven.insert("MEASUREMENT").second) mDb->setHeaderVar("MEASUREMENT", HeaderValue::shortValue(1));
    for (const auto& [low, high] : {std::pair<const char*, const char*>{"LIMMIN", "LIMMAX"}, {"PLIMMIN", "PLIMMAX"}}) {
      HeaderValue corner;
      if (mD.headerGiven.count(high) || !mDb->getHeaderVar(low, corner)) continue;
      mDb->setHeaderVar(high, HeaderValue::point2(corner.p.x + 420.0 / metric->second, corner.p.y + 297.0 / metric->second));
      mD.headerGiven.insert(high);
    }
  }

  void audit() {
    metricDefaults();
    // tables and the records every drawing has
    if (mD.tables[kBlockTbl].isNull() && mD.nod.isNull() && mD.all.empty()) {
      buildDefaultDrawing(mDb);
      note(101, "", "empty drawing: standard tables and records created", true);
      return;
    }
    standardRecords();
    linkLayouts();
    if (mD.nod.isNull()) {
      auto* nod = new AcDbDictionary;
      addObject(mDb, nod, AcDbObjectId::kNull);
      closeObject(nod);
      mD.nod = nod->objectId();
      note(101, nod->handle().ascii(), "named-object dictionary created", true);
    }
    auto* nod = AcDbDictionary::cast(objectOf(mD.nod));
    AcDbObjectId gid;
    // An entry whose object the file lacks is not written: it is replaced as a missing one.
    if (nod->getAt("ACAD_GROUP", gid) != Acad::eOk || !objectOf(gid)) {
      auto* groups = new AcDbDictionary;
      nod->setAt("ACAD_GROUP", groups, gid);
      closeObject(groups);
      note(101, gid.handle().ascii(), "group dictionary created", true);
    }
    mD.groupDict = gid;
    // One pass over the objects read: entries of dictionaries whose record named no owner belong
    // to that dictionary; entities on layers that are gone get layer "0"; dimensions whose block
    // is missing get one, and each block read belongs to its dimension, so that a copy made
    // later builds its own.
    const AcDbObjectId layer0 = findRecord(mDb, kLayerTbl, "0");
    const AcDbObjectId byLayer = mDb->byLayerLinetype();
    std::vector<AcDbEntity*> dims;
    // By index up to the objects read: a linetype an object names may be made on the way, which
    // grows the list (and moves it).
    const size_t read = mD.all.size();
    for (size_t i = 0; i < read; ++i) {
      if (cancelPoint()) {
        mCancelled = true;
        return;
      }
      const AcDbObjectId id = mD.all[i];
      AcDbObject* obj = objectOf(id);
      auto* ent = AcDbEntity::cast(obj);
      if (!ent) {
        mNonEntities.push_back(id);
        if (auto* layer = AcDbLayerTableRecord::cast(obj)) {
          if (const AcDbObjectId named = linetypeNamedBy(layer, layer->linetypeObjectId()); !named.isNull())
            layer->setLinetypeObjectId(named);
          else if (layer->linetypeObjectId().isNull())
            layer->setLinetypeObjectId(mDb->continuousLinetype());
        }
        if (auto* dict = AcDbDictionary::cast(obj))
          for (const auto& [key, entry] : dict->entries()) {
            AcDbObject* o = objectOf(entry);
            // no owner, one missing from the file (written as none), or a dictionary that does
            // not hold it (it would be written under neither)
            auto* owner = objectOf(o ? o->ownerId() : AcDbObjectId::kNull);
            auto* ownerDict = AcDbDictionary::cast(owner);
            if (!o || (owner && !(ownerDict && ownerDict != dict && !ownerDict->has(entry))) || entry == mD.nod) continue;
            o->core().owner = id;
            note(113, o->handle().ascii(), "entry \"" + key + "\" of dictionary " + id.handle().ascii() +
                                               " named no owner: owned by the dictionary", true);
          }
        continue;
      }
      if (ent->layerId().isNull() || !objectOf(ent->layerId())) {
        ent->setLayer(layer0);
        note(102, ent->handle().ascii(), "entity without a layer put on layer \"0\"", true);
      }
      if (const AcDbObjectId named = linetypeNamedBy(ent, ent->linetypeId()); !named.isNull()) ent->setLinetype(named);
      else if (ent->linetypeId().isNull()) ent->setLinetype(byLayer);
      if (auto* dim = AcDbDimension::cast(ent); dim && !dim->isErased()) {
        if (blockRecordOf(dim->dimBlockId())) mD.dimBlockOwner.emplace(dim->dimBlockId().asOldId(), dim->objectId());
        else dims.push_back(dim);
      }
    }
    // Dictionaries and records whose owner the file does not hold (an erased entity's extension
    // dictionary that an earlier writer left behind, and what it holds) are dropped; the
    // drawing says so when it opens.
    // The passes below look at objects other than entities: those read, then those made since.
    for (size_t i = read; i < mD.all.size(); ++i)
      if (!AcDbEntity::cast(objectOf(mD.all[i]))) mNonEntities.push_back(mD.all[i]);
    std::vector<AcDbObject*> orphans;
    for (const AcDbObjectId id : mNonEntities) {
      AcDbObject* obj = objectOf(id);
      if (!obj || obj->isErased() || id == mD.nod || (!AcDbDictionary::cast(obj) && !AcDbXrecord::cast(obj))) continue;
      AcDbObject* owner = objectOf(obj->ownerId());
      if (!owner || owner->isErased()) orphans.push_back(obj);
    }
    for (AcDbObject* obj : orphans) {
      setErased(obj, true);
      note(118, obj->handle().ascii(), std::string(AcDbDictionary::cast(obj) ? "DICTIONARY " : "XRECORD ") +
                                           obj->handle().ascii(), true);
    }
    keepWhatDictionariesName();
    dropWhatDroppedObjectsOwn();
    dropEntriesOfMissingObjects();
    // Pointers of dimension styles to blocks and text styles the file lacks are cleared (they are
    // written as none, and dimensions made now would take them); arrow blocks the styles named
    // (R12 groups 5, 6, 7) are found or made.
    int varCount = 0;
    const DimVarInfo* vars = dimVars(varCount);
    if (auto* styles = tableOf(mDb, kDimStyleTbl))
      for (auto id : styles->recordIds())
        if (auto* st = AcDbDimStyleTableRecord::cast(objectOf(id))) {
          for (int i = 0; i < varCount; ++i) {
            if (vars[i].type != DimType::BLK && vars[i].type != DimType::STY) continue;
            AcDbDimStyleTableRecord::Value v = st->valueByCode(vars[i].code);
            // a pointer to a missing record, or to a record of another kind, is none
            AcDbObject* to = v.id.isNull() ? nullptr : objectOf(v.id);
            const bool kind = vars[i].type == DimType::BLK ? AcDbBlockTableRecord::cast(to) != nullptr
                                                           : AcDbTextStyleTableRecord::cast(to) != nullptr;
            if (v.id.isNull() || kind) continue;
            v.id = AcDbObjectId::kNull;
            st->setValueByCode(vars[i].code, v);
          }
          for (int code : {341, 342, 343, 344}) {
            AcDbDimStyleTableRecord::Value v = st->valueByCode(code);
            if (!v.id.isNull() || v.text.empty()) continue;
            v.id = ensureArrowBlock(mDb, v.text, true);
            v.text.clear();
            st->setValueByCode(code, v);
          }
        }
    mD.loading = false;
    for (auto* dim : dims) {
      regenerateDimension(dim);
      note(101, dim->handle().ascii(), "dimension block made", true);
    }
    mD.loading = true;
    int dangling = 0;
    mD.byHandle.forEach([&](uint64_t, AcDbObjectId id) { dangling += objectOf(id) ? 0 : 1; });
    if (dangling) note(106, "", std::to_string(dangling) + " pointer(s) to objects missing from the file", false);
    if (mSeed > mD.nextHandle) mD.nextHandle = mSeed;
    // every block record has its BLOCK and ENDBLK entities
    if (auto* table = tableOf(mDb, kBlockTbl))
      for (auto id : table->recordIds())
        if (auto* btr = blockRecordOf(id)) btr->ensureBeginEnd();
  }

  AcDbDatabase* mDb;
  DatabaseImpl& mD;
  std::vector<AuditEntry>* mAudit;
  TagReader mT;
  const char* mBegin;
  size_t mTextSize;
  DrawingFileIn* mSource;  // the file's text is handed back as records are read (null: a text)
  size_t mReleased = 0;
  std::vector<RawTag> mRec;  // the record being read
  std::string mMalformed;    // a number that does not read, by its line and group: the file is refused
  std::vector<ItemList> mSpare;  // item lists read, kept for their storage
  CodePage mCp;
  std::string mSection;
  std::vector<PendingCustom> mCustoms;
  std::vector<AcDbHandle> mSubHandles;
  struct BlockName {
    AcDbObjectId entity;
    std::string name;  // as the file spells it
  };
  std::vector<BlockName> mBlockNames;  // references and dimensions whose block was not read yet
  std::map<uint64_t, AcDbObjectId> mLostOwners;  // block record handles a file names but lacks -> records
  std::vector<AcDbObjectId> mLayouts;  // the LAYOUT objects read
  std::vector<AcDbObjectId> mNonEntities;  // the audit's: objects other than entities, in order
  bool mBlockTableMade = false;  // the file had no BLOCK_RECORD table
  std::string mVersion;          // $ACADVER, when the file gives it
  bool mLastCustom = false;
  bool mCancelled = false;  // the audit stopped at the cancel point
  uint64_t mSeed = 0;
};

}  // namespace

namespace {

constexpr const char* kNoMemory = "there is not enough memory to read it";

void noteOutOfMemory(std::vector<AuditEntry>* audit) {
  if (!audit) return;
  try {
    audit->push_back({111, "", kNoMemory, false});
  } catch (const std::bad_alloc&) {
    audit->clear();  // room for the one note that says why
    audit->shrink_to_fit();
    audit->push_back({111, "", kNoMemory, false});
  }
}

}  // namespace

Acad::ErrorStatus readDxfText(AcDbDatabase* db, std::string_view text, std::vector<AuditEntry>* audit) {
  return readDxfSource(db, text, audit, nullptr);
}

Acad::ErrorStatus readDxfFile(AcDbDatabase* db, const std::string& path, std::vector<AuditEntry>* audit,
                              bool streams) {
  DrawingFileIn file;
  Acad::ErrorStatus es = Acad::eDxfReadAborted;
  if (file.open(path, streams)) es = readDxfSource(db, file.text(), audit, &file);
  else if (errno == ENOMEM) noteOutOfMemory(audit);   // no room for its text
  else if (!file.changed()) return Acad::eFileAccessErr;
  // What another program did to the file while it was read is the cause, whatever the text said.
  if (file.changed() || !file.unchanged()) {
    if (audit) audit->push_back({111, "", "the file changed while it was read", false});
    es = Acad::eDxfReadAborted;
  }
  if (es == Acad::eDxfReadAborted) errno = 0;  // the text was refused: the audit names why
  return es;
}

Acad::ErrorStatus readDxfSource(AcDbDatabase* db, std::string_view text, std::vector<AuditEntry>* audit,
                                DrawingFileIn* source) {
  if (!db) return Acad::eNoDatabase;
  if (!dbi(db).all.empty()) return Acad::eInvalidInput;
  Acad::ErrorStatus es = Acad::eDxfReadAborted;
  ReadNames names;  // entities name their layer, line type, style and block again and again
  dbi(db).readNames = &names;
  // Memory that runs out, here or in a thread beside the reader (which hands it on), refuses the
  // file; what was made of it goes with the database.
  bool outOfMemory = false;
  try {
    Reader r(db, text, audit, source);
    es = r.run();
  } catch (const std::bad_alloc&) {
    outOfMemory = true;
  }
  dbi(db).readNames = nullptr;
  dbi(db).loading = false;
  if (outOfMemory) noteOutOfMemory(audit);
  return es;
}

}  // namespace cad
