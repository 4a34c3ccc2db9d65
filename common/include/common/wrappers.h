// The wrapper classes, one per DXF object type the plug-ins handle, registered when the module
// starts (tqRegisterWrapperClasses, from the entry-point template) under their class name and
// their DXF name (the dimension kinds under the host's class name). CTQObject::createFromName gives the most specific wrapper for an entity name; the static
// casts accept an object whose type (or one of its subclass markers) is the class's DXF name and
// that is a wrapper of the class (a generic wrapper holding such a list is not one: it answers
// null rather than an object that would be used as a class it is not).
#pragma once

#include "cad/ids.h"
#include "common/blockref.h"
#include "common/curves.h"
#include "common/dimkinds.h"
#include "common/polylines.h"
#include "common/texts.h"
#include "common/wrapperclass.h"
#include "mfc/collections.h"

class CTQEntityArray;

// A factory: a new wrapper with an empty list, or null when its initialize refused.
typedef CTQObject* (*TQWrapperFactory)();

// Fills the module's maps from its list of wrapper classes (again: the same entries).
void tqRegisterWrapperClasses();
// A new wrapper of the class registered under the DXF name; null when none is.
CTQObject* tqCreateByDxfName(const char* name);
// Calls the factory with the class library's exceptions caught (an exception answers null).
CTQObject* tqCallFactory(TQWrapperFactory factory);
// The registration maps (name -> factory): by class name ("CTQLine") and by DXF name ("LINE").
const CMapStringToPtr& tqWrapperClassesByName();
const CMapStringToPtr& tqWrapperClassesByDxfName();

TQ_WRAPPER_CLASS(CTQ3dFace, CTQEntity, "3DFACE");
TQ_WRAPPER_CLASS(CTQ3dSolid, CTQEntity, "3DSOLID");
TQ_WRAPPER_CLASS(CTQBody, CTQEntity, "BODY");
TQ_WRAPPER_CLASS(CTQMline, CTQEntity, "MLINE");
TQ_WRAPPER_CLASS(CTQPoint, CTQEntity, "POINT");
TQ_WRAPPER_CLASS_BODY(CTQRegion, CTQEntity, "REGION")
  // The region's area; 1 when the host could measure it.
  virtual int getRegionMeasure(double& measure);
};
TQ_WRAPPER_CLASS(CTQShape, CTQEntity, "SHAPE");
TQ_WRAPPER_CLASS(CTQSolid, CTQEntity, "SOLID");
TQ_WRAPPER_CLASS(CTQSpline, CTQEntity, "SPLINE");
TQ_WRAPPER_CLASS(CTQTolerance, CTQEntity, "TOLERANCE");
TQ_WRAPPER_CLASS(CTQTrace, CTQEntity, "TRACE");
TQ_WRAPPER_CLASS_BODY(CTQHatch, CTQEntity, "HATCH")
  // The hatch's pieces added to the current space with the hatch's properties; 1 when the array grew.
  int explode(CTQEntityArray& entities) override;
};
TQ_WRAPPER_CLASS(CTQAcmPartRef, CTQEntity, "ACMPARTREF");
TQ_WRAPPER_CLASS(CTQAcamCompClone, CTQBlock, "ACAMCOMPENTCLONE");
TQ_WRAPPER_CLASS(CTQAcmWelding, CTQEntity, "ACMWELDSYM");
TQ_WRAPPER_CLASS(CTQAcmSurfaceTexture, CTQEntity, "ACMSURFSYM");
TQ_WRAPPER_CLASS(CTQAcmFCF, CTQEntity, "ACMFCFRAME");
TQ_WRAPPER_CLASS(CTQAcmDatumId, CTQEntity, "ACMDATUMID");
TQ_WRAPPER_CLASS(CTQAcmDatumTarget, CTQEntity, "ACMDATUMTARGET");
TQ_WRAPPER_CLASS(CTQAcmFeatId, CTQEntity, "ACMFEATID");

// Adds the host's pieces of an exploded entity to the current space (through the utility
// service), each with the source's properties, and appends their wrappers; pieces that cannot be
// added are deleted. 1 when the array grew.
int tqAppendPieces(CTQEntity& source, AcDbVoidPtrArray& pieces, CTQEntityArray& entities);

// A dimension of any kind.
inline CTQDimension* tqCastDimension(CTQObject* object) { return CTQDimension::cast(object); }
