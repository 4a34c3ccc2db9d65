// Text entities (TEXT, ATTDEF, ATTRIB, MTEXT): their groups, alignment, the text extents rule,
// MTEXT formatting codes and word wrap, extents and transformation.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "cad/tables.h"
#include "cad/text.h"
#include "db/core.h"
#include "db/fields.h"
#include "db/hostclass.h"
#include "db/xdata.h"

// Stores single-line and multiline text entities, measures them by an estimated character width,
// and moves them between files, the undo state and world space. The field tables drive reading and
// writing, and custom rows handle groups whose presence or form depends on the mode. Single-line
// text keeps its points in the plane of its normal, so accessors convert to and from world space,
// and fieldsChanged derives the insertion point from the alignment point after edits. Multiline
// text keeps world coordinates and gets its size by stripping codes, wrapping the lines and
// counting the characters shown. Extents, corner boxes and transformations build on those
// measures.
CAD_HOST_CLASS(AcDbText, AcDbEntity, "TEXT")
CAD_HOST_CLASS(AcDbAttributeDefinition, AcDbText, "ATTDEF")
CAD_HOST_CLASS(AcDbAttribute, AcDbText, "ATTRIB")
CAD_HOST_CLASS(AcDbMText, AcDbEntity, "MTEXT")
CAD_DEFINE_DWG_FIELDS(AcDbAttributeDefinition, AcDbText)
CAD_DEFINE_DWG_FIELDS(AcDbAttribute, AcDbText)
CAD_DEFINE_DWG_FIELDS(AcDbMText, AcDbEntity)

namespace cad {

// Counts characters as displayed, not bytes: "%%" codes collapse to one character or none, and a
// UTF-8 sequence counts once. Width estimates and word wrap both rest on this count, so a change
// here moves line breaks, extents and derived insertion points together.
int shownLength(const std::string& t) {
  int n = 0;
  for (size_t i = 0; i < t.size();) {
    // A "%%" at the very end has no third character, so it falls through and counts as two
    // ordinary percent signs.
    if (t[i] == '%' && i + 2 < t.size() && t[i + 1] == '%') {  // a "%%" code and its character
      char c = static_cast<char>(std::tolower(static_cast<unsigned char>(t[i + 2])));
      // These codes switch underline, overline and strike-through, so they take no room: "%%uAB"
      // counts 2.
      if (c == 'u' || c == 'o' || c == 'k') {
        i += 3;
        continue;
      }
      if (std::isdigit(static_cast<unsigned char>(c))) {
        i += 2;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) && i < 5 + i) ++i;
        ++n;
        continue;
      }
      // Other codes stand for one symbol: "45%%d" counts 3.
      i += 3;
      ++n;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(t[i]);
    // The lead byte gives the length of the sequence. A cut-off sequence at the end may carry i
    // past the size, which simply ends the loop.
    i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    ++n;
  }
  return n;
}

namespace {

// MTEXT contents without formatting codes; "\P" and real line ends become '\n'.
std::string plainMText(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    // Bare braces only group formatting. Escaped ones reach the switch below and are kept as text.
    if (c == '{' || c == '}') continue;
    // A lone backslash at the very end has no code letter to go with it and is kept as a
    // character.
    if (c != '\\' || i + 1 >= s.size()) {
      out += c;
      continue;
    }
    char k = s[++i];
    switch (k) {
      case 'P': case 'p': case 'X': out += '\n'; break;
      case '~': out += ' '; break;
      case '\\': case '{': case '}': out += k; break;
      case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': break;
      case 'S': {  // stacked text: "a^b" shows as "a/b"
        // Everything up to the semicolon is the stack, so "\S1^2;" yields "1/2". With no semicolon
        // the rest of the contents is taken.
        size_t e = s.find(';', i);
        std::string part = s.substr(i + 1, e == std::string::npos ? std::string::npos : e - i - 1);
        for (auto& ch : part)
          if (ch == '^' || ch == '#') ch = '/';
        out += part;
        // Leaving i on the semicolon lets the loop's own increment step over it.
        i = e == std::string::npos ? s.size() : e;
        break;
      }
      default: {  // \H..; \F..; \A..; \C..; \T..; \Q..; \W..; and the like
        // The code's argument is dropped through its semicolon: "\H2.5;Wall" leaves "Wall". With
        // no semicolon, nothing after the code is shown.
        size_t e = s.find(';', i);
        i = e == std::string::npos ? s.size() : e;
        break;
      }
    }
  }
  return out;
}

}  // namespace

