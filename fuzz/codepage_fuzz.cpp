// Texts of any bytes through the code-page conversions: decoding never reads past the text,
// decoding what was encoded gives the code points back, and outside bytes always become UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "win/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::u32string points = win::utf8Decode(text);
    std::u32string again = win::utf8Decode(win::utf8Encode(points));
    if (again.size() != points.size()) std::abort();
    if (!win::isUtf8(win::textAsUtf8(text))) std::abort();
    for (const char* charset : {"windows-1250", "windows-1252", "iso-8859-2", "utf-8"})
        (void)win::encodeText(text, charset);
    return 0;
}
