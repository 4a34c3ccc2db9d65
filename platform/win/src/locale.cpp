// The user's locale: English (United States) texts, with the decimal and digit grouping symbols
// that the user set under HKCU "Control Panel\International" (as the regional settings do).
#include <cstring>
#include <optional>
#include <string>

#include "win/registry.h"
#include "win/version.h"

namespace {

constexpr const char* kInternational = "Control Panel\\International";
// Windows keeps these symbols to three characters.
constexpr size_t kMaxSymbol = 3;

// The user's symbol from the registry, or the default when it is absent, empty or too long.
std::string userSymbol(const char* valueName, const char* fallback) {
  std::optional<std::string> v = win::regGetString(HKEY_CURRENT_USER, kInternational, valueName);
  if (!v || v->empty() || v->size() > kMaxSymbol) return fallback;
  return *v;
}

}  // namespace

int GetLocaleInfo(LCID, LCTYPE LCType, LPSTR lpLCData, int cchData) {
  std::string text;
  switch (LCType & 0xFFFF) {
    case LOCALE_ILANGUAGE: text = "0409"; break;
    case LOCALE_SLANGUAGE: text = "English (United States)"; break;
    case LOCALE_SENGLANGUAGE: text = "English"; break;
    case LOCALE_SABBREVLANGNAME: text = "ENU"; break;
    case LOCALE_SCOUNTRY: text = "United States"; break;
    case LOCALE_SENGCOUNTRY: text = "United States"; break;
    case LOCALE_SLIST: text = ","; break;
    case LOCALE_SDECIMAL: text = userSymbol("sDecimal", "."); break;
    case LOCALE_STHOUSAND: text = userSymbol("sThousand", ","); break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return 0;
  }
  int needed = static_cast<int>(text.size()) + 1;
  if (cchData == 0) return needed;
  if (!lpLCData || cchData < needed) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(lpLCData, text.c_str(), static_cast<size_t>(needed));
  return needed;
}
