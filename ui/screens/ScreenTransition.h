#pragma once
// Moves a flow from one screen to the next in two stages. Out: the outgoing screen and its layers exit,
// and the stage ends when each has reached its soft exit. In: the incoming screen and its layers show,
// and the transition completes when each has completed its show. Layers that both screens list (kept
// layers) stay shown and take part in neither stage. A running out stage can be retargeted; a running
// in stage can be cancelled. Stage ends run synchronously inside the call that closes the last job.

#include "engine/scene/Object.h"
#include "ui/screens/IScreenTransitionManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace KorvaEngine
{
class JobCounter;
}
class ScreenBase;
class ScreenFlow;

class ScreenTransition : public IScreenTransitionManager
{
public:
    enum class EStage : int
    {
        NULL_STAGE = 0,
        OUT = 1,
        IN = 2,
    };
    using Callback = std::function<void()>;

    static constexpr const char* LOG_TAG = "[ScreenTransition] ";

    /// owner: the flow this transition belongs to (used when an outgoing screen has lost its flow).
    explicit ScreenTransition(ScreenFlow* owner = nullptr);
    ~ScreenTransition() override;
    ScreenTransition(const ScreenTransition&) = delete;
    ScreenTransition& operator=(const ScreenTransition&) = delete;

    /// No screens, no flow, no completion, no stage.
    void Reset();
    /// An in-only transition: shows screenIn (none: no screen) in flow.
    void Init(ScreenFlow* flow, ScreenBase* screenIn, Callback onComplete);
    /// A full transition from screenOut (which must be set) to screenIn, in screenOut's flow.
    void Init(ScreenBase* screenOut, ScreenBase* screenIn, Callback onComplete);
    /// Retargets a running out stage (refused with an error line in any other stage).
    void Modify(ScreenBase* screenIn, Callback onComplete);
    void Modify(ScreenBase* screenIn);
    /// Replaces the completion, in any stage.
    void Modify(Callback onComplete);
    /// Cancels a running in stage: the incoming screens exit at once and the completion is dropped.
    void Cancel();

    EStage _pCurrentStage() const { return _currStage; }
    /// The outgoing screen in the out stage, the incoming one in the in stage, none otherwise.
    ScreenBase* _pCurrentScreen() const;
    ScreenBase* _pScreenOut() const { return _screenOut.Get(); }
    ScreenBase* _pScreenIn() const { return _screenIn.Get(); }
    const std::vector<Orvel::Ref<ScreenBase>>& _pKeepLayers() const { return _keepLayers; }

    void BeginExitScreenJob() override {}
    void EndExitScreenJob() override {}
    void BeginBlockNextScreenJob() override;
    void EndBlockNextScreenJob() override;

    static const char* StageName(EStage stage);

private:
    void ComputeKeepLayers();
    bool IsKept(const ScreenBase& screen) const;
    void BeginOutStage();
    void EndOutStage(std::uint64_t generation);
    void BeginInStage();
    void EndInStage(std::uint64_t generation);
    void SetScreenIn(ScreenBase* screenIn);
    /// Retargets the out stage to screenIn (and replaces the completion when one is given).
    void Retarget(ScreenBase* screenIn, Callback* onComplete);

    ScreenFlow* _owner = nullptr;
    ScreenFlow* _screenFlow = nullptr;
    Orvel::Ref<ScreenBase> _screenOut;
    Orvel::Ref<ScreenBase> _screenIn;
    std::vector<Orvel::Ref<ScreenBase>> _keepLayers;
    Callback _onComplete;
    EStage _currStage = EStage::NULL_STAGE;
    std::shared_ptr<KorvaEngine::JobCounter> _currJobs;
    // Each stage begun gets a new number, so a job counter of an abandoned stage ends nothing.
    std::uint64_t _generation = 0;
};
