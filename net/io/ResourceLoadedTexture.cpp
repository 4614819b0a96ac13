/*
 * Resolves a texture id on demand: a directly given id wins, otherwise the first request loads the
 * path's image and remembers the id or the failure.
 */
#include "net/io/ResourceLoadedTexture.h"

#include "engine/core/Log.h"
#include "engine/ui/UITextureStore.h"
#include "net/io/FileHelper.h"

std::uint32_t ResourceLoadedTexture::_pTexture()
{
    if (_preLoadedTexture != 0)
        return _preLoadedTexture;
    // A failed load also leaves the id at 0, so the flag is what stops another attempt and warning
    // on later calls.
    if (_loadedTexture != 0 || _loadFailed || _resourcePath.empty())
        return _loadedTexture;
    if (!FileHelper::IsSafePathPart(_resourcePath))
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "Refused the resource path \"" + _resourcePath +
                          "\" (absolute or leaving the resources folder)");
        _loadFailed = true;
        return 0;
    }
    std::string path = RESOURCES_FOLDER + _resourcePath;
    // The dot is sought only from the last slash on: "v1.2/star" still gets ".png", while
    // "icons/star.jpg" stays as it is.
    if (_resourcePath.find('.',
                           _resourcePath.rfind('/') == std::string::npos ? 0 : _resourcePath.rfind('/')) ==
        std::string::npos)
        path += ".png";
    std::string error;
    _loadedTexture = Orvel::UITextureStore::Instance().Load(path, error);
    if (_loadedTexture == 0)
    {
        Orvel::LogWarning(std::string(LOG_TAG) + "Could not load " + path + ": " + error);
        _loadFailed = true;
    }
    return _loadedTexture;
}

std::string ResourceLoadedTexture::ToString() const
{
    // Starts no load, so a path not yet requested is described by its text.
    const std::uint32_t id = _preLoadedTexture != 0 ? _preLoadedTexture : _loadedTexture;
    if (const Orvel::UITexture* texture = Orvel::UITextureStore::Instance().Get(id))
        return texture->name;
    return _resourcePath;
}
