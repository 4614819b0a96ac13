#pragma once
// One zone marker of the progress bar: its completed image (an object of its own) is hidden when the
// marker is created and shown once the zone is finished.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Orvel
{
class Image;
}

class ZoneUI : public Orvel::Behaviour
{
    ORVEL_REFLECT(ZoneUI)
public:
    /// Shows the completed image.
    void SetCompleted();
    bool IsCompleted() const;

    void OnCreated() override;

private:
    Orvel::Ref<Orvel::Image> _completedImage;
};
