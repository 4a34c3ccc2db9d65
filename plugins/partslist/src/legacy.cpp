// The records of the previous generation's bills: ZelkoBom (a dictionary of ZelkoBomRow rows with
// the old list's columns, layout and print settings) and ZelkoBomRow, read at versions 1 and 2.
#include "filing.h"
#include "partslist/legacy.h"

ACRX_DXF_DEFINE_MEMBERS(ZelkoBom, AcDbDictionary, AcDb::kDHL_1800, AcDb::kMRelease0, 0, OLDZELKOBOM, TQPBOM)
ACRX_DXF_DEFINE_MEMBERS(ZelkoBomRow, AcDbObject, AcDb::kDHL_1800, AcDb::kMRelease0, 0, OLDZELKOBOMROW, TQPBOM)

ZelkoBom::ZelkoBom() = default;
ZelkoBom::~ZelkoBom() = default;
ZelkoBomRow::ZelkoBomRow() = default;
ZelkoBomRow::~ZelkoBomRow() = default;

namespace {

// Every read of a record goes through one of these; each answers false once the filer failed.
struct Reader {
  AcDbDwgFiler* f;
  bool ok = true;
  Reader& operator()(Adesk::Int16& v) { ok = ok && f->readInt16(&v) == Acad::eOk; return *this; }
  Reader& operator()(Adesk::Int32& v) { ok = ok && f->readInt32(&v) == Acad::eOk; return *this; }
  Reader& operator()(bool& v) { ok = ok && f->readBool(&v) == Acad::eOk; return *this; }
  Reader& operator()(double& v) { ok = ok && f->readDouble(&v) == Acad::eOk; return *this; }
  Reader& operator()(std::string& v) { ok = ok && f->readString(v) == Acad::eOk; return *this; }
  Reader& operator()(AcDbObjectId& v) {
    AcDbSoftPointerId id;
    ok = ok && f->readSoftPointerId(&id) == Acad::eOk;
    if (ok) v = id;
    return *this;
  }
  template <class T, size_t N>
  Reader& operator()(T (&values)[N]) {
    for (T& v : values) (*this)(v);
    return *this;
  }
  // A count, 32-bit from version 2 on, else 16-bit; negative counts fail the read.
  Reader& count(Adesk::Int16 version, int& n) {
    if (!ok) return *this;
    ok = (version >= 2 ? bomfile::readCount32(f, n) : bomfile::readCount16(f, n)) == Acad::eOk;
    return *this;
  }
  Acad::ErrorStatus status() const { return ok ? f->filerStatus() : bomfile::failed(f); }
};

struct Writer {
  AcDbDwgFiler* f;
  Writer& operator()(Adesk::Int16 v) { f->writeInt16(v); return *this; }
  Writer& operator()(Adesk::Int32 v) { f->writeInt32(v); return *this; }
  Writer& operator()(bool v) { f->writeBool(v); return *this; }
  Writer& operator()(double v) { f->writeDouble(v); return *this; }
  Writer& operator()(const std::string& v) { f->writeString(v); return *this; }
  Writer& operator()(AcDbObjectId v) { f->writeSoftPointerId(v); return *this; }
  template <class T, size_t N>
  Writer& operator()(const T (&values)[N]) {
    for (const T& v : values) (*this)(v);
    return *this;
  }
};

// The layout after its version, in stored order; `io` is a Reader or a Writer.
template <class IO, class Layout>
void layoutFields(IO& io, Layout& l) {
  io(l.flags1)(l.text1)(l.word1)(l.text2)(l.word2)(l.flags2)(l.word3)(l.text3)(l.word4)(l.flags3)(l.word5)(l.text4)(
      l.word6)(l.flags4)(l.word7)(l.longs);
  if (l.version > 0) io(l.word8);
}

template <class IO, class PageSetup>
void pageSetupFields(IO& io, PageSetup& p) {
  io(p.text1)(p.word1)(p.text2)(p.text3)(p.reals)(p.flags);
}

void writeIds32(Writer& w, const AcDbObjectIdArray& ids) {
  w(static_cast<Adesk::Int32>(ids.length()));
  for (const AcDbObjectId& id : ids) w(id);
}

// Ids that cannot be read end the record (the filer keeps its failure).
void readIds(Reader& r, Adesk::Int16 version, AcDbObjectIdArray& ids) {
  ids.removeAll();
  int n = 0;
  r.count(version, n);
  for (int k = 0; k < n && r.ok; ++k) {
    AcDbObjectId id;
    r(id);
    if (r.ok) ids.append(id);
  }
}

}  // namespace

