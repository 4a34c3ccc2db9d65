// SHA-256 of a byte string, as sha256sum prints it (lower-case hex): how the tool tells a file the
// office changed from the one the installation shipped (bin/shipped.sha256).
#pragma once

#include <string>
#include <string_view>

namespace upgraderoot {

std::string sha256Hex(std::string_view data);

}  // namespace upgraderoot
