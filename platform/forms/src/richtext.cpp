// The rich text box: coloured characters, selection, typing, plain-text and RTF files.
#include "forms/richtext.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>

#include "forms/keys.h"
#include "win/codepage.h"
#include "win/paths.h"

namespace forms {

RichTextBox::RichTextBox(Form& form, std::string name, Control* container) : Control(form, std::move(name), container, ControlKind::RichTextBox) {}

FORMS_PROPERTY_TABLE(RichTextBox, Control, FORMS_RICHTEXTBOX_PROPERTIES)

std::string RichTextBox::Text() const { return win::utf8Encode(chars_); }

// Keeps chars_, colors_ and bold_ the same length: entry i of the three vectors describes one
// character, and every reader indexes them together. start and length count characters, not bytes,
// and must lie inside the text, because the iterators are built without a check. Replacing 2
// characters with 5 removes 2 colour and 2 bold entries, then inserts 5 that take the typing
// style.
void RichTextBox::replace(long start, long length, std::u32string_view with) {
  const size_t a = static_cast<size_t>(start), n = static_cast<size_t>(length);
  chars_.replace(a, n, with);
  colors_.erase(colors_.begin() + static_cast<long>(a), colors_.begin() + static_cast<long>(a + n));
  colors_.insert(colors_.begin() + static_cast<long>(a), with.size(), typingColor_);
  bold_.erase(bold_.begin() + static_cast<long>(a), bold_.begin() + static_cast<long>(a + n));
  bold_.insert(bold_.begin() + static_cast<long>(a), with.size(), typingBold_);
}

void RichTextBox::SetText(std::string_view t) {
  // The typing style is reset before replace() runs, since replace() paints the new characters
  // with it. Done later, the new text would come out in the previous caret's colour and weight.
  typingColor_ = ForeColor();
  typingBold_ = false;
  chars_.clear();
  colors_.clear();
  bold_.clear();
  replace(0, 0, win::utf8Decode(t));
  selStart_ = selLength_ = 0;
  OnChange();
}

void RichTextBox::SetSelStart(long s) {
  if (s < 0) RaiseInvalidProperty();
  // Clamped to the end of the text. The length is zeroed here, so a caller who wants a range sets
  // the start first and the length second.
  selStart_ = std::min<long>(s, static_cast<long>(chars_.size()));
  selLength_ = 0;
  // With the selection now empty, SelColor() gives the colour of the character after the caret, or
  // the current typing colour at the end of the text. Text typed next therefore takes the colour
  // of its surroundings.
  typingColor_ = SelColor();
  typingBold_ = SelBold();
  OnSelChange();
}

void RichTextBox::SetSelLength(long n) {
  if (n < 0) RaiseInvalidProperty();
  // Trimmed so that start plus length stays within the text, which the unchecked indexing
  // elsewhere depends on. With 10 characters and a start of 7, a request for 5 becomes 3.
  selLength_ = std::min<long>(n, static_cast<long>(chars_.size()) - selStart_);
  OnSelChange();
}

std::string RichTextBox::SelText() const {
  return win::utf8Encode(std::u32string_view(chars_).substr(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_)));
}

void RichTextBox::SetSelText(std::string_view t) {
  const std::u32string with = win::utf8Decode(t);
  replace(selStart_, selLength_, with);
  // Leaves the caret just behind the inserted text, counted in decoded characters rather than
  // UTF-8 bytes.
  selStart_ += static_cast<long>(with.size());
  selLength_ = 0;
  OnChange();
}

Color RichTextBox::SelColor() const {
  if (selLength_ == 0) {
    if (static_cast<size_t>(selStart_) < colors_.size()) return colors_[static_cast<size_t>(selStart_)];
    return typingColor_;
  }
  // A range with mixed colours reports the colour of its first character.
  return colors_[static_cast<size_t>(selStart_)];
}

void RichTextBox::SetSelColor(Color c) {
  // Set even when a range is selected, so text that later replaces the range gets the same colour.
  // With an empty selection the loop does nothing and just future typing is affected.
  typingColor_ = c;
  for (long i = selStart_; i < selStart_ + selLength_; ++i) colors_[static_cast<size_t>(i)] = c;
}

bool RichTextBox::SelBold() const {
  if (selLength_ == 0) return typingBold_;
  return bold_[static_cast<size_t>(selStart_)];
}

void RichTextBox::SetSelBold(bool b) {
  typingBold_ = b;
  for (long i = selStart_; i < selStart_ + selLength_; ++i) bold_[static_cast<size_t>(i)] = b;
}