// Strips the codes first, then splits at line ends and wraps each paragraph greedily at spaces.
// The result has at least one line, even for empty contents.
std::vector<std::string> mtextLines(const std::string& contents, double height, double width, double widthFactor) {
  std::vector<std::string> lines;
  std::string plain = plainMText(contents);
  double adv = kCharAdvance * height * (widthFactor > 0 ? widthFactor : 1);
  // A limit of 0 means no wrapping, while a positive width allows at least one character. The
  // small addend guards against rounding: 0.3 / 0.1 comes out just under 3 and would otherwise be
  // cut to 2.
  size_t limit = (width > 0 && adv > 0) ? std::max<size_t>(1, static_cast<size_t>(width / adv + 1e-9)) : 0;
  size_t start = 0;
  // Including start == size gives a final line end its empty line: "a\n" makes "a" and "".
  while (start <= plain.size()) {
    size_t nl = plain.find('\n', start);
    std::string para = plain.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (limit == 0 || static_cast<size_t>(shownLength(para)) <= limit) {
      lines.push_back(para);
    } else {
      std::string line;
      size_t p = 0;
      while (p < para.size()) {
        size_t sp = para.find(' ', p);
        std::string word = para.substr(p, sp == std::string::npos ? std::string::npos : sp - p);
        p = sp == std::string::npos ? para.size() : sp + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        // With a limit of 5, "aa bb cc" fills "aa bb" and starts a new line with "cc"; the space
        // at the break is lost. The test for an empty line means a word longer than the limit
        // stands whole on its own line instead of being split.
        if (!line.empty() && static_cast<size_t>(shownLength(candidate)) > limit) {
          lines.push_back(line);
          line = word;
        } else {
          line = candidate;
        }
      }
      // The last line is still pending when the words run out.
      lines.push_back(line);
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace cad

// --- TEXT ----------------------------------------------------------------------------------------

AcDbText::AcDbText() = default;
// A null text becomes empty, and a height of zero or less leaves the member's default in place.
AcDbText::AcDbText(const AcGePoint3d& p, const char* text, AcDbObjectId style, double height, double rotation)
    : mPosition(p), mText(text ? text : ""), mStyle(style), mRotation(cad::fileRadians(rotation)) {
  if (height > 0) mHeight = height;
}

// Binary state carries the point whatever the alignment. Other modes write it when the alignment
// is not left/base, and a file also gets it back when fileHeld reports it for this row.
void AcDbText::alignOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* t = static_cast<const AcDbText*>(o);
  static const int kRow = cad::rowIndexOf(baseTable(), 11);  // the same in every text chain
  bool held = s.mode == cad::Mode::File && cad::fileHeld(o, kRow);
  if (s.mode == cad::Mode::Binary || t->mHorz != 0 || t->mVert != 0 || held) s.putPoint(11, t->mAlignment);
}
// Receiving the group sets mHasAlignment, which is what tells a given point at the origin from no
// point at all.
void AcDbText::alignIn(AcDbObject* o, cad::DxfStream& s, bool) {
  auto* t = static_cast<AcDbText*>(o);
  t->mAlignment = s.cur().v.p;
  t->mHasAlignment = true;
  ++s.pos;
}
void AcDbText::alignReset(AcDbObject* o) {
  auto* t = static_cast<AcDbText*>(o);
  t->mAlignment = AcGePoint3d::kOrigin;
  t->mHasAlignment = false;
}

// Rows shared by the whole text family. Vertical alignment is left out because its group differs:
// 73 in TEXT, but 74 in ATTDEF and ATTRIB, where 73 is the field length.
const cad::FieldTable* AcDbText::baseTable() {
  using namespace cad;
  using T = AcDbText;
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbText"),
      //        code  member           kind        default         flags   table
      fld<&T::mThickness>(39,  FK::Real,    R(0),          kOpt),
      fld<&T::mPosition>(10,   FK::Point3,  P(0, 0, 0)),
      fld<&T::mHeight>(40,     FK::Real,    R(0.2)),
      fld<&T::mText>(1,        FK::String,  S("")),
      fld<&T::mRotation>(50,   FK::Angle,   R(0),          kOptFile),
      fld<&T::mWidth>(41,      FK::Real,    R(1),          kOptFile),
      fld<&T::mOblique>(51,    FK::Angle,   R(0),          kOptFile),
      fld<&T::mStyle>(7,       FK::SymRef,  S("STANDARD"), kOptFile,   Tbl::Style),
      fld<&T::mGen>(71,        FK::Int16,   I(0),          kOptFile),
      fld<&T::mHorz>(72,       FK::Int16,   I(0),          kOptFile),
      custom(11, &T::alignOut, &T::alignIn, &T::alignReset),
      fld<&T::mNormal>(210,    FK::Vector3, kZ(),          kOptFile),
  }};
  return &t;
}

const cad::FieldTable* AcDbText::fieldTableOf() {
  using namespace cad;
  // Group 73 follows a second AcDbText marker, so this small table sits on top of the shared one.
  static const FieldTable t{baseTable(), {
      sub("AcDbText"),
      fld<&AcDbText::mVert>(73, FK::Int16, I(0), kOptFile),
  }};
  return &t;
}

