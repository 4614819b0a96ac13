#include "game/ScreenLayer_Results.h"

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/LevelManager.h"
#include "game/ScoreManager.h"
#include "game/UIManager.h"

#include <algorithm>

ORVEL_REGISTER_TYPE(ScreenLayer_Results, Orvel::Behaviour)
{
    type.Field("_firedText", &ScreenLayer_Results::_firedText)
        .Field("_collectedText", &ScreenLayer_Results::_collectedText)
        .Field("_remainingText", &ScreenLayer_Results::_remainingText)
        .Field("_accuracyText", &ScreenLayer_Results::_accuracyText)
        .Method("OnHomePressed", &ScreenLayer_Results::OnHomePressed)
        .Method("OnContinuePressed", &ScreenLayer_Results::OnContinuePressed);
}

std::string ScreenLayer_Results::AccuracyText(int hits, int launches)
{
    // No launch in the level: nothing was missed either, and no division by zero.
    const int accuracy = launches > 0 ? std::min(100, static_cast<int>(hits * 100.0 / launches)) : 0;
    return std::to_string(accuracy) + "%";
}

void ScreenLayer_Results::OnEnabled()
{
    GameManager* game = GameManager::_pInstance();
    if (!game)
        return;
    auto set = [](const Orvel::Ref<Orvel::Text>& text, const std::string& value) {
        if (Orvel::Text* t = text.Get())
            t->SetText(value);
    };
    set(_firedText, std::to_string(game->_launchesPerLevel()));
    set(_collectedText, std::to_string(game->_collectedPerLevel()));
    set(_remainingText, std::to_string(game->_pBalls().size()));
    set(_accuracyText, AccuracyText(game->_hitsPerLevel(), game->_launchesPerLevel()));
}

void ScreenLayer_Results::OnHomePressed()
{
    using eGameState = GameDefines::GlobalDefines::eGameState;
    Orvel::LogError("home pressed");
    GameManager* game = GameManager::_pInstance();
    if (!game)
        return;
    game->_hitsPerZone(0);
    game->_launchesPerZone(0);
    game->_collectedPerZone(0);
    game->_hitsPerLevel(0);
    game->_launchesPerLevel(0);
    game->_collectedPerLevel(0);
    if (ScoreManager* score = ScoreManager::_pInstance())
    {
        score->SaveScore();
        score->LoadBestScore();
    }
    if (UIManager* ui = UIManager::_pInstance())
        ui->RemoveAllLayers();
    Orvel::Physics::SetAutoSimulation(true);
    if (LevelManager* levels = LevelManager::_pInstance())
        levels->Reset(true);
    game->_pGameState(eGameState::TITLE_SCREEN);
}

void ScreenLayer_Results::OnContinuePressed()
{
    using eGameState = GameDefines::GlobalDefines::eGameState;
    GameManager* game = GameManager::_pInstance();
    if (!game)
        return;
    game->_hitsPerLevel(0);
    game->_launchesPerLevel(0);
    game->_collectedPerLevel(std::max(0, static_cast<int>(game->_pBalls().size()) - 1));
    game->_hitsPerZone(0);
    game->_launchesPerZone(0);
    game->_collectedPerZone(0);
    if (UIManager* ui = UIManager::_pInstance())
    {
        ui->RemoveAllLayers();
        ui->ShowHud();
    }
    Orvel::Physics::SetAutoSimulation(true);
    game->_pGameState(eGameState::PLAYING);
}
