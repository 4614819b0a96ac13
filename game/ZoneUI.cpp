/*
 * Keeps a marker's finished state only in the active flag of its image object, which OnCreated
 * clears, SetCompleted sets and IsCompleted reads; without an image, IsCompleted is false.
 */
#include "game/ZoneUI.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

ORVEL_REGISTER_TYPE(ZoneUI, Orvel::Behaviour)
{
    type.Field("_completedImage", &ZoneUI::_completedImage).Method("SetCompleted", &ZoneUI::SetCompleted);
}

void ZoneUI::OnCreated()
{
    if (Orvel::Image* image = _completedImage.Get())
        image->gameObject().SetActive(false);
}

void ZoneUI::SetCompleted()
{
    if (Orvel::Image* image = _completedImage.Get())
        image->gameObject().SetActive(true);
}

bool ZoneUI::IsCompleted() const
{
    const Orvel::Image* image = _completedImage.Get();
    return image && image->gameObject().ActiveSelf();
}
