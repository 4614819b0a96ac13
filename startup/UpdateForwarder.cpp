/*
 * Passes the engine's frame step on to a replaceable function, skipping frames while none is set.
 */
#include "startup/UpdateForwarder.h"

#include "engine/scene/Scene.h"

ORVEL_REGISTER_PLAIN_TYPE(UpdateForwarder, Orvel::Behaviour);

void UpdateForwarder::OnCreated()
{
    scene().KeepAcrossLoads(&gameObject());
}

void UpdateForwarder::OnFrameStep()
{
    if (OnUpdateFunction)
        OnUpdateFunction();
}
