// The stored-shaft browser.

#include "shaft/frm_ext_db.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "forms/app.h"
#include "shaft/geometry.h"
#include "shaft/shaft_picture.h"
#include "shell/calc_files.h"
#include "shell/common.h"
#include "shell/exact_numbers.h"
#include "shell/refusal.h"
#include "shell/multimsg.h"
#include "shell/protocol.h"
#include "shell/settings.h"
#include "shell/strings_utils.h"
#include "shell/tools0.h"
#include "forms/error.h"
#include "vbrt/numtext.h"
#include "vbrt/strings.h"
#include "win/files.h"

namespace {

constexpr const char* kAccessCode = "HUMKESWINF";
// For display only. File names, the filter and the sorting use the part number without it.
constexpr const char* kPartPrefix = "3710-";
constexpr int kMsgStoredShaftName = 192;
constexpr long kSaveFlags = 0x8802;  // overwrite prompt, path must exist, no read-only return

// Searches from the start after each removal, so a match formed by joining the remains goes too.
// The text to remove must not be empty: it would be found forever and the loop would not end.
std::string RemoveAll(std::string text, const std::string& what) {
    for (size_t at; (at = text.find(what)) != std::string::npos;) text.erase(at, what.size());
    return text;
}

// "Shaft1234.cal" becomes "1234". The result is in upper case and cannot be turned back into the
// file name, which is why the name is kept beside it.
std::string PartNumberOf(const std::string& file) { return RemoveAll(RemoveAll(vbrt::UCase(file), "SHAFT"), ".CAL"); }

// The leading number of a text; 0 for one beyond the range of a number ("1e999"), as for text.
double NumberOrZero(const std::string& text) {
    // Caught here because this runs inside the sort's comparison, where an exception would abandon
    // the whole listing.
    try {
        return vbrt::Val(text);
    } catch (const vbrt::Error&) {
        return 0;
    }
}

}  // namespace

namespace ExtDB {

// Keeps the files whose part number contains the filter anywhere, so "20" also finds "1200". An
// empty filter keeps all named files.
std::vector<StoredShaft> ListStoredShafts(const std::vector<std::string>& files, const std::string& filter) {
    std::vector<StoredShaft> shafts;
    for (const std::string& file : files) {
        if (file.empty()) continue;
        StoredShaft shaft{PartNumberOf(file), file};
        if (shaft.partNumber.find(filter) != std::string::npos) shafts.push_back(shaft);
    }
    // Sorted by number, so 9 comes before 10. Part numbers without a leading number count as 0,
    // and equal ones keep the order in which the files were given.
    std::stable_sort(shafts.begin(), shafts.end(), [](const StoredShaft& a, const StoredShaft& b) {
        return NumberOrZero(a.partNumber) < NumberOrZero(b.partNumber);
    });
    return shafts;
}

// "a.cal" gives "a.bmp". SaveFile and LoadPictures both take the picture's name from here, which
// keeps the pair together.
std::string PictureFileOf(const std::string& calcFile) {
    size_t dot = calcFile.find_last_of('.');
    size_t slash = calcFile.find_last_of("\\/");
    // A dot before the last slash belongs to a folder, as in "x.y\shaft", so the extension is
    // added instead of replacing part of the path.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return calcFile + ".bmp";
    return calcFile.substr(0, dot) + ".bmp";
}

forms::Picture LoadThumbnail(const std::string& path, int width, int height) {
    // At least one pixel each way, and white from the start, so each early return below yields a
    // usable blank picture.
    forms::Picture thumb(std::max(width, 1), std::max(height, 1), forms::vbWhite);
    forms::Picture source;
    try {
        source = forms::LoadPicture(path);
    } catch (const std::exception&) {
        return thumb;
    }
    if (source.Empty() || source.Width() < 1 || source.Height() < 1) return thumb;
    // Each thumbnail pixel takes the mean of the source pixels it covers (a stretch to size).
    for (int y = 0; y < thumb.Height(); ++y) {
        // For 100 source rows and 30 thumbnail rows, row 1 covers source rows 3 to 5. When the
        // source is the smaller one the range could be empty; the max keeps one row in it, and so
        // n above 0 in the division below.
        int y0 = y * source.Height() / thumb.Height(), y1 = std::max(y0 + 1, (y + 1) * source.Height() / thumb.Height());
        for (int x = 0; x < thumb.Width(); ++x) {
            int x0 = x * source.Width() / thumb.Width(), x1 = std::max(x0 + 1, (x + 1) * source.Width() / thumb.Width());
            unsigned long sum[3] = {0, 0, 0}, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx, ++n) {
                    forms::Color c = source.Pixel(sx, sy);
                    // Red sits in the lowest byte, then green, then blue.
                    sum[0] += c & 0xFF, sum[1] += (c >> 8) & 0xFF, sum[2] += (c >> 16) & 0xFF;
                }
            thumb.SetPixel(x, y, forms::RGB(static_cast<int>(sum[0] / n), static_cast<int>(sum[1] / n),
                                            static_cast<int>(sum[2] / n)));
        }
    }
    return thumb;
}

