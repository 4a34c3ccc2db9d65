// Writing a drawing as ASCII DXF (AC1015): HEADER (the header-variable table), CLASSES, TABLES,
// BLOCKS, ENTITIES and OBJECTS. Custom objects of plug-ins are written as their base groups,
// their class name and their DWG-filer record in group 310 chunks.
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "cad/blocks.h"
#include "cad/dictionaries.h"
#include "cad/dxf.h"
#include "cad/polylines.h"
#include "cad/surfaces.h"
#include "cad/tables.h"
#include "db/core.h"
#include "db/filers.h"
#include "db/customrecords.h"
#include "db/generic.h"
#include "db/listio.h"
#include "dxf/tags.h"
#include "win/end_by_signal.h"

namespace cad {

namespace {

// The groups of objects as text. A formatter on a thread beside the writer is asked to write
// objects of the host's classes only: plug-in code runs on the writer's thread. An entity with a
// group beyond a drawing's reach is noted by the writer's own formatter (the first in the file's
// order); one `aside` leaves it to the writer.
class Formatter {
 public:
  Formatter(AcDbDatabase* db, int precision, const CodePage* cp, bool aside = false)
      : mDb(db), mW(precision, cp), mAside(aside) {
    mS.mode = Mode::File;
    mS.db = db;
    mS.emit = [](void* to, int code, const DxfValue& v) {
      auto* f = static_cast<Formatter*>(to);
      if (f->mLooking && !f->mFound && !groupWithinReach(code, v)) {
        f->mFound = true;
        f->mFarGroup = DxfItem(code, v);
      }
      f->mW.value(code, v);
    };
    mS.emitText = [](void* to, int code, std::string_view text) {
      static_cast<Formatter*>(to)->mW.textValue(code, text);
    };
    mS.emitTo = this;
  }
  Formatter(const Formatter&) = delete;
  Formatter& operator=(const Formatter&) = delete;
  TagWriter& out() { return mW; }

  // The groups of one object: handle, reactors, extension dictionary, owner, fields, extended
  // data, and for custom classes their filer record. With `hostOnly`, an object of a plug-in's
  // class is left unwritten and the answer is false.
  bool object(const AcDbObject* o, const char* type = nullptr, bool hostOnly = false) {
    AcRxClass* cls = o->isA();
    const bool host = !cls || cls->isHostClass();
    if (hostOnly && !host) return false;
    DxfStream& s = mS;  // its groups go straight to the text
    if (type) mW.tag(0, type);
    else mW.tag(0, dxfTypeOf(o));
    char handle[24];
    o->handle().getIntoAsciiBuffer(handle, sizeof handle);
    s.putString(AcDbDimStyleTableRecord::cast(o) ? 105 : 5, handle);
    const ObjectExtras& c = o->core().peek();
    if (!c.reactors.empty()) {
      s.putString(102, "{ACAD_REACTORS");
      for (auto r : c.reactors) s.putId(330, r);
      s.putString(102, "}");
    }
    if (!c.xdict.isNull() && c.xdict.isValid() && !c.xdict.isErased()) {
      s.putString(102, "{ACAD_XDICTIONARY");
      s.putId(360, c.xdict);
      s.putString(102, "}");
    }
    s.putId(330, o->ownerId());
    AcDbDxfFiler filer(s);
    mLooking = AcDbEntity::cast(o) != nullptr;
    o->dxfOutFields(&filer);
    mLooking = false;
    if (mFound) {
      mFound = false;
      if (mAside) return false;
      if (mFar.empty())
        mFar = "the " + dxfTypeOf(o) + "'s " + beyondReachText(mFarGroup) + "; its handle is " + o->handle().ascii();
    }
    if (!host) {
      s.putString(100, cls->name());
      BinaryFiler f(AcDb::kFileFiler, mDb);
      f.fileIds = true;
      const_cast<AcDbObject*>(o)->dwgOutFields(&f);
      s.put(310, DxfValue::ofBinary(f.bytes()));
    }
    for (const auto& x : c.xdata) s.putItem(x);
    return true;
  }

