// Feeds arbitrary text to the data-path parser and walks the path over a small JSON document: any input
// must give a path whose text form is the one its elements build, and walking it never crashes.

#include "net/io/DataPath.h"
#include "net/io/DataPathExtensions.h"
#include "net/io/HttpDate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const KorvaEngine::DataPath path(text);
    if (path._pElements().size() != path._pIndices().size())
        std::abort();
    // The text form is kept in step with the elements.
    KorvaEngine::DataPath rebuilt;
    for (std::size_t i = 0; i < path._pElements().size(); ++i)
        rebuilt.Add(path._pElements()[i], path._pIndices()[i]);
    if (rebuilt._pFullPath() != path._pFullPath())
        std::abort();
    KorvaEngine::DataPath shorter = path - 1;
    shorter.RemoveLast();
    (void)path.Subpath(static_cast<int>(size % 5), static_cast<int>(size % 3) - 1);

    static nlohmann::json document =
        nlohmann::json::parse(R"({"a": {"b": [1, {"c": "x"}, [2, 3]]}, "d": 4})");
    (void)KorvaEngine::DataPathExtensions::GetValue(path, document);
    nlohmann::json copy = document;
    (void)KorvaEngine::DataPathExtensions::SetValue(path, copy, nlohmann::json(5));

    // The time server's "date" header is outside text too.
    if (const auto date = HttpDate::Parse(text))
        if (HttpDate::Parse(HttpDate::Format(*date)) != date)
            std::abort();
    return 0;
}
