#pragma once
// A scene component that takes part in start-up: it queues itself with the start-up sequencer when it is
// created, waits for the objects in `_initDepends`, and reports its progress through `_currentState`.
// Derived classes override startInitialising (set INITIALISING or FINISHED once started; it is called
// again on later frames while the state stays WAITING_TO_START) and updateInitialisation (called every
// frame while it runs; return FINISHED when done).

#include "engine/reflect/TypeRegistry.h"
#include "net/jobs/JobManager.h"
#include "startup/InitialisationState.h"

#include <string>
#include <vector>

class InitialisationFacade;

class InitialisationObject : public Orvel::Behaviour, public JobManager::IJob
{
    ORVEL_REFLECT(InitialisationObject)

public:
    static constexpr const char* LOG_TAG = "[InitialisationObject] ";

    ~InitialisationObject() override;

    InitialisationState _pInitialisationState() const { return _currentState; }
    /// Makes this object wait for newDep as well (once). Warns when this object has already finished.
    void AddInitialisationDependency(InitialisationObject* newDep);
    /// The objects this one waits for (entries read as none once their object is destroyed).
    const std::vector<Orvel::Ref<InitialisationObject>>& _pInitDepends() const { return _initDepends; }

    /* JOB */

    /// The scene object's name.
    std::string _pName() const override;
    /// Calls startInitialising; true once the state has left WAITING_TO_START.
    bool Start() override;
    /// The state becomes the result of updateInitialisation.
    void Update() override;
    bool _pIsFinished() const override { return _currentState == InitialisationState::FINISHED; }

    // Hooks, called by the engine only.
    /// Joins the start-up queue (making the sequencer if there is none yet).
    void OnCreated() override;
    /// Leaves the queue, releasing the objects that wait for this one.
    void OnDestroyed() override;

protected:
    /// Default: starts at once (INITIALISING).
    virtual void startInitialising();
    /// Default: done at the first update (FINISHED).
    virtual InitialisationState updateInitialisation();

    InitialisationState _currentState = InitialisationState::WAITING_TO_START;
    // Scene editor, extended at run time.
    std::vector<Orvel::Ref<InitialisationObject>> _initDepends;

private:
    void LeaveQueue();
};
