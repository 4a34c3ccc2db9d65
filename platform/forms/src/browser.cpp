// The web browser control.
#include "forms/browser.h"

#include "win/files.h"
#include "win/recorder.h"

namespace forms {

// Stands in for a web browser: navigation keeps the address, loads a local file's text and records
// the request.
WebBrowser::WebBrowser(Form& form, std::string name, Control* container)
    : Control(form, std::move(name), container, ControlKind::WebBrowser) {}

void WebBrowser::Navigate2(std::string_view url, int flags) {
  location_ = std::string(url);
  text_.clear();
  if (location_.find("://") == std::string::npos) win::readFile(location_, text_);
  win::recorder().record("browser", {{"control", Name()}, {"url", location_}, {"flags", std::to_string(flags)}});
  // Raised last, so a handler finds the new location and text in place.
  OnNavigateComplete2();
}

}  // namespace forms