Color RichTextBox::CharColor(long i) const {
  if (i < 0 || static_cast<size_t>(i) >= colors_.size()) RaiseInvalidCall();
  return colors_[static_cast<size_t>(i)];
}

std::string RichTextBox::TextRTF() const {
  std::vector<Color> table;
  // Returns the 1-based table position of a colour, adding it on first use. Numbers start at 1
  // because entry 0 is the empty automatic entry written in the header. Colours are resolved
  // first, so two values that resolve to the same colour share an entry.
  auto colorIndex = [&](Color c) {
    c = ResolveColor(c);
    auto it = std::find(table.begin(), table.end(), c);
    if (it != table.end()) return static_cast<int>(it - table.begin()) + 1;
    table.push_back(c);
    return static_cast<int>(table.size());
  };
  // The body is built before the header, because the colour table is complete once every character
  // has been visited.
  std::string body;
  int current = -1;
  bool bold = false;
  for (size_t i = 0; i < chars_.size(); ++i) {
    const int ci = colorIndex(colors_[i]);
    if (ci != current) {
      body += "\\cf" + std::to_string(ci) + " ";
      current = ci;
    }
    if (bold_[i] != bold) {
      body += bold_[i] ? "\\b " : "\\b0 ";
      bold = bold_[i];
    }
    const char32_t c = chars_[i];
    // Dropped because the line feed alone produces \par, which LoadFile turns back into a CR LF
    // pair.
    if (c == '\r') continue;
    if (c == '\n') body += "\\par\n";
    else if (c == '\\' || c == '{' || c == '}') { body += '\\'; body += static_cast<char>(c); }
    else if (c < 0x80) body += static_cast<char>(c);
    else body += "\\u" + std::to_string(c < 0x8000 ? static_cast<int>(c) : static_cast<int>(c) - 0x10000) + "?";
  }
  std::string out = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 " + GetFont().Name() + ";}}{\\colortbl ;";
  for (Color c : table)
    out += "\\red" + std::to_string(RedOf(c)) + "\\green" + std::to_string(GreenOf(c)) + "\\blue" +
           std::to_string(BlueOf(c)) + ";";
  out += "}\\f0 " + body + "}\n";
  return out;
}

void RichTextBox::SaveFile(std::string_view path, int fileType) const {
  // Any file type other than rtfText is written as RTF.
  WriteWholeFile(path, fileType == rtfText ? Text() : TextRTF());
}

