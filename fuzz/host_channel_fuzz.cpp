// Bytes arriving on the host channel, in any split: every complete line decodes to a message that
// encodes to a line decoding to the same message; an unfinished line waits for more bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "pylarn/wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The same bytes whole and in two pieces give the same messages.
    std::string whole = bytes;
    const std::vector<pylarn::Message> messages = pylarn::decode(whole);
    std::string pending = bytes.substr(0, size / 2);
    std::vector<pylarn::Message> split = pylarn::decode(pending);
    pending += bytes.substr(size / 2);
    for (auto& m : pylarn::decode(pending)) split.push_back(std::move(m));
    if (split.size() != messages.size() || pending != whole) std::abort();
    for (size_t i = 0; i < messages.size(); ++i) {
        if (split[i].fields != messages[i].fields) std::abort();
        std::string line = pylarn::encode(messages[i]);
        std::vector<pylarn::Message> again = pylarn::decode(line);
        if (again.size() != 1 || again[0].fields != messages[i].fields || !line.empty()) std::abort();
    }
    return 0;
}
