// Arc lengths: DIMARCLEN asks the host for an angular dimension of a picked arc with the arc's
// length as its text, and the arc-length symbol then goes on the dimension the host made.
#pragma once

#include <string>

class CTQDimension;

// The sweep of an arc counter-clockwise from `start` to `end` (radians): a full turn added when
// the end is not past the start.
double tqArcSweep(double start, double end);
// The length as the arc-length dimension shows it: the host's form in `unit` (above 5: decimal)
// with `precision` decimals, each "." replaced by the separator of the unit (above 5: the
// user's locale `localeSeparator`; 2: DIMDSEP `dimdsep`; none otherwise).
std::string tqArcLengthText(double length, int unit, int precision, const std::string& dimdsep,
                            const std::string& localeSeparator);
// The decimal symbol of the user's locale (up to 3 characters); "" when it has none.
std::string tqLocaleDecimal();

// DIMARCLEN: an arc (also one nested in a block or a polyline) dimensioned with its length.
void cmdDimarclen();
// The dimension the arc-length symbol goes on, the caller's: after DIMARCLEN only a dimension
// the host made since (none when its command was cancelled); otherwise the drawing's last
// entity when it is a dimension.
CTQDimension* tqTakeArcLengthDimension();
