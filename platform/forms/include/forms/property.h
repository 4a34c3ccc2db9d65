// Control properties declared once. A control kind lists its properties in one list macro, one
// row a property:
//
//   #define FORMS_LABEL_PROPERTIES(X)  (each line ends in a backslash)
//     /* storage  type         name         default  setter rule       */
//     X(Stored,   std::string, Caption,     "",      then(&Label::fit))
//     X(Stored,   int,         Alignment,   0,       Range(0, 2))
//     X(Computed, ,            AutoSize,    ,        )
//
// and the list derives the rest: Stored rows give the member (props_.Name, holding the
// default), the accessors Name() and SetName(v) (the setter applies the rule), and a row of the
// kind's property table, through which GetProperty/SetProperty reach the property by name.
// Computed rows have hand-written accessors Name()/SetName() and a table row; ReadOnly rows a
// hand-written Name() only. FORMS_PROPERTY_ACCESSORS goes into the public part of the class,
// FORMS_PROPERTY_STORAGE into the private part, FORMS_PROPERTY_TABLE into the source file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "forms/color.h"
#include "forms/error.h"

namespace forms {

class Control;

// Kind traits a property may need (see KindTraits in control.h).
enum KindTrait : unsigned {
  kHasPosition = 1,    // Left, Top
  kHasSize = 2,        // Width, Height
  kHasFont = 4,        // a font and colours
  kHoldsFocus = 8,     // can take the focus (TabStop defaults to True)
  kWindowed = 16,      // has a window handle
  kHasTabIndex = 32,   // takes part in the tab order
  kContainer = 64,     // can hold other controls
};

// One property reachable by name: its text form for reading and writing.
struct PropertyRow {
  const char* name = nullptr;                          // as the runtime spells it
  std::string (*get)(const Control&) = nullptr;
  void (*set)(Control&, std::string_view) = nullptr;   // nullptr: read-only
  unsigned needs = 0;                                  // KindTrait bits the kind must have
};

// A kind's rows; names missing here are looked up in the parent (the base kind's table).
struct PropertyTable {
  const PropertyTable* parent = nullptr;
  std::vector<PropertyRow> rows;
  // The row of a name (without case) through the chain; nullptr when none has it.
  const PropertyRow* find(std::string_view name) const;
};

// Helpers for late-bound values.
std::string BoolText(bool b);            // "True" / "False"
bool ParseBool(std::string_view v);      // "True"/"False"/number; else Type mismatch
double ParseNumber(std::string_view v);  // a whole number text; else Type mismatch
std::string NumberText(double v);        // shortest text, "." decimal

namespace prop {

// The upper bound of a Range without one.
constexpr long long kUnbounded = 0x7FFFFFFFFFFFFFFFLL;

// --- Text forms of values -------------------------------------------------------------------------
inline std::string toText(bool v) { return BoolText(v); }
inline std::string toText(int v) { return std::to_string(v); }
inline std::string toText(long v) { return std::to_string(v); }
inline std::string toText(unsigned v) { return std::to_string(v); }
inline std::string toText(double v) { return NumberText(v); }
inline std::string toText(std::string_view v) { return std::string(v); }

template <class T>
T fromText(std::string_view v) {
  if constexpr (std::is_same_v<T, bool>) return ParseBool(v);
  else if constexpr (std::is_same_v<T, double>) return ParseNumber(v);
  else if constexpr (std::is_integral_v<T>) return static_cast<T>(static_cast<int64_t>(ParseNumber(v)));
  else return T(v);  // std::string, std::string_view
}

// --- Setter rules of stored properties ------------------------------------------------------------
// Stores the value as it comes.
struct Plain {
  template <class C, class T>
  void operator()(C&, T& slot, T v) const { slot = std::move(v); }
};
// Values outside lo..hi are Invalid property value (380).
struct Range {
  constexpr Range(long long l, long long h) : lo(l), hi(h) {}
  long long lo, hi;
  template <class C, class T>
  void operator()(C&, T& slot, T v) const {
    if (static_cast<long long>(v) < lo || static_cast<long long>(v) > hi) RaiseInvalidProperty();
    slot = v;
  }
};
// Stores the value, then calls the kind's hook (a layout that follows the value).
template <class K>
struct Then {
  void (K::*hook)();
  template <class C, class T>
  void operator()(C& c, T& slot, T v) const {
    slot = std::move(v);
    (c.*hook)();
  }
};
template <class K>
Then<K> then(void (K::*hook)()) {
  return Then<K>{hook};
}

// What a stored property's getter hands out.
template <class T>
using Out = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

template <class F>
struct SetterArg;
template <class K, class A>
struct SetterArg<void (K::*)(A)> {
  using type = std::decay_t<A>;
};

// A table row from the typed accessors of kind C (Get: a const getter, Set: a setter or nullptr).
template <class C, auto Get, auto Set = nullptr>
PropertyRow row(const char* name, unsigned needs = 0) {
  PropertyRow r;
  r.name = name;
  r.needs = needs;
  r.get = [](const Control& c) { return toText((static_cast<const C&>(c).*Get)()); };
  if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>) {
    r.set = [](Control& c, std::string_view v) {
      (static_cast<C&>(c).*Set)(fromText<typename SetterArg<decltype(Set)>::type>(v));
    };
  }
  return r;
}

}  // namespace prop
}  // namespace forms

