/*
 * Describes loaded assets for a text report, one class for each kind of asset. MakeAssetInfo
 * creates a blank entry, and Init must then fill it from a record before it can be compared or
 * printed. DoesAssetBelong compares an entry with a raw record and Matches compares it with
 * another entry; within a class both test the same fields and must be changed together, or the two
 * would disagree about which assets are the same.
 */
#include "devtools/assets/AssetInfo.h"

#include "devtools/assets/ReportText.h"

namespace KorvaEngine
{

using Utils::PadLeft;
using Utils::PadRight;

void AssetInfo::Init(const Orvel::AssetRecord& asset)
{
    _name = asset.name;
    _memSize = asset.memSize;
    // Starts at one because the record being read is the first of its group.
    _count = 1;
}

std::string AssetInfo::NameText() const
{
    // The placeholder is only for display; comparisons use the stored name, so unnamed assets
    // match each other by their empty names.
    return "name: " + (_name.empty() ? std::string("[no name]") : _name);
}

// Textures.

std::string AssetInfo_Texture::ToString() const
{
    // Padding the width on the left and the height on the right keeps the asterisks in one column:
    // 64*64 lines up with 1024*1024. Longer numbers would shift the columns.
    return " " + PadRight(_type, 14) + " " + PadLeft(std::to_string(_width), 4) + "*" +
           PadRight(std::to_string(_height), 4) + " format: " + PadRight(_format, 14) + " " + NameText();
}

void AssetInfo_Texture::Init(const Orvel::AssetRecord& asset)
{
    // The base part comes first in each Init override: it sets the name and the count, which the
    // derived classes do not set themselves.
    AssetInfo::Init(asset);
    _type = asset.textureClass;
    _width = asset.width;
    _height = asset.height;
    _format = asset.format;
}

bool AssetInfo_Texture::DoesAssetBelong(const Orvel::AssetRecord& asset) const
{
    return asset.width == _width && asset.height == _height && asset.textureClass == _type &&
           asset.format == _format && asset.name == _name;
}

bool AssetInfo_Texture::Matches(const AssetInfo& other) const
{
    // An entry of another kind casts to null and so does not match, even when the names are equal.
    const auto* o = dynamic_cast<const AssetInfo_Texture*>(&other);
    return o && o->_width == _width && o->_height == _height && o->_type == _type && o->_format == _format &&
           o->_name == _name;
}

// Shaders.

std::string AssetInfo_Shader::ToString() const
{
    return " " + NameText();
}

bool AssetInfo_Shader::DoesAssetBelong(const Orvel::AssetRecord& asset) const
{
    return asset.name == _name;
}

bool AssetInfo_Shader::Matches(const AssetInfo& other) const
{
    // The cast only tests the kind. A shader has no fields beyond the common ones, so the name
    // decides alone.
    return dynamic_cast<const AssetInfo_Shader*>(&other) && other._pName() == _name;
}

// Audio clips.

std::string AssetInfo_AudioClip::ToString() const
{
    // The text shows at most two decimals while the comparisons use the full length, so clips of
    // 1.501 and 1.502 seconds print alike but stay separate entries.
    return " length: " + PadRight(Utils::FormatNumber(_length, "0.##"), 6) +
           " channels: " + std::to_string(_channels) + " loadType: " + PadRight(_loadType, 18) + " " +
           NameText();
}

void AssetInfo_AudioClip::Init(const Orvel::AssetRecord& asset)
{
    AssetInfo::Init(asset);
    _length = asset.length;
    _channels = asset.channels;
    _loadType = asset.loadType;
}

bool AssetInfo_AudioClip::DoesAssetBelong(const Orvel::AssetRecord& asset) const
{
    // The load type takes no part here or in Matches: clips that differ only in it count as the
    // same, and the text shows the one from the record given to Init.
    return asset.length == _length && asset.channels == _channels && asset.name == _name;
}

bool AssetInfo_AudioClip::Matches(const AssetInfo& other) const
{
    const auto* o = dynamic_cast<const AssetInfo_AudioClip*>(&other);
    return o && o->_length == _length && o->_channels == _channels && o->_name == _name;
}

// Meshes.

std::string AssetInfo_Mesh::ToString() const
{
    return " vertexCount: " + PadRight(std::to_string(_vertexCount), 5) +
           " subMeshCount: " + PadRight(std::to_string(_subMeshCount), 4) + " " + NameText();
}

void AssetInfo_Mesh::Init(const Orvel::AssetRecord& asset)
{
    AssetInfo::Init(asset);
    _vertexCount = asset.vertexCount;
    _subMeshCount = asset.subMeshCount;
}

bool AssetInfo_Mesh::DoesAssetBelong(const Orvel::AssetRecord& asset) const
{
    // Meshes that share a name are told apart by their counts, so two different meshes with equal
    // name, vertices and submeshes fall together.
    return asset.name == _name && asset.vertexCount == _vertexCount && asset.subMeshCount == _subMeshCount;
}

bool AssetInfo_Mesh::Matches(const AssetInfo& other) const
{
    const auto* o = dynamic_cast<const AssetInfo_Mesh*>(&other);
    return o && o->_name == _name && o->_vertexCount == _vertexCount && o->_subMeshCount == _subMeshCount;
}

// Materials.

std::string AssetInfo_Material::ToString() const
{
    // The padding to 50 covers the "name: " prefix too, leaving 44 characters for the name before
    // the shader column shifts.
    return " passCount: " + PadRight(std::to_string(_passCount), 2) + " " + PadRight(NameText(), 50) +
           " shader: " + _shader;
}

void AssetInfo_Material::Init(const Orvel::AssetRecord& asset)
{
    AssetInfo::Init(asset);
    _shader = asset.shader;
    _passCount = asset.passCount;
}

bool AssetInfo_Material::DoesAssetBelong(const Orvel::AssetRecord& asset) const
{
    // The shader is compared by the value stored in the record, so same-named materials with
    // different shaders stay apart.
    return asset.name == _name && asset.passCount == _passCount && asset.shader == _shader;
}

bool AssetInfo_Material::Matches(const AssetInfo& other) const
{
    const auto* o = dynamic_cast<const AssetInfo_Material*>(&other);
    return o && o->_name == _name && o->_passCount == _passCount && o->_shader == _shader;
}

std::unique_ptr<AssetInfo> MakeAssetInfo(Orvel::AssetKind kind)
{
    switch (kind)
    {
    case Orvel::AssetKind::Texture:
        return std::make_unique<AssetInfo_Texture>();
    case Orvel::AssetKind::Shader:
        return std::make_unique<AssetInfo_Shader>();
    case Orvel::AssetKind::AudioClip:
        return std::make_unique<AssetInfo_AudioClip>();
    case Orvel::AssetKind::Mesh:
        return std::make_unique<AssetInfo_Mesh>();
    case Orvel::AssetKind::Material:
        return std::make_unique<AssetInfo_Material>();
    }
    // A kind not listed above gets the shader entry, which needs nothing but a name, so callers
    // never receive null.
    return std::make_unique<AssetInfo_Shader>();
}

} // namespace KorvaEngine
