/*
 * Groups loaded assets into ranked lists, one per kind, and turns such a set of lists into a text
 * report. CreateSnapshot fills the lists through Inventory. GetDiffWithSavedSnapshot takes a fresh
 * snapshot and passes it with a kept one to Difference, whose result is again a Snapshot, but with
 * changes where the counts were. ToString writes both forms and has to be told which one it has.
 * The kept snapshots live in one static list without a lock, and each slot owns its snapshot.
 */
#include "devtools/assets/AssetLogger.h"

#include "devtools/assets/ReportText.h"

#include "core/extensions/ExtensionsGeometry.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>

namespace KorvaEngine
{
namespace
{
// Read with the same index that AssetKindAt casts to a kind, so the order has to follow the
// enumerator values or groups appear under the wrong heading.
constexpr std::array<const char*, AssetLogger::KIND_COUNT> kAssetKindClassNames{
    "Texture", "Shader", "AudioClip", "Mesh", "Material"};
constexpr const char* kSceneObjectClassName = "GameObject";

Orvel::AssetKind AssetKindAt(int index)
{
    return static_cast<Orvel::AssetKind>(index);
}

// A number of the report: signed and coloured in a difference, padded to width characters either way.
std::string ReportNumber(const std::string& digits, bool isPositive, bool isZero, bool asDiff,
                         std::size_t width)
{
    // Plain reports return here, so colour tags appear only in differences.
    if (!asDiff)
        return Utils::PadLeft(digits, width);
    // A negative number gets no sign here because its digits already start with a minus.
    const std::string sign = isZero ? "±" : (isPositive ? "+" : "");
    // Grey means no change, red means growth and white means a decrease.
    const glm::vec4 colour = isZero       ? glm::vec4(0.5f, 0.5f, 0.5f, 1.0f)
                             : isPositive ? glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)
                                          : glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
    // Padding is applied inside the tag, with the sign already attached, so markup does not count
    // towards the width: "+3" at width 6 becomes four spaces and "+3".
    return "<color=" + Extensions::ToRGBHash(colour) + ">" + Utils::PadLeft(sign + digits, width) +
           "</color>";
}

std::string ReportCount(std::int64_t count, bool asDiff, const char* suffix = "")
{
    // The suffix counts towards the width: 12 with " x" is four characters and gets one space at
    // width 5. A difference has one more place for the sign.
    return ReportNumber(std::to_string(count) + suffix, count > 0, count == 0, asDiff, asDiff ? 6 : 5);
}

std::string ReportMemory(std::int64_t bytes, bool asDiff)
{
    // Sign and colour follow the exact byte count, not the rounded text. 1536 bytes give "1.5 KB",
    // or "+1.5 KB" in a difference, both padded to nine characters.
    return ReportNumber(Utils::MemSizeToString(bytes, "0.0", 2), bytes > 0, bytes == 0, asDiff, 9);
}
} // namespace

std::vector<std::unique_ptr<AssetLogger::Snapshot>>& AssetLogger::SavedSnapshots()
{
    // Created at the first call. A slot that was skipped when the list grew holds null.
    static std::vector<std::unique_ptr<Snapshot>> saved;
    return saved;
}

void AssetLogger::Rank(Snapshot::InfoList& list)
{
    // In a difference the counts can be negative, so growth comes first and the largest loss last:
    // +2 × 100 = 200 ranks before -5 × 100 = -500.
    std::stable_sort(list.begin(), list.end(),
                     [](const std::unique_ptr<AssetInfo>& a, const std::unique_ptr<AssetInfo>& b)
                     { return a->RanksBefore(*b); });
}

AssetLogger::Snapshot::InfoList AssetLogger::Inventory(Orvel::AssetKind kind,
                                                       const std::vector<Orvel::AssetRecord>& assets)
{
    Snapshot::InfoList list;
    for (const Orvel::AssetRecord& asset : assets)
    {
        // A linear search for each asset, so the cost grows with assets times groups. Assets A, B,
        // A give A with count 2 and B with count 1.
        const auto group = std::find_if(list.begin(), list.end(),
                                        [&asset](const auto& info) { return info->DoesAssetBelong(asset); });
        if (group != list.end())
        {
            (*group)->_pCount((*group)->_pCount() + 1);
            continue;
        }
        auto info = MakeAssetInfo(kind);
        // The first asset describes the whole group. It needs no increment, since _count starts at
        // 1.
        info->Init(asset);
        list.push_back(std::move(info));
    }
    // Ranking has to wait until counting is done, because the count is part of the rank.
    Rank(list);
    return list;
}

AssetLogger::Snapshot::InfoList AssetLogger::Difference(const Snapshot::InfoList& oldList,
                                                        const Snapshot::InfoList& newList)
{
    Snapshot::InfoList diff;
    for (const auto& oldInfo : oldList)
    {
        const auto match = std::find_if(newList.begin(), newList.end(),
                                        [&oldInfo](const auto& info) { return oldInfo->Matches(*info); });
        // A group missing from the new list counts as 0: 5 before and 3 now gives -2, and 5 before
        // and none now gives -5.
        const int newCount = match != newList.end() ? (*match)->_pCount() : 0;
        if (newCount != oldInfo->_pCount())
        {
            // The change is written to a clone, so the saved snapshot keeps its own count.
            auto copy = oldInfo->GetClone();
            copy->_pCount(newCount - oldInfo->_pCount());
            diff.push_back(std::move(copy));
        }
    }
    for (const auto& newInfo : newList)
    {
        // The second pass finds groups that only the new list has. Their clones keep the full
        // count, which is the change from zero.
        const bool known = std::any_of(oldList.begin(), oldList.end(),
                                       [&newInfo](const auto& info) { return info->Matches(*newInfo); });
        if (!known)
            diff.push_back(newInfo->GetClone());
    }
    Rank(diff);
    return diff;
}

