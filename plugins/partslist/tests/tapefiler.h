// A DWG filer over a tape of typed values: what an object writes is kept in order with its kind,
// and a read takes the next value, failing (and staying failed) on a value of another kind or at
// the end of the tape. Tests build records with it by hand and compare what objects write.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cad/filer.h"

namespace bomtest {

// Each integer width has its own kind, so a value written as Int16 cannot be read as Int32. Bool
// serves both the host's Boolean type and the plain bool.
enum class Kind { Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, Bool, Double, String, Id, Handle, Bytes, Point };

// One tape entry. Integers, booleans and handles share i, while doubles, texts with byte blocks,
// and ids have a field each; the fields a kind does not use keep their defaults.
struct Value {
  Value(Kind k, int64_t v = 0) : kind(k), i(v) {}  // NOLINT: kinds convert to values
  Kind kind;
  int64_t i;
  double d = 0;
  std::string s;
  AcDbObjectId id;
  // All fields are compared, and doubles exactly, without a tolerance. This works because unused
  // fields are equal by default.
  bool operator==(const Value& o) const { return kind == o.kind && i == o.i && d == o.d && s == o.s && id == o.id; }
};

class TapeFiler : public AcDbDwgFiler {
 public:
  std::vector<Value> tape;
  // Index of the next value to read. Writing appends to the tape and does not move it, so a
  // freshly written tape can be read at once.
  size_t pos = 0;
  // Tests can set this to make an object file itself as for another purpose, since filerType
  // returns it.
  AcDb::FilerType type = AcDb::kFileFiler;

  // Appends values for a hand-made record.
  TapeFiler& i16(int v) { return put({Kind::Int16, v}); }
  TapeFiler& u16(int v) { return put({Kind::UInt16, v}); }
  TapeFiler& i32(int64_t v) { return put({Kind::Int32, v}); }
  TapeFiler& b(bool v) { return put({Kind::Bool, v}); }
  // The constructor takes only integers, so the double is set afterwards; passing it there would
  // lose the fraction.
  TapeFiler& dbl(double v) { Value x{Kind::Double}; x.d = v; return put(x); }
  TapeFiler& str(const std::string& v) { Value x{Kind::String}; x.s = v; return put(x); }
  TapeFiler& id(AcDbObjectId v) { Value x{Kind::Id}; x.id = v; return put(x); }
  // Copies the other tape's values to the end; the read position and status of both filers stay as
  // they are.
  TapeFiler& append(const TapeFiler& other) {
    tape.insert(tape.end(), other.tape.begin(), other.tape.end());
    return *this;
  }
  // Needed before a second reading and after a failed one. resetFilerStatus clears only the error
  // and leaves the position where it was.
  void rewind() { pos = 0; status_ = Acad::eOk; }
  // True once every value has been consumed; checking it after a read shows that the object took
  // the whole record.
  bool atEnd() const { return pos >= tape.size(); }

  Acad::ErrorStatus filerStatus() const override { return status_; }
  AcDb::FilerType filerType() const override { return type; }
  void setFilerStatus(Acad::ErrorStatus es) override { status_ = es; }
  void resetFilerStatus() override { status_ = Acad::eOk; }
  // There is no database behind the tape, so objects under test must cope with a null one.
  AcDbDatabase* database() const override { return nullptr; }

// The four id types share Kind::Id, so the tape does not show whether an id was filed as owner or
// pointer, hard or soft. A failed read leaves the target untouched.
#define BOMTEST_ID(Type)                                                                        \
  Acad::ErrorStatus read##Type(AcDb##Type* v) override {                                       \
    const Value* x = next(Kind::Id);                                                           \
    if (x) *v = x->id;                                                                         \
    return status_;                                                                            \
  }                                                                                            \
  Acad::ErrorStatus write##Type(const AcDb##Type& v) override { return putId(v); }
  BOMTEST_ID(HardOwnershipId)
  BOMTEST_ID(SoftOwnershipId)
  BOMTEST_ID(HardPointerId)
  BOMTEST_ID(SoftPointerId)
#undef BOMTEST_ID

#define BOMTEST_INT(Name, Type, K)                                                              \
  Acad::ErrorStatus read##Name(Type* v) override {                                             \
    const Value* x = next(K);                                                                  \
    if (x) *v = static_cast<Type>(x->i);                                                       \
    return status_;                                                                            \
  }                                                                                            \
  Acad::ErrorStatus write##Name(Type v) override { put({K, static_cast<int64_t>(v)}); return status_; }
  BOMTEST_INT(Int8, Adesk::Int8, Kind::Int8)
  BOMTEST_INT(UInt8, Adesk::UInt8, Kind::UInt8)
  BOMTEST_INT(Int16, Adesk::Int16, Kind::Int16)
  BOMTEST_INT(UInt16, Adesk::UInt16, Kind::UInt16)
  BOMTEST_INT(Int32, Adesk::Int32, Kind::Int32)
  BOMTEST_INT(UInt32, Adesk::UInt32, Kind::UInt32)
  BOMTEST_INT(Int64, Adesk::Int64, Kind::Int64)
  BOMTEST_INT(Boolean, Adesk::Boolean, Kind::Bool)
  BOMTEST_INT(Bool, bool, Kind::Bool)
