// The shaft laid out along its axis for one calculation: element and bore positions computed
// from the lengths, the stations where anything changes (element and bore ends, loads,
// supports, both shaft ends) and the segments between them, each within one element and one
// bore.
#pragma once

#include <vector>

#include "shaft/sections.h"
#include "shaft/shaft_model.h"

struct ShaftSegment {
    double a = 0, b = 0;     // start and end along the axis
    int element = 1;         // outer element 1..OuterCount
    double elementStart = 0; // where that element starts
    int bore = 0;            // bore 1..InnerCount in this segment, 0 beyond the last
    double boreD = 0;        // diameter of the bore in this segment, 0 without one
    bool cone = false;       // the section changes along the segment
    Vypocet::Section section;  // the section at a (constant unless cone)

    // The section at position x inside the segment.
    Vypocet::Section SectionAt(const ShaftModel& model, double x) const;
};

struct ShaftLayout {
    double length = 0;     // L
    double tolerance = 0;  // positions closer than this are one station
    std::vector<double> elementStart;  // [m] for outer elements 1..OuterCount; [0] unused
    std::vector<double> boreStart;     // [k] for bores 1..InnerCount; [0] unused
    std::vector<double> stations;      // ascending, stations.front() = 0, stations.back() = L
    std::vector<ShaftSegment> segments;  // segments[s] runs from stations[s] to stations[s + 1]
    std::vector<std::vector<int>> loadsAt;     // [station] load indices, in table order
    std::vector<std::vector<int>> supportsAt;  // [station] support indices, in table order
    std::vector<int> supportStation;           // [support] its station
    std::vector<int> loadStation;              // [load] its station

    // The station at x (within the tolerance), or -1.
    int StationAt(double x) const;
};

// Lays out a model whose element numbers and positions have been checked; the absolute
// positions of the loads and supports are taken from their records.
ShaftLayout BuildLayout(const ShaftModel& model);
