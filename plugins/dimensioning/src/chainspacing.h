// Respacing of dimension chains: a baseline chain (CTQDimSpacing, DIMBASEEDIT) keeps its shortest
// dimension and puts each longer one a spacing further out; a continued chain (CTQDimContSpacing,
// DIMCONTEDIT) gets its dimension lines on one picked line with the arrows joined. The chain's
// elements (CTQChainDim) are linear or angular dimensions; points are in world coordinates.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "common/geometry.h"
#include "common/wrapperarrays.h"

class CTQDimension;
class CTQDimSpacing;

class CTQChainDim {
 public:
  CTQChainDim(CTQDimSpacing& chain, CTQDimension& dimension) : m_chain(chain), m_dimension(dimension) {}
  virtual ~CTQChainDim() = default;

  // 1 linear, 2 angular.
  virtual int kind() const = 0;
  virtual double length() = 0;
  // Moves the dimension line (arc) so that it passes through the chain's reference point + v.
  virtual void moveLineTo(const CTQPoint3d& v) = 0;
  virtual void collectPoints(CTQPointArray& points) = 0;
  // From the chain's reference point to the dimension line, across it (angular: to the arc).
  virtual CTQPoint3d offsetVector() = 0;
  virtual CTQPoint3d refPoint() = 0;
  CTQDimension& dimension() { return m_dimension; }

  // The element of the first kind that fits the dimension (rotated, aligned, three-point angular,
  // two-line angular); null for other dimensions.
  static std::unique_ptr<CTQChainDim> make(CTQDimSpacing& chain, CTQEntity& entity);

 protected:
  CTQDimSpacing& m_chain;
  CTQDimension& m_dimension;
};

class CTQDimSpacing {
 public:
  // The spacing: DIMDLI times the drawing scale (8.0 times the scale when unreadable).
  CTQDimSpacing();
  virtual ~CTQDimSpacing();
  CTQDimSpacing(const CTQDimSpacing&) = delete;
  CTQDimSpacing& operator=(const CTQDimSpacing&) = delete;

  // DIMBASEEDIT after its undo mark.
  virtual int run();
  // Shortest first (by the measured angle for angular chains).
  virtual int sort();
  // Whether the chain takes the element (the element is the chain's from now on when taken).
  virtual bool add(std::unique_ptr<CTQChainDim>& element);

  // Asks for the dimensions (message 69) and keeps those the chain takes; false when none.
  bool collect();
  // The elements of the given dimensions (the chain owns the wrappers from now on).
  bool collectFrom(CTQEntityArray& dimensions);
  void clear();
  // A spacing the user entered: the step from now on; the current style's DIMDLI and the
  // variable get it over the drawing scale, so that DIMDLI stays a size at scale 1.
  void setSpacing(double entered);
  // Sorts, then puts each element after the first one spacing further out.
  void respace();

  double spacing() const { return m_spacing; }
  const CTQPoint3d& referencePoint() const { return m_reference; }
  void setReferencePoint(const CTQPoint3d& p) { m_reference = p; }
  std::vector<std::unique_ptr<CTQChainDim>>& elements() { return m_elements; }
  // Writes every dimension.
  void updateAll() { m_selection.updateAll(); }
  // Writes the dimensions changed since they were last written.
  void updateChanged();

 protected:
  CTQPoint3d m_reference;
  CTQEntityArray m_selection;
  std::vector<std::unique_ptr<CTQChainDim>> m_elements;
  double m_spacing = 8.0;
  double m_scale = 1.0;
};

class CTQDimContSpacing : public CTQDimSpacing {
 public:
  // DIMCONTEDIT after its undo mark.
  int run() override;
  int sort() override { return 1; }
  bool add(std::unique_ptr<CTQChainDim>& element) override;
  // Each dimension back to its style's arrows and fit, then the arrows of neighbours that share
  // an extension line joined as the chain arrow settings say.
  void checkLinks();
  static void restyle(CTQDimension& dimension);
  // Every dimension line (arc) through the point (world coordinates).
  void moveAllTo(const CTQPoint3d& p);
  // The run after the point: the lines through it, each dimension restyled and the neighbours'
  // arrows joined, each dimension written once (twice where its arrows are joined).
  void lineUp(const CTQPoint3d& p);

 private:
  // The pairs of elements (first before second) that share a collected point.
  std::vector<std::pair<size_t, size_t>> neighbours();
  void restyleAndJoin(const std::vector<std::pair<size_t, size_t>>& pairs);
};

// The dimension line increment: the current style's DIMDLI (when the style has one) and the
// variable DIMDLI.
void tqSetDimdli(double value);

// DIMBASEEDIT and DIMCONTEDIT: each in one undo step.
void cmdDimbaseedit();
void cmdDimcontedit();