const cad::FieldTable* AcDbText::fieldTable() const { return fieldTableOf(); }
// Writes the entity level, the shared rows and then the row of TEXT itself, stopping at the first
// error. dwgInFields must read the levels in this same order.
Acad::ErrorStatus AcDbText::dwgOutFields(AcDbDwgFiler* f) const {
  Acad::ErrorStatus es = AcDbEntity::dwgOutFields(f);
  if (es == Acad::eOk) es = cad::writeLevel(this, baseTable(), f);
  if (es == Acad::eOk) es = cad::writeLevel(this, fieldTableOf(), f);
  return es;
}
Acad::ErrorStatus AcDbText::dwgInFields(AcDbDwgFiler* f) {
  Acad::ErrorStatus es = AcDbEntity::dwgInFields(f);
  if (es == Acad::eOk) es = cad::readLevel(this, baseTable(), f);
  if (es == Acad::eOk) es = cad::readLevel(this, fieldTableOf(), f);
  return es;
}

namespace {

// An estimate from the character count, height and width factor; no font is consulted, so style
// and oblique angle have no effect on it.
double textWidth(const std::string& s, double h, double wf) { return cad::shownLength(s) * cad::kCharAdvance * h * wf; }

}  // namespace

// The insertion point follows the alignment point for every alignment but left/base.
void AcDbText::fieldsChanged() {
  // For left/base text the insertion point is the master and stays untouched.
  if (mHorz == 0 && mVert == 0) return;
  if (!mHasAlignment) mAlignment = mPosition;
  // Aligned and fitted text runs between two points, so neither is derived from the other.
  if (mHorz == AcDb::kTextAlign || mHorz == AcDb::kTextFit) return;
  double w = textWidth(mText, mHeight, mWidth);
  double dx = 0, dy = 0;
  // The offset runs from the alignment point to the lower left corner, before rotation. With width
  // 6 and height 2, centred text gets dx = -3, and middle text gets dx = -3 and dy = -1.
  if (mHorz == AcDb::kTextCenter || mHorz == AcDb::kTextMid) dx = -w / 2;
  else if (mHorz == AcDb::kTextRight) dx = -w;
  if (mHorz == AcDb::kTextMid || mVert == AcDb::kTextVertMid) dy = -mHeight / 2;
  else if (mVert == AcDb::kTextTop) dy = -mHeight;
  // The offset is turned with the text: dx = -3 at a rotation of 90 degrees places the insertion
  // point 3 below the alignment point.
  double c = std::cos(mRotation), s = std::sin(mRotation);
  mPosition = AcGePoint3d(mAlignment.x + dx * c - dy * s, mAlignment.y + dx * s + dy * c, mAlignment.z);
}

// A drawing file's insertion point is kept as written, not made again from the alignment point.
Acad::ErrorStatus AcDbText::dxfInFields(AcDbDxfFiler* filer) {
  cad::DxfStream& s = filer->stream();
  // Other modes take the general entity path; a file is read straight from the table here.
  if (s.mode != cad::Mode::File) return AcDbEntity::dxfInFields(filer);
  cad::readFields(this, fieldTable(), s, &cad::baseUnknownGroup);
  // The flag stays false, so alignmentPoint goes on answering with the insertion point.
  if (!mHasAlignment) mAlignment = mPosition;
  return s.status;
}