#undef BOMTEST_INT

  Acad::ErrorStatus readAcDbHandle(AcDbHandle* h) override {
    const Value* x = next(Kind::Handle);
    // The handle goes through a signed 64-bit field and is cast back, which keeps all its bits.
    if (x) *h = AcDbHandle(static_cast<uint64_t>(x->i));
    return status_;
  }
  Acad::ErrorStatus writeAcDbHandle(const AcDbHandle& h) override {
    put({Kind::Handle, static_cast<int64_t>(h.value())});
    return status_;
  }
  Acad::ErrorStatus readDouble(double* v) override {
    const Value* x = next(Kind::Double);
    if (x) *v = x->d;
    return status_;
  }
  Acad::ErrorStatus writeDouble(double v) override {
    dbl(v);
    return status_;
  }
  Acad::ErrorStatus readString(char** s) override {
    // The caller owns the returned text and must free it. On failure the pointer is set to null,
    // whereas the std::string version leaves its target unchanged.
    const Value* x = next(Kind::String);
    *s = x ? strdup(x->s.c_str()) : nullptr;
    return status_;
  }
  Acad::ErrorStatus readString(std::string& s) override {
    const Value* x = next(Kind::String);
    if (x) s = x->s;
    return status_;
  }
  Acad::ErrorStatus writeString(const char* s) override {
    // A null text is filed as an empty one, so it reads back as "" and not as null.
    str(s ? s : "");
    return status_;
  }
  Acad::ErrorStatus writeString(const std::string& s) override {
    str(s);
    return status_;
  }
  Acad::ErrorStatus readBChunk(ads_binary* b) override {
    const Value* x = next(Kind::Bytes);
    if (x) {
      b->clen = static_cast<short>(x->s.size());
      // The caller owns this buffer. The extra byte makes the allocation non-zero even for an
      // empty chunk.
      b->buf = static_cast<char*>(malloc(x->s.size() + 1));
      memcpy(b->buf, x->s.data(), x->s.size());
    }
    return status_;
  }
  Acad::ErrorStatus writeBChunk(const ads_binary& b) override {
    Value x{Kind::Bytes};
    // The length decides, not a terminator, so zero bytes inside the chunk survive.
    x.s.assign(b.buf, static_cast<size_t>(b.clen));
    put(x);
    return status_;
  }
  Acad::ErrorStatus readBytes(void* buf, Adesk::UInt32 n) override {
    const Value* x = next(Kind::Bytes);
    // The stored block must have exactly the requested length. On a mismatch nothing is copied and
    // the filer fails, but the value has already been consumed, unlike on a wrong kind.
    if (x && x->s.size() == n) memcpy(buf, x->s.data(), n);
    else if (x) status_ = Acad::eFilerError;
    return status_;
  }
  Acad::ErrorStatus writeBytes(const void* buf, Adesk::UInt32 n) override {
    Value x{Kind::Bytes};
    x.s.assign(static_cast<const char*>(buf), n);
    put(x);
    return status_;
  }
  // Points, vectors and scales as three doubles.
  Acad::ErrorStatus readPoint2d(AcGePoint2d* p) override { return read2(p->x, p->y); }
  Acad::ErrorStatus writePoint2d(const AcGePoint2d& p) override { dbl(p.x).dbl(p.y); return status_; }
  Acad::ErrorStatus readPoint3d(AcGePoint3d* p) override { return read3(p->x, p->y, p->z); }
  Acad::ErrorStatus writePoint3d(const AcGePoint3d& p) override { dbl(p.x).dbl(p.y).dbl(p.z); return status_; }
  Acad::ErrorStatus readVector3d(AcGeVector3d* v) override { return read3(v->x, v->y, v->z); }
  Acad::ErrorStatus writeVector3d(const AcGeVector3d& v) override { dbl(v.x).dbl(v.y).dbl(v.z); return status_; }
  Acad::ErrorStatus readScale3d(AcGeScale3d* s) override { return read3(s->sx, s->sy, s->sz); }
  Acad::ErrorStatus writeScale3d(const AcGeScale3d& s) override { dbl(s.sx).dbl(s.sy).dbl(s.sz); return status_; }

 protected:
  // The next value of the kind; null (the status set) at the end or on another kind.
  virtual const Value* next(Kind kind) {
    // After the first failure each read gives null until the status is reset, so an object that
    // ignores one bad read cannot go on with shifted values.
    if (status_ != Acad::eOk) return nullptr;
    if (pos >= tape.size() || tape[pos].kind != kind) {
      // The two errors tell a record that is too short from one in the wrong order. The position
      // does not move in either case, so it still points at the offending value.
      status_ = pos >= tape.size() ? Acad::eEndOfFile : Acad::eFilerError;
      return nullptr;
    }
    // The pointer refers into the tape and holds only until something is appended.
    return &tape[pos++];
  }
  Acad::ErrorStatus status_ = Acad::eOk;

 private:
  TapeFiler& put(const Value& v) {
    // Writing does not look at the status: the value is appended even after a failed read, and the
    // write functions just report the status as it stands.
    tape.push_back(v);
    return *this;
  }
  Acad::ErrorStatus putId(const AcDbObjectId& v) {
    id(v);
    return status_;
  }
  Acad::ErrorStatus read2(double& a, double& b) {
    // The first result can be ignored because a failure sticks: the last readDouble then returns
    // the same error. Coordinates read before the failure keep their new values.
    readDouble(&a);
    return readDouble(&b);
  }
  Acad::ErrorStatus read3(double& a, double& b, double& c) {
    readDouble(&a);
    readDouble(&b);
    return readDouble(&c);
  }
};

}  // namespace bomtest
