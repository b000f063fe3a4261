/*
 * Returns a view of a literal, valid for the whole run.
 */
#include "core/Version.hpp"

namespace Mub {

std::string_view versionText() {
    return "0.1.0";
}

}  // namespace Mub
