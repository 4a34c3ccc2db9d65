// FILLET and CHAMFER ask their sizes with the module's prompts and hand over to the host's
// commands; FILLETSH and CHAMFERSH keep the first segment whole under the trimmed corner;
// FILLETDIM and CHAMFERDIM add lines from the new corner's ends to the sharp corner.
#pragma once

// The fillet radius, FILLETRAD as the default (Enter keeps it): 1, or 0 on cancel.
int tqAskFilletRadius(double& radius);
// The two chamfer distances, CHAMFERA and CHAMFERB as defaults; "AxANGLE" at the first prompt
// gives A and B = A x tan(ANGLE) at once. 1, or 0 on cancel or unreadable text.
int tqAskChamferDistances(double& a, double& b);
// "AxANGLE" (lower-case x only) as A and A x tan(ANGLE), the distance and the angle in the
// current units; 0 unless both parts read.
int tqParseChamferText(const char* text, double& a, double& b);

// mode 1 keeps the first segment whole, mode 0 draws the lines to the sharp corner. 1 when the
// corner and its aid were made.
int tqFilletWithAid(int mode);
int tqChamferWithAid(int mode);

void cmdFillet();
void cmdFilletWhole();
void cmdFilletDim();
void cmdChamfer();
void cmdChamferWhole();
void cmdChamferDim();
