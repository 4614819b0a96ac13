/*
 * Demangles a type's name through the C++ ABI; the short form is cut from the full one.
 */
#include "startup/TypeNames.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace TypeNames
{

std::string FullName(const std::type_info& type)
{
    int status = 0;
    // The demangler allocates this buffer with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // A failed demangling falls back to the raw mangled name.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

std::string ShortName(const std::type_info& type)
{
    const std::string full = FullName(type);
    // The last "::" outside template arguments starts the short name.
    std::size_t start = 0;
    // Counts open angle brackets: "a::B<c::D>" gives "B<c::D>", not "D>".
    int depth = 0;
    for (std::size_t i = 0; i + 1 < full.size(); ++i)
    {
        if (full[i] == '<')
            ++depth;
        else if (full[i] == '>')
            --depth;
        else if (depth == 0 && full[i] == ':' && full[i + 1] == ':')
            start = i + 2;
    }
    return full.substr(start);
}

} // namespace TypeNames
