// Protocol texts and calculation files of any bytes: a text is read or refused with a reason, and
// what was read is written back as a text that reads back to the same protocol.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "xavcomm/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto protocol = xavcomm::Protocol::fromText(text, &why);
    if (!protocol) {
        if (why.empty()) std::abort();
        return 0;
    }
    const std::string written = protocol->toText();
    auto again = xavcomm::Protocol::fromText(written);
    if (!again || again->toText() != written) std::abort();
    return 0;
}
