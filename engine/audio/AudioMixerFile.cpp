/*
 * Builds a mixer from a JSON description in two passes. The first pass reads the groups and
 * exposed names into plain lists and checks them against each other and against the engine's free
 * slots. The second creates the mixer, its groups and its parameters from those lists. A bad
 * description is therefore turned down before the engine is touched, and a new rule in AddGroup or
 * ExposeVolume needs a matching check in the first pass.
 */
#include "engine/audio/AudioMixerFile.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/Log.h"

#include <cmath>
#include <set>
#include <vector>

namespace Orvel
{
namespace
{
// One checked group, held until the whole description has passed. Without a "volume" it stays at 0
// dB.
struct GroupEntry
{
    std::string name;
    std::string parent;
    float volume = 0.0f;
    std::vector<std::string> exposed;
};

// Takes one name or an array of names; an empty array is accepted and adds nothing. On failure
// `out` may already hold the names before the bad item, so the caller has to discard it.
bool ReadNames(const nlohmann::json& value, std::vector<std::string>& out)
{
    if (value.is_string())
    {
        out.push_back(value.get<std::string>());
        return true;
    }
    if (!value.is_array())
        return false;
    for (const auto& item : value)
    {
        if (!item.is_string())
            return false;
        out.push_back(item.get<std::string>());
    }
    return true;
}
} // namespace

AudioMixer* CreateMixerFromJson(AudioEngine& engine, const nlohmann::json& description, std::string& err)
{
    // contains() has to come before the lookup, because operator[] on a const JSON object must not
    // be given a missing key.
    if (!description.is_object() || !description.contains("name") || !description["name"].is_string())
    {
        err = "a mixer description is an object with a \"name\"";
        return nullptr;
    }
    const std::string name = description["name"].get<std::string>();
    // A '/' separates the mixer from the group in a saved group reference such as "Main/Music", so
    // the mixer's own name may not contain one.
    if (name.empty() || name.find('/') != std::string::npos)
    {
        err = "a mixer's name is not empty and has no '/'";
        return nullptr;
    }
    if (engine.FindMixer(name) != nullptr)
    {
        err = "a mixer named '" + name + "' exists already";
        return nullptr;
    }

    // Starts with "Master", which every mixer has from the start: groups may name it as their
    // parent, but listing it again counts as a duplicate.
    std::set<std::string, std::less<>> groups{std::string(AudioMixer::MASTER_GROUP)};
    // Shared by the per-group and the top-level "exposed" entries, so a parameter name used in
    // both places is caught.
    std::set<std::string, std::less<>> parameters;
    std::vector<GroupEntry> entries;
    if (description.contains("groups"))
    {
        const auto& list = description["groups"];
        if (!list.is_array())
        {
            err = "\"groups\" must be an array";
            return nullptr;
        }
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            const auto& g = list[i];
            const std::string where = "groups[" + std::to_string(i) + "]";
            GroupEntry entry;
            if (!g.is_object() || !g.contains("name") || !g["name"].is_string() ||
                g["name"].get<std::string>().empty())
            {
                err = where + " needs a \"name\"";
                return nullptr;
            }
            entry.name = g["name"].get<std::string>();
            entry.parent = std::string(AudioMixer::MASTER_GROUP);
            if (g.contains("parent"))
            {
                if (!g["parent"].is_string())
                {
                    err = where + ": \"parent\" must be a group name";
                    return nullptr;
                }
                entry.parent = g["parent"].get<std::string>();
            }
            if (g.contains("volume"))
            {
                if (!g["volume"].is_number() || !std::isfinite(g["volume"].get<double>()))
                {
                    err = where + ": \"volume\" must be a number of decibels";
                    return nullptr;
                }
                // No range check is needed: AddGroup clamps, so a volume of 50 becomes 20 dB.
                entry.volume = g["volume"].get<float>();
            }
            if (g.contains("exposed") && !ReadNames(g["exposed"], entry.exposed))
            {
                err = where + ": \"exposed\" must be a name or a list of names";
                return nullptr;
            }
            if (groups.count(entry.name) != 0)
            {
                err = where + ": group '" + entry.name + "' is listed twice";
                return nullptr;
            }
            // The entry's own name is not in the set yet, so a group that names itself as parent
            // is refused, as is one whose parent comes later. This also rules out cycles.
            if (groups.count(entry.parent) == 0)
            {
                err = where + ": parent '" + entry.parent + "' is not listed before it";
                return nullptr;
            }
            for (const auto& p : entry.exposed)
            {
                // insert() reports false for a name already present, so one call both tests and
                // records the parameter.
                if (p.empty() || !parameters.insert(p).second)
                {
                    err = where + ": parameter '" + p + "' is empty or exposed twice";
                    return nullptr;
                }
            }
            groups.insert(entry.name);
            entries.push_back(std::move(entry));
        }
    }
    std::vector<std::pair<std::string, std::string>> topExposed;
    if (description.contains("exposed"))
    {
        const auto& map = description["exposed"];
        if (!map.is_object())
        {
            err = "\"exposed\" must map parameter names to group names";
            return nullptr;
        }
        // Read after the groups, so that a parameter can name any of them, or "Master".
        for (const auto& [parameter, group] : map.items())
        {
            if (!group.is_string() || groups.count(group.get<std::string>()) == 0)
            {
                err = "exposed parameter '" + parameter + "' must name a listed group";
                return nullptr;
            }
            if (parameter.empty() || !parameters.insert(parameter).second)
            {
                err = "parameter '" + parameter + "' is empty or exposed twice";
                return nullptr;
            }
            topExposed.emplace_back(parameter, group.get<std::string>());
        }
    }

    // The extra one is the master group: three listed groups need four slots.
    if (static_cast<int>(entries.size()) + 1 > engine.GroupSlotsLeft())
    {
        err = "mixer '" + name + "' needs " + std::to_string(entries.size() + 1) +
              " groups; the engine has " + std::to_string(engine.GroupSlotsLeft()) + " left";
        return nullptr;
    }

    // Every check passed, so nothing below can fail.
    AudioMixer* mixer = engine.CreateMixer(name);
    // The entries keep the order of the file, so each parent already exists when FindGroup looks
    // for it.
    for (auto& entry : entries)
    {
        AudioMixerGroup* group = mixer->AddGroup(entry.name, mixer->FindGroup(entry.parent), entry.volume);
        for (auto& p : entry.exposed)
            mixer->ExposeVolume(*group, p);
    }
    for (auto& [parameter, group] : topExposed)
        mixer->ExposeVolume(*mixer->FindGroup(group), parameter);
    return mixer;
}
} // namespace Orvel
