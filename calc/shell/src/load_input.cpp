// The load input dialog: layout, the drawing of the axes, captions, running sums and the copy
// back into the main window and the load table.

#include "shell/load_input.h"

#include "forms/canvas.h"
#include "shell/common.h"
#include "shell/font_setting.h"
#include "shell/input_controls.h"
#include "shell/multimsg.h"
#include "shell/strings_utils.h"
#include "shell/tools0.h"
#include "vbrt/strings.h"

namespace {

using Box = LoadInputHost::Box;

bool InchUnits() { return Common::GlobalUnit == "in"; }

// Moments: the box in N·m (lb·ft), the load table in N·mm (lb·in).
double MomentToTable() { return InchUnits() ? 12 : 1000; }
double MomentFromTable() { return InchUnits() ? 1.0 / 12 : 0.001; }

// The axes the boxes stand at: the shaft's axis x from left to right, y up, z into the depth.
forms::Picture AxesPicture() {
    forms::Picture picture(263, 241, forms::vbWhite);
    forms::Canvas canvas;
    canvas.SetTarget(picture);
    canvas.SetScaleMode(forms::vbPixels);
    const forms::Color axis = forms::RGB(0, 0, 160), shaft = forms::RGB(128, 128, 128);
    canvas.Line(20, 118, 243, 132, shaft, forms::LineBox::BF);  // the shaft
    canvas.Line(10, 125, 250, 125, axis);                        // x
    canvas.Line(250, 125, 242, 121, axis);
    canvas.Line(250, 125, 242, 129, axis);
    canvas.Line(131, 230, 131, 15, axis);                        // y
    canvas.Line(131, 15, 127, 23, axis);
    canvas.Line(131, 15, 135, 23, axis);
    canvas.Line(70, 186, 200, 56, axis);                         // z
    canvas.Line(200, 56, 192, 58, axis);
    canvas.Line(200, 56, 198, 64, axis);
    canvas.Circle(131, 125, 14, forms::RGB(200, 0, 0));          // the torque about x
    canvas.SetForeColor(axis);
    for (auto [x, y, name] : {std::tuple{238, 103, "x"}, {140, 8, "y"}, {205, 40, "z"}}) {
        canvas.SetCurrentX(x);
        canvas.SetCurrentY(y);
        canvas.Print(name);
    }
    return picture;
}

}  // namespace

frm3D::frm3D(LoadInputHost& host)
    : forms::Form("frm3D"),
      Image1(*this, "Image1"),
      TextF(*this, "TextF"),
      TextM(*this, "TextM"),
      TextQ(*this, "TextQ"),
      lblSumaM(*this, "lblSumaM"),
      lblSumaQ(*this, "lblSumaQ"),
      LabelF(*this, "LabelF"),
      LabelM(*this, "LabelM"),
      LabelQ(*this, "LabelQ"),
      cmdOK(*this, "cmdOK"),
      cmdCancel(*this, "cmdCancel"),
      host_(host) {
    OnLoad = [this] {
        Move(6150, 4170, 5520, 4155);
        SetBorderStyle(forms::vbFixedDialog);
        SetMinButton(false);
        SetMaxButton(false);
        SetShowInTaskbar(false);
        FillTexts();
    };
    Image1.Move(120, 120, 3945, 3615);
    Image1.SetStretch(true);
    Image1.SetPicture(AxesPicture());
    const double forces[3][2] = {{1800, 3750}, {3120, 780}, {840, 1110}};
    const double moments[3][2] = {{720, 2910}, {2010, 510}, {120, 600}};
    const double lines[2][2] = {{3000, 3450}, {3960, 1920}};
    for (int i = 0; i < 3; ++i) TextF.Create(i).Move(forces[i][0], forces[i][1], 810, 285);
    for (int i = 0; i < 3; ++i) TextM.Create(i).Move(moments[i][0], moments[i][1], 810, 285);
    for (int i = 0; i < 2; ++i) TextQ.Create(i).Move(lines[i][0], lines[i][1], 810, 285);
    lblSumaM.Move(165, 390, 735, 195);
    lblSumaM.SetForeColor(forms::vbHighlight);
    lblSumaQ.Create(0).Move(3045, 3240, 735, 195);
    lblSumaQ.Create(1).Move(4005, 1710, 735, 195);
    const double legendTop[3] = {120, 420, 720};
    forms::Label* legends[3] = {&LabelF, &LabelM, &LabelQ};
    for (int i = 0; i < 3; ++i) {
        forms::Label& legend = *legends[i];
        legend.SetForeColor(forms::vbRed);
        forms::Font bold = legend.GetFont();
        bold.SetBold(true);
        legend.SetFont(bold);
        legend.SetAutoSize(true);
        legend.Move(4320, legendTop[i]);
    }
    cmdOK.Move(4200, 3390, 1215, 315);
    cmdCancel.Move(4200, 3750, 1215, 315);
    cmdCancel.SetCancel(true);

    auto wire = [this](forms::ControlArray<forms::TextBox>& boxes, Box box) {
        boxes.OnEach([this, box](forms::TextBox& text) {
            text.OnGotFocus = [&text] {
                Tools3::NoteEnteredText(text);
                Tools0::SelectAllText(text);
            };
            text.OnKeyPress = [&text](int& key) { Tools3::FilterSignedNumberKey(text, key); };
            text.OnLostFocus = [this, box, &text] { BoxLeft(box, text.Index()); };
        });
    };
    wire(TextF, Box::F);
    wire(TextM, Box::M);
    wire(TextQ, Box::Q);
    lblSumaQ.ForEach([](forms::Label& sum) { sum.SetForeColor(forms::vbHighlight); });

    OnActivate = [this] { ShowSums(); };
    OnQueryUnload = [this](int& cancel, int mode) {
        // The close box hides the dialog; the program may unload it.
        if (mode != forms::vbFormControlMenu) return;
        cancel = 1;
        Hide();
    };
    cmdOK.OnClick = [this] {
        if (!CopyBack()) return;   // a box holds no number: said, the dialog stays
        Hide();
    };
    cmdCancel.OnClick = [this] { Hide(); };
}

