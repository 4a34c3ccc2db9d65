// The feature parameter table: for each of the 70 feature dimension inputs DCombo(1..70) the
// feature type whose frame holds it, the element value it edits, its accepted range and the
// standard-part table (with its key and size columns) that supplies its standard size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace GlobalHridel {

struct FeatureParameter {
    std::string keyColumn;   // column holding the shaft diameter a table row is chosen by
    std::string stdColumn;   // column of this parameter's standard size; empty: none
    int16_t valueIndex = 0;  // ShaftElement value edited (11..18)
    float minValue = 0;
    float maxValue = 999999;
    int16_t wholeNumber = 0;  // 1: whole numbers only
    int16_t featureType = 0;  // 2..17
    int16_t stdTable = 0;     // handle of the standard-part table; 0: none
};

// Handles of the six standard-part tables (0: not open).
struct StandardTableHandles {
    int16_t retRings = 0;     // "RETRINGS"
    int16_t keys = 0;         // "KEYS"
    int16_t lockWashers = 0;  // "LOCKWASHERS"
    int16_t necks1 = 0;       // "NECKS1"
    int16_t necks2 = 0;       // "NECKS2"
    int16_t necks3 = 0;       // "NECKS3"
};

constexpr int kParameterCount = 70;

// Fills the table for a calculation standard (rows 17..25 take NECKS2 under exactly "DIN",
// NECKS1 otherwise); the handles are copied now.
void InitParameterTable(const std::string& standard, const StandardTableHandles& tables);
// Row 1..70 (std::out_of_range outside).
const FeatureParameter& ParameterRow(int row);
// The protocol key stem of a row's value ("" for the hidden notch rows 58 and 61).
std::string ParameterKey(int row);
// The control's distance from the top of its feature frame, in twips.
int ParameterTop(int row);

// An entry checked against its row: empty gives the minimum, whole-number rows cut the
// fraction, then the value is kept within the range.
double CheckParameterEntry(int row, std::optional<double> entry);

// Whether value n (1..21) of an element of the feature type is a length (scaled between unit
// systems): diameter, length, edge sizes and the feature's length parameters.
bool IsLengthValue(int type, int n);

}  // namespace GlobalHridel
