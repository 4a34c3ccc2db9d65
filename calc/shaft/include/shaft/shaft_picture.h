// The shaft picture: the whole shaft in side view (elements with their edges and features, the
// bores, the axis, the boundary marker, the total length, the insertion point), the current
// element alone in the detail view, and the hit tests that turn picture positions into
// elements, boundaries and drop positions. Drawing goes through ShaftCanvas, which the program
// implements on its picture box and tests implement as a record of primitives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "forms/color.h"
#include "shaft/shaft_model.h"

class ShaftCanvas {
public:
    virtual ~ShaftCanvas() = default;
    virtual void Cls() = 0;
    // User scale: (left, top) to (right, bottom); top above bottom puts y upward.
    virtual void Scale(double left, double top, double right, double bottom) = 0;
    virtual double ScaleLeft() const = 0;
    virtual double ScaleTop() const = 0;
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    // The picture's outer size in twips.
    virtual double WidthTwips() const = 0;
    virtual double HeightTwips() const = 0;
    virtual void SetDrawWidth(int width) = 0;
    virtual void SetDrawStyle(int style) = 0;
    virtual void SetForeColor(forms::Color color) = 0;
    virtual forms::Color FillColor() const = 0;
    // A line in the given colour, else the line colour.
    virtual void Line(float x1, float y1, float x2, float y2, std::optional<forms::Color> color = {}) = 0;
    virtual void FilledBox(float x1, float y1, float x2, float y2, forms::Color color) = 0;
    // An arc counter-clockwise from `start` to `end` (radians); a full circle without angles;
    // an ellipse with an aspect (height / width).
    virtual void Circle(float x, float y, float r, std::optional<forms::Color> color = {},
                        std::optional<float> start = {}, std::optional<float> end = {},
                        std::optional<float> aspect = {}) = 0;
    // A text with its top left at (x, y); widths and heights in scale units.
    virtual void Print(double x, double y, const std::string& text, forms::Color color) = 0;
    virtual double TextWidth(const std::string& text) const = 0;
    virtual double TextHeight(const std::string& text) const = 0;
};

namespace forms {
class PictureBox;
}

// ShaftCanvas on a picture box of the forms runtime.
class PictureShaftCanvas : public ShaftCanvas {
public:
    explicit PictureShaftCanvas(forms::PictureBox& box) : box_(box) {}
    void Cls() override;
    void Scale(double left, double top, double right, double bottom) override;
    double ScaleLeft() const override;
    double ScaleTop() const override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    double WidthTwips() const override;
    double HeightTwips() const override;
    void SetDrawWidth(int width) override;
    void SetDrawStyle(int style) override;
    void SetForeColor(forms::Color color) override;
    forms::Color FillColor() const override;
    void Line(float x1, float y1, float x2, float y2, std::optional<forms::Color> color = {}) override;
    void FilledBox(float x1, float y1, float x2, float y2, forms::Color color) override;
    void Circle(float x, float y, float r, std::optional<forms::Color> color = {}, std::optional<float> start = {},
                std::optional<float> end = {}, std::optional<float> aspect = {}) override;
    void Print(double x, double y, const std::string& text, forms::Color color) override;
    double TextWidth(const std::string& text) const override;
    double TextHeight(const std::string& text) const override;

private:
    forms::PictureBox& box_;
};

// What the picture shows besides the shaft itself.
struct ShaftView {
    bool outerMode = true;         // the outer elements are edited (else the bores)
    bool showGrooves = false;      // features and edges of outer elements while bores are edited
    bool calculationMode = false;  // the calculation view: loads drawn, the current element black
    bool mouseInPicture = false;   // the total length is printed
    int boundaryMarker = 0;        // 1..999 left end of that element, 1000 + n right end of n
    int currentInner = 0;          // the current bore
    std::string lengthLabel;       // the total length's label and unit ("Length:", "mm")
    std::string lengthUnit;
};

namespace Module1 {

constexpr forms::Color kSeparatorGrey = forms::RGB(183, 183, 183);
constexpr forms::Color kFeatureGrey = forms::RGB(143, 143, 143);

// One outer element with its outline, feature and edges, starting at x0.
void DrawElement(ShaftCanvas& canvas, const ShaftModel& model, int index, float x0, const ShaftView& view);
// The picture's scale for the whole shaft: centred, the larger extent filling 1 / 1.05.
void SetShaftScale(ShaftCanvas& canvas, const ShaftModel& model);
// The whole shaft; leaves the drawn start and radius in every element drawn.
void DrawShaft(ShaftCanvas& canvas, ShaftModel& model, const ShaftView& view);
void DrawInnerElement(ShaftCanvas& canvas, const ShaftModel& model, int index, float x, const ShaftView& view);
// The current element alone, enlarged, with its axis.
void DrawCurrentElement(ShaftCanvas& canvas, const ShaftModel& model, const ShaftView& view);

// Hit tests on the last drawing (the canvas gives its scale).
int GetElementAtPoint(const ShaftModel& model, float x, float y);
int GetElementBoundaryAtPoint(const ShaftCanvas& canvas, const ShaftModel& model, float x, float y);
int FindElementAtPosition(const ShaftModel& model, bool inner, float x);
// The position a stored part dropped at x goes to (1..count + 1) and whether it makes a new
// element there (between) or lands on that element.
int GetDropPosition(const ShaftCanvas& canvas, const ShaftModel& model, float x, bool& between);

}  // namespace Module1
