#pragma once
// The inventory of assets loaded in memory, with the run-time memory each takes, for developer tools.
// Code that loads an asset registers a record and unregisters it when the asset is freed; records are
// reported in the order they were registered. Safe from any thread; the registry lives until the process
// ends, so assets freed by static destructors can still unregister. Owners usually hold an
// AssetRegistration, which pairs the two calls.

#include <cstdint>
#include <string>
#include <vector>

namespace Orvel
{

enum class AssetKind
{
    Texture,
    Shader,
    AudioClip,
    Mesh,
    Material,
};

struct AssetRecord
{
    AssetKind kind = AssetKind::Texture;
    std::string name;
    /// Bytes of run-time memory of the asset.
    std::int64_t memSize = 0;

    // Textures: the texture's class ("Texture2D", "RenderTexture", ...), size and format name.
    std::string textureClass;
    int width = 0;
    int height = 0;
    std::string format;
    // Audio clips.
    float length = 0.0f;
    int channels = 0;
    std::string loadType;
    // Meshes.
    int vertexCount = 0;
    int subMeshCount = 0;
    // Materials.
    std::string shader;
    int passCount = 0;

    /// The record of a texture of width × height texels of bytesPerTexel each (one level).
    static AssetRecord Texture(std::string name, std::string textureClass, int width, int height,
                               std::string format, int bytesPerTexel);
};

class AssetRegistry
{
public:
    using Id = std::uint64_t;

    /// Adds a loaded asset; returns the id to remove it with (never 0).
    static Id Register(AssetRecord record);
    /// Removes an asset; false when the id is not registered.
    static bool Unregister(Id id);
    /// Replaces the record of a registered asset (its size or name changed); false when the id is not
    /// registered.
    static bool Update(Id id, AssetRecord record);
    /// The loaded assets of a kind, in registration order.
    static std::vector<AssetRecord> Loaded(AssetKind kind);
    /// Loaded assets of every kind.
    static std::size_t Count();
    /// Forgets every asset (for tests).
    static void Clear();
};

} // namespace Orvel