AcGePoint3d AcDbText::position() const { return cad::ocsToWcs(mPosition, mNormal); }
// Takes a world point and leaves the alignment point alone. When centred or right-aligned text
// holds an alignment point, the next setter that calls fieldsChanged derives the position from it
// again.
Acad::ErrorStatus AcDbText::setPosition(const AcGePoint3d& p) { mPosition = cad::wcsToOcs(p, mNormal); return Acad::eOk; }
AcGePoint3d AcDbText::alignmentPoint() const { return cad::ocsToWcs(mHasAlignment ? mAlignment : mPosition, mNormal); }
Acad::ErrorStatus AcDbText::setAlignmentPoint(const AcGePoint3d& p) {
  mAlignment = cad::wcsToOcs(p, mNormal);
  mHasAlignment = true;
  fieldsChanged();
  return Acad::eOk;
}
// Returns a newly allocated copy that the caller must free.
char* AcDbText::textString() const {
  char* r = nullptr;
  acutNewString(mText.c_str(), r);
  return r;
}
Acad::ErrorStatus AcDbText::setTextString(const char* t) { mText = t ? t : ""; fieldsChanged(); return Acad::eOk; }
Acad::ErrorStatus AcDbText::setTextStyle(AcDbObjectId id) { mStyle = id; return Acad::eOk; }
// Bad heights are refused before anything changes. The height enters both the estimated width and
// the vertical offset, so the insertion point has to be derived again.
Acad::ErrorStatus AcDbText::setHeight(double h) { if (h <= 0) return Acad::eInvalidInput; mHeight = h; fieldsChanged(); return Acad::eOk; }
Acad::ErrorStatus AcDbText::setWidthFactor(double w) { if (w <= 0) return Acad::eInvalidInput; mWidth = w; fieldsChanged(); return Acad::eOk; }
// Angles are kept as a drawing file keeps them (a saved text opens the same to its last digit).
Acad::ErrorStatus AcDbText::setRotation(double a) { mRotation = cad::fileRadians(a); fieldsChanged(); return Acad::eOk; }
// No call to fieldsChanged, because the oblique angle plays no part in the estimated width.
Acad::ErrorStatus AcDbText::setOblique(double a) { mOblique = cad::fileRadians(a); return Acad::eOk; }
Acad::ErrorStatus AcDbText::setThickness(double t) { mThickness = t; return Acad::eOk; }
Acad::ErrorStatus AcDbText::setNormal(const AcGeVector3d& n) {
  // Both world points must be read before mNormal changes, since the accessors convert with it.
  // They are then expressed in the new plane, so the text keeps its place; mRotation keeps its
  // number and is now measured from the new plane's X axis.
  AcGePoint3d p = position(), a = alignmentPoint();
  mNormal = n.normal();
  mPosition = cad::wcsToOcs(p, mNormal);
  mAlignment = cad::wcsToOcs(a, mNormal);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbText::setHorizontalMode(AcDb::TextHorzMode m) { mHorz = static_cast<int16_t>(m); fieldsChanged(); return Acad::eOk; }
Acad::ErrorStatus AcDbText::setVerticalMode(AcDb::TextVertMode m) { mVert = static_cast<int16_t>(m); fieldsChanged(); return Acad::eOk; }
// Sets or clears bit 2 and leaves the others: 6 with v false becomes 4. mirroredInY does the same
// with bit 4.
Acad::ErrorStatus AcDbText::mirroredInX(bool v) { mGen = static_cast<int16_t>(v ? (mGen | 2) : (mGen & ~2)); return Acad::eOk; }
Acad::ErrorStatus AcDbText::mirroredInY(bool v) { mGen = static_cast<int16_t>(v ? (mGen | 4) : (mGen & ~4)); return Acad::eOk; }

// The box is in the text's own frame, with the insertion point at the origin and the baseline
// along X. It starts at the baseline, so descenders are not counted.
void AcDbText::textBox(AcGePoint3d& ll, AcGePoint3d& ur) const {
  double w = textWidth(mText, mHeight, mWidth);
  // Aligned and fitted text is as wide as the distance between its points, whatever its
  // characters: (0, 0) to (3, 4) gives 5.
  if ((mHorz == AcDb::kTextAlign || mHorz == AcDb::kTextFit) && mHasAlignment)
    w = AcGeVector3d(mAlignment.x - mPosition.x, mAlignment.y - mPosition.y, 0).length();
  ll = AcGePoint3d(0, 0, 0);
  ur = AcGePoint3d(w, mHeight, 0);
}

Acad::ErrorStatus AcDbText::getGeomExtents(AcDbExtents& e) const {
  AcGePoint3d ll, ur;
  textBox(ll, ur);
  e = AcDbExtents();
  double c = std::cos(mRotation), s = std::sin(mRotation);
  // Bit 0 of i picks the right side and bit 1 the top. Corners are rotated within the text's plane
  // first and then taken to world space, where the box is gathered.
  for (int i = 0; i < 4; ++i) {
    double x = (i & 1) ? ur.x : ll.x, y = (i & 2) ? ur.y : ll.y;
    AcGePoint3d q(mPosition.x + x * c - y * s, mPosition.y + x * s + y * c, mPosition.z);
    e.addPoint(cad::ocsToWcs(q, mNormal));
  }
  return Acad::eOk;
}

Acad::ErrorStatus AcDbText::transformBy(const AcGeMatrix3d& m) {
  // World points are taken before mNormal is replaced, because the conversion depends on it.
  AcGePoint3d p = m * position();
  AcGePoint3d a = m * alignmentPoint();
  AcGeVector3d ax = cad::arbitraryXAxis(mNormal);
  AcGeVector3d nrm = mNormal.normal();
  // The baseline direction in world space, built from the plane's X axis and the rotation; up is
  // perpendicular to it. Transforming these two vectors shows how much the text stretches along
  // and across.
  AcGeVector3d dir = ax * std::cos(mRotation) + nrm.crossProduct(ax) * std::sin(mRotation);
  AcGeVector3d up = nrm.crossProduct(dir);
  AcGeVector3d tdir = m * dir, tup = m * up;
  AcGeVector3d n = (m * mNormal).normal();
  // A matrix that flattens an axis is refused before any member is written, so the text stays
  // whole.
  if (tdir.isZeroLength() || tup.isZeroLength() || n.isZeroLength()) return Acad::eInvalidInput;
  // Height follows the stretch across the baseline, and the width factor takes what remains along
  // it. A uniform scale of 3 triples the height and keeps the factor; doubling only along the
  // baseline keeps the height and doubles the factor.
  mHeight *= tup.length();
  mWidth *= tdir.length() / tup.length();
  mNormal = n;
  // The rotation is read off the transformed baseline in the new plane, so n must be the new
  // normal here.
  AcGeVector3d odir = cad::wcsToOcs(tdir, n);
  mRotation = cad::fileAngle(std::atan2(odir.y, odir.x));
  mPosition = cad::wcsToOcs(p, n);
  mAlignment = cad::wcsToOcs(a, n);
  return cad::xdataFollows(this, m);
}

// --- ATTDEF / ATTRIB ------------------------------------------------------------------------------

AcDbAttributeDefinition::AcDbAttributeDefinition() = default;
AcDbAttributeDefinition::AcDbAttributeDefinition(const AcGePoint3d& p, const char* text, const char* tag,
                                                 const char* prompt, AcDbObjectId style)
    : AcDbText(p, text, style), mTag(tag ? tag : ""), mPrompt(prompt ? prompt : "") {}

const cad::FieldTable* AcDbAttributeDefinition::fieldTableOf() {
  using namespace cad;
  using A = AcDbAttributeDefinition;
  // Built on baseTable and not on the table of TEXT, whose group 73 would collide with the field
  // length.
  static const FieldTable t{AcDbText::baseTable(), {
      sub("AcDbAttributeDefinition"),
      fld<&A::mPrompt>(3,       FK::String, S("")),
      fld<&A::mTag>(2,          FK::String, S("")),
      fld<&A::mAttFlags>(70,    FK::Int16,  I(0)),
      fld<&A::mFieldLength>(73, FK::Int16,  I(0), kOptFile),
      fld<&A::mVert>(74,        FK::Int16,  I(0), kOptFile),
  }};
  return &t;
}

char* AcDbAttributeDefinition::tag() const { char* r = nullptr; acutNewString(mTag.c_str(), r); return r; }
char* AcDbAttributeDefinition::prompt() const { char* r = nullptr; acutNewString(mPrompt.c_str(), r); return r; }
Acad::ErrorStatus AcDbAttributeDefinition::setTag(const char* t) { mTag = t ? t : ""; return Acad::eOk; }
Acad::ErrorStatus AcDbAttributeDefinition::setPrompt(const char* p) { mPrompt = p ? p : ""; return Acad::eOk; }
// Defines a setter that changes one bit of mAttFlags. BIT is pasted without parentheses, so pass a
// plain literal.
#define CAD_ATT_FLAG(CLASS, NAME, BIT) \
  Acad::ErrorStatus CLASS::NAME(bool v) { mAttFlags = static_cast<int16_t>(v ? (mAttFlags | BIT) : (mAttFlags & ~BIT)); return Acad::eOk; }
// The bit values must agree with the shifts in setAttributeFromBlock.
CAD_ATT_FLAG(AcDbAttributeDefinition, setInvisible, 1)
CAD_ATT_FLAG(AcDbAttributeDefinition, setConstant, 2)
CAD_ATT_FLAG(AcDbAttributeDefinition, setVerifiable, 4)
CAD_ATT_FLAG(AcDbAttributeDefinition, setPreset, 8)
CAD_ATT_FLAG(AcDbAttribute, setInvisible, 1)
Acad::ErrorStatus AcDbAttributeDefinition::setFieldLength(int16_t n) { mFieldLength = n; return Acad::eOk; }

AcDbAttribute::AcDbAttribute() = default;
AcDbAttribute::AcDbAttribute(const AcGePoint3d& p, const char* text, const char* tag, AcDbObjectId style)
    : AcDbText(p, text, style), mTag(tag ? tag : "") {}

const cad::FieldTable* AcDbAttribute::fieldTableOf() {
  using namespace cad;
  using A = AcDbAttribute;
  // Like the definition's table but without a prompt; the same groups 73 and 74 apply.
  static const FieldTable t{AcDbText::baseTable(), {
      sub("AcDbAttribute"),
      fld<&A::mTag>(2,          FK::String, S("")),
      fld<&A::mAttFlags>(70,    FK::Int16,  I(0)),
      fld<&A::mFieldLength>(73, FK::Int16,  I(0), kOptFile),
      fld<&A::mVert>(74,        FK::Int16,  I(0), kOptFile),
  }};
  return &t;
}

char* AcDbAttribute::tag() const { char* r = nullptr; acutNewString(mTag.c_str(), r); return r; }
Acad::ErrorStatus AcDbAttribute::setTag(const char* t) { mTag = t ? t : ""; return Acad::eOk; }
Acad::ErrorStatus AcDbAttribute::setFieldLength(int16_t n) { mFieldLength = n; return Acad::eOk; }

// Copies the definition's values as they stand in the block and then carries the result through
// xf. Members are assigned directly, since setters would rederive the insertion point from
// half-copied values. If transformBy fails, the copied values remain.
Acad::ErrorStatus AcDbAttribute::setAttributeFromBlock(const AcDbAttributeDefinition* def, const AcGeMatrix3d& xf) {
  if (!def) return Acad::eNullObjectPointer;
  setPropertiesFrom(def);
  mText = def->textStringConst();
  mTag = def->tagConst();
  // Packs four yes/no answers into bits 1, 2, 4 and 8: invisible and preset together give 9.
  mAttFlags = static_cast<int16_t>(def->isInvisible() | (def->isConstant() << 1) | (def->isVerifiable() << 2) |
                                   (def->isPreset() << 3));
  mFieldLength = def->fieldLength();
  mHeight = def->height();
  mWidth = def->widthFactor();
  mRotation = def->rotation();
  mOblique = def->oblique();
  mStyle = def->textStyle();
  mHorz = def->horizontalMode();
  mVert = def->verticalMode();
  // The normal comes first because the two conversions below use it.
  mNormal = def->normal();
  mPosition = cad::wcsToOcs(def->position(), mNormal);
  mAlignment = cad::wcsToOcs(def->alignmentPoint(), mNormal);
  mHasAlignment = !def->isDefaultAlignment();
  return transformBy(xf);
}

// --- MTEXT ---------------------------------------------------------------------------------------

AcDbMText::AcDbMText() = default;

void AcDbMText::textOut(const AcDbObject* o, cad::DxfStream& s) {
  const std::string& t = static_cast<const AcDbMText*>(o)->mContents;
  // Binary state needs no length limit, so the contents go out whole in one group.
  if (s.mode == cad::Mode::Binary) return s.putString(1, t);
  // groups 3 of at most 250 bytes, the rest in group 1
  const std::vector<std::string_view> pieces = cad::textPieces(t, 250);
  // Three pieces go out as groups 3, 3, 1, so group 1 marks the end of the text.
  for (size_t i = 0; i < pieces.size(); ++i) s.putString(i + 1 < pieces.size() ? 3 : 1, std::string(pieces[i]));
}
// Pieces are joined in the order they arrive. The first one clears old contents, so reading into a
// used object does not append to what it held.
void AcDbMText::textIn(AcDbObject* o, cad::DxfStream& s, bool first) {
  auto* m = static_cast<AcDbMText*>(o);
  if (first) m->mContents.clear();
  m->mContents += s.cur().v.s;
  ++s.pos;
}
void AcDbMText::textReset(AcDbObject* o) { static_cast<AcDbMText*>(o)->mContents.clear(); }
// Drawing files give the direction as a vector (11) or as an angle in degrees (50); a file's
// MTEXT is written back the way it was given, the angle as written while the direction holds.
// The state undo keeps (binary) carries the angle as read, so that what undo puts back saves so.
void AcDbMText::rotationOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* m = static_cast<const AcDbMText*>(o);
  if (s.mode == cad::Mode::List) s.putReal(50, m->rotation());
  if (s.mode == cad::Mode::Binary && !std::isnan(m->mFileRotation)) s.putReal(50, m->mFileRotation);
  if (s.mode != cad::Mode::File || std::isnan(m->mFileRotation)) return;
  double degrees = cad::fileDegreesOf(m->rotation());
  // The difference is counted in full turns, so equal directions match even when the written angle
  // lies outside one turn. A file angle of 450 with the direction at 90 gives 1 and 450 is written
  // back; with the direction moved to 100 it gives about 0.97 and 100 is written.
  double turns = (m->mFileRotation - degrees) / 360.0;
  s.putReal(50, std::fabs(turns - std::round(turns)) < 1e-12 ? m->mFileRotation : degrees);
}
void AcDbMText::rotationIn(AcDbObject* o, cad::DxfStream& s, bool) {
  auto* m = static_cast<AcDbMText*>(o);
  if (s.mode == cad::Mode::Binary) {  // the angle as read; the direction came with group 11
    m->mFileRotation = s.cur().v.asReal();
    ++s.pos;
    return;
  }
  bool hasDirection = false;
  // A direction vector wins over an angle wherever it stands among the groups, so all items are
  // searched.
  for (const auto& it : s.items)
    if (it.code == 11) hasDirection = true;
  double a = s.cur().v.asReal();
  if (s.mode == cad::Mode::File) {
    // Kept in degrees exactly as given, and only when the angle alone defines the direction.
    if (!hasDirection) m->mFileRotation = a;
    a = cad::radiansOfFileDegrees(a);  // degrees in drawing files
  }
  // The angle is measured in the plane of the normal held at this moment.
  if (!hasDirection) m->setRotation(a);
  ++s.pos;
}
void AcDbMText::directionOut(const AcDbObject* o, cad::DxfStream& s) {
  auto* m = static_cast<const AcDbMText*>(o);
  static const int kRow = cad::rowIndexOf(fieldTableOf(), 11);
  // rotationOut writes group 50 in this case, so the file does not get both forms.
  if (s.mode == cad::Mode::File && !std::isnan(m->mFileRotation)) return;  // given as an angle
  // Leaves out a direction the file lacked, as long as it is still the default X axis.
  if (s.mode == cad::Mode::File && cad::fileLacked(o, kRow) && m->mDirection == AcGeVector3d(1, 0, 0)) return;
  s.putPoint(11, AcGePoint3d(m->mDirection.x, m->mDirection.y, m->mDirection.z));
}
void AcDbMText::directionIn(AcDbObject* o, cad::DxfStream& s, bool) {
  auto* m = static_cast<AcDbMText*>(o);
  // A value that is not a point is an error from other sources, but in a file it is passed over
  // and the direction stays as it was.
  if (s.cur().v.type != cad::VT::Point) {
    if (s.mode != cad::Mode::File) s.fail(Acad::eInvalidResBuf);
    ++s.pos;
    return;
  }
  const AcGePoint3d& p = s.cur().v.p;
  // Stored at the length given; code that needs a unit vector normalizes it on use.
  m->mDirection = AcGeVector3d(p.x, p.y, p.z);
  // A vector replaces an angle read earlier; NaN marks that no file angle is held.
  m->mFileRotation = std::nan("");
  ++s.pos;
}
void AcDbMText::directionReset(AcDbObject* o) {
  auto* m = static_cast<AcDbMText*>(o);
  m->mDirection = AcGeVector3d(1, 0, 0);
  m->mFileRotation = std::nan("");
}
// The size is derived from the contents, so binary state omits it, and a file that lacked it does
// not gain it.
void AcDbMText::extentsOut(const AcDbObject* o, cad::DxfStream& s) {
  if (s.mode == cad::Mode::Binary) return;
  static const int kRow = cad::rowIndexOf(fieldTableOf(), 42);
  if (s.mode == cad::Mode::File && cad::fileLacked(o, kRow)) return;
  auto* m = static_cast<const AcDbMText*>(o);
  s.putReal(42, m->actualWidth());
  s.putReal(43, m->actualHeight());
}

