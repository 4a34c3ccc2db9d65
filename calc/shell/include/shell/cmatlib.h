// CMatLib: a list of materials with their properties read from a material data file of the
// standard-part data library (one part per material, one variable per property).
#pragma once

#include <cstdint>
#include <string>

class CMatLib {
public:
    CMatLib() = default;
    // Closes the data handle when one is still open (the process stays).
    ~CMatLib();
    CMatLib(const CMatLib&) = delete;
    CMatLib& operator=(const CMatLib&) = delete;

    // Opens the material data file with the language and the units (standard "U" + units in
    // lower case). A failing step is reported (unless in quiet mode), leaves nothing open and
    // answers false.
    bool Init(const std::string& file, const std::string& language, const std::string& units);
    // The number of materials, asked from the library on the first call only.
    int16_t GetMatCount();
    // The property's value of material index; false (value unchanged) when index is above the
    // count. A property the material does not have gives an empty value.
    bool GetMatProperty(int16_t index, const std::string& property, std::string& value);
    // Cuts the text before its first NUL; no blanks are removed.
    static void STR_TrimSZString(std::string& text);

private:
    // Code 1 passes; any other code shows "(CMatLib) Error in calling: <function> (return <code>)".
    bool CheckResult(int16_t code, const std::string& function);

    std::string units_;
    int32_t process_ = 0;
    int16_t handle_ = 0;      // nothing open while 0 or less
    int16_t count_ = -1;      // -1: not asked yet
};
