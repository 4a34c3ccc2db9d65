// The picture box: a control that is a canvas (see canvas.h). Its raster is the client area in
// pixels (its Width/Height in twips less a 2-pixel border when BorderStyle is 1) and follows
// the control's size. With AutoRedraw the drawing goes to the persistent image (Image), which is
// also what the screen shows; without it the drawing goes to the screen only and Refresh or a
// resize repaints the persistent image and raises Paint. Picture is the background that Cls
// and a new Picture lay down. Mouse coordinates are in the box's scale units. OLE drag and drop
// carries a data object with clipboard formats.
#pragma once

#include <map>
#include <string>

#include "forms/canvas.h"
#include "forms/control.h"

namespace forms {

// The data of a drag-and-drop: formats (clipboard format numbers) with their bytes.
class DataObject {
 public:
  void SetData(int format, std::string bytes) { data_[format] = std::move(bytes); }
  bool GetFormat(int format) const { return data_.count(format) != 0; }
  // The bytes of a format; Invalid procedure call when it is absent.
  const std::string& GetData(int format) const;
  void Clear() { data_.clear(); }

 private:
  std::map<int, std::string> data_;
};

// OLE drop effects and drag-over states.
enum OleDropEffect { vbDropEffectNone = 0, vbDropEffectCopy = 1, vbDropEffectMove = 2 };
enum OleDragOverState { vbEnter = 0, vbLeave = 1, vbOver = 2 };

// Colours and the scale are the canvas's.
//     storage   type name         default  setter rule
#define FORMS_PICTUREBOX_PROPERTIES(X)                 \
  X(Computed, ,    AutoRedraw,  ,        )              \
  X(Computed, ,    AutoSize,    ,        )              \
  X(Computed, ,    BorderStyle, ,        )              \
  X(Computed, ,    ScaleMode,   ,        )              \
  X(Computed, ,    ScaleLeft,   ,        )              \
  X(Computed, ,    ScaleTop,    ,        )              \
  X(Computed, ,    ScaleWidth,  ,        )              \
  X(Computed, ,    ScaleHeight, ,        )              \
  X(Computed, ,    CurrentX,    ,        )              \
  X(Computed, ,    CurrentY,    ,        )              \
  X(Computed, ,    DrawMode,    ,        )              \
  X(Computed, ,    DrawWidth,   ,        )              \
  X(Computed, ,    DrawStyle,   ,        )              \
  X(Computed, ,    FillColor,   ,        )              \
  X(Computed, ,    FillStyle,   ,        )              \
  X(Computed, ,    ForeColor,   ,        )              \
  X(Computed, ,    BackColor,   ,        )              \
  X(Stored,   int, OLEDropMode, 0,       Plain())

class PictureBox : public Control, public Canvas {
 public:
  PictureBox(Form& form, std::string name, Control* container = nullptr);
  PictureBox(const PictureBox& o, CloneTag);
  FORMS_PROPERTY_ACCESSORS(FORMS_PICTUREBOX_PROPERTIES)

  // Colours and font are the canvas's (kept in step with the control's).
  using Canvas::BackColor;
  using Canvas::ForeColor;
  Font& GetFont() { return Canvas::GetFont(); }
  const Font& GetFont() const { return Canvas::GetFont(); }
  void SetFont(const Font& f) override;
  void SetForeColor(Color c) override;
  // A new back colour clears the box (as the runtime does).
  void SetBackColor(Color c) override;

  void Move(double left, double top, double width, double height) override;
  using Control::Move;
  int BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(int s);
  bool AutoRedraw() const { return autoRedraw_; }
  void SetAutoRedraw(bool a);
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool a);
  // Background picture (Picture property): laid at the top left of a cleared image.
  const Picture& GetPicture() const { return picture_; }
  void SetPicture(Picture p);
  // The persistent image (shared: drawing on the box changes it).
  Picture GetImage() const { return image_; }
  // What the screen shows.
  Picture ScreenImage() const { return autoRedraw_ ? image_ : screen_; }
  // Device context handle of the surface drawn on.
  long hDC() const { return Target().Handle(); }

  void Cls();
  void Refresh() override;

  // OLEDropMode: 0 none, 1 manual.
  // A person drags data over the box and drops it at (x, y): OLEDragOver with state Enter, then
  // OLEDragDrop. Nothing happens unless OLEDropMode is manual.
  void UserDrop(DataObject& data, double x, double y, int button = vbLeftButtonForDrop, int shift = 0);
  static constexpr int vbLeftButtonForDrop = 1;

  Event<> OnResize;
  Event<> OnPaint;
  Event<DataObject&, long&, int, int, double, double, int> OnOLEDragOver;  // Data, Effect, Button, Shift, X, Y, State
  Event<DataObject&, long&, int, int, double, double> OnOLEDragDrop;        // Data, Effect, Button, Shift, X, Y

  void ScaleToPixels(double x, double y, double& px, double& py) const override;

 protected:
  PictureBox(const PictureBox& o) = delete;
  void ClickPoint(double& x, double& y) const override;

 private:
  int border() const { return borderStyle_ == 1 ? 2 : 0; }
  void resizeRasters();
  void layPicture(Picture& target);
  int borderStyle_ = 1;
  bool autoRedraw_ = false, autoSize_ = false;
  FORMS_PROPERTY_STORAGE(FORMS_PICTUREBOX_PROPERTIES)
  Picture picture_;
  Picture image_;
  Picture screen_;
};

}  // namespace forms
