// Key texts of any bytes through the SendKeys notation: parsing ends with keystrokes or the
// runtime's error, never more keystrokes than the bound, and the keys reach a form's text box
// through the whole key pipeline.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "forms/controls.h"
#include "forms/error.h"
#include "forms/form.h"
#include "forms/keys.h"
#include "forms/runtime.h"

namespace {

class KeyForm : public forms::Form {
 public:
  KeyForm() : Form("frmKeys") { Text1.SetMaxLength(64); }
  forms::TextBox Text1{*this, "Text1"};
  forms::CommandButton cmdOK{*this, "cmdOK"};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view keys(reinterpret_cast<const char*>(data), size);
  try {
    if (forms::ParseKeys(keys).size() > forms::kMaxKeystrokes) std::abort();
  } catch (const forms::Error&) {
    return 0;
  }
  forms::Runtime rt;
  KeyForm form;
  form.Show();
  try {
    form.SendKeys(keys);
    form.TypeText(keys);
  } catch (const forms::Error&) {
  }
  if (form.Text1.Text().size() > 64 * 4) std::abort();  // MaxLength counts characters
  return 0;
}
