/*
 * Runs a screen change in two stages: the outgoing screen's layers exit, then the incoming
 * screen's layers show, and layers common to both are left alone. A job counter ends each stage
 * and the completion callback runs last. Stage callbacks carry the `_generation` value they
 * started with, so one belonging to a stage since replaced, reset or cancelled is ignored.
 * Retargeting is possible only in the out stage and cancelling only in the in stage.
 */
#include "ui/screens/ScreenTransition.h"

#include "engine/core/Log.h"
#include "net/jobs/JobCounter.h"
#include "ui/screens/ScreenBase.h"
#include "ui/screens/ScreenFlow.h"

#include <algorithm>
#include <string>

ScreenTransition::ScreenTransition(ScreenFlow* owner) : _owner(owner) {}
ScreenTransition::~ScreenTransition() = default;

const char* ScreenTransition::StageName(EStage stage)
{
    switch (stage)
    {
    case EStage::NULL_STAGE:
        return "NULL";
    case EStage::OUT:
        return "OUT";
    case EStage::IN:
        return "IN";
    }
    // Reached only by a value outside the enumerators.
    return "UNKNOWN";
}

void ScreenTransition::Reset()
{
    _screenOut.Reset();
    _screenIn.Reset();
    _screenFlow = nullptr;
    _keepLayers.clear();
    _onComplete = {};
    _currStage = EStage::NULL_STAGE;
    _currJobs.reset();
    // Makes callbacks still held by an earlier stage fail their generation check.
    ++_generation;
}

ScreenBase* ScreenTransition::_pCurrentScreen() const
{
    switch (_currStage)
    {
    case EStage::OUT:
        return _screenOut.Get();
    case EStage::IN:
        return _screenIn.Get();
    default:
        return nullptr;
    }
}

void ScreenTransition::Init(ScreenFlow* flow, ScreenBase* screenIn, Callback onComplete)
{
    Reset();
    _screenFlow = flow;
    _screenIn = screenIn;
    _onComplete = std::move(onComplete);
    // Reset has emptied the keep list, so no layer is left out of the in stage.
    BeginInStage();
}

void ScreenTransition::Init(ScreenBase* screenOut, ScreenBase* screenIn, Callback onComplete)
{
    Reset();
    if (!screenOut)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Null screenOut");
        return;
    }
    // The outgoing screen's own flow takes precedence; the owner is the fallback.
    _screenFlow = screenOut->_pScreenFlow() ? screenOut->_pScreenFlow() : _owner;
    _screenOut = screenOut;
    _screenIn = screenIn;
    // Needs both screens set, and must come before the out stage, which uses the result to choose
    // the layers that exit.
    ComputeKeepLayers();
    _onComplete = std::move(onComplete);
    BeginOutStage();
}

void ScreenTransition::ComputeKeepLayers()
{
    _keepLayers.clear();
    ScreenBase* out = _screenOut.Get();
    ScreenBase* in = _screenIn.Get();
    if (!out || !in || !out->_pLayers() || !in->_pLayers())
        return;
    const auto& inLayers = *in->_pLayers();
    // With layers A, B going out and A, C coming in, A is kept, B exits and C is shown.
    for (const auto& ref : *out->_pLayers())
    {
        ScreenBase* layer = ref.Get();
        if (layer && std::find(inLayers.begin(), inLayers.end(), layer) != inLayers.end())
            _keepLayers.emplace_back(layer);
    }
}

bool ScreenTransition::IsKept(const ScreenBase& screen) const
{
    for (const auto& ref : _keepLayers)
        if (ref.Get() == &screen)
            return true;
    return false;
}

/* OUT STAGE */

void ScreenTransition::BeginOutStage()
{
    ScreenBase* out = _screenOut.Get();
    if (!out)
    {
        _currStage = EStage::NULL_STAGE;
        _currJobs.reset();
        BeginInStage();
        return;
    }
    _currStage = EStage::OUT;
    const std::uint64_t generation = ++_generation;
    auto jobs = std::make_shared<KorvaEngine::JobCounter>([this, generation] { EndOutStage(generation); });
    // Stored before the exits start, because BeginBlockNextScreenJob adds its jobs to this
    // counter.
    _currJobs = jobs;
    // This job spans the loop, so the stage cannot end while layers are still being told to exit.
    // If no other job is open, the EndJob below ends the stage inside this call; the local pointer
    // keeps the counter alive while EndOutStage drops the member.
    jobs->BeginJob();
    out->ForEachLayer(
        true, [](ScreenBase& screen) { screen.ExitScreen(true, false); },
        [this](ScreenBase& screen) { return !IsKept(screen); });
    jobs->EndJob();
}

void ScreenTransition::EndOutStage(std::uint64_t generation)
{
    if (generation != _generation || _currStage != EStage::OUT)
        return;
    _currStage = EStage::NULL_STAGE;
    _currJobs.reset();
    BeginInStage();
}

/* IN STAGE */

