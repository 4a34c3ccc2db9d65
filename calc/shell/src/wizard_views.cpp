// Wizard: the views of the calculation's data file that the wizard offers for insertion into
// the drawing: the table (less the views calc.mod or the program hides), their validation by the
// parts program, the view list, and a view's picture drawn into a picture box.

#include <cmath>

#include "outside/bitmaps.h"
#include "outside/kdxhelp.h"
#include "outside_libraries.h"
#include "shell/calc_files.h"
#include "shell/calc_program.h"
#include "shell/common.h"
#include "shell/ini.h"
#include "shell/protocol.h"
#include "shell/strings_utils.h"
#include "shell/wizard.h"
#include "shell/wizard_form.h"
#include "shell/xavcbf.h"
#include "vbrt/strings.h"
#include "wizard_state.h"

namespace Wizard {

using detail::SkipOnError;

namespace {

// Keeps the views read from the open data file in gViews and offers them on the wizard form.
// LoadViews fills the vector without the hidden views, UpdateValidViews sets the valid flags from
// the answer for a temporary protocol, and FillViewList shows the valid ones. Each row carries its
// view's position in gViews as item data, so the list has to be filled again after the vector
// changes. DrawViewPicture stands apart and copies a bitmap into a picture box.
std::vector<View> gViews;

WizardForm* FormOrNull() {
    CalcProgram* program = Common::Program();
    return program ? program->GetWizardForm() : nullptr;
}

}  // namespace

namespace detail {

void ResetViews() { gViews.clear(); }

}  // namespace detail

// Takes the text after a bar that is not the first character, else the file name less its last
// four characters: "lib|beam" and "beam.dat" both give "beam". A name of four characters or fewer
// gives an empty section, and LoadViews then skips the calc.mod check.
std::string CalcModSection(const std::string& dataFile) {
    const size_t bar = dataFile.find('|');
    if (bar != std::string::npos && bar > 0) return dataFile.substr(bar + 1);
    std::string name = StringsUtils::GetFileNameOfPath(dataFile);
    return name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
}

void LoadViews() {
    gViews.clear();
    int16_t count = 0;
    SkipOnError([&] { XavCBF::GetViewCount(Common::GlobalDataHandle, count); });
    std::string calcMod, section;
    SkipOnError([&] {
        calcMod = Common::GetDatabaseFile(false, false, "calc.mod");
        section = CalcModSection(Common::GlobalDataFile);
    });
    for (int16_t i = 1; i <= count; ++i) {
        // Each view is a step of its own: one that cannot be read is left out and the rest still
        // load. A return in here ends only this view, not the loop.
        SkipOnError([&] {
            View view;
            std::string text;
            XavCBF::GetViewEx(Common::GlobalDataHandle, i, view.key, view.name, text, view.picture, 0);
            if (!section.empty() && vbrt::Trim(ini::ReadString(calcMod, section, view.key, "")) == "1") return;
            CalcProgram* program = Common::Program();
            if (program && program->IsViewExcluded(vbrt::UCase(view.key))) return;
            gViews.push_back(std::move(view));
        });
    }
}

const std::vector<View>& GetViews() { return gViews; }

void UpdateValidViews() {
    // With fewer than two views the parts program is not asked and the valid flags keep their
    // values.
    if (gViews.size() < 2) return;
    std::string temporary;
    Protocol::OpenProtocol(temporary);
    std::string answer;
    try {
        Protocol::CopyProtocol(Common::GlobalProtocolName, temporary);
        Common::RequireProgram().RecalculateHook(true);
        Common::SaveToProtocol(temporary);
        answer = Cbase::GetValidViewsFor(temporary);
    } catch (...) {
        // The temporary protocol never outlives the question.
        Protocol::EraseProtocol(temporary);
        throw;
    }
    Protocol::EraseProtocol(temporary);
    TextArray keys;
    int count = StringsUtils::GetArrayFromList(answer, keys, ",");
    for (View& view : gViews) {
        SkipOnError([&] {
            view.valid = false;
            for (int i = 1; i <= count; ++i)
                if (keys(i) == view.key) view.valid = true;
        });
    }
}

void FillViewList() {
    WizardForm* form = FormOrNull();
    if (!form) return;
    forms::ListBox& list = form->ViewList;
    std::string wanted;
    int position = 0;
    // The selected key is taken before Clear, which would lose the selection. A position that no
    // longer exists in gViews makes at() throw, and wanted then stays empty.
    SkipOnError([&] {
        if (list.ListIndex() >= 0)
            wanted = gViews.at(static_cast<size_t>(list.ItemData(list.ListIndex()))).key;
        else
            Protocol::GetViewKey(Common::GlobalProtocolName, wanted);
    });
    SkipOnError([&] { list.Clear(); });
    for (size_t i = 0; i < gViews.size(); ++i) {
        SkipOnError([&] {
            if (!gViews[i].valid) return;
            list.AddItem(gViews[i].name);
            list.SetItemData(list.NewIndex(), static_cast<long>(i));
            if (gViews[i].key == wanted) position = list.NewIndex();
        });
    }
    SkipOnError([&] {
        if (position >= list.ListCount()) position = 0;
        if (list.ListCount() > 0) list.SetListIndex(position);
    });
}

void DrawViewPicture(const std::string& file, forms::PictureBox& box) {
    box.SetAutoRedraw(true);
    box.Cls();
    // The box's size divided by 15 gives the picture's size in pixels: 1500 becomes 100.
    int32_t width = static_cast<int32_t>(std::nearbyint(box.Width() / 15));
    int32_t height = static_cast<int32_t>(std::nearbyint(box.Height() / 15));
    const uint32_t background = static_cast<uint32_t>(forms::ResolveColor(forms::vbButtonFace));
    HBITMAP bitmap = OUTSIDE(KdxHelp, LoadPicture)(file.c_str(), &width, &height, 0, background);
    if (!bitmap) return;
    const forms::Picture picture = outside::bitmapPicture(bitmap);
    forms::Picture image = box.GetImage();
    // LoadPicture gets pointers to width and height and may change them, so the copy is bounded by
    // these and by the bitmap's own size.
    for (int y = 0; y < height && y < picture.Height(); ++y)
        for (int x = 0; x < width && x < picture.Width(); ++x) image.SetPixel(x, y, picture.Pixel(x, y));
    outside::deleteBitmap(bitmap);
    box.Refresh();
}

}  // namespace Wizard
