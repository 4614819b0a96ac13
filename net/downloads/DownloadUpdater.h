#pragma once
// The scene object that drives one download request once per frame. It is kept across scene loads; the
// request detaches itself before the object is destroyed, so a frame never reaches a request that is gone.

#include "engine/reflect/TypeRegistry.h"

class DownloadRequest;

class DownloadUpdater : public Orvel::Behaviour
{
    ORVEL_REFLECT(DownloadUpdater)

public:
    /// The request updated each frame; none stops the updates.
    void SetTarget(DownloadRequest* target) { _target = target; }

    // Hooks, called by the engine only.
    void OnCreated() override;
    void OnFrameStep() override;

private:
    DownloadRequest* _target = nullptr;
};
