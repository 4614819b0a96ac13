/*
 * Answers a check inside the request call itself, so a caller's callback runs before the request
 * returns.
 */
#include "net/io/InternetCheckFacade.h"

#include "engine/scene/Scene.h"

ORVEL_REGISTER_TYPE(InternetCheckFacade, Orvel::Behaviour)
{
    type.Method("DoRecheckInternetFromFlow", &InternetCheckFacade::DoRecheckInternetFromFlow);
}

void InternetCheckFacade::RequestInternetCheck(const std::function<void(bool isOnline)>& resultCallback)
{
    if (resultCallback)
        resultCallback(false);
}

void InternetCheckFacade::OnCreated()
{
    // Only an object without a parent asks to be kept.
    if (!transform().Parent())
        scene().KeepAcrossLoads(&gameObject());
}
