// The rectangle's geometry, the dialog's field logic and the preview's hit map.
#include "rectanglemodel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cad/convert.h"

namespace {

// Computes the rectangle's points, keeps the dialog's texts and values in step, and maps the
// preview's pixels to squares and arms, all without touching a window or the drawing. Typed text
// goes through edit, which also recomputes the linked chamfer field. Later store parses the texts
// into values, and check judges those values, so store has to run first. The alignment numbers are
// shared by tqRectangleAlignPoint and the preview layout, and the field numbers index every
// per-field array.
constexpr int kModelMsgWidth = 63, kModelMsgHeight = 64, kModelMsgRadius = 66, kModelMsgDistA = 68, kModelMsgDistB = 69, kModelMsgAngle = 70;
constexpr int kModelMsgPick = 60;
// Radians in one degree: multiply to get radians, divide to get degrees.
constexpr double kDegree = 3.14159265358979323846 / 180.0;
// The inset equals half a square, so the corner squares stay inside the control: with the client's
// left edge at 0 the outline starts at 6 and its squares span 0 to 12.
constexpr int kSquareHalf = 6, kInset = 6;

// The tolerance grows with the size of the rectangle but never falls below its value for a size of
// 1.
bool near(double a, double b, double scale) { return std::fabs(a - b) <= kTQRectangleTolerance * std::max(1.0, scale); }

// Fields show three decimals, so a linked value is rounded once it has become text.
CString number(double value) {
  CString text;
  text.Format("%.3f", value);
  return text;
}

// A field's text while the user types (the linked chamfer values): 0 when it is no number.
double numberOf(const CString& text) {
  double value = 0.0;
  std::string reason;
  return cad::readNumber(text.GetString(), cad::NumberKind::Real, cad::NumberRange(), value, reason) ==
                 cad::NumberRead::Value
             ? value
             : 0.0;
}

// In the order of the field numbers, as check looks the message up by field.
constexpr int kFieldMessages[kTQFieldCount] = {kModelMsgWidth, kModelMsgHeight, kModelMsgRadius,
                                               kModelMsgDistA, kModelMsgDistB, kModelMsgAngle};

}  // namespace

bool tqRectangleOutline(const TQRectangleSettings& s, const CTQPoint3d& p0, const CTQPoint3d& x, const CTQPoint3d& y,
                        TQRectangleOutline& out) {
  const double w = s.width, h = s.height;
  // The corners run p0, p1, p2, p3 from the base point along x, then y, then back. The directions
  // must be unit vectors for the sides to come out as w and h.
  const CTQPoint3d p1 = p0 + x * w, p2 = p1 + y * h, p3 = p2 - x * w;
  out.points.RemoveAll();
  auto add = [&out](std::initializer_list<CTQPoint3d> points) {
    for (const CTQPoint3d& p : points) out.points.Add(p);
  };
  switch (s.type) {
    case kTQRectPlain:
      out.kind = kTQOutlinePolyline;
      add({p0, p1, p2, p3});
      return true;
    case kTQRectChamfer: {
      const double a = s.distA, b = s.distB;
      out.kind = kTQOutlinePolyline;
      // Leg A lies along x and leg B along y. For 100 x 50 with legs 10 and 5: (10,0), (90,0),
      // (100,5), (100,45), (90,50), (10,50), (0,45), (0,5); closing the polyline draws the last
      // corner.
      add({p0 + x * a, p1 - x * a, p1 + y * b, p2 - y * b, p2 - x * a, p3 + x * a, p3 - y * b, p0 + y * b});
      return true;
    }
    case kTQRectFillet: {
      const double r = s.radius, scale = std::max(w, h);
      const bool halfHeight = near(r, h / 2.0, scale), halfWidth = near(r, w / 2.0, scale);
      // Tested first, because a circle also meets the conditions of both obrounds.
      if (halfHeight && halfWidth) {
        const CTQPoint3d c = p0 + x * (w / 2.0) + y * (h / 2.0);
        out.kind = kTQOutlineCircle;
        add({c, c + x * r});
      } else if (halfHeight) {
        out.kind = kTQOutlineObround;
        // Each pair of points is a straight side, as makeRoundedOutline expects. For 100 x 50 with
        // radius 25: (25,0), (75,0), (75,50), (25,50), with half circles at the left and right.
        add({p0 + x * r, p1 - x * r, p2 - x * r, p3 + x * r});
      } else if (halfWidth) {
        out.kind = kTQOutlineObround;
        // Starts on the p1-p2 side so that the first segment is again a straight one. For 50 x 100
        // with radius 25: (50,25), (50,75), (0,75), (0,25).
        add({p1 + y * r, p2 - y * r, p3 - y * r, p0 + y * r});
      } else {
        out.kind = kTQOutlineFilleted;
        // The chamfer's points with both legs equal to the radius; the short segments become
        // quarter arcs when drawn.
        add({p0 + x * r, p1 - x * r, p1 + y * r, p2 - y * r, p2 - x * r, p3 + x * r, p3 - y * r, p0 + y * r});
      }
      return true;
    }
    default:
      // An unknown type leaves no points, and buildRectangle gives up before drawing.
      return false;
  }
}

