// The link store of a drawing space: XLink ties a parent part's pin to a child part's pin with the
// child's offsets, angle and orientation; XLinks (DXF "XLINKS") owns the links of one space and
// files them in the drawing in this module's own record format.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "cad/dbobject.h"

class XLink {
 public:
  XLink() = default;
  XLink(const XLink& other) = default;
  XLink& operator=(const XLink& other) = default;

  AcDbObjectId sourceId() const { return m_sourceId; }
  AcDbObjectId targetId() const { return m_targetId; }
  double sourcePinNumber() const { return m_sourcePinNumber; }
  double targetPinNumber() const { return m_targetPinNumber; }
  double extrusion() const { return m_extrusion; }
  double highOffset() const { return m_highOffset; }
  double lowOffset() const { return m_lowOffset; }
  double angle() const { return m_angle; }
  double explodeFactor() const { return m_explodeFactor; }
  Adesk::Int32 orientation() const { return m_orientation; }

  int setSourceId(AcDbObjectId id) { m_sourceId = id; return 1; }
  int setTargetId(AcDbObjectId id) { m_targetId = id; return 1; }
  int setSourcePinNumber(double v) { m_sourcePinNumber = v; return 1; }
  int setTargetPinNumber(double v) { m_targetPinNumber = v; return 1; }
  int setExtrusion(double v) { m_extrusion = v; return 1; }
  int setHighOffset(double v) { m_highOffset = v; return 1; }
  int setLowOffset(double v) { m_lowOffset = v; return 1; }
  int setAngle(double v) { m_angle = v; return 1; }
  int setExplodeFactor(double v) { m_explodeFactor = v; return 1; }
  int setOrientation(Adesk::Int32 v) { m_orientation = v; return 1; }

  // The record of one link (after the store's header); a newer record version than this module
  // writes answers eMakeMeProxy.
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer, AcDbDatabase* db);

  bool operator==(const XLink& o) const;

 private:
  AcDbObjectId m_sourceId, m_targetId;
  double m_sourcePinNumber = 0, m_targetPinNumber = 0;
  double m_extrusion = 0, m_highOffset = 0, m_lowOffset = 0, m_angle = 0, m_explodeFactor = 0;
  Adesk::Int32 m_orientation = 1;
};

class XLinks : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(XLinks);
  // The record count is a signed 16-bit value in the file.
  static constexpr int kMaxLinks = 32767;
  static constexpr Adesk::Int32 kVersion = 2;

  XLinks() = default;
  ~XLinks() override = default;

  int count() const;
  const XLink* at(int index) const;
  // The index of the link, or -1.
  int indexOf(const XLink* link) const;
  // The first link (lowest index) whose child is the part, or -1.
  int firstOfChild(AcDbObjectId part) const;
  // The indexes of the links whose parent is the part, in store order.
  std::vector<int> linksFromParent(AcDbObjectId part) const;
  // The indexes of the links naming the part as parent or child, in store order.
  std::vector<int> linksOfPart(AcDbObjectId part) const;

  // Changes journal the link they touch, not the store: the undo of a step costs what it changed.
  // Takes the link; the new index, or -1 (the caller keeps the link) when the store is full.
  int append(XLink* link);
  // Deletes the link at the index; false for an index outside the store.
  bool removeAt(int index);
  // Gives the link at the index these values; false for an index outside the store.
  bool replaceAt(int index, const XLink& values);

  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  bool recordsOwnUndo() const override { return true; }
  Acad::ErrorStatus applyPartialUndo(AcDbDwgFiler* filer, AcRxClass* cls) override;

 private:
  void index(const XLink* link);
  void unindex(const XLink* link);
  // Each index first that names the part, in store order.
  std::vector<int> positions(const std::multimap<AcDbObjectId, const XLink*>& byPart, AcDbObjectId part) const;

  std::vector<std::unique_ptr<XLink>> m_links;
  // The links by parent and by child part.
  std::multimap<AcDbObjectId, const XLink*> m_bySource, m_byTarget;
};

// Registers the class with the host (the first registration stays).
void registerXLinksClass();
void unregisterXLinksClass();
