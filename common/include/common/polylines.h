// The polyline wrappers: CTQPolyline (a "POLYLINE" header, its "VERTEX" entities and the closing
// "SEQEND"; the wrapper holds the header, the vertices are found by walking the drawing),
// CTQVertex, CTQSeqEnd, the lightweight CTQLWPolyline (all vertices in one list) and the
// assembly pin CTQPin. Both polylines hand out their segments as line and arc wrappers in world
// coordinates: the vertices of a planar polyline lie in the object coordinate system of its
// normal (at its elevation) and are converted, whatever the normal.
#pragma once

#include "common/curves.h"
#include "common/wrapperclass.h"

class CTQEntityArray;

TQ_WRAPPER_CLASS_BODY(CTQVertex, CTQEntity, "VERTEX")
  // Makes the vertex (after a polyline header that is not yet ended).
  virtual int create(const CTQPoint3d& point, double bulge, double startWidth, double endWidth);
  virtual CTQPoint3d getPoint() { return groupPoint(10, tqOrigin); }
  virtual double getStartWidth() { return groupReal(40, 0.0); }
  virtual double getEndWidth() { return groupReal(41, 0.0); }
  // The tangent of a quarter of the segment's included angle, positive counter-clockwise.
  virtual double getBulge() { return groupReal(42, 0.0); }
  // A face record of a polyface mesh (flags 128 without 64): the 1-based index of its corner k
  // (0 to 3) among the mesh's position vertices, negative when the edge from it is invisible;
  // 0 for no corner.
  int getFaceIndex(int k) { return groupInt(71 + k, 0); }
  virtual int isArc() { return getBulge() != 0.0 ? 1 : 0; }
  virtual int isLine() { return isArc() ? 0 : 1; }
  using CTQEntity::setPoint;
  virtual int setPoint(const CTQPoint3d& p) { return changed(CTQEntity::setPoint(10, p)); }
  virtual int setStartWidth(double value) { return changed(putReal(40, value)); }
  virtual int setEndWidth(double value) { return changed(putReal(41, value)); }
  virtual int setBulge(double value) { return changed(putReal(42, value)); }
};

TQ_WRAPPER_CLASS_BODY(CTQSeqEnd, CTQEntity, "SEQEND")
  // Makes the SEQEND that ends the complex entity begun last (owned by `owner` when it is not
  // the null name); 1 when the host took it.
  virtual int create(const CTQEname& owner);
  // The header of the complex entity; the null name when absent.
  virtual CTQEname getOwner() { return groupEname(-2); }
};

TQ_WRAPPER_CLASS_BODY(CTQPolyline, CTQEntity, "POLYLINE")
  // Makes the header, one vertex per point (no bulge, no width) and the SEQEND, and opens the
  // wrapper on the header; 1 when it holds a list then.
  virtual int create(const CTQPoint3d& elevation, const CTQPointArray& points, const CTQPoint3d& normal);
  virtual CTQPoint3d getElevationPoint() { return groupPoint(10, tqOrigin); }
  // The vertex wrappers in drawing order; 0 (and the array emptied) when there is none.
  virtual int getVertices(CTQEntityArray& vertices);
  // Appends the group-10 point of every vertex as stored; 0 when there is no vertex.
  virtual int getPoints(CTQPointArray& points);
  virtual int getVertexCount();
  virtual int isClosed() { return flagBit(1); }
  virtual int isCurveFit() { return flagBit(2); }
  virtual int isSplineFit() { return flagBit(4); }
  virtual int is3dPolyline() { return flagBit(8); }
  virtual int isPolygonMesh() { return flagBit(16); }
  virtual int isMeshClosedInN() { return flagBit(32); }
  virtual int isPolyfaceMesh() { return flagBit(64); }
  virtual int isLinetypeContinuous() { return flagBit(128); }
  virtual double getStartWidth() { return groupReal(40, 0.0); }
  virtual double getEndWidth() { return groupReal(41, 0.0); }
  virtual int getMeshM() { return groupInt(71, 0); }
  virtual int getMeshN() { return groupInt(72, 0); }
  virtual int getSmoothDensityM() { return groupInt(73, 0); }
  virtual int getSmoothDensityN() { return groupInt(74, 0); }
  virtual int getSurfaceType() { return groupInt(75, 0); }
  // A new line or arc wrapper (built, not made) for the segment from vertex `index`; null for an
  // index out of range or the closing segment of an open polyline. The caller owns it.
  virtual CTQEntity* getSegment(int index);
  // The first segment on which the point lies; null when there is none.
  virtual CTQEntity* findSegmentAt(const CTQPoint3d& point, const CTQTol& tol);
  virtual int setElevationPoint(const CTQPoint3d& p) { return changed(setPoint(10, p)); }
  virtual int setStartWidth(double value) { return changed(putReal(40, value)); }
  virtual int setEndWidth(double value) { return changed(putReal(41, value)); }
  virtual int setClosed(int on) { return changed(setFlagBit(1, on)); }
  virtual int setCurveFit(int on) { return changed(setFlagBit(2, on)); }
  virtual int setSplineFit(int on) { return changed(setFlagBit(4, on)); }
  virtual int setLinetypeContinuous(int on) { return changed(setFlagBit(128, on)); }
  virtual int setSurfaceType(int value) { return changed(setInt(75, static_cast<short>(value))); }
  // The segments made as lines and arcs with the polyline's properties (a polyface mesh: the
  // visible edges of its faces as lines, each once); the polyline stays.
  int explode(CTQEntityArray& entities) override;
  // Copies the header and every vertex and ends the copy; the wrapper then stands for it.
  int duplicate() override;
  int duplicateWithXData() override;

 private:
  int duplicateWith(int withXData);
  // The segment from vertex `index` of the vertices as read (getSegment without the read).
  CTQEntity* segmentOf(CTQEntityArray& vertices, int index);
  // The visible face edges of a polyface mesh, as lines; how many.
  int faceEdges(CTQEntityArray& vertices, CTQEntityArray& lines);
};

