#pragma once
// Pools of template instances, keyed by template. A pool is filled once with ready instances, kept
// inactive under a container object; Spawn hands out a ready instance (making a new one only when none
// is left) and Recycle takes it back. Spawning from a warm pool allocates nothing. Instances belong to
// the scene; a pool whose container the scene destroyed starts again empty.

#include "engine/assets/Template.h"
#include "engine/scene/GameObject.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Orvel
{

class TemplatePool
{
public:
    static constexpr const char* LOG_TAG = "[TemplatePool] ";

    /// Makes sure the template's pool holds at least readyCount instances in all (ready or spawned).
    /// False with an error line when the template is missing or cannot be instantiated.
    static bool CreatePool(const TemplateRef& templ, int readyCount);
    /// An active instance at the position, reusing a ready one first; null with an error line when the
    /// template is missing or cannot be instantiated.
    static GameObject* Spawn(const TemplateRef& templ, const glm::vec3& position,
                             const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    /// Takes an instance back (deactivated, under the pool's container). An object that no pool spawned
    /// is refused with a warning; recycling a ready instance again does nothing.
    static bool Recycle(GameObject* instance);
    /// Takes back every spawned instance of the template.
    static void RecycleAll(const TemplateRef& templ);
    /// Takes back every spawned instance of every pool.
    static void RecycleAll();

    /// Ready (inactive) instances of the template's pool.
    static int ReadyCount(const TemplateRef& templ);
    /// Spawned instances of the template's pool that still exist.
    static int SpawnedCount(const TemplateRef& templ);
    /// Forgets every pool (the instances stay in the scene until it destroys them).
    static void Reset();
};

} // namespace Orvel
