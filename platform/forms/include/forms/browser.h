// The web browser control: it shows the page of a URL or file. Headless, it keeps the location
// and, for a local file, the text it read; each navigation is recorded (kind "browser").
#pragma once

#include <string>
#include <string_view>

#include "forms/control.h"

namespace forms {

// Navigate2 flags used.
enum BrowserNavigateFlags { navNoHistory = 2, navNoReadFromCache = 4, navNoWriteToCache = 8 };

class WebBrowser : public Control {
 public:
  WebBrowser(Form& form, std::string name, Control* container = nullptr);

  // Shows the page at url (a file path or a URL); a file that cannot be read shows no text.
  void Navigate2(std::string_view url, int flags = 0);
  const std::string& LocationURL() const { return location_; }
  // The text of the page shown ("" for a URL that is not a local file).
  const std::string& DocumentText() const { return text_; }

  Event<> OnNavigateComplete2;

 private:
  std::string location_;
  std::string text_;
};

}  // namespace forms
