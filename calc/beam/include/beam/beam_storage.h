// The beam in its calculation protocol: the writer files the beam-level values, every element
// (the current one also without suffix), supports and loads with their results, the results of
// the whole beam, the own section, the output list and the display lists of section "Dynamic";
// the loader takes the beam back (or the section of a protocol that holds no beam yet) with the
// unit texts that were written; an element's section values are the pair of both planes, or the
// single value of older protocols. Units are converted as the protocol's units require.
#pragma once

#include <string>

#include "beam/beam_model.h"
#include "beam/section_library.h"
#include "shell/refusal.h"

class BeamMessages;

namespace BeamGlb {

// "S_loads.wmf": the picture the display lists begin with.
std::string GetLoadsPictureName();
// "SigmaMax,Twist,TkMax,mass", then PFr_k per support, YS0_k,YS1_k,RS0_k,RS1_k per support and
// YF0_k,YF1_k,RF0_k,RF1_k per load.
std::string GetOutputVars(const BeamModel& model);

// Writes the whole beam and its last results, every element with both planes' section values
// (Wx, Wy, Jx, Jy) whatever section table is loaded, each value so that it reads back as the
// value calculated with; `calcState` goes to "Ready".
void SaveBeamToProtocol(const std::string& protocol, const BeamModel& model, SectionLibrary& sections, int calcState);

// What the loader needs to know of the program around it.
struct LoadContext {
    std::string defaultMaterial;  // calculation message 82
    // 0 neither, 1 changed, 2 linked from another calculation, 3 both (names in lower case).
    int (*linkState)(const std::string& protocol, const std::string& name) = nullptr;
};

// Reads the beam from the protocol into the model: a new beam first, then the stored one (or,
// when the protocol holds no beam, the current element's section from unsuffixed keys). A
// stored beam without any support count gets the default supports (support 0 axial) and load.
// The load is strict: every number must be a finite number, every count one the model holds
// (elements 1..25; supports 1..10; loads 0..20), element numbers name
// elements and every support and load stands on its element; a protocol that holds stored
// elements, supports or loads names its element count; a stored element holds the values the
// calculation needs (E, G, L, S and its section values). Otherwise the load is refused:
// the fault goes to `refused` and the model stays as it was.
void LoadBeamFromProtocol(const std::string& protocol, BeamModel& model, SectionLibrary& sections,
                          const LoadContext& context, Common::LoadFault* refused = nullptr);

// The current element alone from the unsuffixed keys (a paste).
void ReadCurrentElement(const std::string& protocol, BeamModel& model);

}  // namespace BeamGlb