const cad::FieldTable* AcDbMText::fieldTableOf() {
  using namespace cad;
  using M = AcDbMText;
  // Group 11 must stay ahead of group 50: on a binary read directionIn clears the file angle and
  // rotationIn then puts it back. The row for 50 needs no reset because directionReset clears that
  // angle too. Groups 42 and 43 have no reader, as the size is computed afresh.
  static const FieldTable t{AcDbEntity::fieldTableOf(), {
      sub("AcDbMText"),
      fld<&M::mLocation>(10,     FK::Point3,  P(0, 0, 0)),
      fld<&M::mHeight>(40,       FK::Real,    R(0.2)),
      fld<&M::mWidth>(41,        FK::Real,    R(0)),
      fld<&M::mAttach>(71,       FK::Int16,   I(1)),
      fld<&M::mFlow>(72,         FK::Int16,   I(1)),
      custom(1, &M::textOut, &M::textIn, &M::textReset, 0, {3}),
      fld<&M::mStyle>(7,         FK::SymRef,  S("STANDARD"), kOptFile, Tbl::Style),
      fld<&M::mNormal>(210,      FK::Vector3, kZ(),          kOptFile),
      custom(11, &M::directionOut, &M::directionIn, &M::directionReset),
      custom(42, &M::extentsOut, nullptr, nullptr, 0, {43}),
      custom(50, &M::rotationOut, &M::rotationIn, nullptr),
      fld<&M::mSpacingStyle>(73, FK::Int16,   I(1),          kOptFile),
      fld<&M::mSpacing>(44,      FK::Real,    R(1),          kOptFile),
  }};
  return &t;
}

