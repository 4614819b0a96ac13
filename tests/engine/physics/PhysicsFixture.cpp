/*
 * Builds the objects the physics tests work with and records the contacts and triggers they
 * receive. The builders create an object, place it and then add its components, so a body or
 * collider joins an object that is already in position. The recorder appends to its lists in order
 * of arrival, and tests read them after stepping.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/time/Time.h"

namespace KfTest
{

void ContactRecorder::OnContactBegin(const Orvel::Contact& contact)
{
    // The other object may be gone, in which case Get gives null and the entry is named "?".
    Orvel::GameObject* other = contact.other.Get();
    contacts.push_back({other ? other->Name() : std::string("?"), contact.relativeVelocity, contact.normal,
                        Orvel::Time::frameCount()});
}

void ContactRecorder::OnTriggerEnter(Orvel::Collider& other)
{
    triggers.push_back(other.gameObject().Name());
}

Orvel::GameObject* PhysicsFixture::Ball(const std::string& name, const glm::vec3& position, float radius,
                                        float mass)
{
    Orvel::GameObject* object = scene().CreateObject(name);
    object->transform().SetPosition(position);
    object->AddComponent<Orvel::Rigidbody>()->SetMass(mass);
    object->AddComponent<Orvel::SphereCollider>()->SetRadius(radius);
    return object;
}

Orvel::GameObject* PhysicsFixture::Box(const std::string& name, const glm::vec3& position,
                                       const glm::vec3& size, float mass)
{
    Orvel::GameObject* object = scene().CreateObject(name);
    object->transform().SetPosition(position);
    object->AddComponent<Orvel::Rigidbody>()->SetMass(mass);
    object->AddComponent<Orvel::BoxCollider>()->SetSize(size);
    return object;
}

Orvel::GameObject* PhysicsFixture::StaticBox(const std::string& name, const glm::vec3& position,
                                             const glm::vec3& size)
{
    // Without a Rigidbody the collider stays where it is put, as a floor or wall.
    Orvel::GameObject* object = scene().CreateObject(name);
    object->transform().SetPosition(position);
    object->AddComponent<Orvel::BoxCollider>()->SetSize(size);
    return object;
}

} // namespace KfTest
