// frm3D, the load input dialog: the current load of the calculation entered as three forces,
// three moments and two line loads over a drawing of the axes, with running sums of the torque
// and of the line loads of the loads before it along the beam. The main window fills the dialog's boxes from
// its own and shows it without blocking; OK copies the values back into the main window's boxes
// and the load it was opened for, Cancel and the close box only hide it. The form stays loaded.
// A box keeps its number as typed (read by Tools3::ReadTypedNumber when it is left), and OK
// takes that number whole: nothing typed is rounded on the way.
#pragma once

#include <string>

#include "forms/controls.h"
#include "forms/form.h"

// One load's components as the load table keeps them: forces (y, z, x along the axis), moments
// in N·mm or lb·in (about z, about y, about x: the torque), line loads (y, z), and its place
// along the beam (the running sums follow the places; loads at one place, their numbers).
struct Load3D {
    double ZF[3] = {0, 0, 0};
    double ZM[3] = {0, 0, 0};
    double ZQ[2] = {0, 0};
    double x = 0;
};

// What the dialog works on in the program's main window.
class LoadInputHost {
public:
    virtual ~LoadInputHost() = default;
    enum class Box { F, M, Q };
    // The main window's boxes TextF(0..2), TextM(0..2) (moments in N·m or lb·ft), TextQ(0..1).
    virtual forms::TextBox& MainLoadBox(Box box, int index) = 0;
    // The caption of the main window's load frame.
    virtual std::string LoadFrameCaption() = 0;
    // The load table: its size, the current load (0-based; -1 when there is none) and each load.
    virtual int LoadCount() = 0;
    virtual int CurrentLoad() = 0;
    virtual Load3D GetLoad(int index) = 0;
    virtual void SetLoad(int index, const Load3D& load) = 0;
    // The dialog's program messages: OK, Cancel, and the first of the three unit legends (force,
    // moment, line load) of each unit system.
    struct LoadDialogTexts {
        int ok = 197, cancel = 198, metricLegends = 215, inchLegends = 247;
    };
    virtual LoadDialogTexts DialogTexts() { return {}; }
};

class frm3D : public forms::Form {
public:
    explicit frm3D(LoadInputHost& host);

    // The main window's boxes copied into the dialog, which is shown without blocking. The
    // dialog stays bound to the load current now: its OK writes that load, and the main
    // window's boxes only while that load is still the current one.
    void ShowFromMainWindow();
    // The load the dialog was opened for (-1 before the first opening).
    int BoundLoad() const { return load_; }

    forms::Image Image1;
    forms::ControlArray<forms::TextBox> TextF;
    forms::ControlArray<forms::TextBox> TextM;
    forms::ControlArray<forms::TextBox> TextQ;
    forms::Label lblSumaM;
    forms::ControlArray<forms::Label> lblSumaQ;
    forms::Label LabelF;
    forms::Label LabelM;
    forms::Label LabelQ;
    forms::CommandButton cmdOK;
    forms::CommandButton cmdCancel;

private:
    void FillTexts();
    void ShowSums();
    // The boxes' numbers to the main window and the load; false (said) when a box holds none.
    bool CopyBack();
    void BoxLeft(LoadInputHost::Box box, int index);

    LoadInputHost& host_;
    int load_ = -1;
    // The torque and line-load sums of the loads before the current one along the beam.
    double torqueSum_ = 0;
    double lineSum_[2] = {0, 0};
};