std::unique_ptr<AssetLogger::Snapshot> AssetLogger::CreateSnapshot()
{
    auto snapshot = std::make_unique<Snapshot>();
    snapshot->_timeStamp = std::chrono::system_clock::now();
    for (int kind = 0; kind < KIND_COUNT; ++kind)
        snapshot->_infos[static_cast<std::size_t>(kind)] =
            Inventory(AssetKindAt(kind), Orvel::AssetRegistry::Loaded(AssetKindAt(kind)));
    const Orvel::Scene* scene = Orvel::Scene::Current();
    snapshot->_totalScenites = scene ? static_cast<int>(scene->ObjectCount()) : 0;
    // This total is the registry's own count plus the scene objects, not the sum of the five
    // lists.
    snapshot->_totalAssets = snapshot->_totalScenites + static_cast<int>(Orvel::AssetRegistry::Count());
    return snapshot;
}

void AssetLogger::SaveSnapshot(int index)
{
    if (index < 0)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "Snapshot slot " + std::to_string(index) + " refused");
        return;
    }
    auto& saved = SavedSnapshots();
    // The list only grows here: index 3 on an empty list makes four slots, of which 0 to 2 stay
    // null.
    if (saved.size() < static_cast<std::size_t>(index) + 1)
        saved.resize(static_cast<std::size_t>(index) + 1);
    // Replacing a slot frees its old snapshot, so a pointer obtained earlier from GetSavedSnapshot
    // for this slot becomes invalid.
    saved[static_cast<std::size_t>(index)] = CreateSnapshot();
}

const AssetLogger::Snapshot* AssetLogger::GetSavedSnapshot(int index)
{
    const auto& saved = SavedSnapshots();
    if (index < 0 || static_cast<std::size_t>(index) >= saved.size())
        return nullptr;
    return saved[static_cast<std::size_t>(index)].get();
}

std::unique_ptr<AssetLogger::Snapshot> AssetLogger::GetDiffWithSavedSnapshot(int savedSnapshotIndex)
{
    const Snapshot* saved = GetSavedSnapshot(savedSnapshotIndex);
    if (!saved)
        return nullptr;
    // This snapshot is dropped on return. The difference holds clones and does not depend on it.
    const auto current = CreateSnapshot();
    auto diff = std::make_unique<Snapshot>();
    diff->_timeStamp = current->_timeStamp;
    for (std::size_t kind = 0; kind < KIND_COUNT; ++kind)
        diff->_infos[kind] = Difference(saved->_infos[kind], current->_infos[kind]);
    diff->_totalScenites = current->_totalScenites - saved->_totalScenites;
    diff->_totalAssets = current->_totalAssets - saved->_totalAssets;
    return diff;
}

void AssetLogger::ClearSavedSnapshots()
{
    SavedSnapshots().clear();
}

std::string AssetLogger::Snapshot::ToString(bool asDiff) const
{
    static std::string sb; // shared by all reports, which are built one at a time
    sb.clear();
    for (std::size_t kind = 0; kind < KIND_COUNT; ++kind)
    {
        std::int64_t count = 0;
        std::int64_t memory = 0;
        for (const auto& info : _infos[kind])
        {
            count += info->_pCount();
            // The count is widened to 64 bits before multiplying, so a large group does not
            // overflow int. In a difference a negative count makes its memory negative too.
            memory += static_cast<std::int64_t>(info->_pCount()) * info->_pMemSize();
        }
        sb += Utils::PadRight(std::string(kAssetKindClassNames[kind]) + ":", 12) + " " +
              ReportCount(count, asDiff) + " (" + ReportMemory(memory, asDiff) + ")\n";
    }
    sb += Utils::PadRight(std::string(kSceneObjectClassName) + ":", 12) + " " +
          ReportCount(_totalScenites, asDiff) + "\n";
    sb += Utils::PadRight("All:", 12) + " " + ReportCount(_totalAssets, asDiff) + "\n";
    sb += "\n";
    for (std::size_t kind = 0; kind < KIND_COUNT; ++kind)
    {
        sb += std::string("---------------------------- ") + kAssetKindClassNames[kind] +
              " ----------------------------\n\n";
        for (const auto& info : _infos[kind])
        {
            sb += ReportCount(info->_pCount(), asDiff, " x") + " " +
                  ReportMemory(static_cast<std::int64_t>(info->_pCount()) * info->_pMemSize(), asDiff) +
                  info->ToString() + "\n";
        }
        sb += "\n\n";
    }
    // Returned as a copy, so the caller's text survives the next report, while the buffer keeps
    // its capacity.
    return sb;
}

} // namespace KorvaEngine
