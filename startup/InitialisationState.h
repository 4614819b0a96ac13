/*
 * Defines the stages that start-up participants and proxy targets report, together with the names
 * reflection uses for them.
 */
#pragma once
// The progress of one participant in start-up.

#include "engine/reflect/FieldCodec.h"

#include <cstdint>
#include <utility>
#include <vector>

enum class InitialisationState : std::int32_t
{
    WAITING_TO_START = 0,
    INITIALISING = 1,
    FINISHED = 2,
};

template <> struct Orvel::EnumNames<InitialisationState>
{
    static constexpr bool kDefined = true;
    static std::vector<std::pair<InitialisationState, const char*>> Names()
    {
        // This list is kept by hand, so a new enumerator needs its own entry here.
        return {{InitialisationState::WAITING_TO_START, "WAITING_TO_START"},
                {InitialisationState::INITIALISING, "INITIALISING"},
                {InitialisationState::FINISHED, "FINISHED"}};
    }
};
