#pragma once
// Mixers described in JSON, so that scenes can route sources to groups by name:
//
//   {"name": "Main",
//    "exposed": {"MasterVolume": "Master"},
//    "groups": [{"name": "Music", "volume": 0, "exposed": "MusicVolume"},
//               {"name": "Music1", "parent": "Music", "exposed": ["Music1Volume"]}]}
//
// Groups are listed parents first; a group without "parent" hangs under "Master"; "volume" is its default
// level in decibels. A description is checked whole before anything is made.

#include <nlohmann/json.hpp>

#include <string>

namespace Orvel
{
class AudioEngine;
class AudioMixer;

/// Creates the mixer a description gives. None, with `err` filled and nothing created, when the
/// description is malformed or names a mixer that exists already.
AudioMixer* CreateMixerFromJson(AudioEngine& engine, const nlohmann::json& description, std::string& err);
} // namespace Orvel