TQ_WRAPPER_CLASS_BODY(CTQLWPolyline, CTQEntity, "LWPOLYLINE")
  // Appends every vertex as stored (object coordinates) with z = the elevation; 1.
  virtual int getPoints(CTQPointArray& points);
  virtual int getVertexCount() { return groupInt(90, 0); }
  virtual int isClosed() { return flagBit(1); }
  virtual CTQEntity* getSegment(int index);
  virtual CTQEntity* findSegmentAt(const CTQPoint3d& point, const CTQTol& tol);
  virtual double getElevation() { return groupReal(38, 0.0); }
  // The host's pieces added to the current space with the polyline's properties.
  int explode(CTQEntityArray& entities) override;
};

// A part's insertion pin: a position, three axes (its Z axis is its normal) and a size.
TQ_WRAPPER_CLASS_BODY(CTQPin, CTQEntity, "ASSEMBLYPIN")
  virtual int create(const CTQPoint3d& position, const CTQPoint3d& xAxis, const CTQPoint3d& yAxis,
                     const CTQPoint3d& zAxis, double size);
  virtual int createList(const CTQPoint3d& position, const CTQPoint3d& xAxis, const CTQPoint3d& yAxis,
                         const CTQPoint3d& zAxis, double size);
  virtual CTQPoint3d getPosition() { return groupPoint(10, tqOrigin); }
  virtual CTQPoint3d getXAxis() { return groupPoint(210, tqXAxis); }
  virtual CTQPoint3d getYAxis() { return groupPoint(211, tqYAxis); }
  virtual CTQPoint3d getZAxis() { return groupPoint(212, tqZAxis); }
  virtual double getSize() { return groupReal(40, 0.0); }
  virtual int setPosition(const CTQPoint3d& p) { return changed(setPoint(10, p)); }
  virtual int setXAxis(const CTQPoint3d& v) { return changed(setPoint(210, v)); }
  virtual int setYAxis(const CTQPoint3d& v) { return changed(setPoint(211, v)); }
  virtual int setZAxis(const CTQPoint3d& v) { return changed(setPoint(212, v)); }
  virtual int setSize(double value) { return changed(setReal(40, value)); }
  CTQPoint3d getNormal() override { return getZAxis(); }
  int setNormal(const CTQPoint3d& v) override { return setZAxis(v); }
};

// The segment of a planar polyline from p1 to p2 (object coordinates of the normal) with the
// bulge: a line for bulge 0, else an arc; built in world coordinates, not made.
CTQEntity* tqPolylineSegment(const CTQPoint3d& p1, const CTQPoint3d& p2, double bulge, const CTQPoint3d& normal);
