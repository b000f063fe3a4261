#pragma once

// Names the objects that singletons make for themselves after their component type, so a
// scene dump shows "HUDManager" rather than an anonymous object.

#include <string>
#include <typeinfo>

namespace KepaEngine::Tools {

// Returns the unqualified, readable name of a type ("Mub::HUDManager" -> "HUDManager").
std::string singletonObjectName(const std::type_info& type);

}  // namespace KepaEngine::Tools
