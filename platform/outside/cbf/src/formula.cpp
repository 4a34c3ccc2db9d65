// Formulas of data files: a small arithmetic expression reader (recursive descent, with a bound on
// the nesting of parentheses, signs and powers, so that no text can exhaust the stack).
#include <charconv>
#include <cctype>
#include <cmath>
#include <string>

#include "xavcbf/library.h"

namespace cbf {

namespace {

// Computes the value while reading, without building a tree: sum calls product, product calls
// unary, unary calls power and power calls primary, which returns to sum for a parenthesis. Each
// level consumes text by moving pos_, and a nullopt from any of them ends the whole reading. A
// parser serves one text, as pos_ is not reset.
class Parser {
 public:
  Parser(std::string_view text, const std::function<std::optional<double>(std::string_view)>& lookup)
      : text_(text), lookup_(lookup) {}

  std::optional<double> parse(std::string* error) {
    auto v = sum();
    skipBlanks();
    // Text left over makes the formula invalid: "2 D" reads 2 and then stops before D.
    if (v && pos_ == text_.size()) return v;
    if (error) *error = tooDeep_ ? "nested deeper than " + std::to_string(kMaxFormulaNesting) + " levels" : "not a formula";
    return std::nullopt;
  }

 private:
  void skipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  bool take(char c) {
    skipBlanks();
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  std::optional<double> sum() {
    auto v = product();
    // The loop folds from the left, so 10 - 4 - 3 gives 3 and not 9.
    while (v) {
      if (take('+')) {
        auto r = product();
        if (!r) return std::nullopt;
        *v += *r;
      } else if (take('-')) {
        auto r = product();
        if (!r) return std::nullopt;
        *v -= *r;
      } else {
        break;
      }
    }
    return v;
  }
  std::optional<double> product() {
    auto v = unary();
    while (v) {
      if (take('*')) {
        auto r = unary();
        if (!r) return std::nullopt;
        *v *= *r;
      } else if (take('/')) {
        auto r = unary();
        // A zero divisor fails here, so a division by zero yields no value instead of infinity.
        if (!r || *r == 0) return std::nullopt;
        *v /= *r;
      } else {
        break;
      }
    }
    return v;
  }
  // A sign binds less than a power: -2^2 is -4, 2^-1 is 0.5.
  std::optional<double> unary() {
    // Every nesting (a parenthesis, a sign, a power) passes here once.
    struct Level {
      explicit Level(int& depth) : depth_(depth) { ++depth_; }
      ~Level() { --depth_; }
      int& depth_;
    } level(depth_);
    // The depth already counts this call: a plain number has depth 1, so a number in 199
    // parentheses is still read and one in 200 is refused. The flag is needed because the nullopt
    // alone looks like a syntax error.
    if (depth_ > kMaxFormulaNesting) {
      tooDeep_ = true;
      return std::nullopt;
    }
    if (take('-')) {
      auto v = unary();
      if (v) *v = -*v;
      return v;
    }
    take('+');
    return power();
  }
  std::optional<double> power() {
    auto v = primary();
    if (v && take('^')) {
      // Going through unary admits a sign in the exponent and reads further powers first: 2^3^2 is
      // 2^9 = 512.
      auto r = unary();   // right-associative
      if (!r) return std::nullopt;
      *v = std::pow(*v, *r);
    }
    return v;
  }
  std::optional<double> primary() {
    skipBlanks();
    if (take('(')) {
      auto v = sum();
      if (!v || !take(')')) return std::nullopt;
      return v;
    }
    if (pos_ >= text_.size()) return std::nullopt;
    const char c = text_[pos_];
    if ((c >= '0' && c <= '9') || c == '.') {
      double value = 0;
      // Reads the longest number, including an exponent such as 1e3, and independently of the
      // locale. A lone "." or a value out of range fails.
      auto [end, ec] = std::from_chars(text_.data() + pos_, text_.data() + text_.size(), value);
      if (ec != std::errc()) return std::nullopt;
      pos_ = static_cast<size_t>(end - text_.data());
      return value;
    }
    size_t start = pos_;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) ++pos_;
    if (start == pos_) return std::nullopt;
    return lookup_(text_.substr(start, pos_ - start));
  }

  std::string_view text_;
  // A reference, so the function must live as long as the parser; evaluate uses the parser up
  // within a single expression.
  const std::function<std::optional<double>(std::string_view)>& lookup_;
  size_t pos_ = 0;
  int depth_ = 0;
  bool tooDeep_ = false;
};

}  // namespace

std::optional<double> evaluate(std::string_view expression,
                               const std::function<std::optional<double>(std::string_view)>& lookup,
                               std::string* error) {
  return Parser(expression, lookup).parse(error);
}

}  // namespace cbf
