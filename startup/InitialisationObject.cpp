/*
 * Supplies the default conduct of a start-up participant. The engine hooks put it into the
 * facade's queue and take it out, while the job calls Start and Update run the two overridable
 * steps and keep _currentState. With the defaults, Start gives INITIALISING and the first Update
 * gives FINISHED.
 */
#include "startup/InitialisationObject.h"

#include "engine/core/Log.h"
#include "startup/InitialisationFacade.h"

#include <algorithm>

ORVEL_REGISTER_TYPE(InitialisationObject, Orvel::Behaviour)
{
    type.Field("_initDepends", &InitialisationObject::_initDepends);
}

InitialisationObject::~InitialisationObject()
{
    // An object that never became active gets no destroyed hook, but may still be known to the queue as
    // somebody's dependency.
    LeaveQueue();
}

void InitialisationObject::AddInitialisationDependency(InitialisationObject* newDep)
{
    if (_currentState == InitialisationState::FINISHED)
        Orvel::LogWarning(std::string(LOG_TAG) +
                          "Adding dependency: New dependency will have no effect because "
                          "initialisaion has already finished");
    if (!newDep)
        return;
    if (std::find(_initDepends.begin(), _initDepends.end(), newDep) == _initDepends.end())
        _initDepends.emplace_back(newDep);
}

std::string InitialisationObject::_pName() const
{
    return gameObject().Name();
}

bool InitialisationObject::Start()
{
    startInitialising();
    // An override may go straight to FINISHED, which counts as started too.
    return _currentState != InitialisationState::WAITING_TO_START;
}

void InitialisationObject::Update()
{
    _currentState = updateInitialisation();
}

void InitialisationObject::OnCreated()
{
    if (InitialisationFacade* facade = InitialisationFacade::_pInstance())
        facade->addToQueue(this);
    _currentState = InitialisationState::WAITING_TO_START;
}

void InitialisationObject::OnDestroyed()
{
    // Set before leaving, so the state already reads as finished during the removal.
    _currentState = InitialisationState::FINISHED;
    LeaveQueue();
}

void InitialisationObject::startInitialising()
{
    _currentState = InitialisationState::INITIALISING;
}

InitialisationState InitialisationObject::updateInitialisation()
{
    return InitialisationState::FINISHED;
}

void InitialisationObject::LeaveQueue()
{
    // Existence is tested first because _pInstance can create a facade, which is unwanted during
    // destruction. An object that got its destroyed hook comes through here again from its
    // destructor.
    if (InitialisationFacade::_pExists())
        InitialisationFacade::_pInstance()->removeFromQueue(this);
}
