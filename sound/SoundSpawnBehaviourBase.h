#pragma once
// What a play request does when a voice of the same effect group is already in use: take another voice,
// restart the one in use, or change it (louder, higher). Behaviours are registered once by name and
// shared by every request that names them; the sound facade looks them up by that name.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace Orvel
{
class AudioSource;
}

namespace KorvaEngine
{
class SoundSpawnBehaviourBase
{
public:
    enum class CREATION_BEHAVIOUR : int
    {
        CREATE_NEW = 0,                       // always take a free voice
        MODIFY_THEN_CREATE_IF_NONE_EXIST = 1, // reuse the first in-use voice of the group, else take one
        ALWAYS_MODIFY = 2,                    // reuse the first in-use voice of the group, else play nothing
    };

    static constexpr std::string_view NAME = "SoundSpawnBehaviourBase";

    virtual ~SoundSpawnBehaviourBase() = default;

    /// The name under which the behaviour is registered.
    virtual std::string_view _pBehaviourName() const { return NAME; }
    virtual CREATION_BEHAVIOUR _pCreationBehaviour() const { return CREATION_BEHAVIOUR::CREATE_NEW; }
    /// Whether a request that reuses a voice in use restarts it.
    virtual bool _pRetrigger() const { return true; }
    /// Called with the voice's source each time a voice of this behaviour starts.
    virtual void OnSoundPlay(Orvel::AudioSource& /*source*/) {}
    /// Called when a request reuses a voice in use without restarting it.
    virtual void OnSoundContinue(Orvel::AudioSource& /*source*/) {}

    /* REGISTRY */

    /// Registers one instance of this class under its name.
    static void Register();
    /// Stores the behaviour under its name, replacing any earlier one of that name (voices that hold the
    /// earlier one keep it until they are loaded again). None is ignored.
    static void Register(std::shared_ptr<SoundSpawnBehaviourBase> behaviour);
    /// The behaviour registered under the name, or none.
    static const std::shared_ptr<SoundSpawnBehaviourBase>* Find(std::string_view name);

private:
    using Registry = std::map<std::string, std::shared_ptr<SoundSpawnBehaviourBase>, std::less<>>;
    static Registry& _allBehaviours();
};
} // namespace KorvaEngine
