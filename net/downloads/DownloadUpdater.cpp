/*
 * Hands each frame's unscaled time to the target request, if one is set.
 */
#include "net/downloads/DownloadUpdater.h"

#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "net/downloads/DownloadRequest.h"

ORVEL_REGISTER_PLAIN_TYPE(DownloadUpdater, Orvel::Behaviour);

void DownloadUpdater::OnCreated()
{
    // Only an object without a parent is marked to outlive scene loads.
    if (!transform().Parent())
        scene().KeepAcrossLoads(&gameObject());
}

void DownloadUpdater::OnFrameStep()
{
    if (_target)
        _target->Update(Orvel::Time::unscaledDeltaTime());
}
