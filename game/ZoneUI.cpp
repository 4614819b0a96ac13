#include "game/ZoneUI.h"

#include "engine/scene/GameObject.h"

ORVEL_REGISTER_TYPE(ZoneUI, Orvel::Behaviour)
{
    type.Field("_completedImage", &ZoneUI::_completedImage).Method("SetCompleted", &ZoneUI::SetCompleted);
}

void ZoneUI::OnCreated()
{
    if (Orvel::GameObject* image = _completedImage.Get())
        image->SetActive(false);
}

void ZoneUI::SetCompleted()
{
    if (Orvel::GameObject* image = _completedImage.Get())
        image->SetActive(true);
}

bool ZoneUI::IsCompleted() const
{
    const Orvel::GameObject* image = _completedImage.Get();
    return image && image->ActiveSelf();
}
