#include "core/SingletonName.hpp"

#include <boost/core/demangle.hpp>

namespace KepaEngine::Tools {

std::string singletonObjectName(const std::type_info& type) {
    std::string name = boost::core::demangle(type.name());
    // Template arguments may hold "::" too; only the part before them is the scope.
    const auto args = name.find('<');
    const auto scope = name.rfind("::", args);
    if (scope != std::string::npos) name.erase(0, scope + 2);
    return name;
}

}  // namespace KepaEngine::Tools
