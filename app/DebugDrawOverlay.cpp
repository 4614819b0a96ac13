#include "app/DebugDrawOverlay.h"

#include "devtools/draw/DebugDraw.h"
#include "devtools/draw/DebugFloatingText.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawPoses.h"
#include "engine/render/ImmediateDraw.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/Ball.h"
#include "game/GameManager.h"
#include "game/TargetObject.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace
{
using KorvaEngine::DebugDraw;

constexpr glm::vec4 kSolidColour{0.25f, 1.0f, 0.35f, 1.0f};
constexpr glm::vec4 kTriggerColour{1.0f, 0.35f, 1.0f, 1.0f};
constexpr glm::vec4 kChainColour{0.2f, 0.9f, 1.0f, 1.0f};
constexpr glm::vec4 kChainFill{0.2f, 0.9f, 1.0f, 0.35f};
constexpr glm::vec4 kKingColour{1.0f, 0.45f, 0.4f, 1.0f};
constexpr glm::vec4 kKingFill{1.0f, 0.2f, 0.2f, 0.3f};
constexpr glm::vec4 kLabelColour{1.0f, 1.0f, 1.0f, 1.0f};
/// Circles of colliders get about this many segments, whatever their size.
constexpr float kCircleSegments = 12.0f;
constexpr float kTwoPi = 6.2831855f;
/// Blocks farther than this from the camera get no label.
constexpr float kLabelDistance = 150.0f;
/// Sphere wires sit just outside the surface of the ball they wrap, where the eye can see them.
constexpr float kWireOutside = 1.03f;

float LargestScale(const glm::vec3& scale)
{
    return std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
}

/// Blocks stand side by side, so their labels are short: "#4" for "Block 4"; a name that does not end in
/// a number is shown whole.
std::string_view BlockLabel(const std::string& name)
{
    static char label[24];
    std::size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    if (digits == name.size() || name.size() - digits > sizeof label - 2)
        return name;
    const int length = std::snprintf(label, sizeof label, "#%s", name.c_str() + digits);
    return std::string_view(label, static_cast<std::size_t>(length));
}

glm::vec3 WorldPoint(const glm::mat4& world, const glm::vec3& local)
{
    return glm::vec3(world * glm::vec4(local, 1.0f));
}
} // namespace

void DebugDrawOverlay::OnAttach(Orvel::Engine& engine)
{
    _engine = &engine;
}

void DebugDrawOverlay::OnAfterUpdate()
{
    if (!_engine)
        return;
    EnsureLabelDisplay();
    const std::size_t linesBefore = Orvel::ImmediateDraw::LineVertices().size();
    const std::size_t trianglesBefore = Orvel::ImmediateDraw::TriangleVertices().size();
    DrawColliders();
    DrawBallChain();
    DrawTargetLabels();
    _counts.lines = static_cast<int>((Orvel::ImmediateDraw::LineVertices().size() - linesBefore) / 2);
    _counts.triangles =
        static_cast<int>((Orvel::ImmediateDraw::TriangleVertices().size() - trianglesBefore) / 3);
    _counts.labels = KorvaEngine::DebugFloatingText::_pActiveCount();
    ++_counts.frames;
}

void DebugDrawOverlay::EnsureLabelDisplay()
{
    if (_labelDisplay.Get())
        return;
    Orvel::Scene& scene = _engine->scene();
    Orvel::GameObject* display = scene.CreateObject("Debug Draw Labels");
    display->AddComponent<KorvaEngine::DebugFloatingTextDisplay>();
    scene.KeepAcrossLoads(display);
    _labelDisplay = display;
}

void DebugDrawOverlay::DrawColliders()
{
    _colliders.clear();
    _engine->scene().FindAll(_colliders);
    for (const Orvel::Collider* collider : _colliders)
    {
        const Orvel::Transform& t = collider->transform();
        const glm::vec4& colour = collider->IsTrigger() ? kTriggerColour : kSolidColour;
        if (const auto* box = dynamic_cast<const Orvel::BoxCollider*>(collider))
        {
            DebugDraw::DrawBox(box->Center(), box->Size() * 0.5f, colour, &t);
            continue;
        }
        // Moving bodies are drawn where the renderer draws them, between their last two physics steps.
        const glm::mat4 world = Orvel::DrawPoses::WorldMatrix(t);
        const float scale = LargestScale(t.LossyScale());
        if (const auto* sphere = dynamic_cast<const Orvel::SphereCollider*>(collider))
        {
            const glm::vec3 centre = WorldPoint(world, sphere->Center());
            const float radius = sphere->Radius() * scale * kWireOutside;
            const float arc = radius * kTwoPi / kCircleSegments;
            DebugDraw::DrawCircleXZ(centre, radius, arc, colour);
            DebugDraw::DrawCircle(centre, radius, arc, colour);
        }
        else if (const auto* capsule = dynamic_cast<const Orvel::CapsuleCollider*>(collider))
        {
            // An upright cylinder turned onto the capsule's axis (0 X, 1 Y, 2 Z) and placed by the object.
            struct Placing
            {
                int axis;
                glm::vec3 centre;
                glm::mat4 world;
            } const placing{capsule->Direction(), capsule->Center(), world};
            // One pointer captured: the function keeps it inline instead of on the heap.
            const Placing* with = &placing;
            DebugDraw::DrawCylinder(glm::vec3(0.0f), capsule->Radius(), capsule->Height(),
                                    capsule->Radius() * kTwoPi / kCircleSegments, colour,
                                    [with](const glm::vec3& p)
                                    {
                                        const glm::vec3 along = with->axis == 0   ? glm::vec3(p.y, p.z, p.x)
                                                                : with->axis == 2 ? glm::vec3(p.z, p.x, p.y)
                                                                                  : p;
                                        return WorldPoint(with->world, with->centre + along);
                                    });
        }
    }
}

