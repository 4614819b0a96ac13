#pragma once
// Readable names of C++ types, for objects and log lines named after a class.

#include <string>
#include <typeinfo>

namespace TypeNames
{
/// The qualified name ("KorvaEngine::JobCounter", "InitialisationFacade").
std::string FullName(const std::type_info& type);
/// The name without namespaces or enclosing classes ("JobCounter").
std::string ShortName(const std::type_info& type);
} // namespace TypeNames