// All or nothing: after a fault the result carries only the damage text, with no partial length or
// count. The protocol must be open.
StoredShaftData ReadStoredShaft(const std::string& protocol) {
    StoredShaftData data;
    Common::LoadFault fault;
    auto text = [&](const std::string& key) {
        std::string value;
        Protocol::GetDataParam(protocol, key, value, "ND", "");
        return vbrt::Trim(value);
    };
    // The key's number when `fits` takes it, else the fault naming the key.
    auto number = [&](const std::string& key, const std::function<bool(double)>& fits, const std::string& range) {
        const std::string t = text(key);
        const std::optional<double> v = ExactNumbers::FiniteNumber(t);
        if (!v || !fits(*v)) fault.Note("Data", key, t, range);
        return v.value_or(0);
    };
    // The count is checked against the model's limit before it bounds the loop, so a damaged count
    // cannot set off a huge number of key lookups.
    const double count = number(
        "#xavCount", [](double v) { return v >= 1 && v <= ShaftModel::kMaxOuterElements && v == std::floor(v); },
        "a whole number 1 - " + std::to_string(ShaftModel::kMaxOuterElements));
    // The loop ends at the first faulty length, so one bad element does not drag the rest of the
    // shaft through the check.
    for (int n = 1; fault.Empty() && n <= count; ++n)
        data.length += number("l_" + std::to_string(n), [](double v) { return v > 0; }, "a length above 0");
    // The mass is optional: an empty one is no fault, while a text that is present must be a
    // number. It is passed on as stored, not reformatted.
    data.mass = text("mass");
    if (fault.Empty() && !data.mass.empty()) number("mass", [](double v) { return v >= 0; }, "a mass of 0 or more");
    data.material = text("mat");
    if (!fault.Empty()) return StoredShaftData{0, 0, "", "", fault.Describe()};
    data.count = static_cast<int>(count);
    return data;
}

// Cycles 7, 8, 9 and back to 7; any other state goes to 8. The result depends on the previous
// value alone.
int NextSimilarity(int state) {
    switch (state) {
    case 7: return 8;
    case 8: return 9;
    case 9: return 7;
    default: return 8;
    }
}

}  // namespace ExtDB

// The model and results are held by reference and must outlive the form. The control arrays are
// created here with fixed indices, which FillCurrInfo and FillDBItemInfo rely on.
frmExtDB::frmExtDB(ShaftModel& model, ShaftResults& results, std::function<std::string()> materialText)
    : Form("frmExtDB"),
      Frame2(*this, "Frame2"),
      Frame1(*this, "Frame1"),
      PictureShaft(*this, "PictureShaft", &Frame2),
      pctLoad(*this, "pctLoad"),
      txtValueCurr(*this, "txtValueCurr"),
      txtValue(*this, "txtValue"),
      Command1(*this, "Command1"),
      Command2(*this, "Command2"),
      Slider1(*this, "Slider1", &Frame1),
      lsvDB(*this, "lsvDB"),
      ImgList(*this, "ImgList"),
      Combo1(*this, "Combo1"),
      cmdNav(*this, "cmdNav"),
      cdl(*this, "cdl"),
      model_(model),
      results_(results),
      materialText_(std::move(materialText)) {
    // Form properties load the form: they are set by its Load, when it is first shown.
    OnLoad = [this] {
        SetCaption("Select existing shaft from database");
        SetKeyPreview(true);
        FillCurrInfo();
        LoadPictures("");
    };
    Frame2.SetCaption("Current Shaft");
    Frame1.SetCaption("Existing Shaft");
    PictureShaft.Move(120, 240, 4800, 1800);
    PictureShaft.SetAutoRedraw(true);
    pctLoad.SetVisible(false);
    pctLoad.SetAutoRedraw(true);
    for (int i = 0; i <= 3; ++i) txtValueCurr.Create(i, &Frame2).SetLocked(true);
    for (int i = 0; i <= 5; ++i) txtValue.Create(i, &Frame1).SetLocked(true);
    Command1.SetCaption("Replace");
    Command2.SetCaption("Save Picture...");
    Command2.SetVisible(false);
    Slider1.SetMin(0);
    Slider1.SetMax(10);
    lsvDB.SetView(0);
    // The entries are part-number filters: choosing one, or typing another and pressing Enter,
    // fills the list again.
    Combo1.AddItem("20");
    Combo1.AddItem("50");
    cmdNav.Create(0);
    cmdNav.Create(2).SetCaption("< &Back");
    cmdNav.Create(3).SetCaption("&Next >");
    cmdNav(3).SetEnabled(false);
    cmdNav.Create(4).SetCaption("&Finish");

    OnKeyPress = [this](int& key) { KeyPress(key); };
    Combo1.OnClick = [this] { LoadPictures(Combo1.Text()); };
    Combo1.OnKeyPress = [this](int& key) {
        if (key == 13) LoadPictures(Combo1.Text());
    };
    lsvDB.OnItemClick = [this](forms::ListItem& item) { ItemClick(item); };
    Command1.OnClick = [this] { Replace(); };
    Command2.OnClick = [this] { SaveFile(); };
    // All navigation buttons do the same, whatever their caption: they mark the browser as
    // finished and close it.
    cmdNav.OnEach([this](forms::CommandButton& button) {
        button.OnClick = [this] {
            ExtDBFinished = true;
            Unload();
        };
    });
}

