// Answer files of the calculation host, of any bytes: a file is read or refused naming the line;
// every answer read, written back in its SPEC form, reads as the same answer.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "answers.h"
#include "xavcomm/protocol.h"

namespace {

std::string specOf(const calchost::MeasureAnswer& a) {
    switch (a.kind) {
        case 0: return "length=" + a.value;
        case 1: return "polyline=" + a.points;
        case 2: return "point=" + a.x + "," + a.y;
        default: return "none";
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    auto answers = calchost::parseAnswerFile(text, &why);
    if (!answers) {
        if (why.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    for (const auto& a : *answers) {
        auto again = calchost::parseAnswer(specOf(a));
        if (!again || again->describe() != a.describe()) std::abort();
        xavcomm::Protocol protocol;
        a.writeTo(protocol);
    }
    return 0;
}
