// UI scripts of any bytes run against a small form: every line is carried out or refused with
// the runtime's error; nothing crashes, hangs or writes files (the form holds no picture, so
// save-picture is refused, and no wait condition is registered, so "wait" cannot idle).
#include <cstdint>
#include <string_view>

#include "forms/controls.h"
#include "forms/error.h"
#include "forms/form.h"
#include "forms/runtime.h"
#include "forms/uiscript.h"
#include "win/recorder.h"

namespace {

class ScriptForm : public forms::Form {
 public:
  ScriptForm() : Form("frmMain") {
    Combo1.AddItem("M10");
    Combo1.AddItem("M12");
    List1.AddItem("steel");
    Text1.SetMaxLength(16);
    Text1.OnKeyPress = [](int& k) {
      if (k == 'x') k = 0;
    };
    cmdOK.OnClick = [this] { Hide(); };
  }
  forms::TextBox Text1{*this, "Text1"};
  forms::ComboBox Combo1{*this, "Combo1"};
  forms::ListBox List1{*this, "List1"};
  forms::CheckBox Check1{*this, "Check1"};
  forms::OptionButton Option1{*this, "Option1"};
  forms::HScrollBar HScroll1{*this, "HScroll1"};
  forms::Slider Slider1{*this, "Slider1"};
  forms::CommandButton cmdOK{*this, "cmdOK"};
  forms::Label Label1{*this, "Label1"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  forms::Runtime rt;
  ScriptForm form;
  forms::UiScript script(rt);
  script.Load(text);
  try {
    script.Run();
  } catch (const forms::Error&) {
  }
  win::answers().clear();
  win::recorder().clear();
  return 0;
}