  // An entity and the entities it owns (attributes, vertices, the sequence end).
  bool entity(const AcDbEntity* e, bool hostOnly = false) {
    if (!object(e, nullptr, hostOnly)) return false;
    AcDbObjectIdArray subs;
    e->subEntityIds(subs);
    for (auto id : subs)
      if (auto* s = AcDbEntity::cast(objectOf(id)); s && !s->isErased())
        if (!object(s, nullptr, hostOnly)) return false;
    return true;
  }

  // The first entity beyond a drawing's reach this formatter wrote; empty when none.
  const std::string& beyondReach() const { return mFar; }

 private:
  AcDbDatabase* mDb;
  TagWriter mW;
  DxfStream mS;
  bool mAside;
  bool mLooking = false;  // at an entity's own groups
  bool mFound = false;
  DxfItem mFarGroup;
  std::string mFar;
};

// Ids a section writes in turn: of objects (written as `type` when given) or of entities, each
// with the entities it owns (an erased one left out).
struct Run {
  const AcDbObjectId* ids;
  size_t count;
  const char* type;
  bool entities;
};

// A long run of pieces formatted in batches by threads beside the writer as well as by the
// writer, the texts joined in their order. Each takes the next batch not taken; the writer passes
// the helpers' texts on as their turn comes and formats its own straight into its output. A batch
// a helper meets a plug-in's object in (or fails in) goes back to the writer, which formats it
// itself.
class FormattedBeside {
 public:
  static constexpr size_t kBatch = 256;    // pieces
  static constexpr size_t kLeast = 8192;   // runs shorter than this are formatted in turn

  FormattedBeside(Formatter& main, AcDbDatabase* db, int precision, const CodePage* cp,
                  const std::vector<Run>& runs)
      : mMain(main), mMainAside(db, precision, cp, true), mRuns(runs), mDb(db), mPrecision(precision), mCp(cp) {
    size_t inBatch = kBatch;
    for (size_t r = 0; r < runs.size(); ++r)
      for (size_t at = 0; at < runs[r].count;) {
        if (inBatch == kBatch) {
          mBatches.emplace_back().from = {r, at};
          inBatch = 0;
        }
        const size_t n = std::min(kBatch - inBatch, runs[r].count - at);
        at += n;
        inBatch += n;
        mPieces += n;
      }
  }
  FormattedBeside(const FormattedBeside&) = delete;
  FormattedBeside& operator=(const FormattedBeside&) = delete;

  void run() {
    std::vector<std::thread> helpers;
    if (mPieces >= kLeast) {
      const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
      const size_t wanted = std::min<size_t>(kHelpers, cores > 1 ? cores - 1 : 1);
      // as many helpers as there are threads and memory for (a thread started is always held)
      try {
        helpers.reserve(wanted);
        mHelperOut.reserve(wanted);
        while (mHelperOut.size() < wanted) {
          Formatter& out = *mHelperOut.emplace_back(std::make_unique<Formatter>(mDb, mPrecision, mCp, true));
          helpers.push_back(win::workerThread([this, &out] { help(out); }));
        }
      } catch (const std::system_error&) {
      } catch (const std::bad_alloc&) {
      }
    }
    auto joinHelpers = [&] {
      for (auto& t : helpers)
        if (t.joinable()) t.join();
    };
    try {
      if (helpers.empty()) {
        for (size_t k = 0; k < mBatches.size(); ++k) format(mMain, k, false);
      } else {
        joinTexts();
      }
    } catch (...) {
      {
        std::lock_guard<std::mutex> hold(mLock);
        mNext = mBatches.size();  // the helpers take no more
      }
      mChanged.notify_all();
      joinHelpers();
      throw;
    }
    joinHelpers();
  }

 private:
  static constexpr size_t kHelpers = 2;
  static constexpr size_t kAhead = 8;  // batches formatted ahead of the output at most

