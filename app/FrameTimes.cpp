/*
 * Measures the CPU time of each frame and tags the frames in which something notable happened, so
 * that slow ones can be explained. BeginFrame and EndFrame bracket a frame: each takes a snapshot
 * of the game through Look, and the differences between the two become the tags of a new record.
 * NoteStates may then add tags to that newest record, so it belongs after EndFrame. Write and
 * PrintSummary only read the records.
 */
#include "app/FrameTimes.h"

#include "app/RunSummary.h"

#include "game/GameManager.h"
#include "game/LevelManager.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace
{
using GD = GameDefines::GlobalDefines;
// The world moves back by a whole zone (620 units); a zone's own moves are far smaller.
constexpr float kShift = 100.0f;

// CPU time of the calling thread alone: sleeping and waiting do not count, nor does work on other
// threads. BeginFrame and EndFrame must therefore run on the same thread.
double ThreadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Nearest-rank percentile; expects ascending order and p above 0. For 5 values and p 0.5,
// ceil(2.5) - 1 gives index 2, the middle one.
float Percentile(const std::vector<float>& sorted, double p)
{
    if (sorted.empty())
        return 0.0f;
    const auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size()))) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}
} // namespace

FrameTimes::FrameTimes(int expectedFrames)
{
    // Space is set aside up front so that growing the list does not disturb the measured run; a
    // negative count is treated as 0.
    _records.reserve(static_cast<std::size_t>(std::max(expectedFrames, 0)) + 16);
}

FrameTimes::Watch FrameTimes::Look()
{
    Watch w;
    GameManager* game = GameManager::_pInstance();
    w.hasGame = game != nullptr;
    w.state = game ? static_cast<int>(game->_pGameState()) : -1;
    if (game)
        if (LevelManager* levels = LevelManager::_pInstance())
        {
            w.zoneCounter = levels->_pZoneCounter();
            const auto& zones = levels->_pActiveZoneObjects();
            if (!zones.empty())
            {
                // Kept only to compare identity between two snapshots; the pointer is not followed
                // later.
                w.newestZone = zones.back().Get();
                if (const Orvel::GameObject* first = zones.front().Get())
                    w.firstZoneZ = first->transform().Position().z;
            }
        }
    return w;
}

void FrameTimes::BeginFrame()
{
    _before = Look();
    // The clock starts after the snapshot here and stops before the one in EndFrame, so the cost
    // of looking is in neither end of the figure.
    _started = ThreadSeconds();
}

void FrameTimes::EndFrame()
{
    const double spent = ThreadSeconds() - _started;
    const Watch after = Look();
    Record r;
    r.frame = static_cast<int>(_records.size()) + 1;
    r.cpuMicroseconds = static_cast<float>(1e6 * spent);
    r.state = after.state;
    if (after.hasGame && !_before.hasGame)
        r.tags |= SCENE_LOAD;
    if (after.state != _before.state)
        r.tags |= STATE_CHANGE;
    // A zone list that has become empty also changes the newest zone, but is no spawn, hence the
    // null test.
    if (after.newestZone != _before.newestZone && after.newestZone)
        r.tags |= ZONE_SPAWN;
    // Both snapshots need a game; otherwise the first zone's position turning up on the loading
    // frame could pass for a shift.
    if (_before.hasGame && after.hasGame && std::abs(after.firstZoneZ - _before.firstZoneZ) > kShift)
        r.tags |= WORLD_SHIFT;
    _records.push_back(r);
}

// Catches states entered and left within one frame, which comparing its start and end cannot show.
// from is the index of the first entry not yet noted; with no record to mark, the entries are
// ignored.
void FrameTimes::NoteStates(const std::vector<std::string>& states, std::size_t from)
{
    if (_records.empty())
        return;
    for (std::size_t i = from; i < states.size(); ++i)
    {
        _records.back().tags |= STATE_CHANGE;
        if (states[i] == "RETRY")
            _records.back().tags |= RETRY;
    }
}

// Joins the tags with plus signs, as in "scene_load+zone_spawn". A frame without tags gives "-",
// so the column in the file is never blank.
std::string FrameTimes::TagText(const Record& record)
{
    std::string text;
    const auto add = [&](const char* t)
    {
        if (!text.empty())
            text += '+';
        text += t;
    };
    if (record.tags & SCENE_LOAD)
        add("scene_load");
    if (record.tags & ZONE_SPAWN)
        add("zone_spawn");
    if (record.tags & WORLD_SHIFT)
        add("world_shift");
    if (record.tags & RETRY)
        add("retry");
    // Names the state at the end of the frame. -1 stands for no game and has no name, so it is
    // left out.
    if ((record.tags & STATE_CHANGE) && record.state >= 0)
        add(("state=" + StateName(static_cast<GD::eGameState>(record.state))).c_str());
    return text.empty() ? "-" : text;
}

bool FrameTimes::Write(const std::string& path) const
{
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f)
    {
        Orvel::LogError("kingfall: cannot write the frame times to '" + path + "'");
        return false;
    }
    std::fprintf(f, "# frame cpu_us tags\n");
    for (const Record& r : _records)
        std::fprintf(f, "%d %.1f %s\n", r.frame, static_cast<double>(r.cpuMicroseconds), TagText(r).c_str());
    // Flushing before the close brings out errors, such as a full disk, that buffered writes have
    // not reported yet.
    const bool ok = std::fflush(f) == 0 && std::ferror(f) == 0;
    std::fclose(f);
    if (!ok)
        Orvel::LogError("kingfall: cannot write the frame times to '" + path + "'");
    return ok;
}

void FrameTimes::PrintSummary(std::FILE* out) const
{
    // Sorts a copy, since _records must stay in frame order.
    std::vector<float> sorted;
    sorted.reserve(_records.size());
    for (const Record& r : _records)
        sorted.push_back(r.cpuMicroseconds);
    std::sort(sorted.begin(), sorted.end());
    std::vector<const Record*> worst;
    for (const Record& r : _records)
        worst.push_back(&r);
    const std::size_t shown = std::min<std::size_t>(5, worst.size());
    // Only the slowest five, or fewer in a short run, need to be in order.
    std::partial_sort(worst.begin(), worst.begin() + static_cast<std::ptrdiff_t>(shown), worst.end(),
                      [](const Record* a, const Record* b)
                      { return a->cpuMicroseconds > b->cpuMicroseconds; });
    std::string worstText;
    // Each entry reads frame:microseconds:tags, for example "812:20345:zone_spawn", with the
    // fraction cut off.
    for (std::size_t i = 0; i < shown; ++i)
        worstText += (i ? "," : "") + std::to_string(worst[i]->frame) + ":" +
                     std::to_string(static_cast<int>(worst[i]->cpuMicroseconds)) + ":" + TagText(*worst[i]);
    std::fprintf(
        out,
        "kingfall: frame times: frames=%zu median_us=%.0f p99_us=%.0f p99.9_us=%.0f max_us=%.0f worst=%s\n",
        _records.size(), static_cast<double>(Percentile(sorted, 0.5)),
        static_cast<double>(Percentile(sorted, 0.99)), static_cast<double>(Percentile(sorted, 0.999)),
        static_cast<double>(sorted.empty() ? 0.0f : sorted.back()), worstText.c_str());
    std::fflush(out);
}
