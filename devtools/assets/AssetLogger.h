#pragma once
// An inventory of the assets loaded in memory (textures, shaders, audio clips, meshes, materials):
// identical assets are grouped and their memory summed, and the result reads as a text report. Snapshots
// can be kept in numbered slots and a later inventory compared with one to list only what changed.
// Main thread only; meant for occasional developer use, not every frame.

#include "devtools/assets/AssetInfo.h"

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace KorvaEngine
{

class AssetLogger
{
public:
    static constexpr const char* LOG_TAG = "[AssetLogger] ";
    static constexpr int KIND_COUNT = 5;

    class Snapshot
    {
    public:
        using InfoList = std::vector<std::unique_ptr<AssetInfo>>;

        int _pTotalScenites() const { return _totalScenites; }
        int _pTotalAssets() const { return _totalAssets; }
        const InfoList& Infos(Orvel::AssetKind kind) const { return _infos[static_cast<std::size_t>(kind)]; }
        std::chrono::system_clock::time_point _pTimeStamp() const { return _timeStamp; }

        /// The report; asDiff writes signed, coloured numbers for a difference.
        std::string ToString(bool asDiff = false) const;

    private:
        friend class AssetLogger;
        std::chrono::system_clock::time_point _timeStamp{};
        int _totalScenites = 0;
        int _totalAssets = 0;
        std::array<InfoList, KIND_COUNT> _infos;
    };

    static std::unique_ptr<Snapshot> CreateSnapshot();
    /// Keeps a new snapshot in slot index; a negative index is refused (one warning line).
    static void SaveSnapshot(int index);
    /// The kept snapshot, or none for an empty slot or an index outside the slots.
    static const Snapshot* GetSavedSnapshot(int index);
    /// What changed since the snapshot in slot index; none for an empty slot (or a negative index).
    static std::unique_ptr<Snapshot> GetDiffWithSavedSnapshot(int savedSnapshotIndex);
    /// Forgets every kept snapshot.
    static void ClearSavedSnapshots();

    /// Groups the assets in order and ranks the groups (stable for equal totals).
    static Snapshot::InfoList Inventory(Orvel::AssetKind kind, const std::vector<Orvel::AssetRecord>& assets);
    /// The groups that changed from oldList to newList, with the change in count, ranked.
    static Snapshot::InfoList Difference(const Snapshot::InfoList& oldList,
                                         const Snapshot::InfoList& newList);

private:
    static void Rank(Snapshot::InfoList& list);
    static std::vector<std::unique_ptr<Snapshot>>& SavedSnapshots();
};

} // namespace KorvaEngine
