#pragma once
// Who the running program is, as the platform shows it: the name of its folder under the user's data
// folder, the user agent of its HTTP transfers and the title of its window. The executable configures it
// once at start, before other threads run; until then the engine's own neutral defaults stand.

#include <string>

namespace Orvel
{

struct ProductIdentity
{
    /// Folder under the user's data folder that holds the persistent data ("<name>-data" without a home).
    std::string dataFolderName = "orvel";
    /// The User-Agent header of every HTTP transfer.
    std::string userAgent = "orvel/1.0";
    /// Title of a window whose settings leave it empty.
    std::string windowTitle = "Orvel";

    /// Replaces the identity; an empty field keeps the default above.
    static void Configure(const ProductIdentity& identity);
    /// The identity in use (safe from any thread).
    static ProductIdentity Current();
};

} // namespace Orvel
