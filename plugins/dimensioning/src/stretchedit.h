// The stretch edit of a linear dimension: at each extension line origin a set of rectangular
// windows around the geometry that moves with that end; a typed value stretches the contents of
// the active end's windows along the dimension (half at each end for a "%%C" diameter). Grips,
// frames and markers are real LINE entities while the edit runs. The windows are kept as corner
// offsets from their origin under the dimension's extended-data keys 13 and 14.
#pragma once

#include <memory>
#include <vector>

#include "common/ename.h"
#include "common/geometry.h"
#include "common/matrix3d.h"
#include "common/wrapperarrays.h"

class CTQDimension;
class CTQDimStretchEdit;
struct resbuf;

// A square marker of four lines about a point, their corners ± the half size along the UCS axes.
class CTQStretchGrip {
 public:
  CTQStretchGrip(const CTQPoint3d& point, double halfSize);
  virtual ~CTQStretchGrip();
  CTQStretchGrip(const CTQStretchGrip&) = delete;
  CTQStretchGrip& operator=(const CTQStretchGrip&) = delete;

  // Within the length of (half size, half size) of the point.
  virtual bool hits(const CTQPoint3d& p) const;
  // All four lines get the colour and are made visible or invisible, then written.
  virtual void show(int colour, bool visible);
  virtual int colour();
  // Erases the lines (once).
  virtual void hide();
  // The new point; the lines, which the host moved, are read again.
  virtual void moveTo(const CTQPoint3d& p);
  void transformBy(const CTQMatrix3d& m);
  bool contains(const CTQEname& name) const;

  const CTQPoint3d& point() const { return m_point; }
  double halfSize() const { return m_half; }
  CTQEntityArray& lines() { return m_lines; }

 protected:
  CTQPoint3d m_point;
  double m_half;
  CTQEntityArray m_lines;
  bool m_hidden = false;
};

// Four corner grips (world points) and the frame lines from each corner to the next.
class CTQStretchWindow {
 public:
  CTQStretchWindow(const CTQPoint3d (&corners)[4], double gripHalfSize);
  // From two opposite corners in the UCS: p, (q.x, p.y), q, (p.x, q.y).
  static std::unique_ptr<CTQStretchWindow> fromUcsCorners(const CTQPoint3d& p, const CTQPoint3d& q,
                                                          double gripHalfSize);
  virtual ~CTQStretchWindow();
  virtual void hide();

  void setColour(int colour, bool visible);
  // The index of the grip the point hits, -1 for none.
  int gripAt(const CTQPoint3d& p) const;
  // Drags corner i with the rubber band to its neighbours; the host status.
  int dragCorner(int i);
  // Drags the whole window from a base point the user gives; the host status.
  int move();
  void transformBy(const CTQMatrix3d& m);
  void offsetsFrom(const CTQPoint3d& base, CTQPointArray& out) const;
  bool contains(const CTQEname& name) const;
  // Appends a STRETCH of what the window crosses from base to destination (world points); false
  // when the window crosses nothing.
  bool addStretch(std::vector<resbuf*>& list, const CTQPoint3d& base, const CTQPoint3d& destination) const;

  CTQPoint3d corner(int i) const { return m_grips[i]->point(); }

 private:
  void makeFrame();
  std::unique_ptr<CTQStretchGrip> m_grips[4];
  CTQEntityArray m_frame;
  bool m_hidden = false;
};

// The windows at one extension line origin; its own marker shows the origin.
class CTQStretchWindowSet : public CTQStretchGrip {
 public:
  CTQStretchWindowSet(CTQDimStretchEdit& owner, int id, const CTQPoint3d& origin, double gripHalfSize);
  ~CTQStretchWindowSet() override;
  void hide() override;

  // The stored windows of this end (four offsets each; a short rest is ignored).
  void load();
  void setActive(bool active);
  bool active() const { return m_active; }
  int id() const { return m_id; }
  std::vector<std::unique_ptr<CTQStretchWindow>>& windows() { return m_windows; }
  void addWindow(std::unique_ptr<CTQStretchWindow> window);
  // The window that owns the entity (a frame or grip line), -1 for none.
  int windowOf(const CTQEname& name) const;
  // Every window's corner offsets from the origin, four each.
  void offsets(CTQPointArray& out) const;

 private:
  CTQDimStretchEdit& m_owner;
  int m_id;
  bool m_active = false;
  std::vector<std::unique_ptr<CTQStretchWindow>> m_windows;
};

class CTQDimStretchEdit {
 public:
  explicit CTQDimStretchEdit(CTQDimension& dimension) : m_dimension(dimension) {}
  virtual ~CTQDimStretchEdit();
  CTQDimStretchEdit(const CTQDimStretchEdit&) = delete;
  CTQDimStretchEdit& operator=(const CTQDimStretchEdit&) = delete;

  // The edit loop: 1 when it ended normally, 3 when the sets cannot be built, the input service
  // is missing or the stretch failed.
  virtual int run();
  // The unit direction of the stretch at the active end; false when none can be formed.
  virtual bool direction(CTQPoint3d& out);
  // The host STRETCH of the windows' contents by v at the active end (v/2 and -v/2 at both ends
  // for a "%%C" diameter); the host status.
  virtual int applyStretch(const CTQPoint3d& v);
  // The two window sets with their stored windows; false without groups 13 and 14.
  virtual bool prepare();
  virtual CTQDimension& getDimension() { return m_dimension; }
  // The axis the windows are mirrored across into the other end: the extension line direction.
  virtual CTQPoint3d mirrorAxis();
  // The windows of both ends into the dimension's extended data.
  virtual void saveWindows();

  void swap();
  CTQStretchWindowSet* activeSet() { return m_active.get(); }
  CTQStretchWindowSet* otherSet() { return m_other.get(); }
  // The active set's windows reflected across the mirror axis into the other set.
  void mirrorIntoOther();
  double gripHalfSize() const { return m_half; }

 private:
  // The unit direction the dimension measures along: a rotated one's angle in its plane, an
  // aligned one's from origin 13 to origin 14.
  bool measuredDirection(CTQPoint3d& out);
  // Remove: every window when fewer than two, else those the user picks.
  void chooseAndRemove();
  // Move: the one window, else those the user picks, until a pick or a move is cancelled.
  void chooseAndMove();
  // True when the window's centre lies nearer the other end than the active one, taken along the
  // measured direction.
  bool liesAtOtherEnd(const CTQStretchWindow& window);
  // A point at the loop's prompt: 0 to go on, 1 to stop.
  int pointGiven(const CTQPoint3d& ucs);

  CTQDimension& m_dimension;
  std::unique_ptr<CTQStretchWindowSet> m_active, m_other;
  double m_half = 0.0;
};

// The stored corner offsets of key 13 or 14 of the dimension (a multiple of four).
void tqLoadWindowOffsets(const CTQEname& dimension, int id, CTQPointArray& offsets);
// Replaces them (an empty list removes the key); not written until the caller saves.
void tqSaveWindowOffsets(const CTQEname& dimension, int id, const CTQPointArray& offsets);
// Each offset reflected across the axis in the plane the first two offsets span with it.
void tqMirrorOffsets(const CTQPoint3d& axis, const CTQPointArray& in, CTQPointArray& out);
