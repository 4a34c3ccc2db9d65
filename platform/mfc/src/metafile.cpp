// Playing Windows metafiles and enhanced metafiles on a device context: the object table of
// pens and brushes, and the drawing records, each checked against the bytes it came with.
#include "mfc/metafile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "win/files.h"

namespace {

// Keeps metafiles as byte copies behind made-up handles and replays their records on a device
// context. The Set and Get functions check the header and store the bytes; the Play functions look
// the handle up, put a Player on the context and walk the records, each of which draws, changes
// the mapping or works on the Player's object slots. The Player lives for one playback and gives
// the context back its pen, brush and mapping when it goes. The header checks made before storing
// matter later, because playback reads header fields without testing the length again.
struct Metafile {
  std::vector<BYTE> bytes;
};

template <class Handle>
std::map<Handle, std::unique_ptr<Metafile>>& table() {
  // Each handle type instantiates its own map, so a Windows metafile handle is not found among the
  // enhanced ones.
  static std::map<Handle, std::unique_ptr<Metafile>> handles;
  return handles;
}

// One counter serves both handle types, so no value is handed out for both; it starts above zero,
// which keeps handles apart from the nullptr that reports failure.
uintptr_t gNextMetafile = 0x7A000;

template <class Handle>
Handle store(const BYTE* data, size_t size) {
  auto metafile = std::make_unique<Metafile>();
  metafile->bytes.assign(data, data + size);
  const auto handle = reinterpret_cast<Handle>(gNextMetafile);
  gNextMetafile += 4;
  table<Handle>()[handle] = std::move(metafile);
  return handle;
}

template <class Handle>
const Metafile* find(Handle handle) {
  // The pointer stays good until release erases the entry, as the map owns the metafile through a
  // unique_ptr.
  auto it = table<Handle>().find(handle);
  return it == table<Handle>().end() ? nullptr : it->second.get();
}

template <class Handle>
BOOL release(Handle handle) {
  // Erasing frees the bytes; an unknown or already deleted handle erases nothing and gives FALSE.
  return table<Handle>().erase(handle) ? TRUE : FALSE;
}

// Builds the value byte by byte, low byte first, so neither alignment nor the host's byte order
// matters: 34 12 becomes 0x1234.
uint16_t get16(const BYTE* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t get32(const BYTE* p) { return get16(p) | (static_cast<uint32_t>(get16(p + 2)) << 16); }
// The cast reinterprets the sign bit: FF FF reads as 65535 through get16 and as -1 here, which
// coordinates need.
int16_t s16(const BYTE* p) { return static_cast<int16_t>(get16(p)); }
int32_t s32(const BYTE* p) { return static_cast<int32_t>(get32(p)); }

// Pens and brushes a metafile created, selected into the context while playing; the context's
// own selection and mapping come back at the end.
class Player {
 public:
  // Each setter returns the value it replaces, so the constructor reads the caller's mapping by
  // overwriting it; the numbers passed are only placeholders until restoreMapping puts the old
  // ones back. The default pen and brush are declared before oldPen_ and oldBrush_, and so are
  // already built when they are selected here.
  explicit Player(CDC& dc)
      : dc_(dc),
        oldPen_(dc.SelectObject(&blackPen_)),
        oldBrush_(dc.SelectObject(&whiteBrush_)),
        mapMode_(dc.SetMapMode(MM_TEXT)),
        windowOrg_(dc.SetWindowOrg(0, 0)),
        windowExt_(dc.SetWindowExt(1, 1)),
        viewportOrg_(dc.SetViewportOrg(0, 0)),
        viewportExt_(dc.SetViewportExt(1, 1)) {
    restoreMapping();
  }
  // The body runs before the members are destroyed, so the caller's pen and brush are selected
  // again while the Player's own objects still exist.
  ~Player() {
    dc_.SelectObject(oldPen_);
    dc_.SelectObject(oldBrush_);
    restoreMapping();
  }

  CDC& dc() { return dc_; }
  // A pen of a style, width (logical units) and colour.
  struct Object {
    enum Kind { none, pen, brush } kind = none;
    CPen penObject;
    CBrush brushObject;
  };
  void setObject(size_t index, std::unique_ptr<Object> object) {
    // Slots skipped by the growth hold null and count as free: setting index 3 in an empty table
    // leaves 0 to 2 empty.
    if (index >= objects_.size()) objects_.resize(index + 1);
    objects_[index] = std::move(object);
  }
  // The lowest free slot (Windows metafiles place created objects so).
  size_t freeSlot() const {
    // With slots 0 and 2 taken this gives 1; with no gap it gives the table's size, and setObject
    // then grows the table by one.
    size_t i = 0;
    while (i < objects_.size() && objects_[i]) ++i;
    return i;
  }
  void select(size_t index) {
    // An index outside the table or a freed slot leaves the current selection alone. So does an
    // object of kind none, which matches neither test below.
    if (index >= objects_.size() || !objects_[index]) return;
    Object& o = *objects_[index];
    if (o.kind == Object::pen) dc_.SelectObject(&o.penObject);
    if (o.kind == Object::brush) dc_.SelectObject(&o.brushObject);
  }
  // Takes the stock number with its high marker bit already stripped. Numbers 0 to 5 are brushes
  // and 6 to 8 pens, which the test after the switch relies on; other numbers return before
  // anything is selected.
  void selectStock(uint32_t stock) {
    switch (stock) {
      case 0: stockBrush_.CreateSolidBrush(RGB(255, 255, 255)); break;
      case 1: stockBrush_.CreateSolidBrush(RGB(192, 192, 192)); break;
      case 2: stockBrush_.CreateSolidBrush(RGB(128, 128, 128)); break;
      case 3: stockBrush_.CreateSolidBrush(RGB(64, 64, 64)); break;
      case 4: stockBrush_.CreateSolidBrush(RGB(0, 0, 0)); break;
      case 5: stockBrush_.CreateHollowBrush(); break;
      case 6: stockPen_.CreatePen(PS_SOLID, 1, RGB(255, 255, 255)); break;
      case 7: stockPen_.CreatePen(PS_SOLID, 1, RGB(0, 0, 0)); break;
      case 8: stockPen_.CreatePen(PS_NULL, 1, 0); break;
      default: return;
    }
    if (stock <= 5) dc_.SelectObject(&stockBrush_);
    else dc_.SelectObject(&stockPen_);
  }
  // A deleted object that is still selected stays in use until another is selected, as GDI
  // refuses to delete it: its slot is freed, the object kept.
  void remove(size_t index) {
    if (index >= objects_.size() || !objects_[index]) return;
    // Moving the pointer out leaves null in the slot, so freeSlot can offer it again, while
    // retired_ keeps the object alive until the Player is destroyed.
    retired_.push_back(std::move(objects_[index]));
  }
  // The width is in logical units: the context's mapping makes it pixels, at most 32.
  std::unique_ptr<Object> makePen(int style, int width, COLORREF color) const {
    auto o = std::make_unique<Object>();
    o->kind = Object::pen;
    // Mapping two points and subtracting cancels the origins and leaves the scale alone. With a
    // window extent of 100 over a viewport extent of 300, a width of 2 becomes 6 pixels; a width
    // of 0 is raised to 1. The mapping in force at creation counts, so a later change of extent
    // does not alter the pen.
    const CPoint a = dc_.LPtoDP(CPoint(0, 0)), b = dc_.LPtoDP(CPoint(width, 0));
    const int pixels = std::clamp(std::abs(b.x - a.x), 1, 32);
    // The mask drops the cap, join and type flags that extended pens carry above the low four
    // bits.
    o->penObject.CreatePen(std::clamp(style & 0xF, PS_SOLID, PS_NULL), pixels, color & 0xFFFFFF);
    return o;
  }
  // Hatched and pattern brushes fill with their colour; a null brush fills nothing.
  static std::unique_ptr<Object> makeBrush(uint32_t style, COLORREF color) {
    auto o = std::make_unique<Object>();
    o->kind = Object::brush;
    // Style 1 is the null brush of the Windows API.
    if (style == 1) o->brushObject.CreateHollowBrush();
    else o->brushObject.CreateSolidBrush(color & 0xFFFFFF);
    return o;
  }
  void polygon(const std::vector<CPoint>& points, bool closed) {
    // A single point has no edge to draw, and an empty list must not reach points[0] below.
    if (points.size() < 2) return;
    if (closed) {
      dc_.Polygon(points.data(), static_cast<int>(points.size()));
      return;
    }
    dc_.MoveTo(points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) dc_.LineTo(points[i].x, points[i].y);
  }

 private:
  void restoreMapping() {
    // The mode goes first because GDI takes window and viewport extents only in the scalable
    // modes.
    dc_.SetMapMode(mapMode_);
    dc_.SetWindowOrg(windowOrg_.x, windowOrg_.y);
    dc_.SetWindowExt(windowExt_.cx, windowExt_.cy);
    dc_.SetViewportOrg(viewportOrg_.x, viewportOrg_.y);
    dc_.SetViewportExt(viewportExt_.cx, viewportExt_.cy);
  }

  CDC& dc_;
  // These two are what a metafile draws with until it selects objects of its own.
  CPen blackPen_{PS_SOLID, 1, RGB(0, 0, 0)};
  CBrush whiteBrush_{RGB(255, 255, 255)};
  CPen stockPen_;
  CBrush stockBrush_;
  CPen* oldPen_;
  CBrush* oldBrush_;
  int mapMode_;
  CPoint windowOrg_;
  CSize windowExt_;
  CPoint viewportOrg_;
  CSize viewportExt_;
  std::vector<std::unique_ptr<Object>> objects_;
  // Deleted objects wait here, since the context may still have one selected.
  std::vector<std::unique_ptr<Object>> retired_;
};

// --- Windows metafile records (function numbers) -------------------------------------------------
enum : uint16_t {
  kMetaEof = 0x0000,
  kMetaSetWindowOrg = 0x020B,
  kMetaSetWindowExt = 0x020C,
  kMetaMoveTo = 0x0214,
  kMetaLineTo = 0x0213,
  kMetaRectangle = 0x041B,
  kMetaEllipse = 0x0418,
  kMetaPolygon = 0x0324,
  kMetaPolyline = 0x0325,
  kMetaSelectObject = 0x012D,
  kMetaDeleteObject = 0x01F0,
  kMetaCreatePen = 0x02FA,
  kMetaCreateBrush = 0x02FC,
};

// Records that create an object this player does not draw with: each still takes a slot.
bool createsOtherObject(uint16_t function) {
  switch (function) {
    case 0x00F7:   // palette
    case 0x01F9:   // pattern brush
    case 0x0142:   // DIB pattern brush
    case 0x02FB:   // font
    case 0x06FF:   // region
      return true;
    default:
      return false;
  }
}

// Relies on SetMetaFileBitsEx having checked that the header fits in the bytes. Stops at the end
// record, at the first record whose size is impossible, or when fewer than 6 bytes remain; what
// was drawn until then stays.
void playWindowsRecords(Player& player, const std::vector<BYTE>& bytes) {
  CDC& dc = player.dc();
  const size_t headerWords = get16(&bytes[2]);
  size_t at = headerWords * 2;
  while (at + 6 <= bytes.size()) {
    // Record sizes count 16-bit words. Holding the size in 64 bits keeps words * 2 from wrapping
    // for a large value.
    const uint64_t words = get32(&bytes[at]);
    const uint16_t function = get16(&bytes[at + 4]);
    // Three words are the record's own size and function number. Accepting fewer would make the
    // parameter count below wrap, and a size of 0 would never advance.
    if (words < 3 || at + words * 2 > bytes.size()) return;
    const BYTE* p = &bytes[at + 6];
    const size_t params = static_cast<size_t>(words - 3);   // 16-bit parameters
    const auto param = [&](size_t i) { return s16(p + 2 * i); };
    // Moving on before the switch lets a case simply break when its parameters are too few: the
    // record is skipped and the next one is read.
    at += static_cast<size_t>(words) * 2;
    switch (function) {
      case kMetaEof: return;
      case kMetaSetWindowOrg:
        // Parameters are stored last argument first, so y comes before x, and a rectangle comes as
        // bottom, right, top, left. Polygon points are the exception, with x before y.
        if (params >= 2) dc.SetWindowOrg(param(1), param(0));
        break;
      case kMetaSetWindowExt:
        if (params >= 2) dc.SetWindowExt(param(1), param(0));
        break;
      case kMetaMoveTo:
        if (params >= 2) dc.MoveTo(param(1), param(0));
        break;
      case kMetaLineTo:
        if (params >= 2) dc.LineTo(param(1), param(0));
        break;
      case kMetaRectangle:
        if (params >= 4) dc.Rectangle(param(3), param(2), param(1), param(0));
        break;
      case kMetaEllipse:
        if (params >= 4) dc.Ellipse(param(3), param(2), param(1), param(0));
        break;
      case kMetaPolygon:
      case kMetaPolyline: {
        if (params < 1) break;
        const size_t count = static_cast<uint16_t>(param(0));
        // The count is read unsigned and checked against the parameters present: 3 points need 1 +
        // 2 * 3 = 7.
        if (params < 1 + 2 * count) break;
        std::vector<CPoint> points;
        for (size_t i = 0; i < count; ++i) points.emplace_back(param(1 + 2 * i), param(2 + 2 * i));
        player.polygon(points, function == kMetaPolygon);
        break;
      }
      case kMetaSelectObject:
        // Read unsigned, so a slot above 32767 does not turn negative and then into a huge index.
        if (params >= 1) player.select(static_cast<uint16_t>(param(0)));
        break;
      case kMetaDeleteObject:
        if (params >= 1) player.remove(static_cast<uint16_t>(param(0)));
        break;
      case kMetaCreatePen:   // style, width (x, y), colour
        // The colour spans parameters 3 and 4, at byte 6, hence five in all; the y width in
        // parameter 2 is not used.
        if (params >= 5)
          player.setObject(player.freeSlot(),
                           player.makePen(static_cast<uint16_t>(param(0)), param(1), get32(p + 6)));
        break;
      case kMetaCreateBrush:   // style, colour, hatch
        if (params >= 3)
          player.setObject(player.freeSlot(), Player::makeBrush(static_cast<uint16_t>(param(0)), get32(p + 2)));
        break;
      default:
        // An object of kind none holds the slot; selecting it changes nothing, and deleting it
        // frees the slot as usual.
        if (createsOtherObject(function)) player.setObject(player.freeSlot(), std::make_unique<Player::Object>());
        break;
    }
  }
}

// --- Enhanced metafile records (types) -------------------------------------------------------------
enum : uint32_t {
  kEmrHeader = 1,
  kEmrPolygon = 3,
  kEmrPolyline = 4,
  kEmrEof = 14,
  kEmrMoveTo = 27,
  kEmrSelectObject = 37,
  kEmrCreatePen = 38,
  kEmrCreateBrush = 39,
  kEmrDeleteObject = 40,
  kEmrEllipse = 42,
  kEmrRectangle = 43,
  kEmrLineTo = 54,
  kEmrPolygon16 = 86,
  kEmrPolyline16 = 87,
  kEmrExtCreatePen = 95,
};
// The high bit of a handle marks a stock object; the remaining bits are its number.
constexpr uint32_t kStockObject = 0x80000000u;
// Object handles beyond this are refused (the header's handle count is 16 bits).
constexpr uint32_t kMaxHandles = 65535;

bool validEnhanced(const std::vector<BYTE>& bytes) {
  // Comes first so that the reads at fixed offsets below stay inside the data.
  if (bytes.size() < sizeof(ENHMETAHEADER)) return false;
  const uint32_t size = get32(&bytes[4]);
  return get32(&bytes[0]) == kEmrHeader && get32(&bytes[40]) == ENHMETA_SIGNATURE && size >= sizeof(ENHMETAHEADER) &&
         size <= bytes.size();
}

void playEnhancedRecords(Player& player, const std::vector<BYTE>& bytes) {
  CDC& dc = player.dc();
  size_t at = 0;
  while (at + 8 <= bytes.size()) {
    const uint32_t type = get32(&bytes[at]);
    const uint32_t size = get32(&bytes[at + 4]);
    // Because at + 8 fits in the bytes, the subtraction cannot wrap. A size under 8 would not
    // cover the record's own type and size, and 0 would loop for ever.
    if (size < 8 || size % 4 != 0 || size > bytes.size() - at) return;
    const BYTE* p = &bytes[at + 8];
    // Counts the bytes after type and size, which the length tests below are measured against. The
    // header is itself the first record and passes through the default case.
    const size_t length = size - 8;
    at += size;
    const auto word = [&](size_t i) { return s32(p + 4 * i); };
    switch (type) {
      case kEmrEof: return;
      case kEmrMoveTo:
        if (length >= 8) dc.MoveTo(word(0), word(1));
        break;
      case kEmrLineTo:
        if (length >= 8) dc.LineTo(word(0), word(1));
        break;
      case kEmrRectangle:
        if (length >= 16) dc.Rectangle(word(0), word(1), word(2), word(3));
        break;
      case kEmrEllipse:
        if (length >= 16) dc.Ellipse(word(0), word(1), word(2), word(3));
        break;
      case kEmrPolygon:
      case kEmrPolyline:
      case kEmrPolygon16:
      case kEmrPolyline16: {   // bounds, count, points of two 32- or 16-bit values
        if (length < 20) break;
        const uint32_t count = get32(p + 16);
        const bool small = type == kEmrPolygon16 || type == kEmrPolyline16;
        const size_t point = small ? 4 : 8;
        // Dividing the bytes left, rather than multiplying the count, cannot overflow. A length of
        // 32 leaves 12 bytes after the 20 of bounds and count, enough for three 16-bit points.
        if (count > (length - 20) / point) break;
        std::vector<CPoint> points;
        for (uint32_t i = 0; i < count; ++i) {
          const BYTE* q = p + 20 + i * point;
          points.emplace_back(small ? s16(q) : s32(q), small ? s16(q + 2) : s32(q + 4));
        }
        player.polygon(points, type == kEmrPolygon || type == kEmrPolygon16);
        break;
      }
      case kEmrSelectObject: {
        if (length < 4) break;
        const uint32_t handle = get32(p);
        if (handle & kStockObject) player.selectStock(handle & ~kStockObject);
        else if (handle < kMaxHandles) player.select(handle);
        break;
      }
      case kEmrDeleteObject:
        if (length >= 4 && get32(p) < kMaxHandles) player.remove(get32(p));
        break;
      case kEmrCreatePen:   // handle, style, width (x, y), colour
        // The file picks the slot itself here, unlike Windows metafiles, where freeSlot does.
        if (length >= 20 && get32(p) < kMaxHandles)
          player.setObject(get32(p), player.makePen(static_cast<int>(get32(p + 4)), word(2), get32(p + 16)));
        break;
      case kEmrExtCreatePen:   // handle, the bitmap's place (4 values), style, width, brush style, colour
        // The colour at byte 32 is the last field read, so 36 bytes are enough and any dash
        // entries after it are ignored.
        if (length >= 36 && get32(p) < kMaxHandles)
          player.setObject(get32(p), player.makePen(static_cast<int>(get32(p + 20)), word(6), get32(p + 32)));
        break;
      case kEmrCreateBrush:   // handle, style, colour, hatch
        if (length >= 16 && get32(p) < kMaxHandles)
          player.setObject(get32(p), Player::makeBrush(get32(p + 4), get32(p + 8)));
        break;
      default:
        break;
    }
  }
}

}  // namespace

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* data) {
  // 18 bytes are the nine words of the standard header, so the reads at bytes 2 and 6 are in
  // range.
  if (!data || size < 18) return nullptr;
  const uint16_t headerWords = get16(data + 2);
  const uint64_t words = get32(data + 6);
  // Both sizes are in words. The whole must fit in the data and hold the header, on which
  // playWindowsRecords depends. Bytes past the stated size are dropped: of 100 bytes stating 40
  // words, 80 are stored.
  if (headerWords < 9 || words * 2 > size || words < headerWords) return nullptr;
  return store<HMETAFILE>(data, static_cast<size_t>(words * 2));
}

BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile) {
  CDC* dc = CDC::FromHandle(hdc);
  const Metafile* m = find(metafile);
  if (!dc || !m) return FALSE;
  Player player(*dc);
  playWindowsRecords(player, m->bytes);
  // TRUE means that playback was started on a valid context and handle, even if a malformed record
  // ended it early.
  return TRUE;
}

BOOL DeleteMetaFile(HMETAFILE metafile) { return release(metafile); }

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* data) {
  if (!data) return nullptr;
  std::vector<BYTE> bytes(data, data + size);
  if (!validEnhanced(bytes)) return nullptr;
  return store<HENHMETAFILE>(bytes.data(), bytes.size());
}

HENHMETAFILE GetEnhMetaFile(LPCSTR path) {
  std::optional<std::string> text = win::readFile(path ? path : "");
  // The length is passed on as a 32-bit UINT, so a longer file is refused rather than cut short by
  // the cast.
  if (!text || text->size() > 0xFFFFFFFFu) return nullptr;
  return SetEnhMetaFileBits(static_cast<UINT>(text->size()), reinterpret_cast<const BYTE*>(text->data()));
}

UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER* header) {
  const Metafile* m = find(metafile);
  if (!m) return 0;
  // Without a buffer the call reports how many bytes one would need.
  if (!header) return sizeof(ENHMETAHEADER);
  const UINT n = std::min<UINT>(size, sizeof(ENHMETAHEADER));
  // A shorter buffer gets the leading part of the header. The stored bytes hold at least a full
  // one, as validEnhanced required.
  std::memcpy(header, m->bytes.data(), n);
  return n;
}

