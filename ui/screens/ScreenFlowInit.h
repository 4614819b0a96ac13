#pragma once
// The start-up object that shows the first screen: once its turn comes it asks the screen facade for the
// screen named `_screenName` in the main flow and finishes at once, without waiting for the show.

#include "startup/InitialisationObject.h"

#include <string>

class ScreenFlowInit : public InitialisationObject
{
    ORVEL_REFLECT(ScreenFlowInit)

public:
    static constexpr const char* LOG_TAG = "[ScreenFlowInit] ";

protected:
    /// Without a screen facade: an error line, and start-up waits here (the sequencer's stall warning
    /// names this object).
    void startInitialising() override;
    InitialisationState updateInitialisation() override { return _currentState; }

private:
    // Scene editor.
    std::string _screenName;
    Orvel::Ref<Orvel::GameObject> _screenPrefabEditorOnly;
    bool _doClearHistory = false;
};
