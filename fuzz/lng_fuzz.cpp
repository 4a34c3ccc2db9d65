// Message files (.lng) of any bytes, read in a language of their own and in English: the reading
// ends early or fills a table whose size stays a multiple of 10 within 16-bit message numbers.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/multimsg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* language : {"EN", "CZ", "de"}) {
        MultiMsg::MessageTable table;
        int number = 0;
        (void)MultiMsg::ReadMessageText(table, language, text, &number);
        if (table.empty() || table.size() > 32771 || (table.size() - 1) % 10 != 0) std::abort();
    }
    return 0;
}
