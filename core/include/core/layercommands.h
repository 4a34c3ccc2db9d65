// The core's layer commands (registered with the prefix "TQ"): switching to defined layers,
// layers of picked objects, moving, copying and erasing by layer and by layer group; and the
// AutoLISP functions of the layer service.
#pragma once

#include "common/moduleapp.h"
#include "mfc/collections.h"

class CTQEntityArray;

void cmdAllLayOn();
void cmdSetCLay();
void cmdSetLayOff();
void cmdSetLayLock();
void cmdMoveToLay();
void cmdCopyToLay();
void cmdEraseLay();
void cmdEraseLayVis();

void cmdMoveToSLay();
void cmdCopyToSLay();
void cmdEraseSLay();

// Every object of the drawing (model space and layouts) into the array; 0 when there is none.
int tqSelectAllEntities(CTQEntityArray& entities);
// Picks an object and appends the layer names it stands for (inside a block the user chooses
// the block, all its objects or the picked one); 0 when nothing was picked or chosen.
int tqPickEntityLayers(CStringList& names);

// (TQla n), (TQsysla n), (TQlaname n [flag]), (TQlaprop n|name [flags]), (TQsyslaprop n [flags]),
// (TQsgvar name value ...).
int lispLa();
int lispSysLa();
int lispLaName();
int lispLaProp();
int lispSysLaProp();
int lispSgVar();