// --- Expansions of a list macro ----------------------------------------------------------------------
#define FORMS_PROP_ACCESSOR_Stored(T, N, D, RULE)                                           \
  ::forms::prop::Out<T> N() const { return props_.N; }                                      \
  void Set##N(T v) {                                                                        \
    using namespace ::forms::prop;                                                          \
    RULE(*this, props_.N, std::move(v));                                                    \
  }
#define FORMS_PROP_ACCESSOR_Computed(T, N, D, RULE)
#define FORMS_PROP_ACCESSOR_ReadOnly(T, N, D, RULE)
#define FORMS_PROP_ACCESSOR(S, T, N, D, RULE) FORMS_PROP_ACCESSOR_##S(T, N, D, RULE)

#define FORMS_PROP_FIELD_Stored(T, N, D) T N = D;
#define FORMS_PROP_FIELD_Computed(T, N, D)
#define FORMS_PROP_FIELD_ReadOnly(T, N, D)
#define FORMS_PROP_FIELD(S, T, N, D, RULE) FORMS_PROP_FIELD_##S(T, N, D)

#define FORMS_PROP_ROW_Stored(N) ::forms::prop::row<Self, &Self::N, &Self::Set##N>(#N),
#define FORMS_PROP_ROW_Computed(N) ::forms::prop::row<Self, &Self::N, &Self::Set##N>(#N),
#define FORMS_PROP_ROW_ReadOnly(N) ::forms::prop::row<Self, &Self::N>(#N),
#define FORMS_PROP_ROW(S, T, N, D, RULE) FORMS_PROP_ROW_##S(N)

// In the public part of the class: the accessors of the stored rows and the table.
#define FORMS_PROPERTY_ACCESSORS(LIST)                                                     \
  LIST(FORMS_PROP_ACCESSOR)                                                                \
  static const ::forms::PropertyTable& Table();                                            \
  const ::forms::PropertyTable& Properties() const override { return Table(); }

// In the private part of the class: the stored values with their defaults.
#define FORMS_PROPERTY_STORAGE(LIST) \
  struct Props {                     \
    LIST(FORMS_PROP_FIELD)           \
  } props_;

// In the source file: the kind's table, `EXTRA` further rows (custom ones), chained to the base's.
#define FORMS_PROPERTY_TABLE(CLASS, BASE, LIST, ...)                                       \
  const ::forms::PropertyTable& CLASS::Table() {                                           \
    using Self = CLASS;                                                                    \
    static const ::forms::PropertyTable table{&BASE::Table(), {LIST(FORMS_PROP_ROW) __VA_ARGS__}}; \
    return table;                                                                          \
  }
