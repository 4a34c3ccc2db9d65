// The drawing model of picture boxes (and of the printer page): a user scale over a raster,
// pen and fill state, CurrentX/CurrentY, and the drawing methods Cls, Line (with B and BF and the
// continuation from the current point), PSet, Point, Circle (arcs, pies, ellipses), Print,
// TextWidth/TextHeight and PaintPicture. Every figure is rasterised to a set of pixels first and
// each pixel is combined once with the pen by the DrawMode raster operation, so that a figure
// drawn twice with the XOR pen (DrawMode 7) leaves the raster as it was.
#pragma once

#include <optional>
#include <string_view>

#include "forms/color.h"
#include "forms/font.h"
#include "forms/picture.h"

namespace forms {

// ScaleMode values.
enum ScaleModeValue { vbUser = 0, vbTwips = 1, vbPoints = 2, vbPixels = 3, vbCharacters = 4,
                      vbInches = 5, vbMillimeters = 6, vbCentimeters = 7, vbHimetric = 8 };
// DrawMode values (binary raster operations).
enum DrawModeValue { vbBlackness = 1, vbNotMergePen = 2, vbMaskNotPen = 3, vbNotCopyPen = 4,
                     vbMaskPenNot = 5, vbInvert = 6, vbXorPen = 7, vbNotMaskPen = 8, vbMaskPen = 9,
                     vbNotXorPen = 10, vbNop = 11, vbMergeNotPen = 12, vbCopyPen = 13,
                     vbMergePenNot = 14, vbMergePen = 15, vbWhiteness = 16 };
// DrawStyle values. Styles apply to lines one pixel wide; wider lines are solid.
enum DrawStyleValue { vbSolid = 0, vbDash = 1, vbDot = 2, vbDashDot = 3, vbDashDotDot = 4,
                      vbInvisible = 5, vbInsideSolid = 6 };
// FillStyle values used: 0 solid, 1 transparent (the default).
enum FillStyleValue { vbFSSolid = 0, vbFSTransparent = 1 };

enum class LineBox { None, B, BF };

// The combination of a destination pixel and the pen for a DrawMode (1..16).
Color RasterOp(int drawMode, Color dest, Color pen);

class Canvas {
 public:
  Canvas();

  // The raster drawn on; its size is the client area in pixels. Set by the owner.
  void SetTarget(Picture target);
  const Picture& Target() const { return target_; }
  int PixelWidth() const { return target_.Width(); }
  int PixelHeight() const { return target_.Height(); }

  // --- Scale -----------------------------------------------------------------------------------
  int ScaleMode() const { return scaleMode_; }
  void SetScaleMode(int mode);          // a standard unit; vbUser keeps the current values
  double ScaleLeft() const;
  double ScaleTop() const;
  double ScaleWidth() const;
  double ScaleHeight() const;
  void SetScaleLeft(double v);          // each setter switches to the user scale
  void SetScaleTop(double v);
  void SetScaleWidth(double v);         // 0 is Invalid property value
  void SetScaleHeight(double v);
  // Scale (x1, y1)-(x2, y2): left x1, top y1, width x2 - x1, height y2 - y1 (negative: y up).
  void Scale(double x1, double y1, double x2, double y2);
  // Scale without arguments: back to twips.
  void Scale();
  // Conversions between units (ScaleMode values; vbUser is this canvas's scale).
  double ScaleX(double width, int fromScale = vbHimetric, int toScale = -1) const;
  double ScaleY(double height, int fromScale = vbHimetric, int toScale = -1) const;
  // User coordinates to pixels (fractional) and back.
  double ToPixelX(double x) const;
  double ToPixelY(double y) const;
  double FromPixelX(double px) const;
  double FromPixelY(double py) const;