CTQPoint3d tqRectangleAlignPoint(int align, double w, double h, const CTQPoint3d& p0, const CTQPoint3d& x,
                                 const CTQPoint3d& y) {
  const CTQPoint3d p1 = p0 + x * w, p2 = p1 + y * h, p3 = p2 - x * w;
  // The numbers must match the squares in CTQRectPreviewLayout::layout: 0 to 3 are the corners
  // from the top left clockwise, 4 to 7 the middles of the top, right, bottom and left sides, and
  // 8 the centre. Number 7 and any unknown number take the default.
  switch (align) {
    case 0: return p3;
    case 1: return p2;
    case 2: return p1;
    case 3: return p0;
    case 4: return (p2 + p3) * 0.5;
    case 5: return (p1 + p2) * 0.5;
    case 6: return (p0 + p1) * 0.5;
    case 8: return p0 + x * (w / 2.0) + y * (h / 2.0);
    default: return (p3 + p0) * 0.5;
  }
}

CTQRectangleModel::CTQRectangleModel(MessageFn texts) : texts_fn_(texts) {}

CString CTQRectangleModel::halfOf(int message) const { return CString(texts_fn_(message)) + "/2.0"; }

void CTQRectangleModel::setStandardLists(const CStringList& lengths, const CStringList& distances,
                                         const CStringList& radii, const CStringList& angles) {
  // The same entry heads each list; choosing it asks for the size in the drawing.
  const CString pick = CString("<") + texts_fn_(kModelMsgPick) + ">";
  auto fill = [&pick](CStringList& list, const CStringList& from) {
    list.RemoveAll();
    list.AddTail(pick);
    for (POSITION pos = from.GetHeadPosition(); pos;) list.AddTail(from.GetNext(pos));
  };
  fill(lists_[kTQFieldWidth], lengths);
  fill(lists_[kTQFieldHeight], lengths);
  fill(lists_[kTQFieldDistA], distances);
  fill(lists_[kTQFieldDistB], distances);
  fill(lists_[kTQFieldAngle], angles);
  CStringList& radius = lists_[kTQFieldRadius];
  radius.RemoveAll();
  radius.AddTail(pick);
  // These two entries are words and not numbers. read recognises them by building the same text
  // with halfOf, so both places must use it.
  radius.AddTail(halfOf(kModelMsgHeight));
  radius.AddTail(halfOf(kModelMsgWidth));
  for (POSITION pos = radii.GetHeadPosition(); pos;) radius.AddTail(radii.GetNext(pos));
}

// Fills the texts directly and not through edit, so a stored angle is shown as it is and not
// recomputed from the distances.
void CTQRectangleModel::setValues(const TQRectangleSettings& values) {
  values_ = values;
  updating_ = true;
  texts_[kTQFieldWidth] = number(values.width);
  texts_[kTQFieldHeight] = number(values.height);
  texts_[kTQFieldRadius] = number(values.radius);
  texts_[kTQFieldDistA] = number(values.distA);
  texts_[kTQFieldDistB] = number(values.distB);
  texts_[kTQFieldAngle] = number(values.angle);
  updating_ = false;
}

void CTQRectangleModel::setAlignment(int align, bool axis) {
  values_.align = align;
  values_.axis = axis;
}

bool tqChamferAngle(double a, double b, double& degrees) {
  // A leg of zero or less gives no usable angle; degrees then keeps its value.
  if (a <= 0.0 || b <= 0.0) return false;
  // Legs of 10 and 5 give atan(0.5), about 26.565 degrees.
  degrees = std::atan(b / a) / kDegree;
  return true;
}

bool tqChamferLegB(double a, double degrees, double& b) {
  if (a <= 0.0 || degrees <= 0.0) return false;
  // The inverse of tqChamferAngle: a leg of 10 at 45 degrees gives 10.
  b = a * std::tan(degrees * kDegree);
  return true;
}

// Picking either distance recomputes the angle; picking the angle keeps A and recomputes B. Other
// fields change nothing, and neither do inputs that are not positive.
void tqLinkPickedChamferValue(TQRectangleSettings& values, int field) {
  if (field == kTQFieldAngle)
    tqChamferLegB(values.distA, values.angle, values.distB);
  else if (field == kTQFieldDistA || field == kTQFieldDistB)
    tqChamferAngle(values.distA, values.distB, values.angle);
}