void RichTextBox::LoadFile(std::string_view path, int fileType) {
  std::ifstream in(win::nativePath(path), std::ios::binary);
  if (!in) Raise(kFileNotFound, "File not found");
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Data without the RTF signature is loaded as plain text whatever type was asked for, so a wrong
  // type does not fail. SetText then resets the style and raises the change event itself.
  if (fileType == rtfText || data.compare(0, 5, "{\\rtf") != 0) {
    SetText(data);
    return;
  }
  // The RTF this control writes: a colour table, \cfN, \b, \b0, \par, \uN? and escapes.
  std::vector<Color> table;  // entry 0 is the automatic colour
  // The result is gathered in locals that grow in step, and the control's own vectors are replaced
  // together after parsing.
  std::u32string chars;
  std::vector<Color> colors;
  std::vector<bool> bolds;
  Color color = ForeColor();
  bool bold = false;
  int depth = 0, skipDepth = 0;
  bool inColorTable = false;
  int r = 0, g = 0, b = 0;
  for (size_t i = 0; i < data.size();) {
    const char c = data[i];
    if (c == '{') { ++depth; ++i; continue; }
    if (c == '}') {
      // skipDepth holds the depth of the group being ignored, with 0 meaning none. The font table
      // opens at depth 2 and its inner {\f0 ...} group at 3, so closing the inner one does not end
      // the skipping.
      if (depth == skipDepth) skipDepth = 0;
      if (inColorTable && depth == 2) inColorTable = false;
      --depth;
      ++i;
      continue;
    }
    if (c == '\\') {
      if (i + 1 < data.size() && (data[i + 1] == '\\' || data[i + 1] == '{' || data[i + 1] == '}')) {
        if (!skipDepth && !inColorTable) { chars += static_cast<char32_t>(data[i + 1]); colors.push_back(color); bolds.push_back(bold); }
        i += 2;
        continue;
      }
      size_t j = i + 1;
      while (j < data.size() && std::isalpha(static_cast<unsigned char>(data[j]))) ++j;
      const std::string word = data.substr(i + 1, j - i - 1);
      // A number of any length is read without overflow (held at a bound no control word uses);
      // a "-" belongs to it only when a digit follows, else it is text.
      size_t k = j;
      const bool negative = k + 1 < data.size() && data[k] == '-' && std::isdigit(static_cast<unsigned char>(data[k + 1]));
      if (negative) ++k;
      const size_t digits = k;
      long num = 0;
      for (; k < data.size() && std::isdigit(static_cast<unsigned char>(data[k])); ++k)
        num = std::min(num * 10 + (data[k] - '0'), 0x7FFFFFFFL);
      const bool hasNum = k > digits;
      if (negative) num = -num;
      // One space after a control word is its delimiter and not text, so "\b  x" yields a single
      // space before the x.
      if (k < data.size() && data[k] == ' ') ++k;
      i = k;
      if (word == "fonttbl") skipDepth = depth;
      else if (word == "colortbl") inColorTable = true;
      else if (word == "red") r = static_cast<int>(num);
      else if (word == "green") g = static_cast<int>(num);
      else if (word == "blue") b = static_cast<int>(num);
      else if (word == "cf" && !skipDepth)
        color = num > 0 && static_cast<size_t>(num) < table.size() ? table[static_cast<size_t>(num)] : ForeColor();
      else if (word == "b" && !skipDepth) bold = !hasNum || num != 0;
      else if (word == "par" && !skipDepth) {
        for (char32_t ch : std::u32string(U"\r\n")) { chars += ch; colors.push_back(color); bolds.push_back(bold); }
      } else if (word == "u" && !skipDepth) {
        const long point = num < 0 ? num + 0x10000 : num;
        const bool scalar = point >= 0 && point <= 0x10FFFF && !(point >= 0xD800 && point <= 0xDFFF);
        chars += scalar ? static_cast<char32_t>(point) : U'\uFFFD';
        colors.push_back(color);
        bolds.push_back(bold);
        // Skips the "?" that TextRTF writes as a substitute after the number; otherwise it would
        // show up as text.
        if (i < data.size() && data[i] == '?') ++i;
      }
      continue;
    }
    if (inColorTable) {
      if (c == ';') {
        // The first ";" arrives before any colour word and so fills entry 0, which keeps the
        // numbers in \cf equal to vector positions.
        table.push_back(RGB(r, g, b));
        r = g = b = 0;
      }
      ++i;
      continue;
    }
    // Raw line breaks in the file are layout, not content; paragraphs come from \par.
    if (!skipDepth && c != '\n' && c != '\r') {
      chars += static_cast<char32_t>(static_cast<unsigned char>(c));
      colors.push_back(color);
      bolds.push_back(bold);
    }
    ++i;
  }
  chars_ = chars;
  colors_ = colors;
  bold_ = bolds;
  selStart_ = selLength_ = 0;
  OnChange();
}

void RichTextBox::DefaultKeyDown(int keyCode, int shift) {
  (void)shift;
  const long len = static_cast<long>(chars_.size());
  switch (keyCode) {
    case vbKeyDelete:
      if (props_.Locked) return;
      // With nothing selected, the character after the caret is made the selection, so one
      // replace() serves both cases. At the end of the text nothing changes and no event is
      // raised.
      if (selLength_ == 0 && selStart_ < len) selLength_ = 1;
      if (selLength_ == 0) return;
      replace(selStart_, selLength_, U"");
      selLength_ = 0;
      OnChange();
      return;
    case vbKeyLeft: selStart_ = std::max(0L, selStart_ - 1); break;
    case vbKeyRight: selStart_ = std::min(len, selStart_ + 1); break;
    case vbKeyHome: selStart_ = 0; break;
    case vbKeyEnd: selStart_ = len; break;
    default: return;
  }
  selLength_ = 0;
  OnSelChange();
}

void RichTextBox::DefaultKeyPress(int keyAscii) {
  if (props_.Locked) return;
  if (keyAscii == 8) {
    if (selLength_ == 0) {
      if (selStart_ == 0) return;
      // Backspace selects the character before the caret, which also puts the caret where it
      // belongs after the removal.
      --selStart_;
      selLength_ = 1;
    }
    replace(selStart_, selLength_, U"");
    selLength_ = 0;
    OnChange();
    return;
  }
  std::u32string with;
  // Enter inserts two characters, so the caret moves on by 2. Other codes below 32 are ignored.
  if (keyAscii == 13) with = U"\r\n";
  else if (keyAscii >= 32) with = std::u32string(1, static_cast<char32_t>(keyAscii));
  else return;
  replace(selStart_, selLength_, with);
  selStart_ += static_cast<long>(with.size());
  selLength_ = 0;
  OnChange();
}

}  // namespace forms
