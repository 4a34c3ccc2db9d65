// Quick dimensioning: CTQQuickDim dimensions a selected outline in one step along the measuring
// direction M = D x Z in one of six arrangements, with chamfer, fillet and circle dimensions when
// asked. The outline is held as elements (lines, arcs, circles); all points and directions are in
// world coordinates.
#pragma once

#include <memory>
#include <vector>

#include "common/geometry.h"
#include "cad/commands.h"
#include "common/ename.h"
#include "mfc/collections.h"

class CTQBlockWalk;
class CTQDimension;
class CTQEntity;
class CTQEntityArray;
class CTQQuickDim;

// One measured entity of the outline.
class CTQQuickDimElement {
 public:
  explicit CTQQuickDimElement(CTQQuickDim* owner) : m_owner(owner) {}
  virtual ~CTQQuickDimElement() = default;

  virtual int kind() const = 0;
  // Appends the element's points that may need a dimension along M (each once).
  virtual void collectPoints(CTQPointArray& points, const CTQPoint3d& d) const = 0;
  virtual bool isChamfer(const CTQPoint3d&) const { return false; }
  virtual bool isFillet(const CTQPoint3d&) const { return false; }
  virtual bool isPerpendicular(const CTQPoint3d&) const { return false; }
  virtual bool isParallel(const CTQPoint3d&) const { return false; }
  // Makes the element's own dimension; `linePoint` gets its dimension line point. 0 when none.
  virtual int createDimension(CTQPoint3d& linePoint) = 0;
  // Removes the points the element's own dimension already shows from the dimension points.
  virtual void removeCoveredPoints(const CTQPoint3d&, CTQPointArray&) const {}
  virtual bool hasPoint(const CTQPoint3d& p) const = 0;

 protected:
  CTQQuickDim* m_owner;
};

class CTQQuickDimLine : public CTQQuickDimElement {
 public:
  CTQQuickDimLine(CTQQuickDim* owner, const CTQPoint3d& start, const CTQPoint3d& end)
      : CTQQuickDimElement(owner), m_start(start), m_end(end), m_vector(end - start) {}
  int kind() const override { return 0; }
  void collectPoints(CTQPointArray& points, const CTQPoint3d& d) const override;
  bool isChamfer(const CTQPoint3d& d) const override;
  bool isPerpendicular(const CTQPoint3d& d) const override;
  bool isParallel(const CTQPoint3d& d) const override;
  // The chamfer's length along M with its angle.
  int createDimension(CTQPoint3d& linePoint) override;
  void removeCoveredPoints(const CTQPoint3d& d, CTQPointArray& points) const override;
  bool hasPoint(const CTQPoint3d& p) const override;

  const CTQPoint3d& start() const { return m_start; }
  const CTQPoint3d& end() const { return m_end; }

 private:
  CTQPoint3d m_start, m_end, m_vector;
};

class CTQQuickDimArc : public CTQQuickDimElement {
 public:
  CTQQuickDimArc(CTQQuickDim* owner, const CTQPoint3d& start, const CTQPoint3d& end, const CTQPoint3d& centre)
      : CTQQuickDimElement(owner), m_start(start), m_end(end), m_centre(centre) {}
  int kind() const override { return 1; }
  void collectPoints(CTQPointArray& points, const CTQPoint3d& d) const override;
  bool isFillet(const CTQPoint3d&) const override { return true; }
  // The fillet's radius, at the middle of the arc.
  int createDimension(CTQPoint3d& linePoint) override;
  void removeCoveredPoints(const CTQPoint3d& d, CTQPointArray& points) const override;
  bool hasPoint(const CTQPoint3d& p) const override;

  const CTQPoint3d& start() const { return m_start; }
  const CTQPoint3d& end() const { return m_end; }

 private:
  CTQPoint3d m_start, m_end, m_centre;
};

class CTQQuickDimCircle : public CTQQuickDimElement {
 public:
  CTQQuickDimCircle(CTQQuickDim* owner, const CTQPoint3d& centre, double radius)
      : CTQQuickDimElement(owner), m_centre(centre), m_radius(radius) {}
  int kind() const override { return 2; }
  void collectPoints(CTQPointArray& points, const CTQPoint3d& d) const override;
  // The diameter in the form of the circle mode.
  int createDimension(CTQPoint3d& linePoint) override;
  bool hasPoint(const CTQPoint3d& p) const override;

 private:
  CTQPoint3d m_centre;
  double m_radius;
};

class CTQQuickDim {
 public:
  enum Arrangement { kChained = 0, kBaseline, kSymmetric, kOrdinate, kHalfDiameters, kStepDiameters };

  // Reads DIMDLI, the drawing scale and the UCS; takes the module-wide chamfer edge length.
  CTQQuickDim();
  // Gives the chamfer edge length back to the module.
  ~CTQQuickDim();
  CTQQuickDim(const CTQQuickDim&) = delete;
  CTQQuickDim& operator=(const CTQQuickDim&) = delete;

  // The whole command after its undo mark: 1 when it ended normally or was cancelled, 3 when
  // nothing could be dimensioned.
  int run();

  // --- Steps of the run, open to tests ---
  // The upper-case layers of the entities (block references followed into their blocks), each
  // once in the order met.
  static void collectLayers(CTQEntityArray& entities, CStringList& layers);
  // The geometry layers among the selected ones: for the defined layers 0 and 6 the first
  // selected layer whose name contains that name, then "0" when selected.
  void findGeometryLayers();
  bool isGeometryLayer(const CString& upperName) const;
  // The elements of the entities on geometry layers; blocks and polylines are exploded, the
  // pieces handled alike and erased again; a reference that closes a cycle of blocks (a block
  // holding itself, directly or through others) is not exploded.
  void buildElements(CTQEntityArray& entities);
  // The same inside the blocks that `walk` is in.
  void buildElements(CTQEntityArray& entities, CTQBlockWalk& walk);
  void addElement(std::unique_ptr<CTQQuickDimElement> element) { m_elements.push_back(std::move(element)); }
  // Creates the dimensions of the arrangement; 0 when there is no ordinary point.
  int dimension();

