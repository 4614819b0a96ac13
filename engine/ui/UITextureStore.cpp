/*
 * Keeps the pixels of UI textures in one process-wide list and hands out ids into it. Load decodes
 * an image file once per path and remembers either the id or the failure reason, while Create adds
 * a blank texture that is not tied to a path. Both append to the same list and register the
 * texture through Describe, and Get turns an id back into the texture.
 */
#include "engine/ui/UITextureStore.h"

#include "engine/assets/AssetPaths.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stb_image.h>

namespace Orvel
{

void UITexture::Describe()
{
    registration.Update(AssetRecord::Texture(name, "Texture2D", width, height,
                                             format == UITextureFormat::Rgba8 ? "RGBA32" : "Alpha8",
                                             BytesPerPixel()));
}

UITextureStore& UITextureStore::Instance()
{
    static UITextureStore store;
    return store;
}

std::uint32_t UITextureStore::Load(const std::string& path, std::string& err)
{
    // Keyed by the path as given, not the resolved one, so two spellings of one file give two
    // textures.
    if (auto it = _byPath.find(path); it != _byPath.end())
        return it->second;
    if (auto it = _failed.find(path); it != _failed.end())
    {
        err = it->second.reason;
        return 0;
    }
    auto fail = [&](std::string reason)
    {
        err = reason;
        // The stored reason is returned by later calls for this path without touching the disk
        // again.
        _failed[path] = {std::move(reason)};
        return 0u;
    };
    std::string full;
    if (std::filesystem::path(path).is_absolute())
        full = path;
    else if (auto resolved = AssetPaths::Resolve(path))
        full = *resolved;
    else
        return fail("not a path inside the assets folder");
    std::ifstream in(full, std::ios::binary);
    if (!in)
        return fail("cannot open '" + full + "'");
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so the pixels are w * h *
    // 4 bytes.
    unsigned char* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data)
    {
        const char* why = stbi_failure_reason();
        return fail("cannot read '" + full + "' as an image (" + (why ? why : "unknown") + ")");
    }
    auto texture = std::make_unique<UITexture>();
    texture->name = path;
    texture->width = w;
    texture->height = h;
    texture->format = UITextureFormat::Rgba8;
    texture->pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    texture->Describe();
    _textures.push_back(std::move(texture));
    // Ids are the list size after the append, so the first texture gets 1 and 0 stays free for
    // none.
    const auto id = static_cast<std::uint32_t>(_textures.size());
    _byPath[path] = id;
    return id;
}

std::uint32_t UITextureStore::Create(int width, int height, UITextureFormat format, std::string name)
{
    auto texture = std::make_unique<UITexture>();
    texture->name = std::move(name);
    // A size of zero or less becomes 1, so the pixel buffer is never empty.
    texture->width = std::max(1, width);
    texture->height = std::max(1, height);
    texture->format = format;
    texture->pixels.assign(static_cast<std::size_t>(texture->width) * texture->height *
                               (format == UITextureFormat::Rgba8 ? 4 : 1),
                           0);
    texture->Describe();
    _textures.push_back(std::move(texture));
    return static_cast<std::uint32_t>(_textures.size());
}

UITexture* UITextureStore::Get(std::uint32_t id)
{
    if (id == 0 || id > _textures.size())
        return nullptr;
    return _textures[id - 1].get();
}

} // namespace Orvel
