#pragma once
// What an exiting screen tells the transition of its flow: an exit job (open until the hard exit) and a
// block-next-screen job (open until the soft exit, when the next screen may begin).

class IScreenTransitionManager
{
public:
    virtual ~IScreenTransitionManager() = default;

    virtual void BeginExitScreenJob() = 0;
    virtual void EndExitScreenJob() = 0;
    virtual void BeginBlockNextScreenJob() = 0;
    virtual void EndBlockNextScreenJob() = 0;
};
