// The balloon commands: balloons picked one part at a time, manual balloons, balloons for the
// parts still without one, automatic rows and columns, plain leaders, leader notes with a part's
// values, collecting position marks into one balloon, mirroring a balloon and editing the row of
// a picked balloon. The tq*Body functions run on a prepared command object (the tests call them);
// the tqCmd* functions are the command table's entries.
#pragma once

#include "partslist/balloonbuilder.h"

// Bodies on an open bill (openBom done).
void tqBalloonsByPicking(CTQBalloonCommand& command);
void tqBalloonsFromParts(CTQBalloonCommand& command);
void tqBalloonsForMissing(CTQBalloonCommand& command);
// A row (byY false) or a column of balloons for the selected parts.
void tqAutomaticBalloons(CTQBalloonCommand& command, bool byY);
// Bodies that read the settings themselves.
void tqManualBalloons(CTQBalloonCommand& command);
void tqBalloonLeaders(CTQBalloonCommand& command);
void tqBalloonNotes(CTQBalloonCommand& command);
void tqCollectBalloons(CTQBalloonCommand& command, bool column);
void tqMirrorBalloon(CTQBalloonCommand& command);

void tqCmdBall2();
void tqCmdBall1();
void tqCmdAutomaticBallX();
void tqCmdAutomaticBallY();
void tqCmdHorCollect();
void tqCmdVerCollect();
void tqCmdBallLeader();
void tqCmdCheckBall();
void tqCmdBallInfo();
void tqCmdManualBall();
void tqCmdBallMirror();
void tqCmdEditBallRow();
