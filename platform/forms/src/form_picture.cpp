// A form drawn as a person would see it: every visible control in creation order (containers
// before what they hold), at its place in twips, on a canvas in twips.

#include "forms/form_picture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "forms/app.h"
#include "forms/canvas.h"
#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/grid.h"
#include "forms/picturebox.h"

namespace forms {

namespace {

// Paints a form into a picture by walking its controls and drawing a simplified likeness of each.
// DrawForm loads the form; the Painter then sizes one canvas to the form's scale area, paints the
// controls that have no container, and reaches the others by recursion from the control that holds
// them. Positions are passed down as absolute twips, each container adding its own offset. Lists,
// grids, tab strips, toolbars and wrapped labels have helpers of their own, and text goes out
// through Write. The canvas keeps its colour, position and fill style between controls, so
// painting code sets what it depends on, and later drawing covers earlier.
constexpr Color kPictureFace = 0xE0E0E0, kShadow = 0x808080, kPictureText = 0x000000, kBox = 0xFFFFFF, kGreyText = 0x909090,
                kSelection = 0x800000;

// Reads a property as text by name, so one case can serve several kinds of control. A failed read
// gives an empty string, which means a test such as `!= "0"` on BorderStyle passes and the border
// is drawn.
std::string Text(const Control& c, const char* property) {
  try {
    return c.GetProperty(property);
  } catch (const std::exception&) {
    return "";
  }
}

// Without the "&" marks of access keys ("&&" is one "&").
std::string Shown(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    // Skips the mark and copies whatever follows it: "&File" gives "File" and "A&&B" gives "A&B".
    // A lone "&" at the very end has nothing after it and is kept.
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

class Painter {
 public:
  explicit Painter(Form& form) : form_(form) {}

  // Here x and y are the canvas position of the container's top left corner, 0 and 0 for a control
  // placed straight on the form. The type is written forms::Control because this method's name
  // hides it inside the class.
  void Control(const forms::Control& c, double x, double y) {
    // Returning here also skips the child loop at the end, so everything inside a hidden container
    // stays unpainted, whatever its own Visible says.
    if (!c.Visible() || c.IsKind(ControlKind::Menu) || c.IsKind(ControlKind::Timer) ||
        c.IsKind(ControlKind::ImageList) || c.IsKind(ControlKind::CommonDialog))
      return;
    // A line is placed by its two end points instead of a box, so it has to be handled before the
    // position test and the Left and Top arithmetic.
    if (c.IsKind(ControlKind::Line)) {
      const auto& l = static_cast<const Line&>(c);
      canvas_.Line(x + l.X1(), y + l.Y1(), x + l.X2(), y + l.Y2(), kShadow);
      return;
    }
    if (!c.HasPosition()) return;
    const double l = x + c.Left(), t = y + c.Top(), w = c.Width(), h = c.Height();
    const bool enabled = c.Enabled();
    switch (c.Kind()) {
      case ControlKind::Frame:
        if (Text(c, "BorderStyle") != "0") {
          // The top edge sits 90 twips down so that it runs through the middle of the 180 twip
          // strip used for the caption.
          canvas_.Line(l, t + 90, l + w - 15, t + h - 15, kShadow, LineBox::B);
          const std::string caption = Shown(Text(c, "Caption"));
          if (!caption.empty()) {
            // Blanks the border behind the caption, with 30 twips to spare on each side. A caption
            // 600 wide in a frame at 0 clears 90 to 750 and is written from 120 to 720.
            canvas_.Line(l + 90, t, l + 150 + canvas_.TextWidth(caption), t + 180, kPictureFace, LineBox::BF);
            Write(caption, l + 120, t, kPictureText);
          }
        }
        break;
      case ControlKind::Label:
        if (Text(c, "WordWrap") == "True")
          Wrapped(Shown(Text(c, "Caption")), l, t, w, h, enabled ? kPictureText : kGreyText);
        else
          Write(Shown(Text(c, "Caption")), l, t, enabled ? kPictureText : kGreyText, w);
        break;
      case ControlKind::TextBox:
      case ControlKind::ComboBox:
      case ControlKind::ListBox:
      case ControlKind::RichTextBox:
        if (Text(c, "BorderStyle") != "0") {
          canvas_.Line(l, t, l + w, t + h, kBox, LineBox::BF);
          canvas_.Line(l, t, l + w, t + h, kShadow, LineBox::B);
        }
        if (c.IsKind(ControlKind::ComboBox)) {
          // The drop-down button covers the last 255 twips but for a 15 twip rim, and two
          // shortening strokes stand for its arrow. The text below is limited to w - 300 from l +
          // 45, so it ends at l + w - 255, just where the button starts.
          canvas_.Line(l + w - 255, t + 15, l + w - 15, t + h - 15, kPictureFace, LineBox::BF);
          canvas_.Line(l + w - 195, t + h / 2 - 30, l + w - 75, t + h / 2 - 30, kPictureText);
          canvas_.Line(l + w - 165, t + h / 2, l + w - 105, t + h / 2, kPictureText);
        }
        // A list box has rows instead of a single text, so it leaves the case before the Text
        // property is written.
        if (c.IsKind(ControlKind::ListBox)) {
          Items(static_cast<const ListBox&>(c), l, t, w, h, enabled ? kPictureText : kGreyText);
          break;
        }
        Write(Text(c, "Text"), l + 45, t + 30, enabled ? kPictureText : kGreyText,
              w - (c.IsKind(ControlKind::ComboBox) ? 300 : 60));
        break;
      case ControlKind::CommandButton: {
        canvas_.Line(l, t, l + w, t + h, kPictureFace, LineBox::BF);
        canvas_.Line(l, t, l + w - 15, t + h - 15, kShadow, LineBox::B);
        // A graphical button (Style 1) shows its picture in the middle, at its own size.
        const CommandButton& button = static_cast<const CommandButton&>(c);
        if (button.Style() == 1 && !button.GetPicture().Empty()) {
          const Picture& p = button.GetPicture();
          const double tpx = Screen().TwipsPerPixelX(), tpy = Screen().TwipsPerPixelY();
          // The size in pixels is turned into twips before centring: a picture 32 pixels wide at
          // 15 twips each is 480, so in a button 1200 wide it starts 360 from the left. The
          // caption is not drawn in this case.
          canvas_.PaintPicture(p, l + (w - p.Width() * tpx) / 2, t + (h - p.Height() * tpy) / 2, p.Width() * tpx,
                               p.Height() * tpy);
          break;
        }
        const std::string caption = Shown(Text(c, "Caption"));
        // Centres the caption but keeps at least 30 twips at the left: 615 of text in a width of
        // 1215 starts at 300, while a caption wider than the button would give a negative offset
        // and starts at 30. The limit of w - 60 keeps the same margin on the right.
        Write(caption, l + std::max(30.0, (w - canvas_.TextWidth(caption)) / 2), t + (h - canvas_.TextHeight("A")) / 2,
              enabled ? kPictureText : kGreyText, w - 60);
        break;
      }
      case ControlKind::CheckBox:
      case ControlKind::OptionButton: {
        // The mark is a 195 twip square centred on the height, so a control 315 high has it 60
        // twips down.
        const double box = 195, top = t + (h - box) / 2;
        if (c.IsKind(ControlKind::CheckBox)) {
          canvas_.Line(l, top, l + box, top + box, kBox, LineBox::BF);
          canvas_.Line(l, top, l + box, top + box, kShadow, LineBox::B);
          // The value is compared as text, and the two kinds differ: a check box holds "1" when
          // ticked, an option button "True".
          if (Text(c, "Value") == "1") {
            canvas_.Line(l + 45, top + 90, l + 90, top + 150, kPictureText);
            canvas_.Line(l + 90, top + 150, l + 165, top + 30, kPictureText);
          }
        } else {
          // Circle takes its inside from the canvas fill settings. The style goes back to
          // transparent afterwards because the same canvas paints the controls that follow.
          canvas_.SetFillStyle(vbFSSolid);
          canvas_.SetFillColor(kBox);
          canvas_.Circle(l + box / 2, top + box / 2, box / 2, kShadow);
          canvas_.SetFillStyle(vbFSTransparent);
          if (Text(c, "Value") == "True") canvas_.Line(l + 60, top + 60, l + 135, top + 135, kPictureText, LineBox::BF);
        }
        Write(Shown(Text(c, "Caption")), l + box + 60, t + (h - canvas_.TextHeight("A")) / 2, enabled ? kPictureText : kGreyText,
              w - box - 60);
        break;
      }
      case ControlKind::Image: {
        const Picture& p = static_cast<const Image&>(c).GetPicture();
        // An image is stretched to the control's box, and with no picture it leaves no trace, not
        // even an outline.
        if (!p.Empty()) canvas_.PaintPicture(p, l, t, w, h);
        break;
      }
      case ControlKind::PictureBox: {
        const Picture p = static_cast<const PictureBox&>(c).ScreenImage();
        if (!p.Empty()) canvas_.PaintPicture(p, l, t, w, h);
        // Drawn after the picture, which fills the whole box and would otherwise cover the border.
        canvas_.Line(l, t, l + w - 15, t + h - 15, kShadow, LineBox::B);
        break;
      }
      case ControlKind::TabStrip:
        Tabs(static_cast<const TabStrip&>(c), l, t, w, h);
        break;
      case ControlKind::Toolbar:
        canvas_.Line(l, t, l + w, t + h, kPictureFace, LineBox::BF);
        Buttons(static_cast<const Toolbar&>(c), l, t, w);
        break;
      case ControlKind::Grid:
        Cells(static_cast<const Grid&>(c), l, t, w, h);
        // The outline has to follow Cells, which begins by filling the whole area.
        canvas_.Line(l, t, l + w - 15, t + h - 15, kShadow, LineBox::B);
        break;
      // Kinds without a case of their own still show their place as an empty outline.
      default:
        canvas_.Line(l, t, l + w - 15, t + h - 15, kShadow, LineBox::B);
        break;
    }
    // The container itself is already painted, so its children land on top of it. Each pass goes
    // through the form's whole list, which keeps creation order, and takes direct children only;
    // deeper ones come from the recursive call.
    if (!c.IsContainer()) return;
    // What lies wholly outside its container is out of sight.
    for (const forms::Control* child : form_.Controls())
      if (child->Container() == &c && !(child->HasPosition() && (child->Left() >= w || child->Top() >= h)))
        Control(*child, l, t);
  }

  Picture Draw() {
    const double tpx = Screen().TwipsPerPixelX(), tpy = Screen().TwipsPerPixelY();
    // Twips become whole pixels, rounded to the nearest: 4815 twips at 15 per pixel give 321. The
    // lower limit of 1 keeps a form with no area from asking for an empty bitmap.
    const int width = std::max(1, static_cast<int>(std::lround(form_.ScaleWidth() / tpx)));
    const int height = std::max(1, static_cast<int>(std::lround(form_.ScaleHeight() / tpy)));
    canvas_.SetTarget(Picture(width, height, kPictureFace));
    canvas_.SetScaleMode(vbTwips);
    // The font must be set before any control is painted, since TextWidth and TextHeight decide
    // where captions are centred, cut and wrapped. It is the form's font for every control.
    canvas_.SetFont(form_.GetFont());
    canvas_.SetFontTransparent(true);
    for (const forms::Control* c : form_.Controls())
      if (!c->Container()) Control(*c, 0, 0);
    return canvas_.Target();
  }

 private:
  // A text from its top left, cut to `width` twips when given.
  void Write(std::string text, double x, double y, Color color, double width = 0) {
    if (text.empty()) return;
    // Only the first line of a text is written. It then loses its end until it fits, but one
    // character is always left, and a width of zero or less means no limit.
    if (const size_t end = text.find_first_of("\r\n"); end != std::string::npos) text.resize(end);
    while (width > 0 && text.size() > 1 && canvas_.TextWidth(text) > width) text.pop_back();
    canvas_.SetForeColor(color);
    canvas_.SetCurrentX(x);
    canvas_.SetCurrentY(y);
    canvas_.Print(text, false);
  }

  // A list box's items from its top one, as many as its height holds; the selected ones marked.
  void Items(const ListBox& list, double l, double t, double w, double h, Color color) {
    const double line = canvas_.TextHeight("A");
    double top = t + 30;
    // Only whole lines are drawn. With lines of 195 in a height of 615 the tops are 30, 225 and
    // 420, and the third ends exactly at the bottom edge. A negative TopIndex counts as 0.
    for (int i = std::max(0, list.TopIndex()); i < list.ListCount() && top + line <= t + h; ++i, top += line) {
      const bool selected = list.Selected(i);
      if (selected) canvas_.Line(l + 30, top, l + w - 30, top + line - 15, kSelection, LineBox::BF);
      Write(list.List(i), l + 45, top, selected ? kBox : color, w - 60);
    }
  }

  // A grid's cells in sight (after its scrolling): fixed ones on the face colour, the selected
  // rows marked, each cell's text cut to its width.
  void Cells(const Grid& grid, double l, double t, double w, double h) {
    canvas_.Line(l, t, l + w, t + h, kBox, LineBox::BF);
    // RowSel may lie above Row, so the two are put in order first: Row 5 with RowSel 2 marks rows
    // 2 to 5, across all columns that are not fixed.
    const int low = std::min(grid.Row(), grid.RowSel()), high = std::max(grid.Row(), grid.RowSel());
    for (int r = 0; r < grid.Rows(); ++r) {
      // Skips instead of stopping, because rows scrolled out above the top one come earlier in the
      // loop than those still in view.
      if (!grid.RowIsVisible(r)) continue;
      const double y = t + grid.RowPos(r), rh = grid.RowHeight(r);
      // A row that does not fit whole ends the drawing, whereas a column crossing the right edge
      // is narrowed to what is left of it.
      if (y + rh > t + h) break;
      for (int col = 0; col < grid.Cols(); ++col) {
        if (!grid.ColIsVisible(col)) continue;
        const double x = l + grid.ColPos(col), cw = std::min(grid.ColWidth(col), l + w - x);
        if (cw <= 30) continue;
        const bool fixed = r < grid.FixedRows() || col < grid.FixedCols();
        const bool selected = !fixed && r >= low && r <= high && r >= grid.FixedRows();
        canvas_.Line(x, y, x + cw, y + rh, fixed ? kPictureFace : selected ? kSelection : kBox, LineBox::BF);
        canvas_.Line(x, y, x + cw, y + rh, kShadow, LineBox::B);
        Write(grid.TextMatrix(r, col), x + 45, y + (rh - canvas_.TextHeight("A")) / 2,
              selected ? kBox : kPictureText, cw - 60);
      }
    }
  }

  // A word-wrapped label's text: lines broken at blanks (and at its own line ends) to the
  // width, as many as the height holds.
  void Wrapped(const std::string& text, double x, double y, double width, double height, Color color) {
    const double line = canvas_.TextHeight("A");
    double top = y;
    // Writes one line and moves down, or returns false when the next line would pass the bottom,
    // which ends the whole text. The extra twip allows for a height that is a fraction too small.
    auto put = [&](const std::string& words) {
      if (top + line > y + height + 1) return false;
      Write(words, x, top, color, width);
      top += line;
      return true;
    };
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find_first_of("\r\n", start);
      if (end == std::string::npos) end = text.size();
      std::string current;
      size_t at = start;
      while (at < end) {
        size_t blank = text.find(' ', at);
        // A blank beyond the line's end belongs to the next line, so the word stops at the line
        // end instead.
        if (blank == std::string::npos || blank > end) blank = end;
        const std::string word = text.substr(at, blank - at);
        const std::string longer = current.empty() ? word : current + " " + word;
        // The line is written once the next word would make it too wide, and that word starts the
        // new one. A single word wider than the label is still accepted on an empty line, and
        // Write cuts it.
        if (!current.empty() && canvas_.TextWidth(longer) > width) {
          if (!put(current)) return;
          current = word;
        } else {
          current = longer;
        }
        at = blank + 1;
      }
      if (!put(current)) return;
      // A CR LF pair counts as one line end. At the end of the text this moves start past size(),
      // which stops the loop.
      start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
  }

  // The toolbar's visible buttons from the left: each its picture from the image list (its
  // caption when it has none), a pressed one sunk; separators a gap.
  void Buttons(const Toolbar& bar, double l, double t, double w) {
    const double tpx = Screen().TwipsPerPixelX();
    double x = l + 2 * tpx;
    for (int i = 1; i <= bar.Count() && x < l + w; ++i) {
      // Buttons are numbered from 1. The cast is only needed to call the accessor on a const
      // toolbar; the button is just read.
      const ToolbarButton& b = const_cast<Toolbar&>(bar).Buttons(i);
      if (!b.Visible) continue;
      if (b.Style == tbrSeparator) {
        x += 8 * tpx;
        continue;
      }
      const Picture* picture = ListPicture(bar.GetImageList(), b.Image);
      // Room around the picture is 7 pixels in all: one 16 wide gives a button of 23, with the
      // picture 4 in from the left, and the next button begins 24 further on.
      const double bw = picture ? (picture->Width() + 7) * tpx : canvas_.TextWidth(b.Caption) + 8 * tpx;
      const double bh = picture ? (picture->Height() + 7) * tpx : 22 * tpx;
      if (b.Value) canvas_.Line(x, t + 2 * tpx, x + bw, t + 2 * tpx + bh, kShadow, LineBox::B);
      if (picture)
        canvas_.PaintPicture(*picture, x + 4 * tpx, t + 6 * tpx, picture->Width() * tpx, picture->Height() * tpx);
      else
        Write(b.Caption, x + 4 * tpx, t + 6 * tpx, kPictureText);
      x += bw + tpx;
    }
  }

  // Picture `image` (a key, or a 1-based index) of an image list; null when there is none.
  static const Picture* ListPicture(ImageList* list, const std::string& image) {
    if (!list || image.empty()) return nullptr;
    try {
      // A text of digits only is taken as an index, so "12" asks for item 12 and "open" for the
      // item with that key. An unknown item, or a number too large for stoi, throws and ends as
      // null.
      const bool number = image.find_first_not_of("0123456789") == std::string::npos;
      return number ? &list->Item(std::stoi(image)).picture : &list->Item(image).picture;
    } catch (const std::exception&) {
      return nullptr;
    }
  }

  // The tab row (each tab its caption, else its picture from the image list) over the client
  // area's border; the selected tab stands out.
  void Tabs(const TabStrip& strip, double l, double t, double w, double h) {
    // The row reaches to 30 twips above the client area but is at least 300 high: Top 100 and
    // ClientTop 475 give 345.
    const double row = std::max(300.0, strip.ClientTop() - strip.Top() - 30);
    canvas_.Line(l, t + row, l + w - 15, t + h - 15, kShadow, LineBox::B);
    double x = l;
    for (int k = 1; k <= strip.Count() && x < l + w; ++k) {
      const Tab& tab = const_cast<TabStrip&>(strip).Tabs(k);
      const Picture* picture = tab.Caption.empty() ? ListPicture(strip.GetImageList(), tab.Image) : nullptr;
      // The added width is the margin on both sides: 60 each for a picture, 90 each for a caption,
      // matching the offsets used when they are drawn.
      const double tw = picture ? std::max(300.0, picture->Width() * Screen().TwipsPerPixelX() + 120)
                                : canvas_.TextWidth(Shown(tab.Caption)) + 180;
      const bool selected = k == strip.SelectedIndex();
      // The other tabs start 45 twips lower while all end at the same line, which makes the
      // selected one look raised.
      const double top = selected ? t : t + 45;
      canvas_.Line(x, top, x + tw, t + row, selected ? kBox : kPictureFace, LineBox::BF);
      canvas_.Line(x, top, x + tw, t + row, kShadow, LineBox::B);
      if (picture && !picture->Empty())
        canvas_.PaintPicture(*picture, x + 60, top + 30, picture->Width() * Screen().TwipsPerPixelX(),
                             picture->Height() * Screen().TwipsPerPixelY());
      else
        Write(Shown(tab.Caption), x + 90, top + 30, kPictureText);
      x += tw;
    }
  }

  Form& form_;
  Canvas canvas_;
};

}  // namespace

// Load comes before the Painter reads the size, font and controls, so whatever loading changes is
// in the picture.
Picture DrawForm(Form& form) {
  form.Load();
  return Painter(form).Draw();
}

}  // namespace forms