  // The points of every element split into special and ordinary ones.
  void splitPoints(CTQPointArray& special, CTQPointArray& ordinary) const;
  // The ordinary points as positions along M, in decreasing order (one per position unless
  // the arrangement keeps both sides of a step).
  void sortDimensionPoints(const CTQPointArray& ordinary, CTQPointArray& points) const;
  // The point furthest along +D (the first of equals).
  CTQPoint3d furthestAlongD(const CTQPointArray& points) const;
  void removeCoveredPoints(CTQPointArray& points) const;
  // The chamfers (fillets) whose ends include the highest point at one position along M.
  std::vector<CTQQuickDimElement*> chosenFeatures(bool fillets) const;
  // The two sides of a baseline from the base point, nearest first.
  void baselineSides(const CTQPointArray& points, CTQPointArray& first, CTQPointArray& second) const;
  // Pairs (inner first) of the dimension points about their middle.
  static std::vector<std::pair<int, int>> symmetricPairs(int count);
  // Pairs (inner first; the point above the axis first) of dimension points at equal distances
  // on either side of the axis through the base point; a point without its mirror is left out.
  std::vector<std::pair<int, int>> axisPairs(const CTQPointArray& points) const;

  // Keeps the first of every group of equal points, in their order.
  void keepDistinct(CTQPointArray& points) const;
  bool equal(const CTQPoint3d& a, const CTQPoint3d& b) const { return a.isEqualWithin(b, m_tol); }
  // A lies further along +D than B (by more than the equal-point tolerance, so that rounding in
  // coordinates turned from a UCS does not decide).
  bool further(const CTQPoint3d& a, const CTQPoint3d& b) const;
  // The same position along M (the difference is parallel to D).
  bool samePosition(const CTQPoint3d& a, const CTQPoint3d& b) const;
  double alongD(const CTQPoint3d& p) const { return p.dotProduct(m_d); }
  double alongM(const CTQPoint3d& p) const { return p.dotProduct(m_m); }

  // --- Settings (the dialog edits them) ---
  int m_circleMode = 0;
  int m_arrangement = kChained;
  double m_maxChamferEdge = 14.2;
  double m_spacing = 8.0;
  bool m_chamfers = false;
  bool m_fillets = false;
  CTQPoint3d m_basePoint;
  int m_filletStyle = 1;
  CStringList m_geometryLayers;
  CStringList m_selectedLayers;
  int m_made = 0;   // dimensions finish() wrote in this run

  // Sets D (normalised) and M = D x Z.
  void setDirection(const CTQPoint3d& d);
  const CTQPoint3d& direction() const { return m_d; }
  const CTQPoint3d& measuring() const { return m_m; }
  const std::vector<std::unique_ptr<CTQQuickDimElement>>& elements() const { return m_elements; }
  const CTQTol& tol() const { return m_tol; }

  // --- What the elements' dimensions need ---
  // Settings every dimension gets (scale, factor, layer; rotation for linear ones), then written.
  // The entity name of the made dimension, null when the host refused it.
  CTQEname finish(CTQDimension& dimension, bool linear, double factor = 1.0);
  double measuringRotation() const { return m_rotation; }
  double ucsToWorldAngle() const { return m_horizontal; }
  const CTQPoint3d& ucsX() const { return m_ucsX; }
  const CTQPoint3d& ucsY() const { return m_ucsY; }
  const CTQPoint3d& ucsZ() const { return m_ucsZ; }
  double drawingScale() const { return m_scale; }
  double diameterAngle() const { return m_diameterAngle; }

  // The module-wide chamfer edge length (-1 until the first run sets it from the standard).
  static double s_maxChamferEdge;

 private:
  int askArrangement(bool haveLayers);
  int askDirection();
  int pickAxis(bool sidePoint);
  CTQEname makeRotated(const CTQPoint3d& a, const CTQPoint3d& b, const CTQPoint3d& line, const char* text,
                       double factor = 1.0);
  void chained(const CTQPointArray& points, const CTQPoint3d& l);
  void baseline(const CTQPointArray& points, const CTQPoint3d& l, bool half);
  void symmetric(const CTQPointArray& points, const CTQPoint3d& l);
  void ordinate(const CTQPointArray& points, const CTQPoint3d& l);
  void steps(const CTQPointArray& points);

  std::vector<std::unique_ptr<CTQQuickDimElement>> m_elements;
  CTQPoint3d m_d{0, 1, 0}, m_m{1, 0, 0};
  CTQPoint3d m_ucsX{1, 0, 0}, m_ucsY{0, 1, 0}, m_ucsZ{0, 0, 1};
  double m_rotation = 0.0;     // of M from the WCS X axis
  double m_horizontal = 0.0;   // from the UCS X axis to the WCS X axis
  double m_scale = 1.0;
  double m_diameterAngle = 0.7853981633974483;
  CTQTol m_tol;
};

// DIMQUICK: the quick dimensioning of a selected outline in one undo step.
void cmdDimquick();
// The handlers of the quick dimensioning and chain editing commands by table name; null for others.
AcRxFunctionPtr tqDimQuickCommand(const char* name);
