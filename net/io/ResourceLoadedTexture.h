#pragma once
// A texture given either directly or by a resource path: an image below the assets' "resources/"
// folder ("icons/star" names "resources/icons/star.png"). Textures are ids of the engine's UI texture
// store (0: none).

#include <cstdint>
#include <string>

class ResourceLoadedTexture
{
public:
    static constexpr const char* LOG_TAG = "[ResourceLoadedTexture] ";
    static constexpr const char* RESOURCES_FOLDER = "resources/";

    ResourceLoadedTexture() = default;
    ResourceLoadedTexture(std::string resourcePath, std::uint32_t preLoadedTexture = 0)
        : _resourcePath(std::move(resourcePath)), _preLoadedTexture(preLoadedTexture)
    {
    }

    /// The given texture, else the one loaded from the resource path, else 0. A path that cannot be
    /// loaded, or that is absolute or leaves the resources folder, gives 0 and one warning line (once).
    std::uint32_t _pTexture();
    /// A texture or a resource path is set.
    bool _pIsValid() const { return _preLoadedTexture != 0 || !_resourcePath.empty(); }
    /// The texture's name, else the resource path.
    std::string ToString() const;

    std::string _resourcePath;
    std::uint32_t _preLoadedTexture = 0;

private:
    std::uint32_t _loadedTexture = 0;
    bool _loadFailed = false;
};
