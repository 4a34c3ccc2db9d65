// Lookups over the current data file of the standard-part data library: variable indices, a
// variable's value in the current part, whether a variable exists, and the part whose key values
// equal those stored in a protocol (so that a loaded beam finds its standard section again
// whatever length the user gave the element).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the lookups ask of the data library's current data file (parts and key variables are
// numbered from 1; an unavailable library answers 0 and empty texts).
class SectionData {
public:
    virtual ~SectionData() = default;
    virtual int VarIndex(const std::string& name) = 0;
    virtual std::string VarValue(int index) = 0;
    virtual std::string VarType(int index) = 0;
    virtual int KeyVarCount() = 0;
    virtual std::string KeyVarName(int i) = 0;
    virtual std::string KeyVarValue(int i) = 0;
    virtual int PartCount() = 0;
    virtual void SetCurrentPart(int row) = 0;
};

namespace Database {

// indices[i] = the index of names[i] (0 when the data file does not know it), i = 1..count.
void GetVarIndices(SectionData& data, int count, const std::vector<std::string>& names, std::vector<int>& indices);
// The value of a known variable in the current part; false (value untouched) otherwise.
bool TryGetVarValue(SectionData& data, const std::string& name, std::string& value);
bool HasVariable(SectionData& data, const std::string& name);
// The first part whose key values equal the protocol's values of the key variables, lengths
// other than the first key skipped; 0 when none does (or there are no key variables).
// protocolValue(name) is the protocol's number of that data parameter.
int16_t FindPartByKeyValues(SectionData& data, const std::function<double(const std::string&)>& protocolValue);

}  // namespace Database
