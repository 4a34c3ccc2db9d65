// CInfoPics: the error and help marker lists (one family of operations on two lists).

#include "assistant/info_pics.h"

#include <limits>

#include "forms/winproc.h"
#include "win/paths.h"

// Names are compared without regard to case. Remove clears the name of a freed entry, so it no
// longer matches the variable it once held.
bool CInfoPics::Has(const std::vector<CInfoPic>& list, const std::string& varName) {
    for (const CInfoPic& pic : list)
        if (win::equalsNoCase(pic.VarName, varName)) return true;
    return false;
}

// Puts the marker into the first freed entry, or a new one at the end, and returns its number,
// which is the position plus 1. With a, b and c at 1, 2 and 3, removing b and adding d gives d the
// number 2. A name already listed returns false and leaves index unchanged.
bool CInfoPics::Add(std::vector<CInfoPic>& list, int16_t& index, const std::string& varName, forms::Control* control,
                    const std::string& id, forms::Control* frameCtrl) {
    if (Has(list, varName)) return false;
    size_t position = 0;
    while (position < list.size() && !list[position].IsEmptyField) ++position;
    if (position == list.size()) {
        // Numbers are int16_t, so the list stops at 32767 entries instead of overflowing.
        if (list.size() >= static_cast<size_t>(std::numeric_limits<int16_t>::max())) return false;
        list.emplace_back();
    }
    CInfoPic& pic = list[position];
    pic.IndexNum = static_cast<int16_t>(position + 1);
    pic.CtrlName = control;
    pic.FrameName = frameCtrl;
    pic.IDName = id;
    pic.VarName = varName;
    pic.IsEmptyField = false;
    index = pic.IndexNum;
    return true;
}

// The entry is marked as free but stays in the vector, since erasing it would shift the later
// entries away from their numbers. The caller gets the old number through index, which is
// unchanged when the name is not found.
bool CInfoPics::Remove(std::vector<CInfoPic>& list, const std::string& varName, int16_t& index) {
    for (CInfoPic& pic : list) {
        if (pic.IsEmptyField || !win::equalsNoCase(pic.VarName, varName)) continue;
        index = pic.IndexNum;
        pic.IsEmptyField = true;
        pic.IndexNum = 0;
        pic.IDName.clear();
        pic.VarName.clear();
        return true;
    }
    return false;
}

bool CInfoPics::Find(const std::vector<CInfoPic>& list, int16_t index, forms::Control*& control, std::string& id,
                     std::string& varName, forms::Control*& frameCtrl) {
    // Freed entries carry the number 0, so a search for 0 would otherwise return one of them.
    if (index == 0) return false;
    for (const CInfoPic& pic : list) {
        if (pic.IndexNum != index) continue;
        control = pic.CtrlName;
        id = pic.IDName;
        varName = pic.VarName;
        frameCtrl = pic.FrameName;
        return true;
    }
    return false;
}

bool CInfoPics::AddErrorPic(int16_t& index, const std::string& varName, forms::Control* control, const std::string& id,
                            forms::Control* frameCtrl) {
    return Add(errors_, index, varName, control, id, frameCtrl);
}

bool CInfoPics::RemoveErrorPic(const std::string& varName, int16_t& index) { return Remove(errors_, varName, index); }

bool CInfoPics::GetPicErrorPropertyByIndex(int16_t index, forms::Control*& control, std::string& id,
                                           std::string& varName, forms::Control*& frameCtrl) const {
    return Find(errors_, index, control, id, varName, frameCtrl);
}

bool CInfoPics::AddHelpPic(int16_t& index, const std::string& varName, forms::Control* control, const std::string& id,
                           forms::Control* frameCtrl) {
    return Add(helps_, index, varName, control, id, frameCtrl);
}

bool CInfoPics::RemoveHelpPic(const std::string& varName, int16_t& index) { return Remove(helps_, varName, index); }

bool CInfoPics::GetPicHelpPropertyByIndex(int16_t index, forms::Control*& control, std::string& id,
                                          std::string& varName, forms::Control*& frameCtrl) const {
    return Find(helps_, index, control, id, varName, frameCtrl);
}

// Here the vectors really shrink, so numbering starts again at 1.
bool CInfoPics::RemoveAll() {
    errors_.clear();
    helps_.clear();
    return true;
}

// The first entry with this window handle decides; procId is left alone when there is none.
bool CInfoPics::GetProcOldItemPic(int32_t ihwnd, int32_t& procId) const {
    for (const CInfoPic& pic : errors_) {
        if (pic.hWnd != ihwnd) continue;
        procId = pic.ItemProcID;
        return true;
    }
    return false;
}

void CInfoPics::TerminateAllPicProcesses() {
    for (const CInfoPic& pic : errors_) {
        int32_t proc = 0;
        // Handle 0 means the entry has no window to restore. For the others the stored procedure
        // is set again as the window's procedure.
        if (pic.hWnd != 0 && GetProcOldItemPic(pic.hWnd, proc)) forms::SetWindowProc(pic.hWnd, proc);
    }
}
