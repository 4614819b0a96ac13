#pragma once
// Gives the image on its object a texture while its screen is shown: AssignTexture (the screen shows)
// sets the image's texture from the absolute location when one is set, else from the low-resolution
// location when low-fidelity textures are selected and one is set, else from the full-resolution
// location; UnAssignTexture (the exit completes) takes it off again. A texture that cannot be read is
// reported by the image and drawn as plain colour.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <string>

namespace Orvel
{
class Image;
}

class UITextureResourceLoader : public Orvel::Behaviour
{
    ORVEL_REFLECT(UITextureResourceLoader)

public:
    static constexpr const char* LOG_TAG = "[UITextureResourceLoader] ";

    /// Sets the three locations (as the scene editor does).
    void SetLocations(std::string absolute, std::string fullRes, std::string lowRes)
    {
        _absoluteTextureLocation = std::move(absolute);
        _fullResTextureLocation = std::move(fullRes);
        _lowResTextureLocation = std::move(lowRes);
    }
    void AssignTexture();
    void UnAssignTexture();
    /// The location AssignTexture uses (empty when none is set).
    const std::string& _pTextureLocation() const;
    bool _pIsAssigned() const { return _isAssigned; }
    bool _pIsFirstRefresh() const { return _isFirstRefresh; }

    /// Selects low-resolution textures for every loader.
    static void _pIsLowFidelity(bool low) { _sIsLowFidelity = low; }
    static bool _pIsLowFidelity() { return _sIsLowFidelity; }

private:
    // Scene editor.
    std::string _absoluteTextureLocation;
    std::string _fullResTextureLocation;
    std::string _lowResTextureLocation;

    bool _isFirstRefresh = true;
    bool _isAssigned = false;
    bool _warnedNoImage = false;
    static inline bool _sIsLowFidelity = false;
};
