// The rectangle's settings and everything about it that needs no window: the outline of each
// kind and the nine alignment points, the dialog's linked fields, pick entries and OK checks,
// and the preview's hit map of nine squares and four axis arms.
#pragma once

#include "common/geometry.h"
#include "mfc/collections.h"
#include "mfc/types.h"

enum TQRectangleKind { kTQRectPlain = 0, kTQRectFillet = 1, kTQRectChamfer = 2 };

// The nine values the command keeps between runs.
struct TQRectangleSettings {
  int type = kTQRectPlain;
  int align = 7;
  bool axis = true;
  double width = 1.0, height = 1.0;
  double distA = 1.0, distB = 1.0;
  double radius = 1.0;
  double angle = 45.0;   // degrees, for the dialog only
};

// How the outline points are joined: a closed polyline through them, or rounded (a circle
// through its centre and a point on it, an obround of two straight sides and two half circles,
// four sides joined by quarter arcs).
enum TQOutlineKind { kTQOutlinePolyline = -1, kTQOutlineCircle = 0, kTQOutlineObround = 1, kTQOutlineFilleted = 2 };

struct TQRectangleOutline {
  int kind = kTQOutlinePolyline;
  CTQPointArray points;
};

// Two sizes within this of each other count as equal (a radius of half a side).
constexpr double kTQRectangleTolerance = 1e-9;

// The outline of a rectangle of the kind with its lower-left corner at p0 and sides along the
// unit vectors x and y; false for a kind that is none of the three.
bool tqRectangleOutline(const TQRectangleSettings& s, const CTQPoint3d& p0, const CTQPoint3d& x, const CTQPoint3d& y,
                        TQRectangleOutline& out);
// The alignment point: 0 to 3 the corners from top left clockwise, 4 to 7 the middles of the
// top, right, bottom and left sides, 8 the centre; any other index the middle of the left side.
CTQPoint3d tqRectangleAlignPoint(int align, double width, double height, const CTQPoint3d& p0, const CTQPoint3d& x,
                                 const CTQPoint3d& y);

// The dialog's six number fields and the end codes that ask for a pick in the drawing.
enum TQRectangleField { kTQFieldWidth, kTQFieldHeight, kTQFieldRadius, kTQFieldDistA, kTQFieldDistB, kTQFieldAngle,
                        kTQFieldCount };
constexpr int kTQRectanglePickCodes[kTQFieldCount] = {5000, 5001, 5005, 5003, 5004, 5002};

// The chamfer's linked values: the angle atan(B / A) in degrees when both legs are positive,
// B = A x tan(angle) when A and the angle are positive; false when the values give none.
bool tqChamferAngle(double a, double b, double& degrees);
bool tqChamferLegB(double a, double degrees, double& b);
// A value picked in the drawing links as a typed one: a picked angle gives B, a picked A or B
// the angle.
void tqLinkPickedChamferValue(TQRectangleSettings& values, int field);

class CTQRectangleModel {
 public:
  // texts(n) answers message n of the module (the labels, the pick entry and the field names).
  using MessageFn = const char* (*)(int number);
  explicit CTQRectangleModel(MessageFn texts);

  // The field lists, each headed by the pick entry "<pick>"; the radius list also offers
  // "Height/2.0" and "Width/2.0" before the radius values.
  void setStandardLists(const CStringList& lengths, const CStringList& distances, const CStringList& radii,
                        const CStringList& angles);
  const CStringList& list(int field) const { return lists_[field]; }

  // The values in, their texts "%.3f" into the fields.
  void setValues(const TQRectangleSettings& values);
  const TQRectangleSettings& values() const { return values_; }
  // The preview's alignment and axis flag, and the kind of the radio group.
  void setAlignment(int align, bool axis);
  void setKind(int kind) { values_.type = kind; }

  const CString& text(int field) const { return texts_[field]; }
  // The user typed into a field. Distances A and B give the angle atan(B / A) when both are
  // positive; the angle gives B = A x tan(angle) when A and the angle are positive. Answers the
  // field rewritten (-1: none).
  int edit(int field, const CString& text);
  // The user chose a list item: the pick entry answers its pick code (after storing the
  // values), a number is typed as by `edit` (answers 0).
  int choose(int field, const CString& item, int* rewritten = nullptr);

  // The field texts into the values, each read as the host's prompts read numbers; a field that
  // does not read keeps its value and is refused by `check`. The radius may be "Height/2.0" or
  // "Width/2.0" in any case.
  void store();
  // After `store`: the message number of the first field that does not fit the kind (0: all
  // fit); `fieldText` gets that field's name, `reason` why its text is no value (empty when it
  // read but does not fit).
  int check(CString* fieldText = nullptr, CString* reason = nullptr) const;

  static bool isPickEntry(const CString& item) { return !item.IsEmpty() && item[0] == '<'; }

 private:
  CString halfOf(int message) const;
  bool read(int field, const CString& text, double& value) const;
  int linkAngle();
  int linkDistB();

  MessageFn texts_fn_;
  TQRectangleSettings values_;
  CString texts_[kTQFieldCount];
  CString unread_[kTQFieldCount];  // why the stored text gave no value
  CStringList lists_[kTQFieldCount];
  bool updating_ = false;
};

// The preview's places in a client rectangle: the rectangle inset by 6 pixels, nine 12 x 12
// squares (numbered as the alignment points) and four axis arms from the centre to the middles
// of the right (1), left (2), top (3) and bottom (4) sides, hit between the centre square and
// the middle squares.
class CTQRectPreviewLayout {
 public:
  void layout(const CRect& client);
  const CRect& outline() const { return outline_; }
  const CRect& square(int index) const { return squares_[index]; }
  const CRect& arm(int number) const { return arms_[number - 1]; }
  CPoint centre() const { return centre_; }
  // The arm's far end, at the middle of its side.
  CPoint armEnd(int number) const;
  // The square under the point (-1: none) and the arm (0: none).
  int squareAt(CPoint point) const;
  int armAt(CPoint point) const;

 private:
  CRect outline_;
  CPoint centre_;
  CRect squares_[9];
  CRect arms_[4];
};