// Dictionary data, version, settingsName, name, (two texts below version 2), ownerRef, columns,
// layout, page setup.
Acad::ErrorStatus ZelkoBom::dwgInFields(AcDbDwgFiler* filer) {
  assertWriteEnabled();
  if (Acad::ErrorStatus es = AcDbDictionary::dwgInFields(filer); es != Acad::eOk) return es;
  columns.clear();
  Reader r{filer};
  r(version)(settingsName)(name);
  if (version < 2) {
    std::string skipped;
    r(skipped)(skipped);
  }
  r(ownerRef);
  int n = 0;
  r.count(version, n);
  for (int k = 0; k < n && r.ok; ++k) {
    ZelkoBomColumn c;
    r(c.columnName)(c.heading)(c.tag)(c.variable)(c.text5)(c.text6)(c.format)(c.size)(c.decimals)(c.width)(
        c.headingJustify)(c.cellJustify)(c.word6);
    if (r.ok) columns.push_back(std::move(c));
  }
  r(layout_.version);
  if (r.ok) layoutFields(r, layout_);
  r(pageSetup_.version);
  if (r.ok) pageSetupFields(r, pageSetup_);
  return r.status();
}

Acad::ErrorStatus ZelkoBom::dwgOutFields(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  if (Acad::ErrorStatus es = AcDbDictionary::dwgOutFields(filer); es != Acad::eOk) return es;
  Writer w{filer};
  w(Adesk::Int16{2})(settingsName)(name)(ownerRef)(static_cast<Adesk::Int32>(columns.size()));
  for (const ZelkoBomColumn& c : columns)
    w(c.columnName)(c.heading)(c.tag)(c.variable)(c.text5)(c.text6)(c.format)(c.size)(c.decimals)(c.width)(
        c.headingJustify)(c.cellJustify)(c.word6);
  w(layout_.version);
  layoutFields(w, layout_);
  w(pageSetup_.version);
  pageSetupFields(w, pageSetup_);
  return filer->filerStatus();
}

// Base, key, position, rank, version, listOnly, links, idsA, idsB, then from version 2 autoNumber
// and userNumItem.
Acad::ErrorStatus ZelkoBomRow::dwgInFields(AcDbDwgFiler* filer) {
  assertWriteEnabled();
  if (Acad::ErrorStatus es = AcDbObject::dwgInFields(filer); es != Acad::eOk) return es;
  links.clear();
  autoNumber = true;
  userNumItem.clear();
  Reader r{filer};
  r(key)(position)(rank)(version)(listOnly);
  int n = 0;
  r.count(version, n);
  for (int k = 0; k < n && r.ok; ++k) {
    ZelkoBomLink link;
    r(link.idLink)(link.idReference)(link.fromXref);
    if (r.ok) links.push_back(link);
  }
  readIds(r, version, idsA);
  readIds(r, version, idsB);
  if (version >= 2) r(autoNumber)(userNumItem);
  return r.status();
}

Acad::ErrorStatus ZelkoBomRow::dwgOutFields(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  if (Acad::ErrorStatus es = AcDbObject::dwgOutFields(filer); es != Acad::eOk) return es;
  Writer w{filer};
  w(key)(position)(rank)(Adesk::Int16{2})(listOnly)(static_cast<Adesk::Int32>(links.size()));
  for (const ZelkoBomLink& link : links) w(link.idLink)(link.idReference)(link.fromXref);
  writeIds32(w, idsA);
  writeIds32(w, idsB);
  w(autoNumber)(userNumItem);
  return filer->filerStatus();
}