// Works on the texts as typed, since the values are brought up to date only by store. Returns the
// field it rewrote, or -1 when a distance is not yet a positive number.
int CTQRectangleModel::linkAngle() {
  double angle = 0.0;
  if (!tqChamferAngle(numberOf(texts_[kTQFieldDistA]), numberOf(texts_[kTQFieldDistB]), angle)) return -1;
  texts_[kTQFieldAngle] = number(angle);
  return kTQFieldAngle;
}

// The counterpart for a typed angle: distance A stays and B follows.
int CTQRectangleModel::linkDistB() {
  double b = 0.0;
  if (!tqChamferLegB(numberOf(texts_[kTQFieldDistA]), numberOf(texts_[kTQFieldAngle]), b)) return -1;
  texts_[kTQFieldDistB] = number(b);
  return kTQFieldDistB;
}

int CTQRectangleModel::edit(int field, const CString& text) {
  if (field < 0 || field >= kTQFieldCount) return -1;
  texts_[field] = text;
  // While another update is running the text is kept but no linking starts, so the linked fields
  // cannot set each other off in turn.
  if (updating_) return -1;
  updating_ = true;
  int rewritten = -1;
  if (field == kTQFieldDistA || field == kTQFieldDistB) rewritten = linkAngle();
  else if (field == kTQFieldAngle) rewritten = linkDistB();
  updating_ = false;
  return rewritten;
}

int CTQRectangleModel::choose(int field, const CString& item, int* rewritten) {
  if (rewritten) *rewritten = -1;
  if (field < 0 || field >= kTQFieldCount) return 0;
  if (isPickEntry(item)) {
    // The caller closes the dialog on a pick, so the other fields' texts are turned into values
    // first.
    store();
    return kTQRectanglePickCodes[field];
  }
  const int changed = edit(field, item);
  if (rewritten) *rewritten = changed;
  return 0;
}

// The text of a field as a value; false with the reason kept when it is none.
bool CTQRectangleModel::read(int field, const CString& text, double& value) const {
  if (field == kTQFieldRadius) {
    // The radius may be given as half a side. The comparison ignores case, and -1 means an
    // ordinary number.
    const int side = text.CompareNoCase(halfOf(kModelMsgHeight)) == 0  ? kTQFieldHeight
                     : text.CompareNoCase(halfOf(kModelMsgWidth)) == 0 ? kTQFieldWidth
                                                                        : -1;
    if (side >= 0) {
      // Uses the side's current text, so a height of "50.000" gives a radius of 25. The recursion
      // is one level deep because a side is never the radius field.
      if (!read(side, texts_[side], value)) return false;
      value /= 2.0;
      return true;
    }
  }
  std::string reason;
  const cad::NumberKind kind = field == kTQFieldAngle ? cad::NumberKind::Real : cad::NumberKind::Distance;
  const cad::NumberRead result = cad::readNumber(text.GetString(), kind, cad::NumberRange(), value, reason);
  return result == cad::NumberRead::Value;
}

void CTQRectangleModel::store() {
  // In the order of the field numbers, to match texts_ and unread_.
  double* const targets[kTQFieldCount] = {&values_.width, &values_.height, &values_.radius,
                                          &values_.distA, &values_.distB, &values_.angle};
  for (int f = 0; f < kTQFieldCount; ++f) {
    // Clears the reason left by an earlier attempt, or a corrected field would still be rejected
    // by check.
    unread_[f].Empty();
    double value = 0.0;
    std::string reason;
    const CString& text = texts_[f];
    if (read(f, text, value)) {
      *targets[f] = value;
      continue;
    }
    // The field could not be read, so its old value stays. This second reading only finds out why:
    // a refused number gives the reader's own reason, anything else the general text.
    double ignored = 0.0;
    if (cad::readNumber(text.GetString(), cad::NumberKind::Real, cad::NumberRange(), ignored, reason) ==
        cad::NumberRead::Refused)
      unread_[f] = reason.c_str();
    else
      unread_[f].Format("\"%s\" is not a number.", text.GetString());
  }
}

