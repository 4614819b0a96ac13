#pragma once
// The physics engine system: owns the Bullet world and keeps it in step with the scene's rigid bodies,
// colliders and joints. Each fixed step (when automatic simulation is on) it pushes the transform
// changes game code made since the last step, simulates exactly one step of the fixed length, writes the
// dynamic bodies' poses to their transforms, and then delivers the contacts and trigger entries the step
// found (game code never runs inside the solver). One world is current at a time (Instance()).

#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RaycastHit.h"
#include "engine/runtime/EngineSystem.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btCollisionObject;
class btVector3;

namespace Orvel
{
class Rigidbody;
class Collider;
class Joint;
class StepInterpolator;
class DynamicsWorld;
class CollisionFilter;
class CollisionConfiguration;

class PhysicsWorld final : public EngineSystem
{
public:
    static constexpr std::uint32_t kAllLayers = ~0u;

    /// Reads the project's settings file (PhysicsSettings::kProjectFile) when attached, if there is one.
    PhysicsWorld();
    /// Uses exactly these settings; no file is read.
    explicit PhysicsWorld(const PhysicsSettings& settings);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The world of the running engine, or null.
    static PhysicsWorld* Instance();

    // Engine hooks.
    const char* SystemName() const override { return "PhysicsWorld"; }
    void OnAttach(Engine& engine) override;
    /// Bodies whose transforms game code wrote since the last step are drawn from their new place on.
    void OnFrameBegin() override;
    void OnPhysicsStep(float fixedDeltaTime) override;
    /// Sets where the moving dynamic bodies are drawn this frame: between their last two steps, by the
    /// time carried to the next step (DrawPoses). Their transforms are left as the last step put them.
    void OnFrameStep() override;

    // Settings.
    /// Reads and applies a settings file; false (one error line, nothing changed) when missing or bad.
    bool LoadSettings(const std::string& assetPath);
    /// Applies settings: gravity, collision matrix, solver, sleeping and (when set) the engine's fixed step.
    void ApplySettings(const PhysicsSettings& settings);
    const PhysicsSettings& Settings() const { return _settings; }
    glm::vec3 Gravity() const { return _settings.gravity; }
    /// False (warning, unchanged) when not finite.
    bool SetGravity(const glm::vec3& gravity);
    bool AutoSimulation() const { return _autoSimulation; }
    /// Off: the fixed steps leave the world alone (bodies keep their state, no contacts are reported).
    void SetAutoSimulation(bool on) { _autoSimulation = on; }
    /// Sets whether two layers collide (takes effect on the next step); false (error) outside 0-31.
    bool SetLayerCollision(int a, int b, bool collide);
    bool LayerCollides(int a, int b) const { return _matrix.Collides(a, b); }

    // Simulation.
    /// Runs one step of dt seconds now; false (nothing done) when dt is not positive and finite, or when
    /// called from inside a contact callback (warning).
    bool Simulate(float dt);
    /// Brings the Bullet world up to date with the components and the transforms (done before every
    /// step and query).
    void SyncTransforms();
    /// Moving dynamic bodies are drawn between their last two steps (on by default); off draws them
    /// where their transforms are.
    void SetInterpolation(bool on) { _interpolate = on; }
    bool Interpolation() const { return _interpolate; }

    // Queries.
    /// The nearest collider along the ray within maxDistance on the layers of layerMask (triggers only
    /// when asked); false when nothing is hit or the ray is not finite.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);
    /// Bodies registered (active and enabled).
    int BodyCount() const { return static_cast<int>(_bodies.size()); }
    /// Collider pairs touching after the last step.
    int TouchingPairCount() const { return _contacts.TouchingCount(); }

private:
    friend class Rigidbody;
    friend class Collider;
    friend class Joint;
    friend class StepInterpolator;

    void Create();
    void RegisterScene(Engine& engine);

    // Registration, called by the components.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void AddInterpolator(StepInterpolator& interpolator);
    void RemoveInterpolator(StepInterpolator& interpolator);

    // Attachment of colliders to bodies.
    Rigidbody* FindBodyFor(const Collider& collider) const;
    void ResolveAttachment(Collider& collider);
    void Detach(Collider& collider);
    /// A collider's shape or material changed: its owner is rebuilt before the next step.
    void ColliderChanged(Collider& collider);
    /// A collider is about to switch between solid and trigger.
    void ColliderKindChanging(Collider& collider);

    // Bullet membership.
    void AddToBullet(Rigidbody& body);
    void RemoveFromBullet(Rigidbody& body);
    /// Takes the body out of the Bullet world and drops its shape (rebuilt before the next step).
    void DropShape(Rigidbody& body);
    void AddToBullet(Collider& collider);
    void RemoveFromBullet(Collider& collider);
    void RebuildStandAlone(Collider& collider);
    /// Wakes the dynamic bodies whose bounds meet the box (but not skip).
    void WakeAround(const btVector3& low, const btVector3& high, const btCollisionObject* skip);
    void PlaceStandAlone(Collider& collider);
    void DropJointsOf(const Rigidbody& body);
    void RemoveConstraint(Joint& joint);

    // One step.
    void SyncColliders();
    void SyncBodies();
    void SyncJoints();
    void SnapshotBodies();
    void PullPoses();
    /// Each step interpolator's step ended where its transform is now.
    void AdvanceInterpolators();
    /// Sets the draw corrections of the moving bodies for this frame.
    void SetDrawPoses();

    PhysicsSettings _settings;
    LayerMatrix _matrix;
    ContactTracker _contacts;
    std::unique_ptr<CollisionConfiguration> _configuration;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<CollisionFilter> _filter;
    std::unique_ptr<DynamicsWorld> _dynamics;
    std::vector<Rigidbody*> _bodies;
    std::vector<Collider*> _colliders;
    std::vector<Joint*> _joints;
    std::vector<StepInterpolator*> _interpolators;
    std::vector<Collider*> _scratch;
    std::uint32_t _nextSerial = 1;
    bool _readProjectFile = false;
    bool _autoSimulation = true;
    bool _interpolate = true;
    bool _refilterAll = false;
    bool _stepping = false;
};

} // namespace Orvel