// Reads the model and results afresh, so it has to run again whenever the current shaft changes,
// as Replace does.
void frmExtDB::FillCurrInfo() {
    PictureShaftCanvas canvas(PictureShaft);
    Module1::DrawShaft(canvas, model_, ShaftView{});
    txtValueCurr(0).SetText(vbrt::CStr(Module1::GetShaftLength(model_)));
    txtValueCurr(1).SetText(std::to_string(model_.OuterCount));
    txtValueCurr(2).SetText(StringsUtils::FormatRounded(results_.ShaftMass, 3));
    // The callback may be empty; the material stored in the model is shown then.
    txtValueCurr(3).SetText(materialText_ ? materialText_() : model_.Material);
}

// Rebuilds the list and its thumbnails from the stored files that pass the filter.
void frmExtDB::LoadPictures(const std::string& filter) {
    lsvDB.Clear();
    lsvDB.SetSmallIcons(nullptr);
    ImgList.Clear();
    const std::string folder = Common::GetAppPath();
    // The hidden box serves as a measure: it is set to 61% of the shaft picture, and its inner
    // size in twips is then turned into pixels for the thumbnails.
    pctLoad.Move(pctLoad.Left(), pctLoad.Top(), PictureShaft.Width() * 0.61, PictureShaft.Height() * 0.61);
    const int width = static_cast<int>(std::nearbyint(pctLoad.ScaleWidth() / forms::Screen().TwipsPerPixelX()));
    const int height = static_cast<int>(std::nearbyint(pctLoad.ScaleHeight() / forms::Screen().TwipsPerPixelY()));
    int count = 0;
    std::string base = folder;
    if (base.empty() || base.back() != '\\') base += '\\';
    for (const ExtDB::StoredShaft& shaft : ExtDB::ListStoredShafts(win::listFiles(base + "*.cal", false), filter)) {
        // A stored shaft without its picture gets a blank thumbnail, not its neighbour's.
        ImgList.Add("", ExtDB::LoadThumbnail(folder + ExtDB::PictureFileOf(shaft.file), width, height));
        // The image list is attached only once it holds its first picture, and just once per
        // filling.
        if (!lsvDB.SmallIcons()) lsvDB.SetSmallIcons(&ImgList);
        // The count doubles as the one-based picture index. It stays right because one picture,
        // blank if need be, is added for each shaft.
        ++count;
        forms::ListItem& item = lsvDB.Add(-1, "", kPartPrefix + shaft.partNumber, count, count);
        // The list text shows only the part number, so the real file name is kept here for
        // SelectedFile.
        item.Tag = shaft.file;
    }
}

// The full path of the selected shaft, or an empty text when nothing is selected; callers must
// test for that.
std::string frmExtDB::SelectedFile() {
    forms::ListItem* item = lsvDB.SelectedItem();
    return item ? Common::GetAppPath() + item->Tag : std::string();
}

