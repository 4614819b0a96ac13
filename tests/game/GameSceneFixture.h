#pragma once
// A running engine with scripted input and the game's test assets (tests/game/data), loading a game
// scene: the managers, the camera rig, the arrow, the launch and land points and the player ball.

#include "game/Ball.h"
#include "game/CameraFollower.h"
#include "game/GameManager.h"
#include "game/GlobalDefines.h"
#include "game/InputManager.h"
#include "game/LevelManager.h"
#include "game/SoundManager.h"

#include "tests/game/SoundRecorder.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/TemplatePool.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace KfTest
{
class GameSceneFixture : public EngineFixture
{
protected:
    using GD = GameDefines::GlobalDefines;
    using eGameState = GD::eGameState;
    using eBallState = GD::eBallState;
    using eBallType = GD::eBallType;
    using eSoundEffect = GD::eSoundEffect;

    explicit GameSceneFixture(Orvel::EngineSettings settings = {}) : EngineFixture(settings)
    {
        _previousRoot = Orvel::AssetPaths::Root();
        Orvel::AssetPaths::SetRoot(KF_TEST_DATA_DIR);
        Orvel::TemplateAsset::ClearCache();
        Orvel::TemplatePool::Reset();
        Orvel::Prefs::Open(_prefsFolder / "prefs.json");
        GD::_pauseBeforeShoot = false;
        GD::_pauseOnce = false;
        engine().AddSystem(std::make_unique<Orvel::PhysicsWorld>());
        auto backend = std::make_unique<Orvel::ScriptedInput>();
        _input = backend.get();
        engine().AddSystem(std::make_unique<Orvel::InputSystem>(std::move(backend)));
        Orvel::AudioEngine::Settings audio;
        audio.openDevice = false;
        engine().AddSystem(std::make_unique<Orvel::AudioSystem>(audio));
    }

    ~GameSceneFixture() override
    {
        GD::_pauseBeforeShoot = false;
        GD::_pauseOnce = false;
        Orvel::TemplatePool::Reset();
        Orvel::TemplateAsset::ClearCache();
        Orvel::AssetPaths::SetRoot(_previousRoot);
        Orvel::Prefs::Open(_prefsFolder / "closed.json");
        SoundTest::ResetStartup();
    }

    /// Loads a scene of the test assets and records the sound effects played from then on.
    void LoadScene(const std::string& assetPath = "scenes/game.json")
    {
        ASSERT_TRUE(scene().LoadFile(assetPath));
        ASSERT_NE(game(), nullptr);
        // As at the start of the first frame: the level manager's start recycles pooled objects, so a
        // test's own balls are added after it.
        scene().RunFirstActives();
        RecordSounds();
    }

    /// Gives the scene a sound facade that records the effects the game plays from then on in _sounds.
    void RecordSounds()
    {
        _soundFacade = MakeRecordingFacade(scene());
        _soundFacade->onPlay = [this](const RecordingSoundFacade::Play& play)
        { _sounds.push_back(play.group); };
    }

    GameManager* game() const { return GameManager::_pInstance(); }
    LevelManager* levels() const { return LevelManager::_pInstance(); }
    Ball* player() const { return game()->_pPlayerBall(); }
    Orvel::GameObject* Object(const std::string& path) { return scene().Find(path); }
    Orvel::Transform& TransformOf(const std::string& path) { return Object(path)->transform(); }

    /// Runs one frame that holds exactly one physics step.
    void PhysicsStep() { Step(1, Orvel::Time::fixedDeltaTime()); }

    /// Puts the game in PLAYING with the aiming pause already spent for this zone.
    void PlayWithoutAimingPause()
    {
        game()->_pGameState(eGameState::GAME_START);
        GD::_pauseOnce = true;
    }

    int SoundCount(std::string_view group) const
    {
        int n = 0;
        for (const auto& s : _sounds)
            n += s == group ? 1 : 0;
        return n;
    }

    Orvel::ScriptedInput* _input = nullptr;
    std::vector<std::string> _sounds;
    RecordingSoundFacade* _soundFacade = nullptr;

private:
    std::string _previousRoot;
    TempFolder _prefsFolder;
};
} // namespace KfTest
