#pragma once
// Makes the sound facade's listener follow the object that carries this component, from when it is
// created (a facade must exist by then).

#include "engine/reflect/TypeRegistry.h"

namespace KorvaEngine
{
class MakeAudioListenerFollowThisOnAwake : public Orvel::Behaviour
{
    ORVEL_REFLECT(MakeAudioListenerFollowThisOnAwake)

public:
    static constexpr const char* LOG_TAG = "[MakeAudioListenerFollowThisOnAwake] ";

    void OnCreated() override;
};
} // namespace KorvaEngine