Acad::ErrorStatus AcDbMText::setLocation(const AcGePoint3d& p) { mLocation = p; return Acad::eOk; }
char* AcDbMText::contents() const { char* r = nullptr; acutNewString(mContents.c_str(), r); return r; }
// Returns the length in bytes, formatting codes included, not the number of characters shown.
int AcDbMText::setContents(const char* t) { mContents = t ? t : ""; return static_cast<int>(mContents.size()); }
Acad::ErrorStatus AcDbMText::setTextHeight(double h) { if (h <= 0) return Acad::eInvalidInput; mHeight = h; return Acad::eOk; }
// Zero is allowed, unlike for the height, and turns word wrap off.
Acad::ErrorStatus AcDbMText::setWidth(double w) { if (w < 0) return Acad::eInvalidInput; mWidth = w; return Acad::eOk; }
Acad::ErrorStatus AcDbMText::setAttachment(AttachmentPoint a) { mAttach = static_cast<int16_t>(a); return Acad::eOk; }
Acad::ErrorStatus AcDbMText::setFlowDirection(FlowDirection d) { mFlow = static_cast<int16_t>(d); return Acad::eOk; }
// The file angle is left alone; rotationOut compares it with the direction when saving and drops
// it if they no longer agree.
Acad::ErrorStatus AcDbMText::setDirection(const AcGeVector3d& v) {
  if (v.isZeroLength()) return Acad::eInvalidInput;
  mDirection = v.normal();
  return Acad::eOk;
}
// Location and direction are in world space and need no conversion, but rotation() may answer
// differently, as it measures in the plane of the normal.
Acad::ErrorStatus AcDbMText::setNormal(const AcGeVector3d& n) { mNormal = n.normal(); return Acad::eOk; }
Acad::ErrorStatus AcDbMText::setTextStyle(AcDbObjectId id) { mStyle = id; return Acad::eOk; }
double AcDbMText::rotation() const {
  AcGeVector3d d = cad::wcsToOcs(mDirection, mNormal);
  return cad::normalizeAngle(std::atan2(d.y, d.x));
}
// The inverse of rotation(): a unit vector in the text's plane, taken to world space.
Acad::ErrorStatus AcDbMText::setRotation(double a) {
  mDirection = cad::ocsToWcs(AcGeVector3d(std::cos(a), std::sin(a), 0), mNormal);
  return Acad::eOk;
}
Acad::ErrorStatus AcDbMText::setLineSpacingFactor(double f) { if (f <= 0) return Acad::eInvalidInput; mSpacing = f; return Acad::eOk; }

