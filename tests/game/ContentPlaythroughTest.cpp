// The game's content played through by a small bot: it steers toward the pickups ahead and around the
// obstacles, aims each zone's shots at the king, presses the results' continue button and the game-over
// layer's retry button as a finger would, and lets the real countdown run. Every zone must be won (the
// king toppled by the balls), within a few tries, and the level list must repeat.

#include "tests/game/GameScenarioFixture.h"

#include "game/Obstacle.h"
#include "game/ScreenLayer_GameOver.h"
#include "game/ScreenLayer_Results.h"
#include "game/TargetObject.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
using GD = GameDefines::GlobalDefines;
using eGameState = GD::eGameState;
using eBallState = GD::eBallState;
using KfTest::kFrame;

constexpr glm::vec2 kScreenCentre{270.0f, 480.0f};

class ContentPlaythroughTest : public KfTest::GameScenarioFixture
{
protected:
    /// One frame of the bot.
    void Play()
    {
        const eGameState state = game()->_pGameState();
        if (state == eGameState::LEVEL_COMPLETE)
        {
            ReleasePointer();
            ScreenLayer_Results* results = ScreenLayer_Results::_pInstance();
            if (results && results->_pIsRevealDone())
                ASSERT_TRUE(PressButton(results, "Continue"));
            return;
        }
        if (state == eGameState::GAMEOVER)
        {
            ++_gameOvers[_zoneName];
            ReleasePointer();
            ASSERT_TRUE(PressButton(ScreenLayer_GameOver::_pInstance(), "Retry")) << "no retry button";
            return;
        }
        Ball* ball = player();
        if (state != eGameState::PLAYING || !ball)
            return;
        if (ball->_pBallState() == eBallState::ON_RUNWAY)
            Steer(*ball);
        else
            ReleasePointer();
        if (ball->_pBallState() == eBallState::LAUNCHING || ball->_pBallState() == eBallState::LAUNCHED)
            AimAtTheKing(*ball);
    }

    void Steer(Ball& ball)
    {
        const glm::vec3 p = ball.transform().Position();
        if (p.z > levels()->_pLaunchPoint()->Position().z - 12.0f)
        {
            ReleasePointer(); // let the aiming pause run out on its own
            return;
        }
        const float target = TargetX(p);
        const float worldPerPixel =
            1.0f / game()->_pCameraMovementCoef() + game()->_pScreenMoveDeltaToWorldCord();
        // A frame's pointer movement steers in every physics step until the next frame (zero, one or
        // two of them): close a part of the distance only.
        const float pixels = std::clamp(0.4f * (target - p.x) / worldPerPixel, -25.0f, 25.0f);
        if (!_held)
        {
            _pointer = kScreenCentre;
            _input->PressPointer(_pointer);
            _held = true;
            return;
        }
        _pointer.x += pixels;
        _input->MovePointer(_pointer);
    }

    /// Where to be: clear of the obstacles just ahead, else at the nearest pickup ahead, never crossing
    /// the row of an obstacle that is about to be passed.
    float TargetX(const glm::vec3& p)
    {
        Gather();
        auto blocked = [&](float from, float to, float ahead)
        {
            const float lo = std::min(from, to) - 1.4f;
            const float hi = std::max(from, to) + 1.4f;
            for (const Box& o : _obstacles)
                if (o.z > p.z - 1.5f && o.z < p.z + ahead && hi > o.x - o.halfWidth && lo < o.x + o.halfWidth)
                    return true;
            return false;
        };
        auto clear = [&](float x) { return !blocked(x, x, 18.0f) && !blocked(p.x, x, 7.0f); };
        float wanted = p.x;
        float nearest = 1e9f;
        for (const glm::vec3& pick : _pickups)
            if (pick.z > p.z + 1.0f && pick.z < p.z + 30.0f && pick.z - p.z < nearest)
            {
                nearest = pick.z - p.z;
                wanted = pick.x;
            }
        if (clear(wanted))
            return wanted;
        float best = p.x;
        float bestCost = 1e9f;
        for (float x = -13.5f; x <= 13.5f; x += 0.5f)
            if (clear(x) && std::abs(x - p.x) < bestCost)
            {
                bestCost = std::abs(x - p.x);
                best = x;
            }
        return best;
    }

    void AimAtTheKing(const Ball& ball)
    {
        const glm::vec3 king = KingPosition();
        const glm::vec3 from = ball.transform().Position();
        game()->_pLaunchAngle(glm::degrees(std::atan2(king.x - from.x, king.z - from.z)));
    }

