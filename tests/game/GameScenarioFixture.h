#pragma once
// The game's own scene (assets/scenes/game.json) in a headless engine with the physics world and
// scripted input, a preference store in a fresh folder, and helpers to run it until something happens.

#include "game/Ball.h"
#include "game/GameManager.h"
#include "game/GlobalDefines.h"
#include "game/LevelManager.h"
#include "game/ScoreManager.h"
#include "game/Screen_HUD.h"

#include "engine/assets/AssetPaths.h"
#include "engine/assets/Template.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/TemplatePool.h"
#include "engine/render/Materials.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRenderSystem.h"
#include "startup/Facades.h"
#include "startup/InitialisationFacade.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempFolder.h"
#include "ui/elements/ScreenButton.h"
#include "ui/screens/ScreenBase.h"
#include "ui/screens/ScreenFacade.h"
#include "ui/screens/ScreenFlow.h"
#include "ui/screens/ScreenLoader.h"

#include <functional>
#include <string>
#include <vector>

namespace KfTest
{
inline constexpr float kFrame = 1.0f / 60.0f;

class GameScenarioFixture : public KfTest::EngineFixture
{
protected:
    using GD = GameDefines::GlobalDefines;
    using eGameState = GD::eGameState;
    using eBallState = GD::eBallState;

    GameScenarioFixture()
    {
        _previousRoot = Orvel::AssetPaths::Root();
        Orvel::AssetPaths::SetRoot(KF_SOURCE_ASSETS_DIR);
        Orvel::TemplateAsset::ClearCache();
        Orvel::Materials::ClearCache();
        Orvel::TemplatePool::Reset();
        _prefsFile = _prefsFolder.Path() + "/prefs.json";
        Orvel::Prefs::Open(_prefsFile);
        GD::_pauseBeforeShoot = false;
        GD::_pauseOnce = false;
        auto backend = std::make_unique<Orvel::ScriptedInput>();
        _input = backend.get();
        engine().AddSystem(std::make_unique<Orvel::InputSystem>(std::move(backend)));
        // The screens' buttons are pressed as a finger would: the pointer reaches them through the UI's
        // event system, which raycasts the layout the UI render system keeps (headless, no window).
        engine().AddSystem(std::make_unique<Orvel::UIEventSystem>());
        engine().AddSystem(std::make_unique<Orvel::PhysicsWorld>());
        engine().AddSystem(std::make_unique<Orvel::UIRenderSystem>());
        Orvel::Time::SetTimeScale(1.0f);
        // The scene's screen loader runs as a start-up job: each test gets a sequencer of its own.
        InitialisationFacade::ResetForNewRun();
    }

    ~GameScenarioFixture() override
    {
        InitialisationFacade::ResetForNewRun();
        Orvel::Time::SetTimeScale(1.0f);
        Orvel::Physics::SetAutoSimulation(true);
        GD::_pauseBeforeShoot = false;
        GD::_pauseOnce = false;
        Orvel::TemplatePool::Reset();
        Orvel::TemplateAsset::ClearCache();
        Orvel::Materials::ClearCache();
        Orvel::AssetPaths::SetRoot(_previousRoot);
        Orvel::Prefs::Open(_prefsFolder.Path() + "/closed.json");
    }

    GameManager* game() const { return GameManager::_pInstance(); }
    LevelManager* levels() const { return LevelManager::_pInstance(); }
    Ball* player() const { return game()->_pPlayerBall(); }

    void Load()
    {
        ASSERT_TRUE(scene().LoadFile("scenes/game.json"));
        ASSERT_NE(game(), nullptr);
        ASSERT_NE(levels(), nullptr);
        _stateHandler = game()->_gameStateChangedEvent.Add([this](eGameState, eGameState now)
                                                           { _states.push_back(now); });
        Step(1, kFrame);
        // The screens come from their templates over the next frames, one a frame.
        ASSERT_TRUE(RunUntil([] { return !ScreenLoader::_pIsAnyLoaderPending(); }, 1.0f))
            << "the game scene's screens did not arrive";
    }

    /// Runs frames until the condition holds; false when it did not within the time.
    bool RunUntil(const std::function<bool()>& done, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += kFrame)
        {
            if (done())
                return true;
            Step(1, kFrame);
        }
        return done();
    }

    /// Presses a screen's button (by object name) through the UI event system once the screen has
    /// settled and the button can be used, then runs the two frames of the press; false when the button
    /// was not ready within the time.
    bool PressButton(ScreenBase* screen, const std::string& name, float seconds = 5.0f)
    {
        ScreenButton* button = nullptr;
        const bool ready = RunUntil(
            [&]
            {
                if (!screen || !screen->_pIsShowing() || screen->_pIsTweening())
                    return false;
                button = screen->FindButton([&](ScreenButton& b) { return b.gameObject().Name() == name; });
                Orvel::Button* control = button ? button->_pButtonImpl() : nullptr;
                return control && control->gameObject().ActiveInHierarchy() && control->IsInteractable();
            },
            seconds);
        if (!ready)
            return false;
        button->SimulatePress();
        Step(3, kFrame);
        return true;
    }

    /// The screen the facade's main flow shows (null while none, or during a transition to none).
    ScreenBase* MainScreen() const
    {
        ScreenFacade* facade = Facades<ScreenFacade>::Instance();
        return facade && facade->_pMainScreenFlow() ? facade->_pMainScreenFlow()->_pCurrentScreen() : nullptr;
    }

    int SavedInt(const std::string& key) const
    {
        Orvel::PreferenceStore disk(_prefsFile);
        return disk.HasKey(key) ? disk.GetInt(key, -2) : -1;
    }

    std::vector<std::string> ZoneNames() const
    {
        std::vector<std::string> names;
        for (const auto& zone : levels()->_pActiveZoneObjects())
            names.push_back(zone ? zone->Name() : "(gone)");
        return names;
    }

    std::vector<float> ZoneZs() const
    {
        std::vector<float> zs;
        for (const auto& zone : levels()->_pActiveZoneObjects())
            zs.push_back(zone ? zone->transform().Position().z : -1.0f);
        return zs;
    }

    int Entered(eGameState state) const
    {
        int n = 0;
        for (eGameState s : _states)
            n += s == state ? 1 : 0;
        return n;
    }

    Orvel::ScriptedInput* _input = nullptr;
    std::vector<eGameState> _states;
    Orvel::EventId _stateHandler = 0;
    std::string _prefsFile;

private:
    std::string _previousRoot;
    KfTest::TempFolder _prefsFolder;
};

} // namespace KfTest