// The kind's own sizes first, then the sides, then whether the corners fit the sides: a
// radius or leg beyond half a side would make the outline cross itself.
int CTQRectangleModel::check(CString* fieldText, CString* reason) const {
  const TQRectangleSettings& v = values_;
  if (reason) reason->Empty();
  // A field the kind uses whose text gave no value.
  const bool corner[kTQFieldCount] = {false, false, v.type == kTQRectFillet, v.type == kTQRectChamfer,
                                      v.type == kTQRectChamfer, v.type == kTQRectChamfer};
  for (int f : {kTQFieldWidth, kTQFieldHeight, kTQFieldRadius, kTQFieldDistA, kTQFieldDistB, kTQFieldAngle}) {
    // Width and height must always be readable, but a corner field counts only for a kind that
    // uses it: a bad radius does not block a plain rectangle.
    if (unread_[f].IsEmpty() || (f != kTQFieldWidth && f != kTQFieldHeight && !corner[f])) continue;
    if (fieldText) *fieldText = texts_fn_(kFieldMessages[f]);
    if (reason) *reason = unread_[f];
    return kFieldMessages[f];
  }
  // Lets a size of exactly half a side pass despite rounding, on the same scale that
  // tqRectangleOutline uses to recognise a half side.
  const double slack = kTQRectangleTolerance * std::max({1.0, v.width, v.height});
  // The first failure wins and its message number is returned; 0 means that all is well. For a 100
  // x 50 fillet a radius of 25 passes and 30 fails; for a chamfer A may reach 50 and B 25.
  int failing = 0;
  if (v.type == kTQRectFillet && v.radius <= 0.0) failing = kModelMsgRadius;
  else if (v.type == kTQRectChamfer && v.distA <= 0.0) failing = kModelMsgDistA;
  else if (v.type == kTQRectChamfer && v.distB <= 0.0) failing = kModelMsgDistB;
  else if (v.type == kTQRectChamfer && v.angle <= 0.0) failing = kModelMsgAngle;
  else if (v.width <= 0.0) failing = kModelMsgWidth;
  else if (v.height <= 0.0) failing = kModelMsgHeight;
  else if (v.type == kTQRectFillet && v.radius > std::min(v.width, v.height) / 2.0 + slack) failing = kModelMsgRadius;
  else if (v.type == kTQRectChamfer && v.distA > v.width / 2.0 + slack) failing = kModelMsgDistA;
  else if (v.type == kTQRectChamfer && v.distB > v.height / 2.0 + slack) failing = kModelMsgDistB;
  // The reason stays empty here, which tells the dialog to use its general message.
  if (failing && fieldText) *fieldText = texts_fn_(failing);
  return failing;
}

void CTQRectPreviewLayout::layout(const CRect& client) {
  outline_ = client;
  outline_.DeflateRect(kInset, kInset);
  centre_ = CPoint((outline_.left + outline_.right) / 2, (outline_.top + outline_.bottom) / 2);
  // In the order of the alignment numbers in tqRectangleAlignPoint, with the top of the preview
  // standing for the y direction.
  const CPoint places[9] = {
      {outline_.left, outline_.top},    {outline_.right, outline_.top}, {outline_.right, outline_.bottom},
      {outline_.left, outline_.bottom}, {centre_.x, outline_.top},      {outline_.right, centre_.y},
      {centre_.x, outline_.bottom},     {outline_.left, centre_.y},     centre_};
  for (int i = 0; i < 9; ++i)
    squares_[i] = CRect(places[i].x - kSquareHalf, places[i].y - kSquareHalf, places[i].x + kSquareHalf,
                        places[i].y + kSquareHalf);
  // Each arm fills the gap between the centre square and a middle square, in the order right,
  // left, top, bottom. In a 200 x 100 client the centre square spans x 94 to 106 and the right one
  // starts at 188, so the first arm covers x 106 to 188 and y 44 to 56.
  const CRect& c = squares_[8];
  arms_[0] = CRect(c.right, c.top, squares_[5].left, c.bottom);
  arms_[1] = CRect(squares_[7].right, c.top, c.left, c.bottom);
  arms_[2] = CRect(c.left, squares_[4].bottom, c.right, c.top);
  arms_[3] = CRect(c.left, c.bottom, c.right, squares_[6].top);
}

// Arms count from 1 here, while arms_ counts from 0. The line runs on to the outline, beyond the
// clickable part, and ends under the middle square.
CPoint CTQRectPreviewLayout::armEnd(int number) const {
  switch (number) {
    case 1: return CPoint(outline_.right, centre_.y);
    case 2: return CPoint(outline_.left, centre_.y);
    case 3: return CPoint(centre_.x, outline_.top);
    default: return CPoint(centre_.x, outline_.bottom);
  }
}

// If squares overlap in a very small control, the lowest number wins. PtInRect leaves out the
// right and bottom edges.
int CTQRectPreviewLayout::squareAt(CPoint point) const {
  for (int i = 0; i < 9; ++i)
    if (squares_[i].PtInRect(point)) return i;
  return -1;
}

// Returns 1 to 4, the numbers armEnd takes, so that 0 can mean no arm.
int CTQRectPreviewLayout::armAt(CPoint point) const {
  for (int i = 0; i < 4; ++i)
    if (arms_[i].PtInRect(point)) return i + 1;
  return 0;
}