  // --- Pen, fill and text state ---------------------------------------------------------------
  Color ForeColor() const { return foreColor_; }
  void SetForeColor(Color c) { foreColor_ = c; }
  Color BackColor() const { return backColor_; }
  void SetBackColor(Color c) { backColor_ = c; }  // the owner clears where the runtime does
  Color FillColor() const { return fillColor_; }
  void SetFillColor(Color c) { fillColor_ = c; }
  int FillStyle() const { return fillStyle_; }
  void SetFillStyle(int s);
  int DrawWidth() const { return drawWidth_; }
  void SetDrawWidth(int w);            // 1..32767
  int DrawStyle() const { return drawStyle_; }
  void SetDrawStyle(int s);            // 0..6
  int DrawMode() const { return drawMode_; }
  void SetDrawMode(int m);             // 1..16
  bool FontTransparent() const { return fontTransparent_; }
  void SetFontTransparent(bool t) { fontTransparent_ = t; }
  Font& GetFont() { return font_; }
  const Font& GetFont() const { return font_; }
  void SetFont(const Font& f) { font_ = f; }
  double CurrentX() const { return currentX_; }
  double CurrentY() const { return currentY_; }
  void SetCurrentX(double x) { currentX_ = x; }
  void SetCurrentY(double y) { currentY_ = y; }
  // Background picture laid at the top left by Cls.
  const Picture& BackgroundPicture() const { return background_; }
  void SetBackgroundPicture(Picture p) { background_ = std::move(p); }

  // --- Drawing ----------------------------------------------------------------------------------
  // Clears to BackColor, lays the background picture, CurrentX = CurrentY = 0.
  void Cls();
  // Line (x1, y1)-(x2, y2)[, color][, B|BF]; afterwards the current point is (x2, y2).
  void Line(double x1, double y1, double x2, double y2, std::optional<Color> color = {},
            LineBox box = LineBox::None);
  // Line -(x2, y2): from the current point.
  void LineTo(double x2, double y2, std::optional<Color> color = {}, LineBox box = LineBox::None);
  void PSet(double x, double y, std::optional<Color> color = {});
  // The colour at a point; -1 outside the raster.
  long Point(double x, double y) const;
  // Circle (x, y), radius[, color[, start[, end[, aspect]]]]. Angles in radians counter-clockwise
  // from the +x direction on the screen; an arc runs from start to end (through 0 when end <
  // start); a negative angle also draws the radius to that end (a pie). The radius is in
  // horizontal units; aspect is height/width: below 1 the radius is the horizontal half-axis,
  // above 1 the vertical one. A negative radius or a zero aspect is Invalid procedure call.
  void Circle(double x, double y, double radius, std::optional<Color> color = {},
              std::optional<double> start = {}, std::optional<double> end = {},
              std::optional<double> aspect = {});
  // Prints a text at the current point (its top left); with `newline` the current point moves to
  // the start of the next line (x = 0), otherwise to the end of the text.
  void Print(std::string_view text, bool newline = true);
  double TextWidth(std::string_view text) const;
  double TextHeight(std::string_view text) const;
  // Draws a picture with its top left at (x, y), stretched to width/height when given (scale
  // units), combined by the raster operation `rop` (vbSrcCopy by default).
  void PaintPicture(const Picture& picture, double x, double y, std::optional<double> width = {},
                    std::optional<double> height = {});

 private:
  friend class PixelSetWriter;
  double pxPerUnitX() const;
  double pxPerUnitY() const;
  void standardScale();

  Picture target_;
  Picture background_;
  int scaleMode_ = vbTwips;
  double scaleLeft_ = 0, scaleTop_ = 0, scaleWidth_ = 0, scaleHeight_ = 0;  // user scale
  Color foreColor_ = vbWindowText;
  Color backColor_ = vbWindowBackground;
  Color fillColor_ = vbBlack;
  int fillStyle_ = vbFSTransparent;
  int drawWidth_ = 1;
  int drawStyle_ = vbSolid;
  int drawMode_ = vbCopyPen;
  bool fontTransparent_ = true;
  Font font_;
  double currentX_ = 0, currentY_ = 0;
};

}  // namespace forms
