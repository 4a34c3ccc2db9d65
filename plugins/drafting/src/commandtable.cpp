// The drafting module's 74 commands in table order, each with its handler.
#include "commandtable.h"


#include "boundarysearch.h"
#include "centrelines.h"
#include "circleconvert.h"
#include "detailview.h"
#include "explode.h"
#include "filletchamfer.h"
#include "hatching.h"
#include "hatchmanager.h"
#include "hidemasks.h"
#include "layercommands.h"
#include "moverotate.h"
#include "rectangle.h"
#include "sheetzoom.h"
#include "symbolgroups.h"
#include "textedit.h"
#include "zigzag.h"
#include "blockedit.h"
#include "blockcompose.h"
#include "visoutline.h"

namespace {

// The handler is a function reference: a row without one, or a table shorter than the command
// count, does not compile.
struct DraftCommand {
  // The bare table name, without the "TQ" prefix. It points to a string literal, so the pointer
  // that tqDraftCommandName hands out stays valid as long as the module is loaded.
  const char* name;
  // Takes no arguments and returns nothing, so a command whose work yields a result needs a thin
  // wrapper: cmdArcToCircle calls tqArcToCircle and drops its answer. Being a reference, it can't
  // be null or redirected later, which is why registration calls for no check.
  void (&handler)();
};

// clang-format off
constexpr DraftCommand kCommands[kTQDraftCommandCount] = {
    /*  1 */ {"ZIGZAG", cmdDrawZigzagLine},
    /*  2 */ {"AXIS", cmdDrawAxis},
    /*  3 */ {"MOVEX", cmdMoveX},
    /*  4 */ {"MOVEY", cmdMoveY},
    /*  5 */ {"MOVEZ", cmdMoveZ},
    /*  6 */ {"MOVEANDROT", cmdMoveAndRotate},
    /*  7 */ {"COPYANDROT", cmdCopyAndRotate},
    /*  8 */ {"LOUTLINE", cmdLineOutline},
    /*  9 */ {"LEXTREME", cmdLineExtreme},
    /* 10 */ {"LAXIS", cmdLineAxis},
    /* 11 */ {"LHIDDEN", cmdLineHidden},
    /* 12 */ {"LTHIN", cmdLineThin},
    /* 13 */ {"LINECUR", cmdLineCurrent},
    /* 14 */ {"COUTLINE", cmdCircleOutline},
    /* 15 */ {"CAXIS", cmdCircleMarkAxis},
    /* 16 */ {"CHIDDEN", cmdCircleMarkHidden},
    /* 17 */ {"CTHIN", cmdCircleThin},
    /* 18 */ {"CEXTREME", cmdCircleExtreme},
    /* 19 */ {"CIRCLECUR", cmdCircleCurrent},
    /* 20 */ {"CIRCLEAXIS", cmdDrawCircleWithAxes},
    /* 21 */ {"TUBE", cmdDrawTube},
    /* 22 */ {"TEXTSMALL", cmdTextSmall},
    /* 23 */ {"TEXTMIDDLE", cmdTextMiddle},
    /* 24 */ {"TEXTBIG", cmdTextBig},
    /* 25 */ {"TEXTEDIT", cmdEditText},
    /* 26 */ {"FILLET", cmdFillet},
    /* 27 */ {"FILLETSH", cmdFilletWhole},
    /* 28 */ {"FILLETDIM", cmdFilletDim},
    /* 29 */ {"CHAMFER", cmdChamfer},
    /* 30 */ {"CHAMFERSH", cmdChamferWhole},
    /* 31 */ {"CHAMFERDIM", cmdChamferDim},
    /* 32 */ {"CCONVERT", cmdConvertCircles},
    /* 33 */ {"HATCHSMALL", cmdHatchSmall},
    /* 34 */ {"HATCHMIDDLE", cmdHatchMiddle},
    /* 35 */ {"HATCHLARGE", cmdHatchLarge},
    /* 36 */ {"HATCHSMALLN", cmdHatchSmallN},
    /* 37 */ {"HATCHMIDDLEN", cmdHatchMiddleN},
    /* 38 */ {"HATCHLARGEN", cmdHatchLargeN},
    /* 39 */ {"HATCH", cmdHatch},
    /* 40 */ {"HATCHP", cmdHatchManager},
    /* 41 */ {"BOUNDARY", cmdBoundary},
    /* 42 */ {"DETCIRC", cmdDetailCircle},
    /* 43 */ {"DETRECT", cmdDetailRectangle},
    /* 44 */ {"DETELLIP", cmdDetailEllipse},
    /* 45 */ {"DETSCALE", cmdDetailScale},
    /* 46 */ {"DETRENAME", cmdDetailRename},
    /* 47 */ {"DETUPDATE", cmdDetailUpdate},
    /* 48 */ {"DETSETDIM", cmdDetailSetDim},
    /* 49 */ {"DETSETDIMFAC", cmdDetailSetDimFactor},
    /* 50 */ {"BLKEDIT", cmdBlockEdit},
    /* 51 */ {"BLKCOMP", cmdBlockCompose},
    /* 52 */ {"HIDESOL", cmdHideSolid},
    /* 53 */ {"HIDEBOX", cmdHideBox},
    /* 54 */ {"HIDERECT", cmdHideRectangle},
    /* 55 */ {"HIDEARC", cmdHideArc},
    /* 56 */ {"HIDEARC2", cmdHideQuarterArc},
    /* 57 */ {"HIDECIRC", cmdHideCircle},
    /* 58 */ {"HIDESOLON", cmdHideSolidOn},
    /* 59 */ {"HIDEFILLOFF", cmdHideFillOff},
    /* 60 */ {"HIDESOLOFF", cmdHideSolidOff},
    /* 61 */ {"ADDVIS", addVisibilityOutline},
    /* 62 */ {"EXPLODE", cmdExplode},
    /* 63 */ {"PARTSOFF", cmdPartsOff},
    /* 64 */ {"PARTSON", cmdPartsOn},
    /* 65 */ {"ARC2CIRCLE", cmdArcToCircle},
    /* 66 */ {"ENTSON", cmdSymbolsOn},
    /* 67 */ {"ENTSOFF", cmdSymbolsOff},
    /* 68 */ {"SCALECIRC", cmdScaleByDrag},
    /* 69 */ {"INSTABLE", cmdInsertTableStamp},
    /* 70 */ {"MIRROR", cmdMirror},
    /* 71 */ {"ZOOMBYPOINT", cmdZoomByPoint},
    /* 72 */ {"ZOOMBYPREVIEW", cmdZoomByPreview},
    /* 73 */ {"RECTANG", cmdRectangle},
    /* 74 */ {"LAYXLINE", cmdLayerXline},
};
// clang-format on

}  // namespace

// The index counts from 0 while the numbers beside the rows count from 1: index 0 is "ZIGZAG" (row
// 1), index 64 is "ARC2CIRCLE" (row 65) and index 73 is "LAYXLINE" (row 74). Index 74 and -1 both
// give null, so a caller can walk up from 0 until null without knowing the count.
const char* tqDraftCommandName(int index) {
  // The range is tested before the table is touched; the conditional evaluates only the chosen
  // branch, so a bad index never reads past the array.
  return index >= 0 && index < kTQDraftCommandCount ? kCommands[index].name : nullptr;
}

// Hands name and handler of each row to the application object, which the caller owns. A new
// command needs its handler's header included, a row here and kTQDraftCommandCount raised with it,
// since surplus rows do not compile either. Inserting a row in the middle shifts the index of
// those after it, for tqDraftCommandName as well as for the order of registration.
void tqRegisterDraftCommands(CTQModuleApp& app) {
  // The count is also the array's declared size, so the loop covers the whole table and stays
  // within it.
  for (int i = 0; i < kTQDraftCommandCount; ++i)
    app.addCommand(kCommands[i].name, kCommands[i].handler, 0);
}
