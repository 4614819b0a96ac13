#pragma once
// The platform's folders: persistent data (user files that survive updates), streaming assets (the
// installed read-only content) and application data (the folder that holds the streaming assets).
// Configured once at start, before other threads run; read from anywhere afterwards.

#include <string>

namespace Orvel
{

class Paths
{
public:
    /// Folder choices made at start; an empty text keeps the default.
    struct Settings
    {
        std::string persistentData;
        std::string streamingAssets;
        std::string applicationData;
    };

    /// Replaces the folder choices (empty fields return to their defaults). Folders are not created.
    static void Configure(const Settings& settings);

    /// Persistent data: the configured folder, else $XDG_DATA_HOME/<name>, else ~/.local/share/<name>,
    /// else ./<name>-data when no home is known, where <name> is the product's data folder name
    /// (ProductIdentity). No trailing "/".
    static std::string PersistentData();
    /// Streaming assets: the configured folder, else the source tree's assets folder.
    static std::string StreamingAssets();
    /// Application data: the configured folder, else the folder that contains the streaming assets.
    static std::string ApplicationData();

    /// Creates the persistent data folder when missing; false (one error line) when it cannot be made.
    static bool EnsurePersistentData();

    /// Joins two path parts with one "/" (either part may be empty).
    static std::string Join(const std::string& a, const std::string& b);
};

} // namespace Orvel
