// frmExtDB: "Select existing shaft from database". The stored shafts of the program folder (a
// calculation file "...SHAFT<number>.cal" with its picture, the same name with ".bmp") are
// listed as thumbnails with their part numbers, the clicked one's data beside the current
// shaft's, and "Replace" loads it into the current calculation. A maintenance function, shown
// after its access code is typed, stores the current shaft with its picture.
#pragma once

#include <string>
#include <vector>

#include "forms/comctl.h"
#include "forms/controls.h"
#include "forms/dialogs.h"
#include "forms/form.h"
#include "forms/picture.h"
#include "forms/picturebox.h"
#include "shaft/calculation.h"

namespace ExtDB {

struct StoredShaft {
    std::string partNumber;  // the file name upper-cased without "SHAFT" and ".CAL"
    std::string file;        // the real file name, as the folder holds it
};

// The stored shafts among the file names (a name may hold any character a file name takes, a
// comma too), ascending by the part number's numeric value (one that is not a number counts as 0),
// those whose part number contains the filter (the empty filter keeps all).
std::vector<StoredShaft> ListStoredShafts(const std::vector<std::string>& files, const std::string& filter);
// The picture file of a calculation file: its extension (any case) replaced by ".bmp", or
// ".bmp" added when it has none.
std::string PictureFileOf(const std::string& calcFile);
// The picture stretched to width x height; a missing or unreadable file gives a white one.
forms::Picture LoadThumbnail(const std::string& path, int width, int height);
// What the browser shows of a stored shaft, read whole: its element count (#xavCount, a whole
// number 1 - 25), its length (the sum of l_1 .. l_n, each a number above 0), its mass and
// material; `damage` names the first key that does not read so ("[Data] l_1 = abc (...)"),
// and then nothing else is taken.
struct StoredShaftData {
    int count = 0;
    double length = 0;
    std::string mass, material;
    std::string damage;
};
StoredShaftData ReadStoredShaft(const std::string& protocol);
// The next state of the "similarity" display: 7 -> 8 -> 9 -> 7, anything else -> 8.
int NextSimilarity(int state);

}  // namespace ExtDB

class frmExtDB : public forms::Form {
public:
    // `materialText` is the material as the main window shows it.
    frmExtDB(ShaftModel& model, ShaftResults& results, std::function<std::string()> materialText);

    // Fills the current shaft's frame.
    void FillCurrInfo();
    // Fills the list with the stored shafts whose part number contains the filter.
    void LoadPictures(const std::string& filter);
    // Fills the stored shaft's frame from the protocol that holds it.
    void FillDBItemInfo(const std::string& protocol);
    // The selected stored shaft replaces the current calculation.
    void Replace();
    // Stores the current shaft as a calculation file with its picture (BMP).
    void SaveFile();

    // Set by every step button; the main window shows the form no more once it is set.
    static inline bool ExtDBFinished = false;

    forms::Frame Frame2, Frame1;
    forms::PictureBox PictureShaft, pctLoad;
    forms::ControlArray<forms::TextBox> txtValueCurr, txtValue;
    forms::CommandButton Command1, Command2;
    forms::Slider Slider1;
    forms::ListView lsvDB;
    forms::ImageList ImgList;
    forms::ComboBox Combo1;
    forms::ControlArray<forms::CommandButton> cmdNav;
    forms::CommonDialog cdl;

private:
    void ItemClick(forms::ListItem& item);
    void KeyPress(int& key);
    std::string SelectedFile();

    ShaftModel& model_;
    ShaftResults& results_;
    std::function<std::string()> materialText_;
    std::string saveFileName_;
    std::string keyBuffer_;
    int similarity_ = 0;
};
