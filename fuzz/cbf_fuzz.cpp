// Data files of the standard-part library and their formulas, of any bytes: a file is read or
// refused with a reason; every formula of a file read, and the whole input taken as one formula,
// evaluates to a value or fails, however deep it nests.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "xavcbf/datafile.h"
#include "xavcbf/library.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto lookup = [](std::string_view name) -> std::optional<double> {
        if (name.empty() || name.size() > 3) return std::nullopt;
        return static_cast<double>(name.size());
    };
    (void)cbf::evaluate(text, lookup);
    std::string why;
    auto file = cbf::DataFile::parse(text, &why);
    if (!file) {
        if (why.empty()) std::abort();
        return 0;
    }
    for (const auto& [name, expression] : file->items("Formulas")) (void)cbf::evaluate(expression, lookup);
    (void)file->variables("");
    return 0;
}