  enum class State : uint8_t { Taken, Done, Returned };
  struct Place {
    size_t run, at;
  };
  struct Batch {
    Place from;
    State state = State::Taken;
    std::string text;
  };

  bool format(Formatter& f, size_t k, bool hostOnly) {
    const Place to = k + 1 < mBatches.size() ? mBatches[k + 1].from : Place{mRuns.size(), 0};
    for (Place p = mBatches[k].from; p.run < to.run || (p.run == to.run && p.at < to.at);) {
      const Run& run = mRuns[p.run];
      const size_t end = p.run == to.run ? to.at : run.count;
      for (; p.at < end; ++p.at) {
        const AcDbObject* o = objectOf(run.ids[p.at]);
        if (!o) continue;
        if (!run.entities) {
          if (!f.object(o, run.type, hostOnly)) return false;
        } else if (auto* e = AcDbEntity::cast(o); e && !e->isErased()) {
          if (!f.entity(e, hostOnly)) return false;
        }
      }
      p = {p.run + 1, 0};
    }
    return true;
  }

  void markEmitted(size_t upTo) {
    {
      std::lock_guard<std::mutex> hold(mLock);
      mEmitted = upTo;
    }
    mChanged.notify_all();
  }

  // The texts into the writer's output in their order. While the next is not formatted yet, the
  // writer formats a batch not taken aside as the helpers do (its own plug-in code included).
  void joinTexts() {
    for (;;) {
      std::unique_lock<std::mutex> hold(mLock);
      const size_t next = mEmitted;
      if (next == mBatches.size()) return;
      const bool ready = next < mNext && mBatches[next].state != State::Taken;
      if (ready || mNext == mBatches.size() || mNext - next >= kAhead) {
        hold.unlock();
        passOn(next);
      } else {
        const size_t k = mNext++;
        hold.unlock();
        formatAside(mMainAside, k, false);
      }
    }
  }

  // Batch k into a text of its own, kept for its turn. A batch not done (a plug-in's object met
  // with `hostOnly`, or a failure) is left to the writer to format in turn.
  void formatAside(Formatter& f, size_t k, bool hostOnly) {
    bool done = false;
    std::string text = spareText();
    try {
      done = format(f, k, hostOnly) && (f.out().takeTextInto(text), true);
    } catch (...) {
      done = false;
    }
    if (!done) f.out().discardText();
    {
      std::lock_guard<std::mutex> hold(mLock);
      mBatches[k].text = std::move(text);
      mBatches[k].state = done ? State::Done : State::Returned;
    }
    mChanged.notify_all();
  }

  std::string spareText() {
    std::lock_guard<std::mutex> hold(mLock);
    if (mSpare.empty()) return {};
    std::string text = std::move(mSpare.back());
    mSpare.pop_back();
    return text;
  }

  // Batch k, once it is formatted, into the writer's output.
  void passOn(size_t k) {
    std::unique_lock<std::mutex> hold(mLock);
    mChanged.wait(hold, [&] { return mBatches[k].state != State::Taken; });
    const bool done = mBatches[k].state == State::Done;
    std::string text = std::move(mBatches[k].text);
    hold.unlock();
    if (done) mMain.out().passText(text);
    else format(mMain, k, false);
    {
      std::lock_guard<std::mutex> spare(mLock);
      mSpare.push_back(std::move(text));
    }
    markEmitted(k + 1);
  }

  void help(Formatter& out) {
    for (;;) {
      size_t k;
      {
        std::unique_lock<std::mutex> hold(mLock);
        mChanged.wait(hold, [&] { return mNext >= mBatches.size() || mNext - mEmitted < kAhead; });
        if (mNext >= mBatches.size()) return;
        k = mNext++;
      }
      formatAside(out, k, true);
    }
  }

