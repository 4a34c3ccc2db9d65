// The main window's beam picture and result tabs brought together: the picture drawn and edited
// with the mouse, the tab switching that calculates when the user comes from an input tab, the
// Calc button, the sample count, the summary text, and the graph with its plane options,
// read-out, cursor and .dat file. Installs its handlers on the window's controls and hooks.
#pragma once

#include "beam/beam_picture.h"
#include "beam/frm_main.h"
#include "beam/shell_messages.h"

class BeamResultTabs : public BeamPictureHost {
public:
    BeamResultTabs(frmBeamMain& window, BeamModel& model);

    // Algorithms of the tab strip's Click: tab 1..11.
    void TabClick();
    void CalcClick(int index);
    void DrawGraf(forms::PictureBox& pic);
    // Default supports and loads for the elements, and the suggested sample count.
    void InitCalc();
    // The suggested sample count into the sample-count box.
    void SuggestSampleCount();
    // The HTML report's picture marks: "PICBEAM" the beam picture, "PIC4" to "PIC11" the graph of
    // that tab, drawn in the hidden picTMP; saved in the temporary folder (BEAM.BMP, GRAPHn.BMP)
    // and answered as an <img> element; "" for another name or without a calculation. The
    // graph shown in the window keeps its values.
    std::string ReportPicture(const std::string& name);
    // The plane graph `tab` is drawn in for a report ("XY", "XZ", the sum); empty for a graph
    // without planes.
    std::string ReportPlane(int tab) const;
    // The plane of the graphs: 0 XY, 1 XZ, 2 both.
    int GraphPlane() const { return plane_; }

    BeamPicture& Picture() { return picture_; }

    // --- BeamPictureHost ----------------------------------------------------------------------------
    int SelectedTab() override;
    int CurrentSupport() override { return model_.CurrentSupport; }
    int CurrentLoad() override { return model_.CurrentLoad; }
    void PickElement(int element) override;
    void PickSupport(int index) override;
    void PickLoad(int index) override;
    void ShowCurrentSupport() override { window_.ShowCurrP(); }
    void ShowCurrentLoad() override { window_.ShowCurrZ(); }
    void MoveSupport() override { window_.MoveP(); }
    void MoveLoad() override { window_.MoveZ(); }
    void EnableAxialCheck(bool enabled) override { window_.CheckAx.SetEnabled(enabled); }
    void SetMousePointer(int pointer) override { window_.SetMousePointer(pointer); }
    BeamMessages& Messages() override { return messages_; }

private:
    // The beam calculated; a refusal a request of the user's (`requested`) met is always said.
    bool Calculate(bool requested = false);
    void ShowFrames(int tab);
    void ReadOut();
    void Install();

    frmBeamMain& window_;
    BeamModel& model_;
    BeamShellMessages messages_;
    BeamPicture picture_;
    int plane_ = 0;
    bool markingPlane_ = false;
    std::string acceptedNdx_ = "600";
};
