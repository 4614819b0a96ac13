/*
 * Registers the start-up step with its one reflected field and marks it finished as soon as it is
 * started, without reading that field.
 */
#include "startup/WebGLBootParams.h"

#include "engine/scene/Scene.h"

ORVEL_REGISTER_TYPE(WebGLBootParams, InitialisationObject)
{
    type.Field("_editorBootParams", &WebGLBootParams::_editorBootParams);
}

void WebGLBootParams::OnCreated()
{
    InitialisationObject::OnCreated();
    if (!transform().Parent())
        scene().KeepAcrossLoads(&gameObject());
}

void WebGLBootParams::startInitialising()
{
    _currentState = InitialisationState::FINISHED;
}
