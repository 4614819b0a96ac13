/*
 * Keeps one process-wide preference store in a function-local static, filled by the first Store
 * call or by Open, whichever comes first.
 */
#include "engine/platform/Prefs.h"

#include "engine/platform/Paths.h"

#include <memory>

namespace Orvel
{
namespace
{
std::unique_ptr<PreferenceStore>& Instance()
{
    static std::unique_ptr<PreferenceStore> store;
    return store;
}
} // namespace

PreferenceStore& Prefs::Store()
{
    auto& store = Instance();
    if (!store)
        store = std::make_unique<PreferenceStore>(DefaultFilePath());
    return *store;
}

void Prefs::Open(const std::string& filePath)
{
    // The new store is built before the old one is destroyed; references obtained earlier from
    // Store() dangle afterwards.
    Instance() = std::make_unique<PreferenceStore>(filePath);
}

std::string Prefs::DefaultFilePath()
{
    return Paths::Join(Paths::PersistentData(), PreferenceStore::DEFAULT_FILE_NAME);
}

} // namespace Orvel
