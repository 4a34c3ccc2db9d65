// The standard-part data library on the program's open data handle, as the beam uses it: the
// section lookups' questions, the current part by key and by row, the variables of the current
// part written into a protocol, and a variable set by name. Errors are swallowed: a library that
// is not there answers 0 and empty texts.
#pragma once

#include <string>

#include "beam/section_lookup.h"

namespace forms {
class ComboBox;
}

class SectionLibrary : public SectionData {
public:
    int VarIndex(const std::string& name) override;
    std::string VarValue(int index) override;
    std::string VarType(int index) override;
    int KeyVarCount() override;
    std::string KeyVarName(int i) override;
    std::string KeyVarValue(int i) override;
    int PartCount() override;
    void SetCurrentPart(int row) override;

    virtual std::string CurrentPartKey();
    virtual void SetCurrentPartKey(const std::string& key);
    virtual int CurrentPartIndex();
    // Every variable of the current part as a data parameter: name, value and unit.
    virtual void WriteSectionVars(const std::string& protocol);
    virtual void SetVarValue(const std::string& name, const std::string& value);
    virtual std::string VarValueByName(const std::string& name);

    // The data file by its key ("XavData|ipe.cbf"), the standard and the language.
    void SetDataFile(const std::string& key);
    void SetStandard(const std::string& standard);
    void SetLanguage(const std::string& language);
    // A keyword of the data file ("CalcList"); empty when the file has none.
    std::string KeyWord(const std::string& name);
    virtual int VarCount();
    virtual std::string VarName(int index);
    virtual std::string VarSymbol(int index);
    virtual std::string VarDescript(int index);
    virtual std::string VarUnit(int index);
    // The named variable's list values of the current part into the box, in order; the default
    // value's leading ">" becomes a blank.
    void FillVarList(forms::ComboBox& list, const std::string& name);
};
