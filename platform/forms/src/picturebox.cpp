// The picture box: a control with a canvas, persistent and screen rasters, Paint and Resize,
// OLE drag and drop.
#include "forms/picturebox.h"

#include <cmath>

#include "forms/form.h"
#include "forms/keys.h"
#include "forms/runtime.h"

namespace forms {

// The reference points into this object's own data, so it lasts only as long as that entry. A
// format that was not stored raises an error rather than giving empty text.
const std::string& DataObject::GetData(int format) const {
  auto it = data_.find(format);
  if (it == data_.end()) RaiseInvalidCall();
  return it->second;
}

PictureBox::PictureBox(Form& form, std::string name, Control* container) : Control(form, std::move(name), container, ControlKind::PictureBox) {
  // The canvas needs its own colours before resizeRasters, which fills the new rasters with its
  // back colour. They match the PictureBox row of the kinds table.
  Canvas::SetForeColor(vbButtonText);
  Canvas::SetBackColor(vbButtonFace);
  resizeRasters();
}

FORMS_PROPERTY_TABLE(PictureBox, Control, FORMS_PICTUREBOX_PROPERTIES)

PictureBox::PictureBox(const PictureBox& o, CloneTag)
    : Control(o), Canvas(o), borderStyle_(o.borderStyle_), autoRedraw_(o.autoRedraw_), autoSize_(o.autoSize_),
      props_(o.props_), picture_(o.picture_), image_(o.image_.Clone()), screen_(o.screen_.Clone()) {
  // Drawing has to go to the copy's own rasters, not to those of the source.
  SetTarget(autoRedraw_ ? image_ : screen_);
}

// Control and Canvas each keep a font, and likewise colours, so both have to be set for properties
// and drawing to agree.
void PictureBox::SetFont(const Font& f) {
  Control::SetFont(f);
  Canvas::SetFont(f);
}

void PictureBox::SetForeColor(Color c) {
  Control::SetForeColor(c);
  Canvas::SetForeColor(c);
}

void PictureBox::SetBackColor(Color c) {
  Control::SetBackColor(c);
  Canvas::SetBackColor(c);
  layPicture(image_);
  if (!autoRedraw_) {
    // Clone puts a new raster into screen_, so the drawing target is set again.
    screen_ = image_.Clone();
    SetTarget(screen_);
  }
  SetCurrentX(0);
  SetCurrentY(0);
}

void PictureBox::resizeRasters() {
  // Fifteen twips make a pixel, and the border comes off both sides: a width of 1215 is 81 pixels,
  // or 79 inside a border of 1. A box smaller than its border gets 0, not a negative size.
  const int w = std::max(0, static_cast<int>(std::lround(Control::Width() / 15.0)) - 2 * border());
  const int h = std::max(0, static_cast<int>(std::lround(Control::Height() / 15.0)) - 2 * border());
  if (image_.Empty()) {
    image_ = Picture(w, h, Canvas::BackColor());
    screen_ = Picture(w, h, Canvas::BackColor());
  } else {
    image_.Resize(w, h, Canvas::BackColor());
    screen_.Resize(w, h, Canvas::BackColor());
  }
  SetTarget(autoRedraw_ ? image_ : screen_);
}

void PictureBox::Move(double left, double top, double width, double height) {
  const bool resized = width != Control::Width() || height != Control::Height();
  // Comes before resizeRasters, which reads the new size from Control. A move without a size
  // change stops after this and raises no Resize.
  Control::Move(left, top, width, height);
  if (!resized) return;
  resizeRasters();
  OnResize();
  if (!autoRedraw_) Refresh();
}

void PictureBox::SetBorderStyle(int s) {
  if (s != 0 && s != 1) RaiseInvalidProperty();
  borderStyle_ = s;
  resizeRasters();
}

void PictureBox::SetAutoRedraw(bool a) {
  if (a == autoRedraw_) return;
  autoRedraw_ = a;
  // The screen starts from the persistent image, so what was drawn so far stays visible.
  if (!a) screen_ = image_.Clone();
  SetTarget(autoRedraw_ ? image_ : screen_);
}

void PictureBox::SetAutoSize(bool a) {
  autoSize_ = a;
  // The reverse of resizeRasters: a 100 pixel picture with a border of 1 needs (100 + 2) * 15 =
  // 1530 twips.
  if (a && !picture_.Empty())
    Move(Control::Left(), Control::Top(), (picture_.Width() + 2 * border()) * 15.0,
         (picture_.Height() + 2 * border()) * 15.0);
}

// Wipes the target to the back colour and puts the picture at the top left, cut off at the edges
// and not stretched.
void PictureBox::layPicture(Picture& target) {
  target.Fill(Canvas::BackColor());
  if (picture_.Empty()) return;
  for (int y = 0; y < std::min(picture_.Height(), target.Height()); ++y)
    for (int x = 0; x < std::min(picture_.Width(), target.Width()); ++x) target.SetPixel(x, y, picture_.Pixel(x, y));
}

void PictureBox::SetPicture(Picture p) {
  picture_ = std::move(p);
  SetBackgroundPicture(picture_);
  // Done before the picture is laid, so that image_ already has its final size.
  if (autoSize_) SetAutoSize(true);
  layPicture(image_);
  if (!autoRedraw_) {
    screen_ = image_.Clone();
    SetTarget(screen_);
  }
}

void PictureBox::Cls() {
  if (autoRedraw_) {
    Canvas::Cls();
  } else {
    // Without AutoRedraw, clearing brings back the persistent image rather than a blank area.
    const int w = screen_.Width(), h = screen_.Height();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) screen_.SetPixel(x, y, image_.Pixel(x, y));
    SetCurrentX(0);
    SetCurrentY(0);
  }
}

// With AutoRedraw nothing has to be repainted, so no Paint is raised. Otherwise the screen goes
// back to the persistent image first, and the Paint handler draws on top.
void PictureBox::Refresh() {
  if (autoRedraw_) return;
  const int w = screen_.Width(), h = screen_.Height();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) screen_.SetPixel(x, y, image_.Pixel(x, y));
  OnPaint();
}

void PictureBox::ScaleToPixels(double x, double y, double& px, double& py) const {
  px = ToPixelX(x) + border();
  py = ToPixelY(y) + border();
}

void PictureBox::ClickPoint(double& x, double& y) const {
  x = ScaleLeft() + ScaleWidth() / 2;
  y = ScaleTop() + ScaleHeight() / 2;
}

// Plays a drop as the sequence enter, over, drop. In any OLEDropMode but 1 the box gets none of
// these events.
void PictureBox::UserDrop(DataObject& data, double x, double y, int button, int shift) {
  RequireUsable();
  if (props_.OLEDropMode != 1) return;
  double px, py;
  ScaleToPixels(x, y, px, py);
  Rect r = ScreenRect();
  // The cursor is moved first, so a handler that asks for its position finds the drop point.
  Parent().GetRuntime().SetCursorPos(r.left + std::lround(px), r.top + std::lround(py));
  long effect = vbDropEffectCopy | vbDropEffectMove;
  OnOLEDragOver(data, effect, button, shift, x, y, vbEnter);
  // Offers both effects again, so that what one handler chose does not limit the next event.
  effect = vbDropEffectCopy | vbDropEffectMove;
  OnOLEDragOver(data, effect, button, shift, x, y, vbOver);
  effect = vbDropEffectCopy | vbDropEffectMove;
  OnOLEDragDrop(data, effect, button, shift, x, y);
}

}  // namespace forms