  Formatter& mMain;
  Formatter mMainAside;  // the writer's batches while helpers work
  const std::vector<Run>& mRuns;
  size_t mPieces = 0;
  std::vector<Batch> mBatches;
  std::vector<std::string> mSpare;  // texts passed on, their storage kept for the next
  AcDbDatabase* mDb;
  int mPrecision;
  const CodePage* mCp;
  std::vector<std::unique_ptr<Formatter>> mHelperOut;
  std::mutex mLock;
  std::condition_variable mChanged;
  size_t mNext = 0;     // the next batch not taken
  size_t mEmitted = 0;  // batches passed on to the output
};

class Writer {
 public:
  Writer(AcDbDatabase* db, int precision)
      : mDb(db), mPrecision(precision), mCp(codePageOf(db)), mF(db, precision, &mCp), mW(mF.out()) {}

  // The whole text (into text(), or through the writer's sink).
  void run() {
    for (const auto& c : dbi(mDb).fileComments) mW.tag(999, c);
    header();
    classes();
    tables();
    blocks();
    entities();
    objects();
    mW.tag(0, "EOF");
  }
  TagWriter& out() { return mW; }
  // The first entity written that lies beyond a drawing's reach; empty when none does.
  const std::string& beyondReach() const { return mF.beyondReach(); }

 private:
  static CodePage codePageOf(AcDbDatabase* db) {
    CodePage cp;
    HeaderValue name;
    if (db->getHeaderVar("DWGCODEPAGE", name)) cp.set(name.s);
    return cp;
  }

  void section(const char* name) {
    mW.tag(0, "SECTION");
    mW.tag(2, name);
  }
  void endsec() { mW.tag(0, "ENDSEC"); }

  void formatAll(const std::vector<Run>& runs) { FormattedBeside(mF, mDb, mPrecision, &mCp, runs).run(); }

  void header() {
    section("HEADER");
    int n = 0;
    const HeaderVarInfo* vars = headerVars(n);
    DatabaseImpl& d = dbi(mDb);
    for (int i = 0; i < n; ++i) {
      const HeaderVarInfo& v = vars[i];
      HeaderValue val;
      mDb->getHeaderVar(v.name, val);
      mW.tag(9, std::string("$") + v.name);
      if (std::string(v.name) == "HANDSEED") {
        mW.tag(5, mDb->handseed().ascii());
        continue;
      }
      if (std::string(v.name) == "ACADVER") {  // whatever was read, this is what is written
        mW.tag(1, "AC1015");
        continue;
      }
      switch (v.kind) {
        case HeaderValue::Short:
        case HeaderValue::Long: mW.integer(v.code, val.i); break;
        case HeaderValue::Real: mW.tag(v.code, mW.real(v.angle ? fileDegreesOf(val.r) : val.r)); break;
        case HeaderValue::Point2: mW.item(DxfItem(v.code, DxfValue::ofPoint(val.p, 2))); break;
        case HeaderValue::Point3: mW.item(DxfItem(v.code, DxfValue::ofPoint(val.p, 3))); break;
        case HeaderValue::Text: mW.tag(v.code, encodeControl(val.s, &mCp)); break;
        case HeaderValue::None: break;
      }
    }
    for (const auto& e : d.extraHeader) {
      mW.tag(9, "$" + e.name);
      mW.items(e.items);
    }
    endsec();
  }

