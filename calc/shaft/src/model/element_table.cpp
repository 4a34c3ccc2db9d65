// Element table operations and the undo history of the outer elements.

#include "shaft/element_table.h"

#include "shaft/unit_system.h"

namespace Module1 {

namespace {

// Closes the gap by copying each later record down one slot, so the order of the rest is kept.
// Slot 0 is never used, and a table with one element refuses the removal, as does a position
// outside 1..count. The old last slot keeps its stale record, which is why readers must stop at
// count.
template <size_t N>
void Remove(std::array<ShaftElement, N>& table, int16_t& count, int16_t& current, int16_t position) {
    if (count <= 1 || position < 1 || position > count || count >= static_cast<int>(N)) return;
    for (int k = position; k < count; ++k) table[static_cast<size_t>(k)] = table[static_cast<size_t>(k) + 1];
    --count;
    // With five elements, removing 3 leaves count 4 and current 3, the element that moved up;
    // removing 5 leaves current 4, the new last one.
    current = position > count ? count : position;
}

// Opens a slot but does not fill it: the slot at position still holds its old record until the
// caller writes there. Position count + 1 is accepted and moves nothing, which makes it an append.
template <size_t N>
bool MakeRoom(std::array<ShaftElement, N>& table, int16_t& count, int16_t position) {
    int size = static_cast<int>(N) - 1;
    if (count < 0 || count >= size || position < 1 || position > count + 1) return false;
    // Runs from the end downwards, since going upwards would overwrite each record before it was
    // copied.
    for (int k = count; k >= position; --k) table[static_cast<size_t>(k) + 1] = table[static_cast<size_t>(k)];
    ++count;
    return true;
}

}  // namespace

void RemoveElement(OuterTable& table, int16_t& count, int16_t& current, int16_t position) {
    Remove(table, count, current, position);
}
void RemoveElement(InnerTable& table, int16_t& count, int16_t& current, int16_t position) {
    Remove(table, count, current, position);
}
bool MakeRoomForElement(OuterTable& table, int16_t& count, int16_t position) {
    return MakeRoom(table, count, position);
}
bool MakeRoomForElement(InnerTable& table, int16_t& count, int16_t position) {
    return MakeRoom(table, count, position);
}

bool InsertElement(ShaftModel& m, const ShaftElement& record, int position) {
    // Tested as int before the cast below: 65537 would otherwise wrap to 1 in 16 bits and pass as
    // a valid position.
    if (position < 1 || position > ShaftModel::kMaxOuterElements) return false;
    if (!MakeRoom(m.OuterElements, m.OuterCount, static_cast<int16_t>(position))) return false;
    m.Outer(position) = record;
    m.CurrentElement = static_cast<int16_t>(position);
    return true;
}

// Appends behind the last outer element and leaves CurrentElement alone, unlike InsertElement. The
// first 18 inputs go to element values 1..18, the last two to the edge angles.
bool AddElement(ShaftModel& m, const std::array<double, 20>& values) {
    if (m.OuterCount < 0 || m.OuterCount >= ShaftModel::kMaxOuterElements) return false;
    ShaftElement& e = m.Outer(++m.OuterCount);
    for (int n = 1; n <= 18; ++n) e.at(n) = values[static_cast<size_t>(n) - 1];
    e.at(kLeftEdgeAngle) = values[18];
    e.at(kRightEdgeAngle) = values[19];
    return true;
}

// Compares with level 0 only, so PushUndo must first bring the level shown to the front. The
// current indices are left out: merely selecting another element makes no new level.
bool UndoHistory::Differs(const ShaftModel& m) const {
    const Level& newest = levels_[0];
    // Equal counts are settled first, so the loops below can use the model's counts for both
    // sides.
    if (m.OuterCount != newest.count || m.InnerCount != newest.innerCount) return true;
    for (int i = 1; i <= m.OuterCount; ++i)
        if (m.Outer(i).values != newest.outer[static_cast<size_t>(i)].values) return true;
    for (int i = 1; i <= m.InnerCount; ++i) {
        const ShaftElement& saved = newest.inner[static_cast<size_t>(i)];
        if (m.Inner(i).values != saved.values || m.Inner(i).mark != saved.mark) return true;
    }
    return false;
}

bool UndoHistory::PushUndo(const ShaftModel& m) {
    if (SuppressUndo || m.OuterCount < 0 || m.OuterCount > ShaftModel::kMaxOuterElements || m.InnerCount < 0 ||
        m.InnerCount > ShaftModel::kMaxInnerElements)
        return false;
    // The levels undone are the redo branch: the level shown becomes the newest.
    if (position_ > 0) {
        // With position_ 2, level 2 moves to 0 and level 3 to 1, and the tail is filled with empty
        // levels. Ascending order is needed because each source lies ahead of its target.
        for (int n = 0; n < kLevels; ++n)
            levels_[static_cast<size_t>(n)] = n + position_ < kLevels ? levels_[static_cast<size_t>(n + position_)] : Level{};
        position_ = 0;
    }
    if (!Differs(m)) return false;
    // Shifts from the oldest end; the last level drops out when the history is full.
    for (int n = kLevels - 1; n >= 1; --n) levels_[static_cast<size_t>(n)] = levels_[static_cast<size_t>(n) - 1];
    Level& newest = levels_[0];
    newest.currentIndex = m.CurrentElement;
    newest.count = m.OuterCount;
    newest.innerCount = m.InnerCount;
    newest.currentInner = m.CurrentInnerElement;
    for (int i = 1; i <= m.OuterCount; ++i) newest.outer[static_cast<size_t>(i)] = m.Outer(i);
    for (int i = 1; i <= m.InnerCount; ++i) newest.inner[static_cast<size_t>(i)] = m.Inner(i);
    return true;
}

// An outer count of 0 marks a level as empty, so a state without outer elements cannot be returned
// to.
bool UndoHistory::CanUndo() const { return position_ < kDeepest && levels_[static_cast<size_t>(position_) + 1].count != 0; }

bool UndoHistory::CanRedo() const { return position_ > 0 && levels_[static_cast<size_t>(position_) - 1].count != 0; }

void UndoHistory::Restore(const Level& level, ShaftModel& m) const {
    m.OuterCount = level.count;
    m.CurrentElement = level.currentIndex;
    for (int i = 1; i <= level.count; ++i) m.Outer(i) = level.outer[static_cast<size_t>(i)];
    m.InnerCount = level.innerCount;
    m.CurrentInnerElement = level.currentInner;
    for (int i = 1; i <= level.innerCount; ++i) m.Inner(i) = level.inner[static_cast<size_t>(i)];
}

bool UndoHistory::Undo(ShaftModel& m) {
    // A change no level holds yet (a bore edited, the holes refitted) is saved first.
    if (position_ == 0 && !SuppressUndo && levels_[0].count != 0) PushUndo(m);
    if (!CanUndo()) return false;
    // Level 0 mirrors the state shown, so the first undo goes to level 1. If levels hold B, A and
    // the model was changed to C, the push above makes them C, B, A and this step restores B.
    ++position_;
    Restore(levels_[static_cast<size_t>(position_)], m);
    return true;
}

bool UndoHistory::Redo(ShaftModel& m) {
    if (!CanRedo()) return false;
    --position_;
    Restore(levels_[static_cast<size_t>(position_)], m);
    return true;
}

void UndoHistory::Clear() {
    levels_.fill(Level{});
    position_ = 0;
}

// Converts every level, the redo branch included, so that a state restored after a unit change is
// in the new units. The model has to be converted along with it, or Differs would report a change.
void UndoHistory::ConvertUnits(const std::string& from, const std::string& to) {
    for (Level& level : levels_) {
        for (int i = 1; i <= level.count; ++i) GlobalHridel::ConvertElementLengths(level.outer[static_cast<size_t>(i)].values, from, to);
        for (int i = 1; i <= level.innerCount; ++i)
            for (int n : {kDiameter, kLength})
                level.inner[static_cast<size_t>(i)].at(n) =
                    GlobalHridel::ConvertQuantity(level.inner[static_cast<size_t>(i)].at(n), GlobalHridel::Quantity::Length, from, to);
    }
}

}  // namespace Module1
