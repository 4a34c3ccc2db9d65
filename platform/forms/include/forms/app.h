// The App, Screen and Clipboard objects of the runtime. App holds the program's name, folder,
// title and version (name, folder and the version information's version, copyright, company and
// product from the program file by default; the program sets what it knows). Screen
// is a fixed 1280 x 1024 pixel screen at 15 twips per pixel. Clipboard is the Windows stand-in's
// clipboard seen through the runtime's methods.
#pragma once

#include <string>
#include <string_view>

namespace forms {

class Form;
class Control;

class AppObject {
 public:
  AppObject();
  const std::string& Path() const { return path_; }           // Windows form, no trailing "\"
  void SetPath(std::string p) { path_ = std::move(p); }
  const std::string& EXEName() const { return exeName_; }     // without extension
  void SetEXEName(std::string n) { exeName_ = std::move(n); }
  const std::string& Title() const { return title_; }
  void SetTitle(std::string t) { title_ = std::move(t); }
  int Major() const { return major_; }
  int Minor() const { return minor_; }
  int Revision() const { return revision_; }
  void SetVersion(int major, int minor, int revision);
  bool PrevInstance() const { return prevInstance_; }
  void SetPrevInstance(bool p) { prevInstance_ = p; }
  const std::string& CompanyName() const { return companyName_; }
  void SetCompanyName(std::string s) { companyName_ = std::move(s); }
  const std::string& ProductName() const { return productName_; }
  void SetProductName(std::string s) { productName_ = std::move(s); }
  const std::string& FileDescription() const { return fileDescription_; }
  void SetFileDescription(std::string s) { fileDescription_ = std::move(s); }
  const std::string& LegalCopyright() const { return legalCopyright_; }
  void SetLegalCopyright(std::string s) { legalCopyright_ = std::move(s); }
  const std::string& Comments() const { return comments_; }
  void SetComments(std::string s) { comments_ = std::move(s); }
  const std::string& HelpFile() const { return helpFile_; }
  void SetHelpFile(std::string s) { helpFile_ = std::move(s); }

 private:
  std::string path_, exeName_, title_;
  int major_ = 1, minor_ = 0, revision_ = 0;
  bool prevInstance_ = false;
  std::string companyName_, productName_, fileDescription_, legalCopyright_, comments_, helpFile_;
};

class ScreenObject {
 public:
  static constexpr int kPixelsWide = 1280;
  static constexpr int kPixelsHigh = 1024;
  double TwipsPerPixelX() const { return 15; }
  double TwipsPerPixelY() const { return 15; }
  double Width() const { return kPixelsWide * 15.0; }
  double Height() const { return kPixelsHigh * 15.0; }
  int MousePointer() const;
  void SetMousePointer(int p);
  Form* ActiveForm() const;
  Control* ActiveControl() const;
};

// Clipboard format numbers of the runtime.
enum ClipboardFormat { vbCFText = 1, vbCFBitmap = 2, vbCFDIB = 8, vbCFRTF = -16639 };

class ClipboardObject {
 public:
  void Clear();
  void SetText(std::string_view text, int format = vbCFText);
  std::string GetText(int format = vbCFText) const;
  bool GetFormat(int format) const;
};

// The objects of the current runtime.
AppObject& App();
ScreenObject& Screen();
ClipboardObject& Clipboard();

}  // namespace forms