void ScreenTransition::BeginInStage()
{
    _currStage = EStage::IN;
    const std::uint64_t generation = ++_generation;
    ScreenBase* in = _screenIn.Get();
    if (!in)
    {
        _currStage = EStage::NULL_STAGE;
        _currJobs.reset();
        // Moved to a local and the stage cleared first, because the callback may start a new
        // transition that resets these members.
        Callback onComplete = std::move(_onComplete);
        _onComplete = {};
        if (onComplete)
            onComplete();
        return;
    }
    // Copied so that the shows use the flow this stage began with, even if the member changes
    // meanwhile.
    ScreenFlow* flow = _screenFlow;
    auto jobs = in->ForEachLayerAsync(
        true, [flow](ScreenBase& screen, Callback done) { screen.ShowScreen(flow, true, std::move(done)); },
        [this, generation] { EndInStage(generation); },
        [this](ScreenBase& screen) { return !IsKept(screen); });
    // When every show completed inside the call the stage has ended (and a completion may have begun
    // another transition): the counter is kept only while this stage still runs.
    if (generation == _generation && _currStage == EStage::IN)
        _currJobs = std::move(jobs);
}

void ScreenTransition::EndInStage(std::uint64_t generation)
{
    if (generation != _generation || _currStage != EStage::IN)
        return;
    // Same order as in BeginInStage: the state is idle again before the callback can start another
    // transition.
    Callback onComplete = std::move(_onComplete);
    _onComplete = {};
    _currStage = EStage::NULL_STAGE;
    _currJobs.reset();
    if (onComplete)
        onComplete();
}

/* RETARGET AND CANCEL */

void ScreenTransition::SetScreenIn(ScreenBase* screenIn)
{
    _screenIn = screenIn;
    // Say A, B and C are leaving and only A was kept. A new screen listing A and B matches both,
    // but B is already exiting, so only A stays kept. If it lists only B, nothing is kept and A
    // must exit now.
    const std::vector<Orvel::Ref<ScreenBase>> oldKeep = _keepLayers;
    ComputeKeepLayers();
    // A layer the new screen lists that is already on its way out cannot stay shown through the
    // transition: it is not kept, so the in stage shows it again.
    std::erase_if(_keepLayers, [&oldKeep](const Orvel::Ref<ScreenBase>& kept)
                  { return std::find(oldKeep.begin(), oldKeep.end(), kept) == oldKeep.end(); });
    // Layers kept for the old target were skipped by the out stage, so those no longer kept are
    // sent out here.
    for (const auto& ref : oldKeep)
    {
        ScreenBase* layer = ref.Get();
        if (layer && !IsKept(*layer))
            layer->ExitScreen(true, false);
    }
}

void ScreenTransition::Modify(ScreenBase* screenIn, Callback onComplete)
{
    Retarget(screenIn, &onComplete);
}

void ScreenTransition::Modify(ScreenBase* screenIn)
{
    Retarget(screenIn, nullptr);
}

void ScreenTransition::Retarget(ScreenBase* screenIn, Callback* onComplete)
{
    // A null `onComplete` pointer keeps the present completion, while a pointer to an empty
    // callback replaces it with none.
    if (_currStage != EStage::OUT)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Can only modify transition in OUT stage!");
        return;
    }
    // The completion first: the exits below may end the out stage inside this call.
    if (onComplete)
        _onComplete = std::move(*onComplete);
    // The extra job keeps the stage from ending part-way through SetScreenIn if the last other job
    // finishes meanwhile. The local pointer is needed because EndJob may lead to `_currJobs` being
    // dropped.
    auto jobs = _currJobs;
    if (jobs)
        jobs->BeginJob();
    SetScreenIn(screenIn);
    if (jobs)
        jobs->EndJob();
}

void ScreenTransition::Modify(Callback onComplete)
{
    // Has no stage check, since it swaps only the callback and leaves screens and jobs as they
    // are.
    _onComplete = std::move(onComplete);
}

void ScreenTransition::Cancel()
{
    if (_currStage != EStage::IN)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Can only cancel transition in IN stage!");
        return;
    }
    if (ScreenBase* in = _screenIn.Get())
        in->ForEachLayer(
            true,
            [](ScreenBase& screen)
            {
                // Layers that are not visible have no show to undo, and kept layers are filtered
                // out so they stay on screen.
                if (screen._pIsVisible())
                    screen.CancelShowScreen();
            },
            [this](ScreenBase& screen) { return !IsKept(screen); });
    _onComplete = {};
    _currStage = EStage::NULL_STAGE;
    _currJobs.reset();
    // A show that finishes after this point carries the old number, so EndInStage ignores it.
    ++_generation;
}

/* BLOCK JOBS */

void ScreenTransition::BeginBlockNextScreenJob()
{
    // Each job begun here holds back the in stage until a matching EndBlockNextScreenJob.
    if (_currStage != EStage::OUT || !_currJobs)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Unexpected stage: " + StageName(_currStage));
        return;
    }
    _currJobs->BeginJob();
}

void ScreenTransition::EndBlockNextScreenJob()
{
    // A call that arrives after the out stage has ended only logs, so it cannot disturb the in
    // stage's counter.
    if (_currStage != EStage::OUT || !_currJobs)
    {
        Orvel::LogError(std::string(LOG_TAG) + "Unexpected stage: " + StageName(_currStage));
        return;
    }
    auto jobs = _currJobs; // the end of the stage drops the counter
    jobs->EndJob();
}
