// One listener enabled among several, by priority.

#include "tests/support/EngineFixture.h"

#include "sound/AudioListenerPriority.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

namespace
{
using KorvaEngine::AudioListenerPriority;

class ListenerPriorityTest : public KfTest::EngineFixture
{
protected:
    ListenerPriorityTest()
    {
        // The audio system runs without opening a sound device, so the test does not depend on the
        // machine's hardware.
        Orvel::AudioEngine::Settings headless;
        headless.openDevice = false;
        engine().AddSystem(std::make_unique<Orvel::AudioSystem>(headless));
    }
    // Loads one object holding a listener and its priority from scene data. Additive mode keeps
    // the objects loaded earlier, which the contest between two listeners needs.
    Orvel::AudioListener* Make(const char* name, int priority)
    {
        const nlohmann::json json = {{"objects",
                                      {{{"name", name},
                                        {"components",
                                         {{{"type", "AudioListener"}},
                                          {{"type", "AudioListenerPriority"}, {"_priority", priority}}}}}}}};
        EXPECT_TRUE(scene().LoadJson(json, std::string(name) + ".json", Orvel::LoadMode::Additive));
        return scene().Find(name)->GetComponent<Orvel::AudioListener>();
    }
};

TEST_F(ListenerPriorityTest, TheHighestEnabledPriorityWinsAndTheNextTakesOver)
{
    Orvel::AudioListener* low = Make("Low", 1);
    // Low was alone until now, so loading High has to take the listener away from it.
    Orvel::AudioListener* high = Make("High", 2);
    EXPECT_TRUE(high->Enabled());
    EXPECT_FALSE(low->Enabled());

    // Switching off the priority component, not the listener, withdraws High from the choice and
    // also turns its listener off.
    high->GetComponent<AudioListenerPriority>()->SetEnabled(false);
    EXPECT_TRUE(low->Enabled()) << "disabling the second enables the first";
    EXPECT_FALSE(high->Enabled());

    high->GetComponent<AudioListenerPriority>()->SetEnabled(true);
    EXPECT_TRUE(high->Enabled());
    scene().DestroyImmediate(&high->gameObject());
    // Turning Low off and on makes the choice run again after High is gone; an entry left behind
    // for High, with priority 2, would still beat Low's 1.
    low->GetComponent<AudioListenerPriority>()->SetEnabled(false);
    low->GetComponent<AudioListenerPriority>()->SetEnabled(true);
    EXPECT_TRUE(low->Enabled()) << "a destroyed one is no longer counted";
    scene().DestroyImmediate(&low->gameObject());
}
} // namespace
