// CMultiLngValue: the keyed list of texts per language code.

#include "materials/multi_lng_value.h"

std::string CMultiLngValue::value(const std::string& Language) const {
    for (const auto& [key, text] : mPairs)
        if (key == Language) return text;
    return {};
}

void CMultiLngValue::value(const std::string& Language, const std::string& newValue) {
    for (auto& [key, text] : mPairs) {
        if (key == Language) {
            text = newValue;
            return;
        }
    }
    mPairs.emplace_back(Language, newValue);
}

bool CMultiLngValue::AddValue(const std::string& newValue, const std::string& Language, bool) {
    value(Language, newValue);
    return true;
}

void CMultiLngValue::Clear() { mPairs.clear(); }

bool CMultiLngValue::Exists(const std::string& Language) const {
    for (const auto& pair : mPairs)
        if (pair.first == Language) return true;
    return false;
}