void DebugDrawOverlay::DrawBallChain()
{
    GameManager* game = GameManager::_pInstance();
    if (!game)
        return;
    const Orvel::Transform* previous = nullptr;
    for (const auto& entry : game->_pBalls())
    {
        const Ball* ball = entry.Get();
        if (!ball || !ball->gameObject().ActiveInHierarchy())
            continue;
        if (previous)
            DebugDraw::DrawLine(Orvel::DrawPoses::Position(*previous),
                                Orvel::DrawPoses::Position(ball->transform()), kChainColour);
        previous = &ball->transform();
    }
    if (const Ball* player = game->_pPlayerBall())
    {
        // A ring flat on the ground around the player ball: the local XY plane turned onto XZ.
        const glm::vec3 at = Orvel::DrawPoses::Position(player->transform());
        const float size = LargestScale(player->transform().LossyScale());
        const glm::quat flat = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        DebugDraw::DrawCircleSectorImmediate(at - glm::vec3(0.0f, size * 0.5f, 0.0f), flat, size * 0.9f,
                                             size * 1.4f, 0.0f, kTwoPi, size * 0.35f, kChainFill,
                                             kChainColour);
    }
}

void DebugDrawOverlay::DrawTargetLabels()
{
    _targets.clear();
    _engine->scene().FindAll(_targets);
    const Orvel::Camera* camera = Orvel::Camera::Main();
    const glm::vec3 eye = camera ? camera->transform().Position() : glm::vec3(0.0f);
    const TargetObject* nearestKing = nullptr;
    float kingDistance = 0.0f;
    for (const TargetObject* target : _targets)
    {
        const Orvel::Transform& t = target->transform();
        const glm::vec3 at = Orvel::DrawPoses::Position(t);
        const float distance = glm::length(at - eye);
        if (target->_pIsKing())
        {
            // Only the nearest king: the next zone's stands behind it, on the same spot of the screen.
            if (!nearestKing || distance < kingDistance)
            {
                nearestKing = target;
                kingDistance = distance;
            }
            continue;
        }
        if (camera && distance > kLabelDistance)
            continue; // the blocks of zones ahead would pile their labels up on the horizon
        const glm::vec3 top = at + glm::vec3(0.0f, std::fabs(t.LossyScale().y) * 0.5f + 0.6f, 0.0f);
        KorvaEngine::DebugFloatingText::Draw(top, glm::vec2(0.0f), BlockLabel(target->gameObject().Name()),
                                             kLabelColour);
    }
    if (!nearestKing)
        return;
    // The king: a plate on the ground around its foot and its label above it.
    const Orvel::Transform& t = nearestKing->transform();
    const glm::vec3 at = Orvel::DrawPoses::Position(t);
    const glm::vec3 scale = glm::abs(t.LossyScale());
    const float w = std::max(scale.x, scale.z) + 1.0f;
    const glm::vec3 base = at - glm::vec3(0.0f, scale.y * 0.5f - 0.05f, 0.0f);
    DebugDraw::DrawQuadImmediate(base + glm::vec3(-w, 0, -w), base + glm::vec3(-w, 0, w),
                                 base + glm::vec3(w, 0, w), base + glm::vec3(w, 0, -w), kKingFill,
                                 kKingColour);
    KorvaEngine::DebugFloatingText::Draw(at + glm::vec3(0.0f, scale.y * 0.5f + 0.6f, 0.0f),
                                         glm::vec2(0.0f, 8.0f), "KING", kKingColour);
}

std::string DebugDrawOverlay::Describe() const
{
    char line[160];
    std::snprintf(line, sizeof line, "kingfall: debug-draw frames=%lld lines=%d triangles=%d labels=%d",
                  _counts.frames, _counts.lines, _counts.triangles, _counts.labels);
    return line;
}
