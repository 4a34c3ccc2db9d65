// General tolerances for linear and angular sizes without individual tolerance indication
// (tolerance classes f, m, c, v) and the angular tolerance grades AT1..AT12 of cones.
// Linear deviations in mm, angular ones in degrees; every answer is symmetric (+t, -t).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fits {

// The permissible deviation t (mm) of a linear size of class f, m, c or v (either case); none for
// sizes below 0.5 mm or above 4000 mm, for an unknown class and where the class has no value.
std::optional<double> generalLinear(std::string_view tolClass, double nominal);
// The permissible deviation (degrees) of an angle of class f, m, c or v by the length (mm) of its
// shorter side; none for a length of 0 or less or an unknown class.
std::optional<double> generalAngular(std::string_view tolClass, double shorterSide);

// "AT1" .. "AT12".
std::vector<std::string> angularGrades();
// The angle tolerance AT-alpha (degrees) of a grade by the cone length (mm, above 6 up to 630);
// none otherwise. The deviations are +AT/2 and -AT/2.
std::optional<double> angularTolerance(std::string_view grade, double length);

}  // namespace fits
