// Lists as the material database passes them: texts split by the shell's list rule (trimmed
// entries, empty entries kept) into vectors, and joined back.
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "shell/strings_utils.h"

namespace matlists {

inline std::vector<std::string> Split(const std::string& text, const char* separator) {
    TextArray items;
    std::vector<std::string> list;
    const long count = StringsUtils::GetArrayFromList(text, items, separator);
    for (long i = 1; i <= count; ++i) list.push_back(std::move(items(i)));
    return list;
}

inline std::string Join(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) text += (i > 0 ? separator : "") + items[i];
    return text;
}

inline bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace matlists
