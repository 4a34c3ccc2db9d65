// CMultiLngValue: the keyed list of texts per language code.

#include "materials/multi_lng_value.h"

// Keeps one text per language in a list that is searched from the front. The setter overwrites a
// matching entry or appends a new one, so it adds no second entry for a code; codes match with
// case, and a missing language reads as an empty text.
std::string CMultiLngValue::value(const std::string& Language) const {
    for (const auto& [key, text] : pairs_)
        if (key == Language) return text;
    return {};
}

void CMultiLngValue::value(const std::string& Language, const std::string& newValue) {
    for (auto& [key, text] : pairs_) {
        if (key == Language) {
            text = newValue;
            return;
        }
    }
    pairs_.emplace_back(Language, newValue);
}

// Replaces the text when the language is already there, so the result is true for a repeated
// language too.
bool CMultiLngValue::AddValue(const std::string& newValue, const std::string& Language, bool) {
    value(Language, newValue);
    return true;
}

void CMultiLngValue::Clear() { pairs_.clear(); }

bool CMultiLngValue::Exists(const std::string& Language) const {
    for (const auto& pair : pairs_)
        if (pair.first == Language) return true;
    return false;
}
