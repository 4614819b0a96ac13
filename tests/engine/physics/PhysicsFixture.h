#pragma once
// The physics tests' fixture: the engine fixture plus builders for balls, boxes and floors, and steps of
// exactly one physics step per frame.

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

#include <string>
#include <vector>

namespace KfTest
{

/// Counts what the physics world delivers to its object.
class ContactRecorder : public Orvel::Behaviour
{
public:
    struct Entry
    {
        std::string other;
        glm::vec3 relativeVelocity{0.0f};
        glm::vec3 normal{0.0f};
        int frame = 0;
    };
    void OnContactBegin(const Orvel::Contact& contact) override;
    void OnTriggerEnter(Orvel::Collider& other) override;

    std::vector<Entry> contacts;
    std::vector<std::string> triggers;
};

class PhysicsFixture : public EngineFixture
{
protected:
    static constexpr float kStep = 0.02f;

    /// Runs frames of one physics step each.
    void Steps(int count) { Step(count, kStep); }

    Orvel::GameObject* Ball(const std::string& name, const glm::vec3& position, float radius = 0.5f,
                            float mass = 1.0f);
    Orvel::GameObject* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                           float mass = 1.0f);
    /// A static box (no body), by default a wide floor whose top is at y = 0.
    Orvel::GameObject* StaticBox(const std::string& name, const glm::vec3& position = {0.0f, -0.5f, 0.0f},
                                 const glm::vec3& size = {100.0f, 1.0f, 100.0f});

    static Orvel::Rigidbody& BodyOf(Orvel::GameObject* object)
    {
        return *object->GetComponent<Orvel::Rigidbody>();
    }
};

} // namespace KfTest
