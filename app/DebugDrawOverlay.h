#pragma once
// The developer view of the running game (kingfall --debug-draw): every physics collider as a wire shape
// (solid ones green, trigger volumes magenta), the ball chain as a path from ball to ball with a filled
// ring under the player ball, and a floating label over the nearest king and over each block near the camera
// ("#4" for "Block 4"). It exists only when asked for, so an ordinary run pays nothing; its lists keep their
// capacity, so a warm frame allocates nothing.

#include "engine/runtime/EngineSystem.h"
#include "engine/scene/Object.h"

#include <string>
#include <vector>

namespace Orvel
{
class Collider;
class GameObject;
} // namespace Orvel
class TargetObject;

class DebugDrawOverlay final : public Orvel::EngineSystem
{
public:
    /// What one frame drew, and the frames drawn so far.
    struct Counts
    {
        long long frames = 0;
        int lines = 0;
        int triangles = 0;
        int labels = 0;
    };

    const char* SystemName() const override { return "DebugDrawOverlay"; }
    void OnAttach(Orvel::Engine& engine) override;
    void OnAfterUpdate() override;

    const Counts& _pCounts() const { return _counts; }
    /// "kingfall: debug-draw frames=F lines=L triangles=T labels=N", the figures of the last frame.
    std::string Describe() const;

private:
    void DrawColliders();
    void DrawBallChain();
    void DrawTargetLabels();
    /// The object that shows the labels; made on the first frame and kept across scene loads.
    void EnsureLabelDisplay();

    Orvel::Engine* _engine = nullptr;
    Orvel::Ref<Orvel::GameObject> _labelDisplay;
    std::vector<Orvel::Collider*> _colliders;
    std::vector<TargetObject*> _targets;
    Counts _counts;
};