  void classes() {
    section("CLASSES");
    std::vector<ClassRecord> list = dbi(mDb).fileClasses;
    std::map<std::string, size_t> entryOf;  // upper-case type name -> its class in the list
    for (size_t i = 0; i < list.size(); ++i) entryOf.emplace(upperName(list[i].dxfName), i);
    // a class with records says whether they are entities as they are written (entities when
    // some are); one without keeps what its file said
    std::vector<bool> counted(list.size());
    auto count = [&](size_t k, bool entity) {
      list[k].isEntity = counted[k] ? list[k].isEntity || entity : entity;
      counted[k] = true;
    };
    for (auto id : dbi(mDb).all) {
      AcDbObject* o = objectOf(id);
      if (!o || o->isErased()) continue;
      AcRxClass* cls = o->isA();
      if (!cls) continue;
      const bool entity = AcDbEntity::cast(o) != nullptr;
      if (!cls->isHostClass()) {
        auto [at, added] = entryOf.emplace(upperName(cls->dxfName()), list.size());
        if (added) {
          list.push_back({cls->dxfName(), cls->name(), cls->appName(), cls->proxyFlags(), entity});
          counted.push_back(false);
        }
        count(at->second, entity);
      } else if (AcDbGenericEntity::cast(o) || AcDbGenericObject::cast(o)) {
        auto at = entryOf.find(upperName(dxfTypeOf(o)));
        // the record of an object whose plug-in is away names its class as the object did
        if (const AcRxClass* away = classOfRecord(o); away && at == entryOf.end()) {
          at = entryOf.emplace(upperName(away->dxfName()), list.size()).first;
          list.push_back({away->dxfName(), away->name(), away->appName(), away->proxyFlags(), entity});
          counted.push_back(false);
        }
        if (at != entryOf.end()) count(at->second, entity);
      }
    }
    for (const auto& c : list) {
      mW.tag(0, "CLASS");
      mW.tag(1, c.dxfName);
      mW.tag(2, c.className);
      mW.tag(3, c.appName);
      mW.tag(90, std::to_string(c.proxyFlags));
      mW.tag(280, "0");
      mW.tag(281, c.isEntity ? "1" : "0");
    }
    endsec();
  }

  void tables() {
    section("TABLES");
    DatabaseImpl& d = dbi(mDb);
    const std::pair<TableIndex, const char*> order[] = {
        {kVportTbl, "VPORT"}, {kLtypeTbl, "LTYPE"}, {kLayerTbl, "LAYER"}, {kStyleTbl, "STYLE"},
        {kViewTbl, "VIEW"},   {kUcsTbl, "UCS"},     {kAppIdTbl, "APPID"}, {kDimStyleTbl, "DIMSTYLE"},
        {kBlockTbl, "BLOCK_RECORD"}};
    for (const auto& [t, name] : order) {
      auto* table = tableOf(mDb, t);
      if (!table) continue;
      std::vector<AcDbSymbolTableRecord*> live;
      for (auto id : table->recordIds())
        if (auto* r = AcDbSymbolTableRecord::cast(objectOf(id)); r && !r->isErased()) live.push_back(r);
      mW.tag(0, "TABLE");
      mW.tag(2, name);
      mW.tag(5, table->handle().ascii());
      mW.tag(330, "0");
      mW.tag(100, "AcDbSymbolTable");
      mW.tag(70, std::to_string(live.size()));
      if (t == kDimStyleTbl) {
        mW.tag(100, "AcDbDimStyleTable");
        mW.tag(71, "0");
      }
      for (auto* r : live) mF.object(r, name);
      mW.tag(0, "ENDTAB");
      (void)d;
    }
    endsec();
  }

  void blocks() {
    section("BLOCKS");
    std::vector<Run> runs;
    std::vector<AcDbObjectId> ends;  // of each block, its begin and end markers
    if (auto* table = tableOf(mDb, kBlockTbl)) {
      ends.reserve(2 * table->recordIds().size());
      for (auto id : table->recordIds()) {
        auto* btr = blockRecordOf(id);
        if (!btr || btr->isErased()) continue;
        runs.push_back({&ends.emplace_back(btr->blockBeginId()), 1, "BLOCK", false});
        bool layout = id == mDb->modelSpaceId() || id == mDb->paperSpaceId();
        if (!layout) runs.push_back({btr->entityIds().data(), btr->entityIds().size(), nullptr, true});
        runs.push_back({&ends.emplace_back(btr->blockEndId()), 1, "ENDBLK", false});
      }
    }
    formatAll(runs);
    endsec();
  }