namespace {

// The width and height of a multiline text's lines as laid out.
void mtextSize(const std::string& contents, double height, double width, double spacing, double& w, double& h) {
  const auto lines = cad::mtextLines(contents, height, width);
  w = h = 0;
  // The width is that of the longest line, not the wrap width, so a long unbroken word can exceed
  // the latter.
  for (const auto& l : lines) w = std::max(w, cad::shownLength(l) * cad::kCharAdvance * height);
  // The first line counts one text height and the others one line step each: three lines of height
  // 2 at spacing 1 give 2 + 4 * kMTextLineSpacing.
  if (!lines.empty()) h = height + static_cast<double>(lines.size() - 1) * height * cad::kMTextLineSpacing * spacing;
}

}  // namespace

// Nothing is cached, so each call wraps the contents again.
double AcDbMText::actualHeight() const {
  double w, h;
  mtextSize(mContents, mHeight, mWidth, mSpacing, w, h);
  return h;
}

double AcDbMText::actualWidth() const {
  double w, h;
  mtextSize(mContents, mHeight, mWidth, mSpacing, w, h);
  return w;
}

Acad::ErrorStatus AcDbMText::getGeomExtents(AcDbExtents& e) const {
  double w, h;  // the lines laid out once for both
  mtextSize(mContents, mHeight, mWidth, mSpacing, w, h);
  // Attachment runs from 1 to 9 in rows of three, from top left to bottom right. A value of 5
  // gives column 1 and row 1, which centres the box on the location; 7 gives column 0 and row 2,
  // which puts the lower left corner there.
  int col = (mAttach - 1) % 3, row = (mAttach - 1) / 3;
  double x0 = col == 0 ? 0 : col == 1 ? -w / 2 : -w;
  double y0 = row == 0 ? -h : row == 1 ? -h / 2 : 0;
  AcGeVector3d dx = mDirection.normal(), dy = mNormal.normal().crossProduct(dx);
  e = AcDbExtents();
  for (int i = 0; i < 4; ++i) {
    double x = x0 + ((i & 1) ? w : 0), y = y0 + ((i & 2) ? h : 0);
    e.addPoint(mLocation + dx * x + dy * y);
  }
  return Acad::eOk;
}