    void ReleasePointer()
    {
        if (_held)
            _input->ReleasePointer();
        _held = false;
    }

    struct Box
    {
        float x, z, halfWidth;
    };

    /// The pickups and obstacles of the zone at the origin, and its king.
    void Gather()
    {
        _pickups.clear();
        _obstacles.clear();
        Orvel::GameObject* zone = CurrentZone();
        if (!zone)
            return;
        std::vector<Orvel::Collider*> colliders;
        zone->GetComponentsInChildren<Orvel::Collider>(colliders);
        for (Orvel::Collider* c : colliders)
        {
            const Orvel::GameObject& o = c->gameObject();
            const glm::vec3 at = o.transform().Position();
            if (o.CompareTag("Pickup") || o.CompareTag("Pickup Explosive"))
                _pickups.push_back(at);
            else if (o.GetComponent<Obstacle>())
                _obstacles.push_back({at.x, at.z, o.transform().LossyScale().x / 2.0f});
        }
    }

    Orvel::GameObject* CurrentZone()
    {
        for (const auto& zone : levels()->_pActiveZoneObjects())
            if (zone && std::abs(zone->transform().Position().z) < 1.0f)
            {
                _zoneName = zone->Name();
                return zone.Get();
            }
        return nullptr;
    }

    glm::vec3 KingPosition()
    {
        Orvel::GameObject* zone = CurrentZone();
        std::vector<TargetObject*> targets;
        if (zone)
            zone->GetComponentsInChildren<TargetObject>(targets);
        for (TargetObject* t : targets)
            if (t->_pIsKing())
                return t->transform().Position();
        return glm::vec3(0, 0, 20);
    }

    std::vector<glm::vec3> _pickups;
    std::vector<Box> _obstacles;
    std::string _zoneName;
    std::map<std::string, int> _gameOvers;
    glm::vec2 _pointer = kScreenCentre;
    bool _held = false;
};

TEST_F(ContentPlaythroughTest, EveryZoneCanBeWonAndTheLevelListRepeats)
{
    Load();
    _input->PressPointer(kScreenCentre);
    Step(1, kFrame);
    _input->ReleasePointer();
    Step(1, kFrame);
    ASSERT_EQ(game()->_pGameState(), eGameState::PLAYING);

    // A zone is won when the balls topple the king: the zone's hits (counted per zone, folded into the
    // level's figures on ZONE_COMPLETE) must have grown since the zone began.
    std::vector<std::string> won;
    int hitsAtZoneStart = 0;
    auto hits = [&] { return game()->_hitsPerLevel() + game()->_hitsPerZone(); };
    game()->_gameStateChangedEvent.Add(
        [&](eGameState, eGameState now)
        {
            if (now == eGameState::PLAYING)
                hitsAtZoneStart = hits();
            else if (now == eGameState::ZONE_COMPLETE && hits() > hitsAtZoneStart)
            {
                CurrentZone();
                won.push_back(_zoneName);
            }
        });
    // Ten zones of about half a minute each, and the first zone again (its level is the sixth one shown).
    for (float t = 0.0f; t < 900.0f && levels()->_pVirtualLevel() < 6; t += kFrame)
    {
        Play();
        Step(1, kFrame);
    }

    // In play order; a retry goes back to the first zone of its level, so zones may repeat.
    const std::vector<std::string> zones{
        "Zone 01 First Steps", "Zone 02 Slalom", "Zone 03 Twin Lanes", "Zone 04 Pyramid",  "Zone 05 Gates",
        "Zone 06 Castle",      "Zone 07 Towers", "Zone 08 Gauntlet",   "Zone 09 Fortress", "Zone 10 Crown"};
    ASSERT_FALSE(won.empty());
    EXPECT_EQ(won.front(), zones.front());
    EXPECT_EQ(won.back(), zones.front()) << "after the last zone the list starts again";
    std::size_t next = 0;
    for (const std::string& zone : won)
        if (next < zones.size() && zone == zones[next])
            ++next;
    EXPECT_EQ(next, zones.size()) << "every zone was won, in order";
    for (const auto& [zone, count] : _gameOvers)
        EXPECT_LE(count, 2) << zone << " was lost " << count << " times";
    EXPECT_EQ(levels()->_pVirtualLevel(), 6) << "four levels, then the first one again";
    EXPECT_EQ(SavedInt(GD::SAVE_VIRTUAL_LEVEL), 6);
    EXPECT_GT(ScoreManager::_pInstance()->_pBestScore(), 0);
}

} // namespace