  void entities() {
    section("ENTITIES");
    std::vector<Run> runs;
    for (AcDbObjectId space : {mDb->modelSpaceId(), mDb->paperSpaceId()})
      if (auto* btr = blockRecordOf(space)) runs.push_back({btr->entityIds().data(), btr->entityIds().size(), nullptr, true});
    formatAll(runs);
    endsec();
  }

  // Objects owned by erased objects go with them, at any depth (an erased entity's extension
  // dictionary and the records it holds).
  static bool ownedByErased(const AcDbObject* o) {
    for (int depth = 0; depth < 64; ++depth) {
      const AcDbObject* owner = objectOf(o->ownerId());
      if (!owner || owner == o) return false;
      if (owner->isErased()) return true;
      o = owner;
    }
    return false;
  }

  void objects() {
    section("OBJECTS");
    DatabaseImpl& d = dbi(mDb);
    std::vector<AcDbObject*> list;
    for (auto id : d.all) {
      AcDbObject* o = objectOf(id);
      if (!o || o->isErased() || AcDbEntity::cast(o) || AcDbSymbolTable::cast(o) || AcDbSymbolTableRecord::cast(o))
        continue;
      if (!ownedByErased(o)) list.push_back(o);
    }
    std::stable_sort(list.begin(), list.end(), [&](AcDbObject* a, AcDbObject* b) {
      bool ra = a->objectId() == d.nod, rb = b->objectId() == d.nod;
      if (ra != rb) return ra;
      return a->handle() < b->handle();
    });
    for (auto* o : list) mF.object(o);
    endsec();
  }

  AcDbDatabase* mDb;
  int mPrecision;
  CodePage mCp;
  Formatter mF;
  TagWriter& mW;
};

}  // namespace

namespace {

Acad::ErrorStatus prepare(AcDbDatabase* db) {
  if (!db) return Acad::eNoDatabase;
  if (dbi(db).tables[kBlockTbl].isNull()) return Acad::eInvalidInput;
  // The extents written, and the block records' begin and end markers a new drawing lacks, are
  // no change of the drawing to undo.
  struct Loading {
    DatabaseImpl& d;
    const bool was = d.loading;
    ~Loading() { d.loading = was; }
  } loading{dbi(db)};
  dbi(db).loading = true;
  db->updateExt();
  // every record made for the file exists before the header states the next handle
  if (auto* table = tableOf(db, kBlockTbl))
    for (auto id : table->recordIds())
      if (auto* btr = blockRecordOf(id); btr && !btr->isErased()) btr->ensureBeginEnd();
  return Acad::eOk;
}

// A large text's pieces written to its file by a thread of their own while the next ones are
// made. The first pieces go straight to the file; the thread starts with the fifth, so that a
// small drawing never starts one. A failed write fails every later one and the finish, with the
// write's errno.
class WrittenBehind {
 public:
  explicit WrittenBehind(DrawingFileOut& file) : mFile(file) {}
  ~WrittenBehind() { finish(); }
  WrittenBehind(const WrittenBehind&) = delete;
  WrittenBehind& operator=(const WrittenBehind&) = delete;

  bool write(std::string_view piece) { return give(piece, nullptr); }
  // A whole text taken as it is; a spare text (or none) is left in its place.
  bool take(std::string& text) { return give(text, &text); }

  // Waits for the pieces given; false when any write failed.
  bool finish() {
    if (mThread.joinable()) {
      {
        std::lock_guard<std::mutex> hold(mLock);
        mDone = true;
      }
      mWork.notify_one();
      mThread.join();
    }
    return mFailed ? fail() : true;
  }

 private:
  static constexpr int kStraight = 4;
  static constexpr size_t kQueued = 4;