void frmExtDB::ItemClick(forms::ListItem& item) {
    (void)item;
    std::string file = SelectedFile();
    if (file.empty()) return;
    // The file may have gone since the list was filled.
    if (!Common::FileExists(file)) {
        forms::MsgBox("Can't load file (" + file + ").", forms::vbExclamation);
        return;
    }
    std::string protocol, path = file;
    Common::OpenCalcFileToProtocol(cdl, protocol, path);
    // An empty protocol name means there is nothing to show, so the previous figures stay.
    if (!protocol.empty()) FillDBItemInfo(protocol);
}

void frmExtDB::FillDBItemInfo(const std::string& name) {
    std::string protocol = name;
    Protocol::OpenProtocol(protocol);
    forms::ListItem* item = lsvDB.SelectedItem();
    txtValue(0).SetText(kPartPrefix + (item ? PartNumberOf(item->Tag) : std::string()));
    const ExtDB::StoredShaftData data = ExtDB::ReadStoredShaft(protocol);
    // Can be closed already here, because the data holds copies of all it read.
    Protocol::CloseProtocol(protocol);
    // A stored shaft that cannot be read whole shows no figures, only what is damaged.
    txtValue(1).SetText(data.damage.empty() ? vbrt::CStr(data.length) : "");
    txtValue(2).SetText(data.damage.empty() ? std::to_string(data.count) : "");
    // Mass and material need no test of their own: ReadStoredShaft leaves them empty for a damaged
    // shaft.
    txtValue(3).SetText(data.mass);
    txtValue(4).SetText(data.material);
    txtValue(5).SetText(data.damage.empty() ? "" : "Damaged: " + data.damage);
    similarity_ = ExtDB::NextSimilarity(similarity_);
    Slider1.SetValue(similarity_);
}

void frmExtDB::Replace() {
    std::string file = SelectedFile();
    if (file.empty()) return;
    if (!Common::FileExists(file)) {
        forms::MsgBox("Can't load file (" + file + ").", forms::vbExclamation);
        return;
    }
    // The current side is redrawn only after a successful open; otherwise it keeps showing the
    // shaft it had.
    if (Common::OpenCalcFile(cdl, file)) FillCurrInfo();
}

// Collects typed letters whatever their case and shows the picture-saving button once they end
// with the code above. A character outside the accepted letters starts the collection over.
void frmExtDB::KeyPress(int& key) {
    // Keeps the value within the range that toupper accepts.
    if (key <= 0 || key > 255) return;
    const char typed = static_cast<char>(std::toupper(key));
    const std::string letters = std::string(kAccessCode) + "PRC";
    if (letters.find(typed) != std::string::npos)
        keyBuffer_ += typed;
    else
        keyBuffer_.clear();
    const std::string code = kAccessCode;
    // Only the end of the buffer is compared, so accepted letters typed earlier do not matter.
    if (keyBuffer_.size() >= code.size() && keyBuffer_.compare(keyBuffer_.size() - code.size(), code.size(), code) == 0)
        Command2.SetVisible(true);
}

void frmExtDB::SaveFile() {
    try {
        // The message text gives the first suggestion; later calls offer the name chosen last.
        if (saveFileName_.empty()) saveFileName_ = MultiMsg::GetCalcMessage(kMsgStoredShaftName) + ".cal";
        // Makes a cancelled dialog throw, which takes control to the empty handler below before
        // anything is written.
        cdl.CancelError = true;
        cdl.FileName = saveFileName_;
        cdl.InitDir = Common::GetOpenFolder();
        cdl.DefaultExt = "cal";
        cdl.Filter = "*.cal|*.cal";
        cdl.Flags = kSaveFlags;
        cdl.ShowSave();
        const std::string file = cdl.FileName;
        saveFileName_ = file;
        size_t slash = file.find_last_of("\\/");
        // The cut keeps the trailing slash of the folder.
        if (slash != std::string::npos) Settings::SaveCommonSetting("OpenDir", file.substr(0, slash + 1));
        // Must come before the protocol is read out below, so that the file gets the current
        // state.
        Common::SaveToProtocol(Common::GlobalProtocolName);
        // A failed write throws, so no picture is saved without its calculation file.
        if (!win::writeFileAtomic(file, Protocol::GetWholeProtocol(Common::GlobalProtocolName) + "\r\n"))
            throw std::runtime_error("Can't write file (" + file + ").");
        // The picture beside it, in the format the list reads.
        forms::SavePicture(PictureShaft.GetImage(), ExtDB::PictureFileOf(file));
    } catch (const forms::CancelError&) {
        // Cancelled: nothing is saved.
    } catch (const std::exception& e) {
        Tools0::ShowMessage(e.what(), forms::vbExclamation, "");
    }
}
