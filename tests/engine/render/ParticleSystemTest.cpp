/*
 * Checks when a particle system emits, how its particles age and when the effect counts as
 * finished. The tests set durations, bursts, rates and lifetimes, start the system by hand or by
 * activation, and advance time with Step, mostly in fixed slices so that the particle counts can
 * be worked out beforehand. Emitting and playing are separate states: emission may be over while
 * live particles keep the system playing. The last test sets up the same component from scene
 * JSON.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace
{
using Orvel::ParticleSystem;

class ParticleSystemTest : public KfTest::EngineFixture
{
protected:
    ParticleSystemTest() { engine().AddSystem(std::make_unique<Orvel::RenderSystem>()); }

    // The object is inactive while the component is added and set up, so the play-on-awake choice
    // is already in place when activation wakes it. The rate starts at zero, so unless a test sets
    // one, particles come from bursts alone.
    ParticleSystem* MakeSystem(bool playOnAwake = false)
    {
        auto* object = scene().CreateObject("Effect");
        object->SetActive(false);
        auto* system = object->AddComponent<ParticleSystem>();
        system->SetPlayOnAwake(playOnAwake);
        system->SetRateOverTime(0.0f);
        system->SetStartLifetime({0.5f, 0.5f});
        object->SetActive(true);
        return system;
    }
};

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleAtTheirTime)
{
    auto* system = MakeSystem();
    system->SetDuration(1.0f);
    system->SetBursts({{0.0f, 30}, {0.5f, 5}});
    // Ten seconds outlast the 1.6 s of the test, so no particle dies and the count is simply the
    // number emitted.
    system->SetStartLifetime({10.0f, 10.0f});
    system->Play();
    Step(1, 0.1f);
    EXPECT_EQ(system->ParticleCount(), 30);
    // These steps bring the time to 0.5 s, but a burst due exactly at the end of a step waits for
    // the next one. The sixth step starts at 0.5 s and adds the five.
    Step(4, 0.1f);
    EXPECT_EQ(system->ParticleCount(), 30) << "the second burst is due at 0.5 s";
    Step(1, 0.1f);
    EXPECT_EQ(system->ParticleCount(), 35);
    Step(10, 0.1f);
    EXPECT_EQ(system->ParticleCount(), 35) << "a system that does not loop bursts once";
    EXPECT_FALSE(system->IsEmitting());
}

TEST_F(ParticleSystemTest, LoopingRepeatsBurstsEachCycle)
{
    auto* system = MakeSystem();
    system->SetDuration(0.5f);
    system->SetLooping(true);
    system->SetBursts({{0.0f, 4}});
    system->SetStartLifetime({100.0f, 100.0f});
    system->Play();
    // Twenty steps make 2 s, or four cycles of 0.5 s with four particles each. The cycle beginning
    // at 2 s belongs to the next step, hence 16 and not 20.
    Step(20, 0.1f);
    EXPECT_EQ(system->ParticleCount(), 16) << "cycles begin at 0, 0.5, 1.0 and 1.5 s";
    EXPECT_TRUE(system->IsEmitting());
}

TEST_F(ParticleSystemTest, RateEmitsEvenlyWithoutLosingFractions)
{
    auto* system = MakeSystem();
    system->SetDuration(10.0f);
    system->SetRateOverTime(25.0f);
    system->SetStartLifetime({100.0f, 100.0f});
    system->Play();
    // One frame is worth 25 / 60, about 0.42 of a particle, so the remainder must carry over
    // between frames; rounding down each time would emit nothing. One particle either way is
    // allowed for float error in the sum.
    Step(60, 1.0f / 60.0f);
    EXPECT_NEAR(system->ParticleCount(), 25, 1);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndTheSystemFinishesWhenTheLastParticleDies)
{
    auto* system = MakeSystem();
    system->SetLooping(true);
    system->SetRateOverTime(50.0f);
    system->SetStartLifetime({0.3f, 0.3f});
    system->Play();
    Step(30, 1.0f / 60.0f);
    // At 50 particles a second living 0.3 s each, about 15 are alive at once.
    const int alive = system->ParticleCount();
    ASSERT_GT(alive, 0);
    system->Stop();
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(system->IsPlaying()) << "live particles keep it playing";
    Step(1, 1.0f / 60.0f);
    EXPECT_LE(system->ParticleCount(), alive) << "no new particles after Stop";
    // Thirteen frames after Stop is about 0.22 s, so the youngest particles still live. The next
    // twelve bring it to about 0.42 s, past the 0.3 s lifetime, and the system must then be
    // finished.
    Step(12, 1.0f / 60.0f);
    EXPECT_TRUE(system->IsPlaying());
    Step(12, 1.0f / 60.0f);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsPlaying());
}

TEST_F(ParticleSystemTest, AOneShotEffectFinishesOnItsOwn)
{
    auto* system = MakeSystem(true);
    // The system is already playing here, but no step has run yet, so these settings still come in
    // time for the burst at 0.
    system->SetDuration(0.2f);
    system->SetBursts({{0.0f, 20}});
    system->SetStartLifetime({0.4f, 0.6f});
    EXPECT_TRUE(system->IsPlaying()) << "plays on awake";
    Step(1);
    EXPECT_EQ(system->ParticleCount(), 20);
    // The sixty steps have to outlast both the 0.2 s duration and the longest particle life of 0.6
    // s, since either would keep the effect playing.
    Step(60);
    EXPECT_FALSE(system->IsPlaying());
}

TEST_F(ParticleSystemTest, StopWithClearAndDeactivationRemoveParticlesAndReactivationReplays)
{
    auto* system = MakeSystem(true);
    system->SetBursts({{0.0f, 10}});
    // The long lifetime makes sure that an empty system below was cleared and did not merely age
    // out.
    system->SetStartLifetime({5.0f, 5.0f});
    Step();
    ASSERT_EQ(system->ParticleCount(), 10);
    // Passing true also removes the live particles, so the system stops playing at once, without
    // another step.
    system->Stop(true);
    EXPECT_FALSE(system->IsPlaying());

    system->Play();
    Step();
    ASSERT_EQ(system->ParticleCount(), 10);
    system->gameObject().SetActive(false);
    EXPECT_EQ(system->ParticleCount(), 0) << "a pooled effect put away leaves nothing behind";
    // No call to Play is needed: activation starts it again because play on awake is set, and the
    // burst at 0 fires anew.
    system->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(system->ParticleCount(), 10) << "taken out again it plays from the start";
}

TEST_F(ParticleSystemTest, TheStoreCapsEmissionAndParticlesMoveSizeAndFade)
{
    auto* system = MakeSystem();
    // The burst asks for 100 particles, but the store holds 8 and the rest are dropped.
    ASSERT_TRUE(system->SetMaxParticles(8));
    system->SetBursts({{0.0f, 100}});
    system->SetStartSpeed({2.0f, 2.0f});
    system->SetStartSize({1.0f, 1.0f});
    system->SetEndSizeFactor(0.0f);
    system->SetColors({1, 1, 1, 1}, {1, 1, 1, 0});
    system->SetShape(Orvel::ParticleShape::Cone, 0.0f, 0.0f);
    system->SetStartLifetime({1.0f, 1.0f});
    system->Play();
    // A short step of its own gives birth to the particles. They do not age in it, so the ten
    // steps of 0.05 s that follow leave them at 0.5 s, half of their life.
    Step(1, 0.01f);
    ASSERT_EQ(system->ParticleCount(), 8);
    Step(10, 0.05f);
    const auto& p = system->GetParticle(0);
    EXPECT_NEAR(p.age, 0.5f, 1e-4f);
    // A zero-angle cone shoots straight along the forward axis.
    EXPECT_NEAR(system->WorldPosition(0).z, 2.0f * 0.5f, 1e-3f);
    // Size runs from 1 to 0 and alpha from 1 to 0 over the lifetime, so halfway through both read
    // 0.5.
    EXPECT_NEAR(system->SizeOf(p), 0.5f, 1e-4f);
    EXPECT_NEAR(system->ColorOf(p).a, 0.5f, 1e-4f);

    KfTest::LogCapture log;
    EXPECT_FALSE(system->SetMaxParticles(0));
    EXPECT_EQ(system->MaxParticles(), 8);
}

TEST_F(ParticleSystemTest, BurstsReadFromSceneFiles)
{
    // A burst may be written as an object with time and count or as a pair in that order, so
    // [0.25,3] means three particles at 0.25 s.
    const auto json =
        nlohmann::json::parse(R"({"objects":[{"name":"Fx","components":[{"type":"ParticleSystem",
        "_bursts":[{"time":0,"count":12},[0.25,3]],"_looping":false,"_duration":0.5,"_rateOverTime":0,
        "_shape":"Cone","_maxParticles":64}]}]})");
    ASSERT_TRUE(scene().LoadJson(json, "fx.json"));
    auto* system = scene().Find("Fx")->GetComponent<ParticleSystem>();
    ASSERT_NE(system, nullptr);
    ASSERT_EQ(system->Bursts().size(), 2u);
    EXPECT_EQ(system->Bursts()[1].count, 3);
    EXPECT_EQ(system->MaxParticles(), 64);

    KfTest::LogCapture log;
    // A negative burst time makes the whole load report failure, and the log has to name the field
    // so the mistake can be found in the scene file.
    const auto bad = nlohmann::json::parse(
        R"({"objects":[{"name":"Bad","components":[{"type":"ParticleSystem","_bursts":[{"time":-1,"count":2}]}]}]})");
    EXPECT_FALSE(scene().LoadJson(bad, "bad.json", Orvel::LoadMode::Additive));
    EXPECT_TRUE(log.Contains("_bursts")) << log.Dump();
}
} // namespace
