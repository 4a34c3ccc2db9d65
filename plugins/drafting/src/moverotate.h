// Editing commands around the interaction service's drags: MOVEX, MOVEY and MOVEZ (along one
// UCS axis), MOVEANDROT and COPYANDROT (move, then rotate about the new point, or the other way
// round on the keyword) and MIRROR (the host's mirror about a line given by two points or by a
// picked straight segment).
#pragma once

void cmdMoveX();
void cmdMoveY();
void cmdMoveZ();
void cmdMoveAndRotate();
void cmdCopyAndRotate();
void cmdMirror();
