#pragma once

// The application's version text, shown in the settings dialog and answered by the driver.

#include <string_view>

namespace Mub {

// Returns the version of this build, as "major.minor.patch".
std::string_view versionText();

}  // namespace Mub
