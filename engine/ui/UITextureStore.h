#pragma once
// The UI's textures as pixels in memory: PNG images by path (read with stb_image into RGBA) and the
// glyph atlases of fonts (one alpha channel). Each has an id (0 means none: plain colour) and a version
// that changes when its pixels change, so a renderer uploads each one when it is new or has changed.
// Textures live as long as the program; each is listed in the asset registry with its pixel bytes.

#include "engine/assets/AssetRegistration.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Orvel
{

enum class UITextureFormat
{
    Rgba8 = 0,
    Alpha8 = 1,
};

struct UITexture
{
    std::string name;
    int width = 0;
    int height = 0;
    UITextureFormat format = UITextureFormat::Rgba8;
    /// Rows from the top, tightly packed.
    std::vector<std::uint8_t> pixels;
    std::uint32_t version = 1;
    AssetRegistration registration;

    /// Bytes per pixel of the format.
    int BytesPerPixel() const { return format == UITextureFormat::Rgba8 ? 4 : 1; }
    /// Refreshes the asset registry's record; called when the texture is made and when its size changes.
    void Describe();
};

class UITextureStore
{
public:
    static UITextureStore& Instance();

    /// The id of the PNG at an asset path (or an absolute path), read on first use; 0 with the reason in
    /// err when it cannot be read. Failures are remembered, so a missing file is looked for only once.
    std::uint32_t Load(const std::string& path, std::string& err);
    /// A new blank texture; its owner writes the pixels and bumps the version.
    std::uint32_t Create(int width, int height, UITextureFormat format, std::string name);
    /// The texture of an id, or null (for 0 and unknown ids).
    UITexture* Get(std::uint32_t id);
    std::size_t Count() const { return _textures.size(); }

private:
    struct Failure
    {
        std::string reason;
    };
    std::vector<std::unique_ptr<UITexture>> _textures;
    std::unordered_map<std::string, std::uint32_t> _byPath;
    std::unordered_map<std::string, Failure> _failed;
};

} // namespace Orvel
