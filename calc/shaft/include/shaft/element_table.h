// The editor's element tables: removing, making room for, inserting and appending element
// records (outer elements and bores alike), and the undo history of the outer elements, 99
// steps back and forward again.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shaft/shaft_model.h"

namespace Module1 {

using OuterTable = std::array<ShaftElement, ShaftModel::kMaxOuterElements + 1>;
using InnerTable = std::array<ShaftElement, ShaftModel::kMaxInnerElements + 1>;

// Removes record `position` (1..count) and updates count and current (the last record removed:
// current becomes the new count, otherwise position). A one-record table is left as it is, as
// is a position outside 1..count.
void RemoveElement(OuterTable& table, int16_t& count, int16_t& current, int16_t position);
void RemoveElement(InnerTable& table, int16_t& count, int16_t& current, int16_t position);

// Opens a gap at `position` (1..count + 1) and raises the count; the caller fills the record.
// False, with nothing changed, when the table is full or the position is outside.
bool MakeRoomForElement(OuterTable& table, int16_t& count, int16_t position);
bool MakeRoomForElement(InnerTable& table, int16_t& count, int16_t position);

// Inserts a copy of `record` as outer element `position` (1..count + 1) and makes it current.
// False, with nothing changed, when the table holds 25 elements or the position is outside.
bool InsertElement(ShaftModel& model, const ShaftElement& record, int position);

// Appends an outer element from its values (slots 1..18, 20 and 21 in this order: d, l, angle,
// s1, kind1, s2, kind2, type, side, standard, eight feature values, the two edge angles); false
// when the table is full.
bool AddElement(ShaftModel& model, const std::array<double, 20>& values);

// The undo history of the shaft (outer elements and bore row): level 0 is the newest saved
// state; the position is the level the shaft shows (0 the newest).
class UndoHistory {
public:
    static constexpr int kLevels = 101;
    static constexpr int kDeepest = 99;  // the oldest level Undo restores

    // Saves the shaft (outer elements with their features, and the bore row with its solid
    // rest) as the newest level when it differs from it; levels undone before are dropped first,
    // so that a new edit ends the redo branch. The position returns to 0. True when a level was
    // saved.
    bool PushUndo(const ShaftModel& model);
    bool CanUndo() const;
    bool CanRedo() const;
    // Restore the next older (newer) level into the model; false when there is none. A shaft
    // changed since the newest level was saved is saved first, so Undo takes back that change.
    bool Undo(ShaftModel& model);
    bool Redo(ShaftModel& model);

    int Position() const { return position_; }
    void ResetPosition() { position_ = 0; }
    // While suppressed, PushUndo saves nothing.
    bool SuppressUndo = false;

    // Forgets every level (another shaft was loaded, opened or measured).
    void Clear();
    // Converts every saved level into the other unit system, as the unit switch converts the table.
    void ConvertUnits(const std::string& from, const std::string& to);

private:
    struct Level {
        int16_t currentIndex = 0;
        int16_t count = 0;  // 0: never filled
        std::array<ShaftElement, ShaftModel::kMaxOuterElements + 1> outer{};
        int16_t innerCount = 0;
        int16_t currentInner = 0;
        std::array<ShaftElement, ShaftModel::kMaxInnerElements + 1> inner{};
    };
    bool Differs(const ShaftModel& model) const;
    void Restore(const Level& level, ShaftModel& model) const;

    std::array<Level, kLevels> levels_{};
    int position_ = 0;
};

}  // namespace Module1
