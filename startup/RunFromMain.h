#pragma once
// Marks that the run began in the main scene: a scene loaded on its own (while developing) has no
// RunFromMain object, and code that needs the main scene's set-up can tell.

#include "engine/reflect/TypeRegistry.h"

class RunFromMain : public Orvel::Behaviour
{
public:
    static constexpr const char* LOG_TAG = "[RunFromMain] ";

    /// Whether a RunFromMain object has been created; warns when not.
    static bool _pDidRunFromMain();
    /// Forgets the mark, for a new engine run.
    static void ResetForNewRun() { _didRunFromMain = false; }

    // Hooks, called by the engine only.
    void OnCreated() override { _didRunFromMain = true; }

private:
    static inline bool _didRunFromMain = false;
};