  // A piece written straight while few have come, else queued for the thread: copied into a spare
  // text, or, given `whole` (the piece's own text), moved in with a spare left in its place.
  bool give(std::string_view piece, std::string* whole) {
    if (!mThread.joinable() && ++mPieces <= kStraight) return mFile.write(piece);
    std::unique_lock<std::mutex> hold(mLock);
    if (!started(hold)) return mFile.write(piece);
    mRoom.wait(hold, [this] { return mQueue.size() < kQueued || mFailed; });
    if (mFailed) return fail();
    std::string spare;
    if (!mSpare.empty()) {
      spare = std::move(mSpare.back());
      mSpare.pop_back();
    }
    if (whole) {
      mQueue.push_back(std::move(*whole));
      spare.clear();
      *whole = std::move(spare);
    } else {
      spare.assign(piece);
      mQueue.push_back(std::move(spare));
    }
    mWork.notify_one();
    return true;
  }

  // Whether the thread runs (started now when it does not yet); held under mLock.
  bool started(std::unique_lock<std::mutex>& hold) {
    if (mThread.joinable()) return true;
    try {
      mThread = win::workerThread([this] { run(); });
      return true;
    } catch (const std::system_error&) {
      hold.unlock();
      return false;
    }
  }

  bool fail() {
    errno = mFile.error() ? mFile.error() : EIO;
    return false;
  }

  void run() {
    std::unique_lock<std::mutex> hold(mLock);
    for (;;) {
      mWork.wait(hold, [this] { return !mQueue.empty() || mDone; });
      if (mQueue.empty()) return;
      std::string text = std::move(mQueue.front());
      mQueue.pop_front();
      hold.unlock();
      const bool written = !mFailed && mFile.write(text);
      hold.lock();
      if (!written) mFailed = true;
      try {
        mSpare.push_back(std::move(text));
      } catch (const std::bad_alloc&) {  // the text goes instead
      }
      mRoom.notify_one();
    }
  }

  DrawingFileOut& mFile;
  int mPieces = 0;
  std::mutex mLock;
  std::condition_variable mWork, mRoom;
  std::deque<std::string> mQueue;
  std::vector<std::string> mSpare;
  bool mDone = false;
  bool mFailed = false;
  std::thread mThread;
};

// A drawing holding an entity beyond its reach is not written: a file that does not open again.
Acad::ErrorStatus refusedBeyondReach(AcDbDatabase* db, const Writer& w) {
  dbi(db).writeRefusal = w.beyondReach();
  return w.beyondReach().empty() ? Acad::eOk : Acad::eInvalidExtents;
}

bool toFile(void* file, std::string_view piece) { return static_cast<WrittenBehind*>(file)->write(piece); }
bool takenByFile(void* file, std::string& text) { return static_cast<WrittenBehind*>(file)->take(text); }

}  // namespace

const std::string& writeRefusal(const AcDbDatabase* db) { return dbi(const_cast<AcDbDatabase*>(db)).writeRefusal; }

Acad::ErrorStatus writeDxfText(AcDbDatabase* db, std::string& text, int precision) {
  Acad::ErrorStatus es = prepare(db);
  if (es != Acad::eOk) return es;
  Writer w(db, precision);
  w.run();
  text = w.out().takeText();
  return refusedBeyondReach(db, w);
}

Acad::ErrorStatus writeDxfFile(AcDbDatabase* db, const std::string& path, int precision) {
  // Memory that runs out on the way fails the save as a write that fails does (errno ENOMEM):
  // the temporary goes and the file keeps its old contents.
  try {
    Acad::ErrorStatus es = prepare(db);
    if (es != Acad::eOk) return es;
    DrawingFileOut file;
    if (!file.open(path)) return Acad::eFileAccessErr;
    {
      WrittenBehind behind(file);
      Writer w(db, precision);
      w.out().setSink(size_t{64} << 10, &toFile, &behind, &takenByFile);
      w.run();
      if (!w.out().flush() || !behind.finish()) return Acad::eFileAccessErr;
      if (refusedBeyondReach(db, w) != Acad::eOk) return Acad::eInvalidExtents;  // the file stays as it was
    }
    if (!file.commit()) return Acad::eFileAccessErr;
    return Acad::eOk;
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return Acad::eFileAccessErr;
  }
}

}  // namespace cad