// Gives the text's box as four world corners, in order around it from the lower left. Unlike the
// extents, the box stays turned with the text. For other entities it returns false and leaves c
// untouched.
bool cad::textBoxCorners(const AcDbEntity* e, AcGePoint3d c[4]) {
  AcGePoint3d origin;
  AcGeVector3d dx, dy;
  double x0 = 0, y0 = 0, w = 0, h = 0;
  // The cast also accepts attributes and their definitions, which derive from AcDbText.
  if (auto* t = AcDbText::cast(e)) {
    AcGePoint3d ll, ur;
    t->textBox(ll, ur);
    AcGeVector3d n = t->normal().normal(), ax = arbitraryXAxis(n), ay = n.crossProduct(ax);
    dx = ax * std::cos(t->rotation()) + ay * std::sin(t->rotation());
    dy = n.crossProduct(dx);
    origin = t->position();
    x0 = ll.x, y0 = ll.y, w = ur.x - ll.x, h = ur.y - ll.y;
  } else if (auto* m = AcDbMText::cast(e)) {
    w = m->actualWidth(), h = m->actualHeight();
    int attach = static_cast<int>(m->attachment());
    // The same placement rule as in getGeomExtents; the two must change together.
    int col = (attach - 1) % 3, row = (attach - 1) / 3;
    x0 = col == 0 ? 0 : col == 1 ? -w / 2 : -w;
    y0 = row == 0 ? -h : row == 1 ? -h / 2 : 0;
    dx = m->direction().normal(), dy = m->normal().normal().crossProduct(dx);
    origin = m->location();
  } else {
    return false;
  }
  c[0] = origin + dx * x0 + dy * y0;
  c[1] = origin + dx * (x0 + w) + dy * y0;
  c[2] = origin + dx * (x0 + w) + dy * (y0 + h);
  c[3] = origin + dx * x0 + dy * (y0 + h);
  return true;
}

Acad::ErrorStatus AcDbMText::transformBy(const AcGeMatrix3d& m) {
  // Unit vectors along and across the lines, so their transformed lengths are the scale factors.
  AcGeVector3d dx = mDirection.normal(), dy = mNormal.normal().crossProduct(dx);
  AcGeVector3d tx = m * dx, ty = m * dy;
  AcGeVector3d n = (m * mNormal).normal();
  // Tested before any member changes, so a refused matrix leaves the text as it was.
  if (tx.isZeroLength() || ty.isZeroLength() || n.isZeroLength()) return Acad::eInvalidInput;
  mLocation = m * mLocation;
  mHeight *= ty.length();
  // The wrap width follows the baseline and the height the other axis. A uniform scale of 2 turns
  // height 1 and width 10 into 2 and 20, which keeps the characters per line and so the breaks; an
  // uneven scale can wrap the text differently.
  mWidth *= tx.length();
  mDirection = tx.normal();
  mNormal = n;
  return cad::xdataFollows(this, m);
}