void frm3D::FillTexts() {
    using MultiMsg::GetProgramMessage;
    FontSetting::ApplyFonts(*this, false);
    SetCaption(host_.LoadFrameCaption());
    const LoadInputHost::LoadDialogTexts texts = host_.DialogTexts();
    cmdOK.SetCaption(GetProgramMessage(texts.ok));
    cmdCancel.SetCaption(GetProgramMessage(texts.cancel));
    const int legend = InchUnits() ? texts.inchLegends : texts.metricLegends;
    LabelF.SetCaption(GetProgramMessage(legend));
    LabelM.SetCaption(GetProgramMessage(legend + 1));
    LabelQ.SetCaption(GetProgramMessage(legend + 2));
}

void frm3D::ShowFromMainWindow() {
    Load();
    load_ = host_.CurrentLoad();
    for (int i = 0; i < 3; ++i) TextF(i).SetText(host_.MainLoadBox(Box::F, i).Text());
    for (int i = 0; i < 3; ++i) TextM(i).SetText(host_.MainLoadBox(Box::M, i).Text());
    for (int i = 0; i < 2; ++i) TextQ(i).SetText(host_.MainLoadBox(Box::Q, i).Text());
    Show(forms::vbModeless);
}

void frm3D::ShowSums() {
    torqueSum_ = 0;
    lineSum_[0] = lineSum_[1] = 0;
    // The loads before this one along the beam carry their torque and line loads to it.
    const int count = host_.LoadCount();
    const double here = load_ >= 0 && load_ < count ? host_.GetLoad(load_).x : 0;
    for (int i = 0; i < count; ++i) {
        const Load3D load = host_.GetLoad(i);
        if (i == load_ || load.x > here || (load.x == here && i > load_)) continue;
        torqueSum_ += load.ZM[2] * MomentFromTable();
        lineSum_[0] += load.ZQ[0];
        lineSum_[1] += load.ZQ[1];
    }
    // A box whose text is no number adds nothing until it is read when left.
    auto typed = [](const forms::TextBox& box) { return Tools3::TypedNumber(box.Text()).value_or(0); };
    lblSumaM.SetCaption(StringsUtils::FormatRounded(typed(TextM(2)) + torqueSum_, 2));
    for (int i = 0; i < 2; ++i) lblSumaQ(i).SetCaption(StringsUtils::FormatRounded(typed(TextQ(i)) + lineSum_[i], 2));
}

void frm3D::BoxLeft(Box box, int index) {
    using StringsUtils::FormatRounded;
    forms::TextBox& text = box == Box::F ? TextF(index) : box == Box::M ? TextM(index) : TextQ(index);
    // A box left blank keeps the value it had (0 when it had none); otherwise the number as
    // typed, which OK takes.
    if (vbrt::Trim(text.Text()).empty()) {
        const std::string had = Tools3::EnteredText(text);
        text.SetText(vbrt::Trim(had).empty() ? "0" : had);
    }
    double value = 0;
    if (!Tools3::ReadEnteredNumber(text, value)) return;
    if (box == Box::M && index == 2) lblSumaM.SetCaption(FormatRounded(value + torqueSum_, 2));
    if (box == Box::Q) lblSumaQ(index).SetCaption(FormatRounded(value + lineSum_[index], 3));
}

bool frm3D::CopyBack() {
    // Every box's number, read as it was typed; a box the reader refuses keeps the dialog open.
    double f[3] = {}, m[3] = {}, q[2] = {};
    for (int i = 0; i < 3; ++i)
        if (!Tools3::ReadEnteredNumber(TextF(i), f[i]) || !Tools3::ReadEnteredNumber(TextM(i), m[i])) return false;
    for (int i = 0; i < 2; ++i)
        if (!Tools3::ReadEnteredNumber(TextQ(i), q[i])) return false;
    // The main window's boxes show the bound load only while it is the current one.
    if (host_.CurrentLoad() == load_) {
        for (int i = 0; i < 3; ++i) host_.MainLoadBox(Box::F, i).SetText(TextF(i).Text());
        for (int i = 0; i < 3; ++i) host_.MainLoadBox(Box::M, i).SetText(TextM(i).Text());
        for (int i = 0; i < 2; ++i) host_.MainLoadBox(Box::Q, i).SetText(TextQ(i).Text());
    }
    // Without a load there is no record to write: the main window's boxes keep the texts.
    const int current = load_;
    if (current < 0 || current >= host_.LoadCount()) return true;
    Load3D load = host_.GetLoad(current);
    for (int i = 0; i < 3; ++i) load.ZF[i] = f[i];
    for (int i = 0; i < 3; ++i) load.ZM[i] = m[i] * MomentToTable();
    for (int i = 0; i < 2; ++i) load.ZQ[i] = q[i];
    host_.SetLoad(current, load);
    return true;
}
