#pragma once
// The start-up step that would read boot parameters from a hosting web page; on this platform it has
// nothing to read and finishes at once. It survives scene changes when it is a root object.

#include "startup/InitialisationObject.h"

#include <string>

class WebGLBootParams : public InitialisationObject
{
    ORVEL_REFLECT(WebGLBootParams)

public:
    static constexpr const char* LOG_TAG = "[WebGLBootParams] ";
    static constexpr const char* DEFAULT_JAVASCRIPT_GET_BOOT_PARAMS = "GetBootParams";
    static constexpr const char* DEFAULT_EDITOR_BOOT_PARAMS = "lang=EN";

    void OnCreated() override;

protected:
    void startInitialising() override;

private:
    std::string _editorBootParams = DEFAULT_EDITOR_BOOT_PARAMS;
};
