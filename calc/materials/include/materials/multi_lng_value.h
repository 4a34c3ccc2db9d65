// CMultiLngValue: an ordered list of (key, text) pairs, one text per language code.
// Keys are compared exactly (case counts); a key occurs at most once; pairs are only
// added or changed, never removed one by one.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CMultiLngValue {
public:
    // The text stored under Language, or an empty text when the key is not stored.
    std::string value(const std::string& Language) const;
    // Replaces the text of Language, or appends the pair when the key is not stored yet.
    void value(const std::string& Language, const std::string& newValue);
    // Stores newValue under Language as value() does; bShowmsg has no effect. Always true.
    bool AddValue(const std::string& newValue, const std::string& Language, bool bShowmsg = false);
    void Clear();
    // True when a pair with the key is stored (also with an empty text).
    bool Exists(const std::string& Language) const;

private:
    std::vector<std::pair<std::string, std::string>> pairs_;  // in the order of adding
};
