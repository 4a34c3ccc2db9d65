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

//     storage   type  name       default  setter rule
#define FORMS_RICHTEXTBOX_PROPERTIES(X)             \
  X(Computed, ,     Text,      ,        )            \
  X(Computed, ,     SelStart,  ,        )            \
  X(Computed, ,     SelLength, ,        )            \
  X(Computed, ,     SelText,   ,        )            \
  X(Computed, ,     SelColor,  ,        )            \
  X(Computed, ,     SelBold,   ,        )            \
  X(Stored,   bool, Locked,    false,   Plain())

class RichTextBox : public Control {
 public:
  RichTextBox(Form& form, std::string name, Control* container = nullptr);
  FORMS_PROPERTY_ACCESSORS(FORMS_RICHTEXTBOX_PROPERTIES)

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
  FORMS_PROPERTY_STORAGE(FORMS_RICHTEXTBOX_PROPERTIES)
};

}  // namespace forms
