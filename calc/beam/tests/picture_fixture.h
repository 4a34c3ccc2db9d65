// A main window stand-in for the beam picture and the graphs: the picture boxes at their places
// in the main window, the selected tab and the current items, and a record of what the picture
// asked the window to do.
#pragma once

#include <string>
#include <vector>

#include "beam/beam_picture.h"
#include "beam_fixture.h"
#include "forms/form.h"
#include "forms/picturebox.h"

namespace beamtest {

class PictureWindow : public BeamPictureHost {
public:
    explicit PictureWindow(BeamModel& m)
        : model(m), form("frmMain"), PictureBeam(form, "PictureBeam"), PictureGraf(form, "PictureGraf"),
          picture(PictureBeam, m, *this) {
        PictureBeam.SetBorderStyle(0);
        PictureBeam.SetAutoRedraw(true);
        PictureBeam.Move(60, 420, 10380, 1950);
        PictureGraf.SetBorderStyle(0);
        PictureGraf.SetAutoRedraw(true);
        PictureGraf.Move(60, 2800, 10380, 3600);
    }
    int SelectedTab() override { return tab; }
    int CurrentSupport() override { return currP; }
    int CurrentLoad() override { return currZ; }
    void PickElement(int element) override { calls.push_back("element " + std::to_string(element)); }
    void PickSupport(int index) override {
        currP = index;
        calls.push_back("support " + std::to_string(index));
    }
    void PickLoad(int index) override {
        currZ = index;
        calls.push_back("load " + std::to_string(index));
    }
    void ShowCurrentSupport() override { ++shown; }
    void ShowCurrentLoad() override { ++shown; }
    void MoveSupport() override { calls.push_back("move support"); }
    void MoveLoad() override { calls.push_back("move load"); }
    void EnableAxialCheck(bool) override {}
    void SetMousePointer(int p) override { pointer = p; }
    BeamMessages& Messages() override { return messages; }

    // Picture x of a pixel distance from position x.
    double PixelsRight(double x, double pixels) const { return PictureBeam.FromPixelX(PictureBeam.ToPixelX(x) + pixels); }

    BeamModel& model;
    forms::Form form;
    forms::PictureBox PictureBeam, PictureGraf;
    BeamPicture picture;
    RecordingMessages messages;
    int tab = 2, currP = 0, currZ = 0, shown = 0, pointer = 0;
    std::vector<std::string> calls;
};

}  // namespace beamtest
