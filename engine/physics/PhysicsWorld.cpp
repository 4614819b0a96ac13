/*
 * Keeps a Bullet world in step with the scene's bodies, colliders, joints and interpolators.
 * Components register here, and changes to them mostly just set flags or raise version numbers.
 * Before a step or a ray query the sync passes compare those numbers and bring Bullet up to date;
 * after a step the poses are written back, contacts are delivered and the poses to draw between
 * steps are advanced. Each registered component holds a pointer to the world and its index in the
 * world's list, and both must change together with that list.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionConfiguration.h"
#include "engine/physics/CollisionFilter.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StepInterpolator.h"
#include "engine/render/DrawPoses.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <ctime>

namespace Orvel
{
namespace
{
// The world attached last. The destructor clears it only if it still points at the world being
// destroyed.
PhysicsWorld* g_instance = nullptr;
/// CPU seconds of this thread, for the step's own time.
double ThreadSeconds()
{
    // CPU time leaves out the time the thread spends waiting. Two seconds and 500000000
    // nanoseconds give 2.5.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Rays longer than this are cut to it (Bullet loses precision on longer ones).
constexpr float kLongestRay = 1.0e6f;

// Two materials in contact use the mean of their friction and of their bounciness.
btScalar MeanFriction(const btCollisionObject* a, const btCollisionObject* b)
{
    // Friction of 0.2 against 0.6 gives 0.4, where Bullet's own rule would multiply them to 0.12.
    return 0.5f * (a->getFriction() + b->getFriction());
}
// A bounciness of 1 against 0 gives 0.5; Bullet's product would give 0, so one dead surface would
// stop all bouncing.
btScalar MeanRestitution(const btCollisionObject* a, const btCollisionObject* b)
{
    return 0.5f * (a->getRestitution() + b->getRestitution());
}

/// Wakes every dynamic body whose bounds meet the box.
struct WakeCallback final : btBroadphaseAabbCallback
{
    explicit WakeCallback(const btCollisionObject* skip) : skipped(skip) {}
    bool process(const btBroadphaseProxy* proxy) override
    {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Static and kinematic objects are left out because they do not fall or get pushed, so
        // waking them would gain nothing.
        if (object && object != skipped && !object->isStaticOrKinematicObject())
            object->activate(true);
        return true;
    }
    const btCollisionObject* skipped;
};

/// The closest hit on the asked layers, remembering which child of a compound shape it was.
struct RayCallback final : btCollisionWorld::ClosestRayResultCallback
{
    RayCallback(const btVector3& from, const btVector3& to, std::uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), layerMask(mask), hitTriggers(triggers)
    {
    }
    // Takes the place of Bullet's group and mask test, which could not tell layers apart since
    // every object is added with AllFilter. With a mask of 5 (bits 0 and 2) an object on layer 2
    // passes and one on layer 1 does not. Objects without a proxy cannot be hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* p = object ? static_cast<const PhysicsProxy*>(object->getUserPointer()) : nullptr;
        return p && (hitTriggers || !p->trigger) && ((layerMask >> p->layer) & 1u);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        // Bullet reports a hit here when it is nearer than the best so far, so the index kept last
        // belongs to the hit that is returned. For a compound shape it passes the child's index in
        // the triangle field.
        childIndex = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }
    std::uint32_t layerMask;
    bool hitTriggers;
    int childIndex = -1;
};
} // namespace

// ---------------------------------------------------------------------------------------------------------
// Lifetime

PhysicsWorld::PhysicsWorld() : _readProjectFile(true)
{
    // The project file is not read yet; that waits for OnAttach, and until then the default
    // settings hold.
    Create();
}

PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings) : _settings(settings)
{
    Create();
}

void PhysicsWorld::Create()
{
    // The order matters: the dispatcher takes the configuration, and the dynamics world takes all
    // four parts made before it.
    _configuration = std::make_unique<CollisionConfiguration>();
    _dispatcher = std::make_unique<btCollisionDispatcher>(_configuration.get());
    _broadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _dynamics = std::make_unique<DynamicsWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(),
                                                _configuration.get());
    _filter = std::make_unique<CollisionFilter>(_matrix);
    _dynamics->getPairCache()->setOverlapFilterCallback(_filter.get());
    // Only moving objects need their bounds refreshed; moved static ones are refreshed when moved.
    _dynamics->setForceUpdateAllAabbs(false);
    // These two are globals of Bullet, so they apply to every Bullet world in the process.
    gCalculateCombinedFrictionCallback = &MeanFriction;
    gCalculateCombinedRestitutionCallback = &MeanRestitution;
    // Comes last because it writes into the dynamics world made above.
    ApplySettings(_settings);
}

// Takes everything out of Bullet and clears the back pointers, so that components which outlive
// the world do not call into it later. Joints go first, because their constraints refer to the
// Bullet bodies.
PhysicsWorld::~PhysicsWorld()
{
    for (Joint* joint : _joints)
    {
        if (joint->_constraint)
            RemoveConstraint(*joint);
        joint->_world = nullptr;
        joint->_worldIndex = -1;
    }
    for (Collider* collider : _colliders)
    {
        if (collider->_inWorld)
            RemoveFromBullet(*collider);
        collider->_world = nullptr;
        collider->_worldIndex = -1;
        collider->_attached = nullptr;
        collider->_proxy.body = nullptr;
    }
    for (StepInterpolator* interpolator : _interpolators)
    {
        interpolator->_world = nullptr;
        interpolator->_worldIndex = -1;
    }
    for (Rigidbody* body : _bodies)
    {
        if (body->_inWorld)
            RemoveFromBullet(*body);
        body->ClearShape();
        body->_solids.clear();
        body->_triggers.clear();
        body->_world = nullptr;
        body->_worldIndex = -1;
    }
    // If another world was attached since, the instance and the drawn poses are that world's and
    // stay.
    if (g_instance == this)
    {
        g_instance = nullptr;
        DrawPoses::Clear();
    }
}

PhysicsWorld* PhysicsWorld::Instance()
{
    return g_instance;
}

void PhysicsWorld::OnAttach(Engine& engine)
{
    // Set before the scene is registered, so that components enabled from now on find this world.
    g_instance = this;
    // Read before RegisterScene, so the bodies join with the project's settings. If the file is
    // bad, LoadSettings changes nothing and the world goes on with the settings it had.
    if (_readProjectFile && AssetPaths::Exists(PhysicsSettings::kProjectFile))
        LoadSettings(PhysicsSettings::kProjectFile);
    RegisterScene(engine);
}

void PhysicsWorld::RegisterScene(Engine& engine)
{
    // Components that became active before the world existed join it now.
    std::vector<Rigidbody*> bodies;
    // Bodies come first so that colliders find the body they belong to at once. Components that
    // are already in a world are passed over by the Add methods.
    engine.scene().FindAll(bodies);
    for (Rigidbody* body : bodies)
        if (body->IsActiveAndEnabled())
            AddBody(*body);
    std::vector<Collider*> colliders;
    engine.scene().FindAll(colliders);
    for (Collider* collider : colliders)
        if (collider->IsActiveAndEnabled())
            AddCollider(*collider);
    std::vector<Joint*> joints;
    engine.scene().FindAll(joints);
    for (Joint* joint : joints)
        if (joint->IsActiveAndEnabled())
            AddJoint(*joint);
    std::vector<StepInterpolator*> interpolators;
    engine.scene().FindAll(interpolators);
    for (StepInterpolator* interpolator : interpolators)
        if (interpolator->IsActiveAndEnabled())
            AddInterpolator(*interpolator);
}

void PhysicsWorld::OnFrameBegin()
{
    // Simulate adds the time of each step to this, so a frame that runs three steps ends with the
    // sum of the three.
    _frameStepSeconds = 0.0;
    // A write between frames is a move of game code's own, not motion to draw over the next step
    // (writes made inside a physics step, the usual way to move a body along, come after this).
    for (Rigidbody* body : _bodies)
        if (body->transform().Version() != body->_syncedVersion)
            body->_drawn.Snap();
    // Interpolators have no synced pose; the version noted at the end of the last step serves for
    // the same comparison.
    for (StepInterpolator* interpolator : _interpolators)
        if (interpolator->transform().Version() != interpolator->_steppedVersion)
            interpolator->_drawn.Snap();
}

void PhysicsWorld::OnPhysicsStep(float fixedDeltaTime)
{
    // With automatic simulation off the engine's steps pass by, while a direct call of Simulate
    // still works.
    if (_autoSimulation)
        Simulate(fixedDeltaTime);
}

void PhysicsWorld::OnFrameStep()
{
    // The drawn poses belong to the current world alone.
    if (g_instance == this)
        SetDrawPoses();
}

// ---------------------------------------------------------------------------------------------------------
// Settings

bool PhysicsWorld::LoadSettings(const std::string& assetPath)
{
    // Starting from the current settings means that keys missing from the file keep their present
    // values, and a failed load leaves the world as it was.
    PhysicsSettings settings = _settings;
    if (!PhysicsSettings::Load(assetPath, settings))
        return false;
    ApplySettings(settings);
    return true;
}

void PhysicsWorld::ApplySettings(const PhysicsSettings& settings)
{
    _settings = settings;
    // The list in the settings is complete: pairs switched off earlier through SetLayerCollision
    // collide again unless they are in it.
    _matrix.Reset();
    for (const auto& [a, b] : settings.ignoreCollisions)
        _matrix.Set(a, b, false);
    // Bullet keeps the overlapping pairs it has already accepted, so a new matrix takes effect for
    // them only when the objects are removed and added again. The next sync does that, and wakes
    // every body on the way.
    _refilterAll = true;
    // Settings filled in by code do not pass the range checks of the JSON reader, so at least one
    // iteration is enforced here.
    _dynamics->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    // Bullet keeps the time to fall asleep in one global.
    gDeactivationTime = settings.sleepTime;
    if (settings.fixedDeltaTime > 0.0f)
        Time::SetFixedDeltaTime(settings.fixedDeltaTime);
    if (settings.maximumStepsPerFrame > 0)
        Time::SetMaximumPhysicsSteps(settings.maximumStepsPerFrame);
    // Bullet also writes this gravity into bodies it holds, so ApplyGravity has to run after it to
    // have the last word.
    _dynamics->setGravity(ToBt(settings.gravity));
    for (Rigidbody* body : _bodies)
    {
        body->_body->setSleepingThresholds(settings.sleepLinearVelocity, settings.sleepAngularVelocity);
        body->ApplyGravity();
    }
}

bool PhysicsWorld::SetGravity(const glm::vec3& gravity)
{
    if (!IsFinite(gravity))
    {
        LogWarning("PhysicsWorld: refused a gravity that is not finite");
        return false;
    }
    _settings.gravity = gravity;
    _dynamics->setGravity(ToBt(gravity));
    for (Rigidbody* body : _bodies)
    {
        body->ApplyGravity();
        // A sleeping body would go on resting under the old balance. Kinematic bodies and those
        // without gravity are not affected and may sleep on.
        if (body->UseGravity() && !body->IsKinematic())
            body->WakeUp();
    }
    return true;
}

bool PhysicsWorld::SetLayerCollision(int a, int b, bool collide)
{
    if (!LayerMatrix::Valid(a) || !LayerMatrix::Valid(b))
    {
        LogError("PhysicsWorld: layers " + std::to_string(a) + " and " + std::to_string(b) +
                 " are not both within 0-31");
        return false;
    }
    // Setting a pair to what it already is costs nothing; a real change makes the next sync add
    // every object again.
    if (_matrix.Collides(a, b) != collide)
    {
        _matrix.Set(a, b, collide);
        _refilterAll = true;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddBody(Rigidbody& body)
{
    if (body._world)
        return;
    // One object has at most one registered body. The refused one keeps a null world, so the
    // search for a collider's body passes over it.
    for (const auto& component : body.gameObject().Components())
        if (auto* other = dynamic_cast<Rigidbody*>(component.get());
            other && other != &body && other->_world == this)
        {
            body.Refuse("its object already has a rigid body; this one is ignored");
            return;
        }
    body._world = this;
    // The index is the body's own place in the list, which lets RemoveBody find it without a
    // search.
    body._worldIndex = static_cast<int>(_bodies.size());
    _bodies.push_back(&body);
    Transform& t = body.transform();
    const glm::vec3 position = t.Position();
    const glm::quat rotation = t.Rotation();
    if (IsFinite(position) && IsUsableRotation(rotation))
        body.Place(position, rotation, false);
    else
    {
        body.Refuse("refused a transform that is not finite; the object is put back where its body is");
        const btTransform& pose = body._body->getWorldTransform();
        t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
    }
    // Read after the transform may have been put back above, so that this write does not look like
    // a change made by game code.
    body._syncedVersion = t.Version();
    body._body->setSleepingThresholds(_settings.sleepLinearVelocity, _settings.sleepAngularVelocity);
    body.ApplyGravity();
    // The body is not in Bullet yet: the flag makes the next SyncBodies build its shape and add
    // it.
    body._shapeDirty = true;
    // Colliders below it that are already in the world belong to it now (or to a nearer body).
    _scratch.clear();
    // Each collider searches upwards for itself, so one below a nested body stays with that nearer
    // body.
    body.gameObject().GetComponentsInChildren(_scratch);
    for (Collider* collider : _scratch)
        if (collider->_world == this)
            ResolveAttachment(*collider);
}

void PhysicsWorld::RemoveBody(Rigidbody& body)
{
    if (body._world != this)
        return;
    // Done while the body is still in Bullet, since the constraints refer to it.
    DropJointsOf(body);
    if (body._inWorld)
        RemoveFromBullet(body);
    // The last body takes the free place. Removing index 0 of three moves the body at 2 to 0 and
    // corrects its index; if the removed body is itself the last, it is copied onto itself and
    // popped.
    const auto index = static_cast<std::size_t>(body._worldIndex);
    _bodies[index] = _bodies.back();
    _bodies[index]->_worldIndex = static_cast<int>(index);
    _bodies.pop_back();
    // Must be cleared before the colliders are resolved below, or the search would find this body
    // again.
    body._world = nullptr;
    body._worldIndex = -1;
    // Its colliders move to an outer body or become static.
    _scratch.assign(body._solids.begin(), body._solids.end());
    // The colliders are copied because Detach erases them from the very lists being walked.
    _scratch.insert(_scratch.end(), body._triggers.begin(), body._triggers.end());
    for (Collider* collider : _scratch)
    {
        // Detach marks the collider for a rebuild, so if no outer body is found it is built as a
        // static object at the next sync.
        Detach(*collider);
        ResolveAttachment(*collider);
    }
    body.ClearShape();
    body._solids.clear();
    body._triggers.clear();
}

void PhysicsWorld::AddCollider(Collider& collider)
{
    if (collider._world)
        return;
    collider._world = this;
    collider._worldIndex = static_cast<int>(_colliders.size());
    // Serials rise in the order of registration and stay with the collider, while its index
    // changes when others are removed.
    collider._serial = _nextSerial++;
    _colliders.push_back(&collider);
    collider._proxy.collider = &collider;
    collider._proxy.trigger = collider._isTrigger;
    collider._attached = nullptr;
    // Needed for a collider without a body: ResolveAttachment then returns early, and this flag is
    // what makes SyncColliders build its object.
    collider._objectDirty = true;
    collider._syncedVersion = collider.transform().Version();
    ResolveAttachment(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider)
{
    if (collider._world != this)
        return;
    // Takes the collider out of its body's list and out of Bullet while its world is still set;
    // the list below is then closed by moving the last entry into the gap.
    Detach(collider);
    const auto index = static_cast<std::size_t>(collider._worldIndex);
    _colliders[index] = _colliders.back();
    _colliders[index]->_worldIndex = static_cast<int>(index);
    _colliders.pop_back();
    collider._world = nullptr;
    collider._worldIndex = -1;
}

void PhysicsWorld::AddJoint(Joint& joint)
{
    if (joint._world)
        return;
    joint._world = this;
    joint._worldIndex = static_cast<int>(_joints.size());
    joint._dirty = true;
    _joints.push_back(&joint);
    // The joint stays registered all the same. SyncJoints looks for the body on each pass, so the
    // joint takes hold if one is added later.
    if (!joint.GetComponent<Rigidbody>())
        LogWarning("Joint '" + joint.Name() + "': its object has no Rigidbody; the joint holds nothing");
}

void PhysicsWorld::RemoveJoint(Joint& joint)
{
    if (joint._world != this)
        return;
    // The constraint has to leave Bullet before the joint is forgotten, as the world would no
    // longer know whose it is.
    if (joint._constraint)
        RemoveConstraint(joint);
    const auto index = static_cast<std::size_t>(joint._worldIndex);
    _joints[index] = _joints.back();
    _joints[index]->_worldIndex = static_cast<int>(index);
    _joints.pop_back();
    joint._world = nullptr;
    joint._worldIndex = -1;
}

void PhysicsWorld::AddInterpolator(StepInterpolator& interpolator)
{
    if (interpolator._world)
        return;
    interpolator._world = this;
    interpolator._worldIndex = static_cast<int>(_interpolators.size());
    interpolator._drawn.Snap();
    _interpolators.push_back(&interpolator);
}

void PhysicsWorld::RemoveInterpolator(StepInterpolator& interpolator)
{
    if (interpolator._world != this)
        return;
    const auto index = static_cast<std::size_t>(interpolator._worldIndex);
    _interpolators[index] = _interpolators.back();
    _interpolators[index]->_worldIndex = static_cast<int>(index);
    _interpolators.pop_back();
    interpolator._world = nullptr;
    interpolator._worldIndex = -1;
}

// ---------------------------------------------------------------------------------------------------------
// Attachment

Rigidbody* PhysicsWorld::FindBodyFor(const Collider& collider) const
{
    // The search begins at the collider's own object, so a body there wins over one on a parent.
    // Bodies not registered in this world are passed over, and null means the collider is static.
    for (const Transform* t = &collider.transform(); t; t = t->Parent())
        for (const auto& component : t->gameObject().Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && body->_world == this)
                return body;
    return nullptr;
}

void PhysicsWorld::ResolveAttachment(Collider& collider)
{
    // Noted even if the body turns out to be the same, or SyncColliders would repeat the search on
    // each pass.
    collider._syncedHierarchy = collider.transform().HierarchyVersion();
    Rigidbody* body = FindBodyFor(collider);
    if (body == collider._attached)
        return;
    Detach(collider);
    collider._attached = body;
    collider._proxy.body = body;
    if (body)
    {
        // A trigger gets a Bullet object of its own that travels with the body, so the body's
        // shape is not touched. A solid becomes part of that shape, which must be built again.
        if (collider._isTrigger)
            body->_triggers.push_back(&collider);
        else
        {
            body->_solids.push_back(&collider);
            body->_shapeDirty = true;
        }
    }
}

void PhysicsWorld::Detach(Collider& collider)
{
    if (Rigidbody* old = collider._attached)
    {
        // The list is picked by the present kind, so the kind must not have changed since the
        // collider was attached; otherwise it would not be found and the erase would be undefined.
        auto& list = collider._isTrigger ? old->_triggers : old->_solids;
        list.erase(std::find(list.begin(), list.end(), &collider));
        // The body's shape includes this collider, so the whole body leaves Bullet and comes back
        // at the next SyncBodies.
        if (!collider._isTrigger)
            DropShape(*old);
    }
    if (collider._inWorld)
        RemoveFromBullet(collider);
    collider._attached = nullptr;
    collider._proxy.body = nullptr;
    collider._objectDirty = true;
}

// Marks the owner of the shape and does no work itself, so several changes between two syncs cost
// one rebuild.
void PhysicsWorld::ColliderChanged(Collider& collider)
{
    if (!collider.StandAlone())
        collider._attached->_shapeDirty = true;
    else
        collider._objectDirty = true;
}

void PhysicsWorld::ColliderKindChanging(Collider& collider)
{
    // Has to run while the trigger flag still has its old value, because Detach uses it to choose
    // the list to erase from.
    Detach(collider);
}

// ---------------------------------------------------------------------------------------------------------
// Bullet membership

void PhysicsWorld::AddToBullet(Rigidbody& body)
{
    // The layer must be current before the object is added, because Bullet may look for
    // overlapping pairs, and so run the filter, during the insertion.
    body._proxy.layer = body.gameObject().Layer();
    body._syncedLayerVersion = body.gameObject().LayerVersion();
    // AllFilter on both sides switches Bullet's own grouping off and leaves the choice of pairs to
    // the collision filter.
    _dynamics->addRigidBody(body._body.get(), btBroadphaseProxy::AllFilter, btBroadphaseProxy::AllFilter);
    // Adding a body makes Bullet write the world's gravity into it, so this has to follow.
    body.ApplyGravity();
    body._inWorld = true;
    body._readd = false;
    body._drawn.Snap();
}

void PhysicsWorld::RemoveFromBullet(Rigidbody& body)
{
    // The bounds are copied now, because the removal destroys the broadphase entry that holds
    // them.
    const btBroadphaseProxy* proxy = body._body->getBroadphaseHandle();
    const btVector3 low = proxy ? proxy->m_aabbMin : btVector3(0, 0, 0);
    const btVector3 high = proxy ? proxy->m_aabbMax : btVector3(0, 0, 0);
    _dynamics->removeRigidBody(body._body.get());
    body._inWorld = false;
    if (proxy)
        WakeAround(low, high, body._body.get());
}

void PhysicsWorld::WakeAround(const btVector3& low, const btVector3& high, const btCollisionObject* skip)
{
    // What rested on or against the object may have to move now.
    WakeCallback wake(skip);
    // Bounds are enough for this: a body that is near but not touching is woken too, and can
    // simply fall asleep again.
    _broadphase->aabbTest(low, high, wake);
}

void PhysicsWorld::DropShape(Rigidbody& body)
{
    // Bullet must not hold a body whose shape has been cleared.
    if (body._inWorld)
        RemoveFromBullet(body);
    body.ClearShape();
}

void PhysicsWorld::AddToBullet(Collider& collider)
{
    collider._proxy.layer = collider.gameObject().Layer();
    collider._syncedLayerVersion = collider.gameObject().LayerVersion();
    // The activation state after this is forced because Bullet's plain setter does not leave
    // DISABLE_DEACTIVATION once it is set, and a collider can change from carried to static.
    _dynamics->addCollisionObject(collider._object.get(), btBroadphaseProxy::AllFilter,
                                  btBroadphaseProxy::AllFilter);
    // Static objects sleep (nothing wakes them); triggers carried by a body stay awake with it.
    collider._object->forceActivationState(collider._attached ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    collider._inWorld = true;
}

void PhysicsWorld::RemoveFromBullet(Collider& collider)
{
    const btBroadphaseProxy* proxy = collider._object->getBroadphaseHandle();
    const btVector3 low = proxy ? proxy->m_aabbMin : btVector3(0, 0, 0);
    const btVector3 high = proxy ? proxy->m_aabbMax : btVector3(0, 0, 0);
    _dynamics->removeCollisionObject(collider._object.get());
    collider._inWorld = false;
    // Nothing rests on a trigger, so its removal wakes nobody.
    if (proxy && !collider._isTrigger)
        WakeAround(low, high, collider._object.get());
}

void PhysicsWorld::RebuildStandAlone(Collider& collider)
{
    if (collider._inWorld)
        RemoveFromBullet(collider);
    // Cleared before the early return, so a collider that yields no shape is not tried again on
    // each pass but waits for its next change.
    collider._objectDirty = false;
    if (!collider.StandAlone() || !collider.EnsureShape(collider.transform().LossyScale()))
        return;
    // The Bullet object is kept over rebuilds; its user pointer leads back to the collider's proxy
    // for filters and ray hits.
    if (!collider._object)
    {
        collider._object = std::make_unique<btCollisionObject>();
        collider._object->setUserPointer(&collider._proxy);
    }
    btCollisionObject& object = *collider._object;
    object.setCollisionShape(collider._shape.get());
    Rigidbody* body = collider._attached;
    collider._proxy.body = body;
    collider._proxy.trigger = collider._isTrigger;
    collider._proxy.mobility = body ? body->_proxy.mobility : Mobility::Static;
    int flags = collider._isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    // A trigger on a body becomes kinematic and without contact response; a solid without a body
    // is plain static.
    flags |= body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object.setCollisionFlags(flags);
    object.setFriction(collider._friction);
    object.setRestitution(collider._bounciness);
    // Placed before it is added, so that it enters the broadphase with its new bounds.
    PlaceStandAlone(collider);
    AddToBullet(collider);
}

void PhysicsWorld::PlaceStandAlone(Collider& collider)
{
    const Transform& t = collider.transform();
    // The centre goes through the whole transform, so an offset of 1 on an object scaled by 2 lies
    // 2 units away.
    const glm::vec3 position = t.TransformPoint(collider._center);
    const glm::quat rotation = t.Rotation();
    if (!IsFinite(position) || !IsUsableRotation(rotation))
    {
        collider.Refuse("its object's transform is not finite; the collider stays where it was");
        return;
    }
    btCollisionObject& object = *collider._object;
    object.setWorldTransform(ToBt(position, rotation));
    if (!collider._inWorld)
        return;
    // Only a static solid can hold up resting bodies. A trigger holds nothing.
    const bool wakes = !collider._isTrigger && !collider._attached;
    // Bodies are woken at the old bounds and, after the update, at the new ones: the first may
    // have lost their support, the second may now be in the way.
    if (wakes)
        WakeAround(object.getBroadphaseHandle()->m_aabbMin, object.getBroadphaseHandle()->m_aabbMax, &object);
    // Bullet does not refresh the bounds of sleeping objects here, since the forced update is
    // switched off in Create.
    _dynamics->updateSingleAabb(&object);
    if (wakes)
        WakeAround(object.getBroadphaseHandle()->m_aabbMin, object.getBroadphaseHandle()->m_aabbMax, &object);
}

void PhysicsWorld::DropJointsOf(const Rigidbody& body)
{
    // The joints stay registered without a constraint; SyncJoints builds it again once both bodies
    // are back.
    for (Joint* joint : _joints)
        if (joint->_constraint && (joint->_own == &body || joint->_other == &body))
            RemoveConstraint(*joint);
}

void PhysicsWorld::RemoveConstraint(Joint& joint)
{
    // Bodies that the joint held may fall now.
    for (Rigidbody* body : {joint._own, joint._other})
        if (body)
            body->WakeUp();
    // Bullet keeps a plain pointer to the constraint, so it is taken out before the reset destroys
    // it.
    _dynamics->removeConstraint(joint._constraint.get());
    joint._constraint.reset();
    joint._own = nullptr;
    joint._other = nullptr;
}

// ---------------------------------------------------------------------------------------------------------
// Stepping

bool PhysicsWorld::Simulate(float dt)
{
    // Also turns down a step of zero, which would move nothing.
    if (!IsFinite(dt) || dt <= 0.0f)
        return false;
    // Contact callbacks run while the flag is set. A step started from one would gather new
    // contacts while the present ones are still being delivered.
    if (_stepping)
    {
        LogWarning("PhysicsWorld: refused a step asked for inside a contact callback");
        return false;
    }
    _stepping = true;
    const double started = ThreadSeconds();
    SyncTransforms();
    // Taken after the sync, so it holds the state with which the bodies enter the step.
    SnapshotBodies();
    // One step of exactly dt: no sub-steps, no interpolation.
    _dynamics->stepSimulation(dt, 0, dt);
    // Comes before the contacts, so that callbacks see the transforms as they are after the step.
    PullPoses();
    _contacts.Gather(*_dispatcher, *_dynamics);
    _contacts.Deliver();
    // Comes after the callbacks, so that moves they make to an interpolated object count as part
    // of this step.
    AdvanceInterpolators();
    _frameStepSeconds += ThreadSeconds() - started;
    _stepping = false;
    return true;
}

void PhysicsWorld::SyncTransforms()
{
    // Colliders go first because they can mark a body's shape dirty or take the body out of
    // Bullet. Bodies then repair that, and joints come last because they need both bodies in
    // Bullet at their final poses.
    SyncColliders();
    SyncBodies();
    SyncJoints();
    // Cleared once both passes have read it; the collider pass alone would leave the bodies with
    // their old pairs.
    _refilterAll = false;
}

void PhysicsWorld::SyncColliders()
{
    for (std::size_t i = 0; i < _colliders.size(); ++i)
    {
        Collider& collider = *_colliders[i];
        const Transform& t = collider.transform();
        // A change of parents may have put the collider under another body, or under none.
        if (t.HierarchyVersion() != collider._syncedHierarchy)
            ResolveAttachment(collider);
        bool moved = false;
        if (t.Version() != collider._syncedVersion)
        {
            collider._syncedVersion = t.Version();
            moved = true;
            // The scale is built into the shape, so a new scale needs a rebuild, while a plain
            // move does not.
            if (t.LossyScale() != collider._shapeScale)
                ColliderChanged(collider);
        }
        if (!collider.StandAlone())
        {
            // A solid that moved under its body changes its place within the body's shape, which
            // the body has to follow.
            if (moved && collider._attached && !collider._isTrigger)
                collider._attached->FollowChild(collider);
            continue;
        }
        // The cases run from the most work to the least: a full rebuild also covers a new layer
        // and a move, and an object that is not in Bullet and not dirty has nothing to update.
        if (collider._objectDirty)
            RebuildStandAlone(collider);
        else if (!collider._inWorld)
            continue;
        else if (_refilterAll || collider.gameObject().LayerVersion() != collider._syncedLayerVersion)
        {
            // Removing and adding makes Bullet forget the old pairs and filter anew. The collider
            // is placed in between, so it comes back with current bounds.
            RemoveFromBullet(collider);
            PlaceStandAlone(collider);
            AddToBullet(collider);
        }
        else if (moved)
            PlaceStandAlone(collider);
    }
}

void PhysicsWorld::SyncBodies()
{
    for (std::size_t i = 0; i < _bodies.size(); ++i)
    {
        Rigidbody& body = *_bodies[i];
        Transform& t = body.transform();
        bool moved = false;
        if (t.Version() != body._syncedVersion)
        {
            const glm::vec3 position = t.Position();
            const glm::quat rotation = t.Rotation();
            if (!IsFinite(position) || !IsUsableRotation(rotation))
            {
                body.Refuse(
                    "refused a transform that is not finite; the object is put back where its body is");
                // Bullet's pose is the last good one, so the object returns to it. The body is not
                // counted as moved and is not woken for this.
                const btTransform& pose = body._body->getWorldTransform();
                t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
            }
            else
            {
                // Kinematic bodies sweep to where game code put them (and push what is in the way),
                // unless it is so far that it can only be a teleport.
                const glm::vec3 from = ToGlm(body._body->getWorldTransform().getOrigin());
                // With a limit of 5, a kinematic body put 3 units away is swept there and one put
                // 12 units away is teleported. Dynamic bodies are placed without a sweep.
                const bool sweep =
                    body._isKinematic && glm::length(position - from) <= _settings.kinematicTeleportDistance;
                body.Place(position, rotation, sweep);
                // An earlier sweep is kept, because a ray query can sync the bodies before the
                // step does. PullPoses clears the flag after the step.
                body._movedThisStep = body._movedThisStep || sweep;
                moved = true;
            }
            // Read last, so that putting the object back above is not taken for another change.
            body._syncedVersion = t.Version();
        }
        if (body._shapeDirty)
        {
            // The shape is replaced while the body is outside Bullet, which would otherwise keep
            // bounds and pairs of the old one.
            if (body._inWorld)
                RemoveFromBullet(body);
            body.BuildShape();
            AddToBullet(body);
            moved = true;
        }
        else if (!body._inWorld || body._readd || _refilterAll ||
                 body.gameObject().LayerVersion() != body._syncedLayerVersion)
        {
            // The shape is still good here; leaving and entering again is enough to refresh the
            // layer and the pairs.
            if (body._inWorld)
                RemoveFromBullet(body);
            AddToBullet(body);
            moved = true;
        }
        if (moved)
            body.WakeUp();
    }
}

void PhysicsWorld::SyncJoints()
{
    for (Joint* joint : _joints)
    {
        Rigidbody* own = joint->GetComponent<Rigidbody>();
        // A body that is not in Bullet counts as missing, so the joint lets go until it is.
        if (own && (own->_world != this || !own->_inWorld))
            own = nullptr;
        Rigidbody* other = joint->_connectedBody.Get();
        const bool otherReady = !other || (other->_world == this && other->_inWorld);
        // A null other means the fixed world, which is ready at any time. A joint from a body to
        // itself does not take hold.
        const bool ready = own && otherReady && own != other;
        // Besides a changed setting, a different body at either end calls for a new constraint, as
        // the old one refers to the former body.
        if (joint->_constraint && (!ready || joint->_dirty || joint->_own != own || joint->_other != other))
            RemoveConstraint(*joint);
        if (joint->_constraint || !ready)
            continue;
        // The joint's frame is worked out once in world space and then expressed in each body's
        // space. Since both halves describe the same place, the joint starts without a pull: with
        // the anchor at x 3 and unrotated bodies at 1 and 5, the offsets are 2 and -2.
        const btTransform& ownPose = own->_body->getWorldTransform();
        const Transform& t = joint->transform();
        const btTransform frame(ToBt(glm::normalize(t.Rotation() * joint->FrameRotation())),
                                ToBt(t.TransformPoint(joint->_anchor)));
        // Bullet's shared immovable body stands in for the world, so the constraint has two ends
        // in either case.
        btRigidBody& otherBody = other ? *other->_body : btTypedConstraint::getFixedBody();
        joint->_constraint = joint->CreateConstraint(*own->_body, otherBody, ownPose.inverse() * frame,
                                                     otherBody.getWorldTransform().inverse() * frame);
        // Bullet asks whether to disable collisions between the two bodies, the reverse of the
        // joint's setting.
        _dynamics->addConstraint(joint->_constraint.get(), !joint->_enableCollision);
        joint->_own = own;
        joint->_other = other;
        joint->_dirty = false;
        own->WakeUp();
        if (other)
            other->WakeUp();
    }
}

void PhysicsWorld::SnapshotBodies()
{
    for (Rigidbody* body : _bodies)
    {
        // The solver overwrites the velocities during the step, so they are saved for use after
        // it.
        body->_stepVelocity = ToGlm(body->_body->getLinearVelocity());
        body->_stepAngularVelocity = ToGlm(body->_body->getAngularVelocity());
        body->_wasActive = body->_body->isActive();
    }
}

void PhysicsWorld::PullPoses()
{
    for (Rigidbody* body : _bodies)
    {
        if (!body->_inWorld)
            continue;
        btRigidBody& b = *body->_body;
        if (body->_isKinematic)
        {
            // A kinematic body that did not move this step has no velocity now: let it sleep, so that it
            // does not keep what rests on it awake.
            if (!body->_movedThisStep && b.isActive())
                b.setActivationState(ISLAND_SLEEPING);
            // Cleared for the next step: unless the body is swept again before then, it is put to
            // sleep there.
            body->_movedThisStep = false;
            body->_drawn.Snap();
            continue;
        }
        // Both ends of the step are tested, so a body that fell asleep during it still gets its
        // last pose written, and one that was woken during it is not missed.
        if (!body->_wasActive && !b.isActive())
        {
            body->_drawn.Hold(); // asleep: drawn where it rests
            continue;
        }
        Transform& t = body->transform();
        const btTransform& pose = b.getWorldTransform();
        const glm::vec3 position = ToGlm(pose.getOrigin());
        const glm::quat rotation = ToGlm(pose.getRotation());
        // The solid colliders ride on the body's shape: a pose written here is no change to sync for
        // them (a collider whose own transform game code changed keeps its pending change).
        _scratch.clear();
        // Moving the body raises the versions of the colliders below it as well. Those in sync
        // before the write are listed here and marked in sync again after it.
        for (Collider* c : body->_solids)
            if (c->_syncedVersion == c->transform().Version())
                _scratch.push_back(c);
        t.SetPositionAndRotation(position, rotation);
        body->_syncedVersion = t.Version();
        for (Collider* c : _scratch)
            c->_syncedVersion = c->transform().Version();
        body->_drawn.Advance(position, rotation, _settings.kinematicTeleportDistance);
    }
}

void PhysicsWorld::AdvanceInterpolators()
{
    for (StepInterpolator* interpolator : _interpolators)
    {
        const Transform& t = interpolator->transform();
        interpolator->_drawn.Advance(t.Position(), t.Rotation(), _settings.kinematicTeleportDistance);
        // Any later write to the transform makes the versions differ, by which OnFrameBegin and
        // SetDrawPoses recognise a move made outside the step.
        interpolator->_steppedVersion = t.Version();
    }
}

void PhysicsWorld::SetDrawPoses()
{
    // Cleared even when nothing is set afterwards, or poses of an earlier frame would go on being
    // drawn.
    DrawPoses::Clear();
    // Steps run by hand do not follow the engine's clock, so its step fraction says nothing about
    // where a body is between them.
    if (!_interpolate || !_autoSimulation)
        return;
    const float along = Time::physicsStepFraction();
    for (Rigidbody* body : _bodies)
    {
        // A transform game code wrote since the last step is drawn where it was put.
        if (!body->_inWorld || body->_isKinematic || body->transform().Version() != body->_syncedVersion ||
            !body->_drawn.Moving())
            continue;
        DrawPoses::Set(body->transform(), body->_drawn.Correction(along));
    }
    // Interpolated objects follow the same rule as bodies: they are corrected only if untouched
    // since the step and still in motion.
    for (StepInterpolator* interpolator : _interpolators)
        if (interpolator->transform().Version() == interpolator->_steppedVersion &&
            interpolator->_drawn.Moving())
            DrawPoses::Set(interpolator->transform(), interpolator->_drawn.Correction(along));
}

// ---------------------------------------------------------------------------------------------------------
// Queries

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, std::uint32_t layerMask, bool hitTriggers)
{
    // Written as a negation so that a NaN distance is refused too; infinity passes and is cut
    // below. When this returns false, or nothing is struck, hit is left as it was.
    if (!IsFinite(origin) || !IsFinite(direction) || glm::length(direction) < 1e-6f || !(maxDistance > 0.0f))
        return false;
    // Only what game code changed since the last step needs bringing up to date here: the step marks what
    // it moved itself as synced, and joints do not take part in queries.
    SyncColliders();
    // Colliders before bodies, as in a step, because the first pass can leave bodies that the
    // second must add again.
    SyncBodies();
    _refilterAll = false;
    const float length = std::min(maxDistance, kLongestRay);
    const btVector3 from = ToBt(origin);
    // The direction is normalised, so its length does not change the reach of the ray.
    const btVector3 to = ToBt(origin + glm::normalize(direction) * length);
    RayCallback callback(from, to, layerMask, hitTriggers);
    _dynamics->rayTest(from, to, callback);
    if (!callback.hasHit())
        return false;
    const auto* proxy = static_cast<const PhysicsProxy*>(callback.m_collisionObject->getUserPointer());
    hit.point = ToGlm(callback.m_hitPointWorld);
    const glm::vec3 normal = ToGlm(callback.m_hitNormalWorld);
    // A zero normal is passed on as it is, because normalising it would divide by zero.
    hit.normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : normal;
    // Bullet gives the hit as a fraction of the ray: 0.25 of a ray of 40 units is a distance of
    // 10.
    hit.distance = callback.m_closestHitFraction * length;
    hit.rigidbody = proxy ? proxy->body : nullptr;
    hit.collider = nullptr;
    // An object with one collider names it directly. A body built from several names none, so the
    // child index of the hit tells which one was struck.
    if (proxy)
        hit.collider = proxy->collider
                           ? proxy->collider
                           : (proxy->body ? proxy->body->ColliderAt(callback.childIndex) : nullptr);
    return true;
}

} // namespace Orvel
