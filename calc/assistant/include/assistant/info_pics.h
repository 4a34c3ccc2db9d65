// CInfoPic and CInfoPics: the records of the assistant's markers, the small pictures beside input
// controls that point at an error (error markers) or at help (help markers). Each list keeps
// one record a variable name; a removed record is freed and reused by the next addition, so a
// marker's index (also the element index of its picture) stays small.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace forms {
class Control;
}

// One marker record; IndexNum 0 and empty names in a freed record.
struct CInfoPic {
    int16_t IndexNum = 0;
    forms::Control* CtrlName = nullptr;  // the input control
    std::string IDName;                  // the control id log entries carry ("txtcheck": the check field)
    std::string VarName;
    bool IsEmptyField = false;
    forms::Control* FrameName = nullptr;  // the container of the input control
    int32_t hWnd = 0;
    int32_t ItemProcID = 0;               // the window procedure hWnd had before
};

class CInfoPics {
public:
    // Adds a record for a variable (none yet for it, any case) and gives its index: the first
    // free record's position, else a new last position.
    bool AddErrorPic(int16_t& index, const std::string& varName, forms::Control* control, const std::string& id,
                     forms::Control* frameCtrl);
    // Frees the record of a variable and gives its index.
    bool RemoveErrorPic(const std::string& varName, int16_t& index);
    bool GetPicErrorPropertyByIndex(int16_t index, forms::Control*& control, std::string& id, std::string& varName,
                                    forms::Control*& frameCtrl) const;
    // Records in the list, free ones included.
    int16_t GetPicErrorCount() const { return static_cast<int16_t>(errors_.size()); }

    bool AddHelpPic(int16_t& index, const std::string& varName, forms::Control* control, const std::string& id,
                    forms::Control* frameCtrl);
    bool RemoveHelpPic(const std::string& varName, int16_t& index);
    bool GetPicHelpPropertyByIndex(int16_t index, forms::Control*& control, std::string& id, std::string& varName,
                                   forms::Control*& frameCtrl) const;
    int16_t GetPicHelpCount() const { return static_cast<int16_t>(helps_.size()); }

    // Empties both lists.
    bool RemoveAll();
    // The previous window procedure kept for a window of the error list.
    bool GetProcOldItemPic(int32_t ihwnd, int32_t& procId) const;
    // Gives the windows of the error records their previous procedures back.
    void TerminateAllPicProcesses();
    // The error list's records (for the window handles and procedures kept with them).
    std::vector<CInfoPic>& ErrorRecords() { return errors_; }

private:
    static bool Has(const std::vector<CInfoPic>& list, const std::string& varName);
    static bool Add(std::vector<CInfoPic>& list, int16_t& index, const std::string& varName, forms::Control* control,
                    const std::string& id, forms::Control* frameCtrl);
    static bool Remove(std::vector<CInfoPic>& list, const std::string& varName, int16_t& index);
    static bool Find(const std::vector<CInfoPic>& list, int16_t index, forms::Control*& control, std::string& id,
                     std::string& varName, forms::Control*& frameCtrl);

    std::vector<CInfoPic> errors_;
    std::vector<CInfoPic> helps_;
};
