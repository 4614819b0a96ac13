/*
 * Picks one of three reflected location strings and puts it on the Image of the same object, with
 * a flag that lets removal act only after a successful assignment.
 */
#include "ui/screens/UITextureResourceLoader.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"

ORVEL_REGISTER_TYPE(UITextureResourceLoader, Orvel::Behaviour)
{
    type.Field("_absoluteTextureLocation", &UITextureResourceLoader::_absoluteTextureLocation)
        .Field("_fullResTextureLocation", &UITextureResourceLoader::_fullResTextureLocation)
        .Field("_lowResTextureLocation", &UITextureResourceLoader::_lowResTextureLocation);
}

const std::string& UITextureResourceLoader::_pTextureLocation() const
{
    if (!_absoluteTextureLocation.empty())
        return _absoluteTextureLocation;
    // Low fidelity with an empty low-resolution location falls through to the full-resolution one.
    if (_sIsLowFidelity && !_lowResTextureLocation.empty())
        return _lowResTextureLocation;
    return _fullResTextureLocation;
}

void UITextureResourceLoader::AssignTexture()
{
    // Cleared before the checks, so a failed attempt also ends the first refresh.
    _isFirstRefresh = false;
    Orvel::Image* image = gameObject().GetComponent<Orvel::Image>();
    if (!image)
    {
        if (!_warnedNoImage)
            Orvel::LogWarning(std::string(LOG_TAG) + "'" + gameObject().Name() +
                              "' has no image to give a texture");
        _warnedNoImage = true;
        return;
    }
    const std::string& location = _pTextureLocation();
    if (location.empty())
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "'" + gameObject().Name() + "' has no texture location");
        // An earlier texture stays on the image, and _isAssigned keeps its value so
        // UnAssignTexture can still remove it.
        return;
    }
    image->SetTexture(location);
    _isAssigned = true;
}

void UITextureResourceLoader::UnAssignTexture()
{
    if (!_isAssigned)
        return;
    if (Orvel::Image* image = gameObject().GetComponent<Orvel::Image>())
        image->SetTexture(std::string());
    // Cleared even when the image is gone.
    _isAssigned = false;
}
