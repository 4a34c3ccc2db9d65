// The rich text box: text with a colour (and bold flag) per character, the selection
// (SelStart, SelLength, SelText, SelColor, SelBold), Change on every change of the text, and
// files: SaveFile/LoadFile as plain text or as RTF with a colour table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "forms/control.h"

namespace forms {

enum RichTextFileType { rtfRTF = 0, rtfText = 1 };

class RichTextBox : public Control {
 public:
  RichTextBox(Form& form, std::string name, Control* container = nullptr);
  ControlKind Kind() const override { return ControlKind::RichTextBox; }
  const char* TypeName() const override { return "RichTextBox"; }
  bool CanHoldFocus() const override { return true; }

  std::string Text() const;
  // Replaces everything (in the default colour); Change.
  void SetText(std::string_view t);
  long SelStart() const { return selStart_; }
  void SetSelStart(long s);
  long SelLength() const { return selLength_; }
  void SetSelLength(long n);
  std::string SelText() const;
  // Replaces the selection with text in the current SelColor; Change.
  void SetSelText(std::string_view t);
  // The colour of the selection (of the character after the caret when nothing is selected);
  // setting it colours the selection, or the text typed next.
  Color SelColor() const;
  void SetSelColor(Color c);
  bool SelBold() const;
  void SetSelBold(bool b);
  bool Locked() const { return locked_; }
  void SetLocked(bool l) { locked_ = l; }
  // The colour of character i (0-based).
  Color CharColor(long i) const;
  // RTF of the whole text (a colour table, \cfN runs, \b for bold, \par for line ends).
  std::string TextRTF() const;
  void SaveFile(std::string_view path, int fileType = rtfRTF) const;
  // Reads a text file (as plain text) or an RTF file written by SaveFile.
  void LoadFile(std::string_view path, int fileType = rtfRTF);

  Event<> OnChange;
  Event<> OnSelChange;

  void DefaultKeyDown(int keyCode, int shift) override;
  void DefaultKeyPress(int keyAscii) override;

 private:
  void replace(long start, long length, std::u32string_view with);
  std::u32string chars_;
  std::vector<Color> colors_;
  std::vector<bool> bold_;
  long selStart_ = 0, selLength_ = 0;
  Color typingColor_ = vbWindowText;
  bool typingBold_ = false;
  bool locked_ = false;
};

}  // namespace forms
