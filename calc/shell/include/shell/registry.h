// Registry: thin operations on registry keys and values of the calculation programs. Roots are
// HKEY_CURRENT_USER or HKEY_LOCAL_MACHINE; a key is a path below the root. Values are read
// whole; a string value read back loses its leading blanks and ends at its first NUL.
#pragma once

#include <cstdint>
#include <string>

#include "win/registry.h"

namespace Registry {

// Opens or creates the key and writes the text as a string value.
void SetStringValue(HKEY root, const std::string& key, const std::string& name, const std::string& text);
// SplitValuePath, then SetStringValue.
void SaveString(HKEY root, const std::string& key, const std::string& name, const std::string& text);
// Opens or creates the key and writes the 32-bit value; true when written.
bool SetDWordValue(HKEY root, const std::string& key, const std::string& name, uint32_t value);
// Empty when the key cannot be opened or the value is missing.
std::string GetStringValue(HKEY root, const std::string& key, const std::string& name);
// SplitValuePath, then GetStringValue.
std::string GetString(HKEY root, const std::string& key, const std::string& name);
// Moves a sub-path ("Font\Name") from the name into the key.
void SplitValuePath(std::string& key, std::string& name);
// True when the key opens and a 4-byte value is read into value.
bool GetDWordValue(HKEY root, const std::string& key, const std::string& name, uint32_t& value);
bool KeyExists(HKEY root, const std::string& key);

}  // namespace Registry
