#pragma once
// Emits, moves and draws small camera-facing particles. Emission comes from a rate per second and from
// bursts at set times of each cycle; a particle lives a random lifetime, starts with a random speed and
// size, is pulled by gravity, and shrinks or grows and changes colour linearly over its life. The
// simulation runs in every frame step, with or without a window, so a stopped system finishes on its own.
// The particle store (MaxParticles) is allocated when the system is created.
//
// States: Play() starts emitting (from the start of the cycle when not emitting already). Stop() ends
// emission; the live particles play out and IsPlaying() turns false when the last one dies (Stop(true)
// clears them at once). A system that does not loop stops emitting by itself after Duration().

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Renderer.h"

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

namespace Orvel
{

/// count particles at time seconds into each cycle.
struct ParticleBurst
{
    float time = 0.0f;
    int count = 10;
};

/// Bursts in scene files: {"time": 0, "count": 30} or [0, 30].
template <> struct FieldCodec<ParticleBurst>
{
    static std::string Name() { return "burst"; }
    static bool Decode(const nlohmann::json& v, ParticleBurst& out, LoadContext& context, std::string& err);
    static nlohmann::json Encode(const ParticleBurst& v) { return {{"time", v.time}, {"count", v.count}}; }
};

enum class ParticleShape
{
    /// Outwards in every direction from a sphere of the shape radius.
    Sphere = 0,
    /// Along the forward axis, spread by the cone angle.
    Cone = 1,
};

template <> struct EnumNames<ParticleShape>
{
    static constexpr bool kDefined = true;
    static const std::array<std::pair<ParticleShape, const char*>, 2>& Names()
    {
        static constexpr std::array<std::pair<ParticleShape, const char*>, 2> kNames{{
            {ParticleShape::Sphere, "Sphere"},
            {ParticleShape::Cone, "Cone"},
        }};
        return kNames;
    }
};

class ParticleSystem : public Renderer
{
    ORVEL_REFLECT(ParticleSystem)
public:
    struct Particle
    {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 1.0f;
    };

    ParticleSystem() : Renderer(Kind::Particles) {}

    // Playback.
    void Play();
    /// Stops emitting; with clear, the live particles go too.
    void Stop(bool clear = false);
    /// Emitting, or particles still alive.
    bool IsPlaying() const { return _emitting || _count > 0; }
    bool IsEmitting() const { return _emitting; }
    /// Emits count particles at once (up to the free room in the store).
    void Emit(int count);
    void Clear() { _count = 0; }
    int ParticleCount() const { return _count; }
    /// Live particle i (0 <= i < ParticleCount()).
    const Particle& GetParticle(int i) const { return _particles[static_cast<std::size_t>(i)]; }
    /// Seconds into the current cycle.
    float CycleTime() const { return _cycleTime; }

    // Settings (scene files set the same fields).
    float Duration() const { return _duration; }
    void SetDuration(float seconds) { _duration = seconds; }
    bool Looping() const { return _looping; }
    void SetLooping(bool looping) { _looping = looping; }
    float RateOverTime() const { return _rateOverTime; }
    void SetRateOverTime(float perSecond) { _rateOverTime = perSecond; }
    const std::vector<ParticleBurst>& Bursts() const { return _bursts; }
    void SetBursts(std::vector<ParticleBurst> bursts) { _bursts = std::move(bursts); }
    /// Ranges (min, max) the start values are drawn from.
    void SetStartLifetime(glm::vec2 range) { _startLifetime = range; }
    void SetStartSpeed(glm::vec2 range) { _startSpeed = range; }
    void SetStartSize(glm::vec2 range) { _startSize = range; }
    /// Size at the end of life as a multiple of the start size.
    void SetEndSizeFactor(float factor) { _endSizeFactor = factor; }
    void SetColors(const glm::vec4& start, const glm::vec4& end)
    {
        _startColor = start;
        _endColor = end;
    }
    const glm::vec4& StartColor() const { return _startColor; }
    const glm::vec4& EndColor() const { return _endColor; }
    float EndSizeFactor() const { return _endSizeFactor; }
    void SetGravityModifier(float modifier) { _gravityModifier = modifier; }
    void SetShape(ParticleShape shape, float radius, float coneAngleDegrees = 25.0f)
    {
        _shape = shape;
        _shapeRadius = radius;
        _coneAngle = coneAngleDegrees;
    }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    /// Particles move in world space (they stay behind when the object moves), or in the object's space.
    bool WorldSpace() const { return _worldSpace; }
    void SetWorldSpace(bool world) { _worldSpace = world; }
    int MaxParticles() const { return _maxParticles; }
    /// Resizes the store (live particles beyond the new size are dropped); below 1 is refused.
    bool SetMaxParticles(int count);

    /// Particle i's position in world space.
    glm::vec3 WorldPosition(int i) const;
    /// Particle i's colour and size at its current age.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFrameStep() override;

    /// Advances the simulation by dt seconds (the frame step calls this with the frame's scaled step).
    void Simulate(float dt);

private:
    void EmitOne();
    void FireBursts(float from, float to);
    float RandomRange(glm::vec2 range);
    float Random01();

    float _duration = 1.0f;
    bool _looping = false;
    bool _playOnAwake = true;
    float _rateOverTime = 10.0f;
    std::vector<ParticleBurst> _bursts;
    glm::vec2 _startLifetime{1.0f, 1.0f};
    glm::vec2 _startSpeed{5.0f, 5.0f};
    glm::vec2 _startSize{0.2f, 0.2f};
    float _endSizeFactor = 1.0f;
    glm::vec4 _startColor{1.0f};
    glm::vec4 _endColor{1.0f};
    float _gravityModifier = 0.0f;
    ParticleShape _shape = ParticleShape::Sphere;
    float _shapeRadius = 0.0f;
    float _coneAngle = 25.0f;
    bool _worldSpace = true;
    int _maxParticles = 1000;

    std::vector<Particle> _particles;
    int _count = 0;
    bool _emitting = false;
    float _cycleTime = 0.0f;
    float _emitCarry = 0.0f;
    std::uint32_t _random = 0;
};

} // namespace Orvel
