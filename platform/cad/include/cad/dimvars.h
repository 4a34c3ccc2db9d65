// The dimension variables: one row per variable with its DXF group code in a dimension-style
// record (the key of a "DSTYLE" override in a dimension's "ACAD" extended data), its type and
// its default. Dimension-style records, the drawing's current values (header) and the per-
// dimension overrides all use this one table.
//
// CAD_DIMVAR(NAME, name, Name, code, type, default)   types: I16 (short), DBL (real), STR (text),
//                                                BLK (block record id), STY (text style id)
#pragma once

#define CAD_DIMVARS(CAD_DIMVAR)                      \
  CAD_DIMVAR(DIMPOST, dimpost, Dimpost, 3, STR, "")           \
  CAD_DIMVAR(DIMAPOST, dimapost, Dimapost, 4, STR, "")         \
  CAD_DIMVAR(DIMSCALE, dimscale, Dimscale, 40, DBL, 1.0)       \
  CAD_DIMVAR(DIMASZ, dimasz, Dimasz, 41, DBL, 0.18)          \
  CAD_DIMVAR(DIMEXO, dimexo, Dimexo, 42, DBL, 0.0625)        \
  CAD_DIMVAR(DIMDLI, dimdli, Dimdli, 43, DBL, 0.38)          \
  CAD_DIMVAR(DIMEXE, dimexe, Dimexe, 44, DBL, 0.18)          \
  CAD_DIMVAR(DIMRND, dimrnd, Dimrnd, 45, DBL, 0.0)           \
  CAD_DIMVAR(DIMDLE, dimdle, Dimdle, 46, DBL, 0.0)           \
  CAD_DIMVAR(DIMTP, dimtp, Dimtp, 47, DBL, 0.0)             \
  CAD_DIMVAR(DIMTM, dimtm, Dimtm, 48, DBL, 0.0)             \
  CAD_DIMVAR(DIMTOL, dimtol, Dimtol, 71, I16, 0)             \
  CAD_DIMVAR(DIMLIM, dimlim, Dimlim, 72, I16, 0)             \
  CAD_DIMVAR(DIMTIH, dimtih, Dimtih, 73, I16, 1)             \
  CAD_DIMVAR(DIMTOH, dimtoh, Dimtoh, 74, I16, 1)             \
  CAD_DIMVAR(DIMSE1, dimse1, Dimse1, 75, I16, 0)             \
  CAD_DIMVAR(DIMSE2, dimse2, Dimse2, 76, I16, 0)             \
  CAD_DIMVAR(DIMTAD, dimtad, Dimtad, 77, I16, 0)             \
  CAD_DIMVAR(DIMZIN, dimzin, Dimzin, 78, I16, 0)             \
  CAD_DIMVAR(DIMAZIN, dimazin, Dimazin, 79, I16, 0)           \
  CAD_DIMVAR(DIMTXT, dimtxt, Dimtxt, 140, DBL, 0.18)         \
  CAD_DIMVAR(DIMCEN, dimcen, Dimcen, 141, DBL, 0.09)         \
  CAD_DIMVAR(DIMTSZ, dimtsz, Dimtsz, 142, DBL, 0.0)          \
  CAD_DIMVAR(DIMALTF, dimaltf, Dimaltf, 143, DBL, 25.4)       \
  CAD_DIMVAR(DIMLFAC, dimlfac, Dimlfac, 144, DBL, 1.0)        \
  CAD_DIMVAR(DIMTVP, dimtvp, Dimtvp, 145, DBL, 0.0)          \
  CAD_DIMVAR(DIMTFAC, dimtfac, Dimtfac, 146, DBL, 1.0)        \
  CAD_DIMVAR(DIMGAP, dimgap, Dimgap, 147, DBL, 0.09)         \
  CAD_DIMVAR(DIMALTRND, dimaltrnd, Dimaltrnd, 148, DBL, 0.0)    \
  CAD_DIMVAR(DIMALT, dimalt, Dimalt, 170, I16, 0)            \
  CAD_DIMVAR(DIMALTD, dimaltd, Dimaltd, 171, I16, 2)          \
  CAD_DIMVAR(DIMTOFL, dimtofl, Dimtofl, 172, I16, 0)          \
  CAD_DIMVAR(DIMSAH, dimsah, Dimsah, 173, I16, 0)            \
  CAD_DIMVAR(DIMTIX, dimtix, Dimtix, 174, I16, 0)            \
  CAD_DIMVAR(DIMSOXD, dimsoxd, Dimsoxd, 175, I16, 0)          \
  CAD_DIMVAR(DIMCLRD, dimclrd, Dimclrd, 176, I16, 0)          \
  CAD_DIMVAR(DIMCLRE, dimclre, Dimclre, 177, I16, 0)          \
  CAD_DIMVAR(DIMCLRT, dimclrt, Dimclrt, 178, I16, 0)          \
  CAD_DIMVAR(DIMADEC, dimadec, Dimadec, 179, I16, 0)          \
  CAD_DIMVAR(DIMUNIT, dimunit, Dimunit, 270, I16, 2)          \
  CAD_DIMVAR(DIMDEC, dimdec, Dimdec, 271, I16, 4)            \
  CAD_DIMVAR(DIMTDEC, dimtdec, Dimtdec, 272, I16, 4)          \
  CAD_DIMVAR(DIMALTU, dimaltu, Dimaltu, 273, I16, 2)          \
  CAD_DIMVAR(DIMALTTD, dimalttd, Dimalttd, 274, I16, 2)        \
  CAD_DIMVAR(DIMAUNIT, dimaunit, Dimaunit, 275, I16, 0)        \
  CAD_DIMVAR(DIMFRAC, dimfrac, Dimfrac, 276, I16, 0)          \
  CAD_DIMVAR(DIMLUNIT, dimlunit, Dimlunit, 277, I16, 2)        \
  CAD_DIMVAR(DIMDSEP, dimdsep, Dimdsep, 278, I16, 46)         \
  CAD_DIMVAR(DIMTMOVE, dimtmove, Dimtmove, 279, I16, 0)        \
  CAD_DIMVAR(DIMJUST, dimjust, Dimjust, 280, I16, 0)          \
  CAD_DIMVAR(DIMSD1, dimsd1, Dimsd1, 281, I16, 0)            \
  CAD_DIMVAR(DIMSD2, dimsd2, Dimsd2, 282, I16, 0)            \
  CAD_DIMVAR(DIMTOLJ, dimtolj, Dimtolj, 283, I16, 1)          \
  CAD_DIMVAR(DIMTZIN, dimtzin, Dimtzin, 284, I16, 0)          \
  CAD_DIMVAR(DIMALTZ, dimaltz, Dimaltz, 285, I16, 0)          \
  CAD_DIMVAR(DIMALTTZ, dimalttz, Dimalttz, 286, I16, 0)        \
  CAD_DIMVAR(DIMFIT, dimfit, Dimfit, 287, I16, 3)            \
  CAD_DIMVAR(DIMUPT, dimupt, Dimupt, 288, I16, 0)            \
  CAD_DIMVAR(DIMATFIT, dimatfit, Dimatfit, 289, I16, 3)        \
  CAD_DIMVAR(DIMTXSTY, dimtxsty, Dimtxsty, 340, STY, "")       \
  CAD_DIMVAR(DIMLDRBLK, dimldrblk, Dimldrblk, 341, BLK, "")     \
  CAD_DIMVAR(DIMBLK, dimblk, Dimblk, 342, BLK, "")           \
  CAD_DIMVAR(DIMBLK1, dimblk1, Dimblk1, 343, BLK, "")         \
  CAD_DIMVAR(DIMBLK2, dimblk2, Dimblk2, 344, BLK, "")         \
  CAD_DIMVAR(DIMLWD, dimlwd, Dimlwd, 371, I16, -2)           \
  CAD_DIMVAR(DIMLWE, dimlwe, Dimlwe, 372, I16, -2)

namespace cad {

enum class DimType { I16, DBL, STR, BLK, STY };

struct DimVarInfo {
  const char* name;  // "DIMSCALE"
  int code;          // group code in a dimension-style record and key of an override
  DimType type;
  double defNumber;  // I16 and DBL
  const char* defText;
};

// The table in declaration order; lookups by code or by name (without case) answer null when
// the variable is unknown. Legacy codes 5, 6, 7 (DIMBLK, DIMBLK1, DIMBLK2 by name) map to
// 342, 343, 344.
const DimVarInfo* dimVars(int& count);
const DimVarInfo* dimVarByCode(int code);
const DimVarInfo* dimVarByName(const char* name);
// Whether a number is in its variable's published range (switches 0 or 1, precisions 0-8, a
// non-zero DIMLFAC, a positive DIMTXT, ...); never for NaN or infinities. Texts and ids: true.
bool dimVarValueValid(const DimVarInfo* info, double number);

}  // namespace cad
