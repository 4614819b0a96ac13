/*
 * Colours a zone through each listed renderer's own material, and gives its explosive pickups one
 * material that they all share.
 */
#include "game/Zone.h"

#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Materials.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

ORVEL_REGISTER_TYPE(Zone, Orvel::Behaviour)
{
    type.Field("_meshRenderers", &Zone::_meshRenderers);
}

void Zone::UpdateLevelColour(const glm::vec4& colour)
{
    for (const auto& entry : _meshRenderers)
        if (Orvel::MeshRenderer* renderer = entry.Get())
            renderer->Material()->SetColor(colour);
}

void Zone::UpdatePickupsMaterial()
{
    std::vector<Orvel::SphereCollider*> colliders;
    gameObject().GetComponentsInChildren<Orvel::SphereCollider>(colliders);
    std::shared_ptr<Orvel::Material> material;
    for (Orvel::SphereCollider* collider : colliders)
    {
        Orvel::GameObject& pickup = collider->gameObject();
        if (!pickup.CompareTag(EXPLOSIVE_PICKUP_TAG))
            continue;
        Orvel::MeshRenderer* renderer = pickup.GetComponentInChildren<Orvel::MeshRenderer>();
        if (!renderer)
            continue;
        // Looked up at the first pickup that needs it and then reused, so a zone without explosive
        // pickups does not ask for it. A failed lookup ends the walk, since the later pickups need
        // the same material.
        if (!material && !(material = Orvel::Materials::Find(EXPLOSIVE_MATERIAL)))
            return;
        renderer->SetSharedMaterial(material);
    }
}
