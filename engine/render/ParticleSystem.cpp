/*
 * Simulates particles in a preallocated pool whose live entries occupy the first _count slots.
 * Each frame OnFrameStep calls Simulate, which ages and moves the live particles, then passes the
 * elapsed part of the cycle to FireBursts, and that emits through Emit and EmitOne. Play and Stop
 * switch emission only, so particles already out keep moving unless they are cleared.
 * WorldPosition, ColorOf and SizeOf derive what is seen from a particle's stored state.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Orvel
{
namespace
{
constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};
/// A cycle shorter than this is taken as this long, so a looping system cannot spin on a zero duration.
constexpr float kShortestCycle = 0.01f;
std::atomic<std::uint32_t> g_seedCounter{0};
} // namespace

// Accepts both forms by pointing time and count at the right values, then checks them together.
// out is written only after the checks pass, so a bad burst leaves it unchanged.
bool FieldCodec<ParticleBurst>::Decode(const nlohmann::json& v, ParticleBurst& out, LoadContext&,
                                       std::string& err)
{
    const nlohmann::json* time = nullptr;
    const nlohmann::json* count = nullptr;
    if (v.is_array() && v.size() == 2)
    {
        time = &v[0];
        count = &v[1];
    }
    else if (v.is_object() && v.contains("time") && v.contains("count"))
    {
        time = &v["time"];
        count = &v["count"];
    }
    // The null test comes first; count is set whenever time is, so it needs none of its own. A
    // count written as 2.0 is refused, as it is not an integer.
    if (!time || !time->is_number() || !std::isfinite(time->get<double>()) || time->get<double>() < 0.0 ||
        !count->is_number_integer() || count->get<std::int64_t>() < 0 || count->get<std::int64_t>() > 100000)
    {
        err = "expected a burst {\"time\": seconds >= 0, \"count\": 0..100000} or [time, count]";
        return false;
    }
    out.time = time->get<float>();
    out.count = count->get<int>();
    return true;
}

ORVEL_REGISTER_TYPE(ParticleSystem, Renderer)
{
    type.Field("_duration", &ParticleSystem::_duration)
        .Field("_looping", &ParticleSystem::_looping)
        .Field("_playOnAwake", &ParticleSystem::_playOnAwake)
        .Field("_rateOverTime", &ParticleSystem::_rateOverTime)
        .Field("_bursts", &ParticleSystem::_bursts)
        .Field("_startLifetime", &ParticleSystem::_startLifetime)
        .Field("_startSpeed", &ParticleSystem::_startSpeed)
        .Field("_startSize", &ParticleSystem::_startSize)
        .Field("_endSizeFactor", &ParticleSystem::_endSizeFactor)
        .Field("_startColor", &ParticleSystem::_startColor)
        .Field("_endColor", &ParticleSystem::_endColor)
        .Field("_gravityModifier", &ParticleSystem::_gravityModifier)
        .Field("_shape", &ParticleSystem::_shape)
        .Field("_shapeRadius", &ParticleSystem::_shapeRadius)
        .Field("_coneAngle", &ParticleSystem::_coneAngle)
        .Field("_worldSpace", &ParticleSystem::_worldSpace)
        .Property<int>(
            "_maxParticles", [](const ParticleSystem& p) { return p.MaxParticles(); },
            [](ParticleSystem& p, int v) { p.SetMaxParticles(v); })
        .Method("Play", &ParticleSystem::Play)
        .Method("Clear", &ParticleSystem::Clear);
}

bool ParticleSystem::SetMaxParticles(int count)
{
    if (count < 1 || count > 1'000'000)
    {
        LogError("ParticleSystem: '" + Name() + "' cannot hold " + std::to_string(count) + " particles");
        return false;
    }
    _maxParticles = count;
    // Shrinking cuts off the slots at the end, so _count has to come down with it or it would
    // reach past the pool.
    _particles.resize(static_cast<std::size_t>(count));
    _count = std::min(_count, count);
    return true;
}

void ParticleSystem::OnCreated()
{
    // The counter gives each system its own sequence, and the low bit keeps the seed from being
    // zero.
    _random = 0x9E3779B9u * (++g_seedCounter) | 1u;
    _particles.resize(static_cast<std::size_t>(_maxParticles));
}

void ParticleSystem::OnEnabled()
{
    Renderer::OnEnabled();
    if (_playOnAwake)
        Play();
}

void ParticleSystem::OnDisabled()
{
    Renderer::OnDisabled();
    Stop(true);
}

// Does nothing to a system that is already emitting; after a stop or a finished cycle it starts
// again from time 0, so early bursts fire once more.
void ParticleSystem::Play()
{
    if (_particles.size() != static_cast<std::size_t>(_maxParticles))
        _particles.resize(static_cast<std::size_t>(_maxParticles));
    if (_emitting)
        return;
    _emitting = true;
    _cycleTime = 0.0f;
    _emitCarry = 0.0f;
}

void ParticleSystem::Stop(bool clear)
{
    _emitting = false;
    if (clear)
        _count = 0;
}

void ParticleSystem::OnFrameStep()
{
    Simulate(Time::deltaTime());
}

float ParticleSystem::Random01()
{
    // xorshift32: each system has its own sequence, so effects do not disturb the game's random numbers.
    if (_random == 0)
        _random = 0x9E3779B9u;
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    // The top 24 bits divided by 2^24 fit a float exactly and give a value from 0 up to, but not
    // including, 1.
    return static_cast<float>(_random >> 8) * (1.0f / 16777216.0f);
}

float ParticleSystem::RandomRange(glm::vec2 range)
{
    return range.x + (range.y - range.x) * Random01();
}

void ParticleSystem::EmitOne()
{
    // A full pool drops the new particle instead of replacing an old one.
    if (_count >= static_cast<int>(_particles.size()))
        return;
    glm::vec3 direction;
    glm::vec3 offset;
    if (_shape == ParticleShape::Cone)
    {
        const float cosMax = std::cos(glm::radians(std::clamp(_coneAngle, 0.0f, 180.0f)));
        // Drawing the cosine evenly spreads directions evenly over the cone's solid angle. With a
        // 60 degree cone, a draw of 0.5 gives cosine 0.75, about 41 degrees off the axis.
        const float cosTheta = 1.0f - Random01() * (1.0f - cosMax);
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = glm::two_pi<float>() * Random01();
        direction = glm::vec3(sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta);
        // The square root keeps the disc evenly filled: a quarter of the draws land within half
        // the radius, which holds a quarter of the area.
        const float r = _shapeRadius * std::sqrt(Random01());
        const float a = glm::two_pi<float>() * Random01();
        offset = glm::vec3(r * std::cos(a), r * std::sin(a), 0.0f);
    }
    else
    {
        const float z = Random01() * 2.0f - 1.0f;
        const float phi = glm::two_pi<float>() * Random01();
        const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        direction = glm::vec3(s * std::cos(phi), s * std::sin(phi), z);
        offset = direction * (_shapeRadius * Random01());
    }
    Particle& p = _particles[static_cast<std::size_t>(_count++)];
    const float speed = RandomRange(_startSpeed);
    // World-space particles take the object's pose at birth and then no longer follow it; local
    // ones stay relative to it.
    if (_worldSpace)
    {
        const Transform& t = transform();
        const glm::quat rotation = t.Rotation();
        p.position = t.Position() + rotation * offset;
        p.velocity = rotation * direction * speed;
    }
    else
    {
        p.position = offset;
        p.velocity = direction * speed;
    }
    p.age = 0.0f;
    // Kept above zero because ColorOf and SizeOf divide by it.
    p.lifetime = std::max(1e-4f, RandomRange(_startLifetime));
    p.size = std::max(0.0f, RandomRange(_startSize));
}

void ParticleSystem::Emit(int count)
{
    if (_particles.size() != static_cast<std::size_t>(_maxParticles))
        _particles.resize(static_cast<std::size_t>(_maxParticles));
    for (int i = 0; i < count; ++i)
        EmitOne();
}

void ParticleSystem::FireBursts(float from, float to)
{
    // The range includes from but not to, so a burst on the border between two steps fires once.
    for (const ParticleBurst& burst : _bursts)
        if (burst.time >= from && burst.time < to)
            Emit(burst.count);
    // The fraction is carried over: at rate 10 and steps of 0.016 s each adds 0.16, so the seventh
    // reaches 1.12, emits one and keeps 0.12.
    const float emitted = _rateOverTime * std::max(0.0f, to - from) + _emitCarry;
    const int whole = static_cast<int>(std::floor(emitted));
    _emitCarry = emitted - static_cast<float>(whole);
    Emit(whole);
}

void ParticleSystem::Simulate(float dt)
{
    // Written as a negation so that NaN is turned away as well.
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;
    const glm::vec3 pull = kGravity * _gravityModifier * dt;
    for (int i = 0; i < _count;)
    {
        Particle& p = _particles[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime)
        {
            // The last live particle fills the gap, and i stays put so that it gets its own
            // update. Particle order is not kept.
            p = _particles[static_cast<std::size_t>(--_count)];
            continue;
        }
        p.velocity += pull;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!_emitting)
        return;
    const float cycle = std::max(_duration, kShortestCycle);
    float from = _cycleTime;
    float to = from + dt;
    // A long step may span several cycles. With cycle 1, from 0.75 and dt 1.5 it fires 0.75 to 1,
    // 0 to 1, then 0 to 0.25.
    while (to >= cycle)
    {
        FireBursts(from, cycle);
        if (!_looping)
        {
            _emitting = false;
            _cycleTime = cycle;
            return;
        }
        to -= cycle;
        from = 0.0f;
    }
    FireBursts(from, to);
    _cycleTime = to;
}

// The index has to be that of a live particle; it is not checked here.
glm::vec3 ParticleSystem::WorldPosition(int i) const
{
    const glm::vec3& p = _particles[static_cast<std::size_t>(i)].position;
    return _worldSpace ? p : transform().TransformPoint(p);
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const
{
    return glm::mix(_startColor, _endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

float ParticleSystem::SizeOf(const Particle& p) const
{
    // Size 2 with an end factor of 0.5 is 1.5 at half its life.
    return p.size * glm::mix(1.0f, _endSizeFactor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

} // namespace Orvel
