// Windows metafiles and enhanced metafiles of the headless model: handles made from their bytes
// (or an enhanced metafile read from a file) and played on a device context with a raster. The
// player draws the records pictures use: pens, solid brushes, stock objects, moves and lines,
// polylines, polygons, rectangles and ellipses, and a Windows metafile's window origin and
// extent; other records are passed over. A record that runs past the data ends the playing.
#pragma once

#include <cstdint>

#include "mfc/gdi.h"

struct HMETAFILE__;
typedef HMETAFILE__* HMETAFILE;
struct HENHMETAFILE__;
typedef HENHMETAFILE__* HENHMETAFILE;

struct RECTL {
  int32_t left, top, right, bottom;
};
struct SIZEL {
  int32_t cx, cy;
};

// The header record of an enhanced metafile, as laid out in the file.
struct ENHMETAHEADER {
  uint32_t iType;           // 1
  uint32_t nSize;
  RECTL rclBounds;          // device units, inclusive
  RECTL rclFrame;           // 0.01 mm, inclusive
  uint32_t dSignature;      // " EMF"
  uint32_t nVersion;
  uint32_t nBytes;
  uint32_t nRecords;
  uint16_t nHandles;
  uint16_t sReserved;
  uint32_t nDescription;
  uint32_t offDescription;
  uint32_t nPalEntries;
  SIZEL szlDevice;          // reference device, pixels
  SIZEL szlMillimeters;     // reference device, millimetres
};
static_assert(sizeof(ENHMETAHEADER) == 88, "the enhanced metafile header as in the file");

#define ENHMETA_SIGNATURE 0x464D4520u

// A Windows metafile from its bits (the 18-byte header and the records); null when the header
// is not one or its size field points past the bytes.
TQMFC HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data);
// Plays the records through the context's mapping (a record setting the window's origin or
// extent changes it while playing; the mapping is restored afterwards).
TQMFC BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile);
TQMFC BOOL DeleteMetaFile(HMETAFILE metafile);

// An enhanced metafile from its bytes or from a file; null when the header record is not one.
TQMFC HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data);
TQMFC HENHMETAFILE GetEnhMetaFile(LPCSTR path);
// Copies the header (at most `size` bytes; a null header asks for its size); 0 for no metafile.
TQMFC UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header);
// Plays the picture so that its frame fills `rect`.
TQMFC BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE metafile, const CRect* rect);
TQMFC BOOL DeleteEnhMetaFile(HENHMETAFILE metafile);
