// Feeds arbitrary bytes to the JSON value-tree mapper used for configuration tables: any input must give
// a tree or none, never a crash, a leak, unbounded recursion or undefined behaviour. A tree is only
// given for text the JSON reader accepts, and it never holds a null.

#include "engine/core/Log.h"
#include "startup/JsonMapperLite.h"
#include "startup/JsonTokenReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace
{
bool HoldsNull(const nlohmann::json& value)
{
    if (value.is_null())
        return true;
    if (value.is_structured())
        for (const auto& child : value)
            if (HoldsNull(child))
                return true;
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silenced = []
    {
        Orvel::LogSettings::SetEchoToStderr(false);
        return true;
    }();
    (void)silenced;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto tree = JsonMapperLite::LoadJson(text);
    if (tree)
    {
        if (!JsonTokenReader::Validate(text) || HoldsNull(*tree) || !(tree->is_object() || tree->is_array()))
            std::abort();
    }
    return 0;
}
