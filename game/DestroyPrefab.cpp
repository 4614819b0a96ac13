/*
 * Adds up frame time while enabled and gives its object up at the lifetime, deactivating it when
 * the pool refuses it.
 */
#include "game/DestroyPrefab.h"

#include "engine/platform/TemplatePool.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

ORVEL_REGISTER_TYPE(DestroyPrefab, Orvel::Behaviour)
{
    type.Field("_lifeTime", &DestroyPrefab::_lifeTime).Method("Destroy", &DestroyPrefab::Destroy);
}

void DestroyPrefab::OnEnabled()
{
    // A reused pool instance would otherwise keep its old count.
    _timer = 0.0f;
}

void DestroyPrefab::OnFrameStep()
{
    _timer += Orvel::Time::deltaTime();
    if (_timer >= _lifeTime)
        Destroy();
}

void DestroyPrefab::Destroy()
{
    if (!Orvel::TemplatePool::Recycle(&gameObject()))
        gameObject().SetActive(false);
}