BOOL PlayEnhMetaFile(HDC hdc, HENHMETAFILE metafile, const CRect* rect) {
  CDC* dc = CDC::FromHandle(hdc);
  const Metafile* m = find(metafile);
  if (!dc || !m || !rect) return FALSE;
  ENHMETAHEADER h;
  std::memcpy(&h, m->bytes.data(), sizeof h);
  // The frame in the reference device's pixels is what fills the rectangle; without a usable
  // frame the bounds do.
  RECTL frame = h.rclBounds;
  if (h.szlMillimeters.cx > 0 && h.szlMillimeters.cy > 0 && h.rclFrame.right > h.rclFrame.left &&
      h.rclFrame.bottom > h.rclFrame.top) {
    // The frame is in hundredths of a millimetre. 10000 of them on a device 1920 pixels and 480
    // millimetres wide give 10000 * 1920 / 48000 = 400 pixels. Clamping before the rounding keeps
    // the cast to 32 bits in range.
    const auto pixels = [](int64_t hundredths, int64_t device, int64_t millimetres) {
      const double value = static_cast<double>(hundredths) * device / (millimetres * 100.0);
      return static_cast<int32_t>(std::llround(std::clamp(value, double(INT32_MIN), double(INT32_MAX))));
    };
    frame = {pixels(h.rclFrame.left, h.szlDevice.cx, h.szlMillimeters.cx),
             pixels(h.rclFrame.top, h.szlDevice.cy, h.szlMillimeters.cy),
             pixels(h.rclFrame.right, h.szlDevice.cx, h.szlMillimeters.cx),
             pixels(h.rclFrame.bottom, h.szlDevice.cy, h.szlMillimeters.cy)};
  }
  // An extent beyond the int range (a frame from one end of it to the other) is no usable frame.
  const int64_t width = int64_t{frame.right} - frame.left, height = int64_t{frame.bottom} - frame.top;
  if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return FALSE;
  // Must come before the mapping calls below: its constructor saves the caller's mapping, and its
  // destructor restores it on return.
  Player player(*dc);
  // This mode lets x and y scale separately, so the frame fills the rectangle whatever its
  // proportions, and it has to be set before the extents take effect.
  dc->SetMapMode(MM_ANISOTROPIC);
  dc->SetWindowOrg(frame.left, frame.top);
  dc->SetWindowExt(static_cast<int>(width), static_cast<int>(height));
  dc->SetViewportOrg(rect->left, rect->top);
  // An empty or inverted rectangle still gets an extent of 1, since a zero extent gives no usable
  // scale.
  dc->SetViewportExt(std::max(1, rect->right - rect->left), std::max(1, rect->bottom - rect->top));
  playEnhancedRecords(player, m->bytes);
  return TRUE;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) { return release(metafile); }
