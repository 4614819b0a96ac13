#pragma once
// One group of identical loaded assets in the asset report: the name, the run-time memory of one asset
// and how many there are (in a difference, the change in count). One subclass per asset kind says which
// assets are the same, how groups are ranked, and how a group's line reads.

#include "engine/assets/AssetRegistry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace KorvaEngine
{

class AssetInfo
{
public:
    virtual ~AssetInfo() = default;

    /// The line after the count and memory, without difference marks.
    virtual std::string ToString() const = 0;
    virtual void Init(const Orvel::AssetRecord& asset);
    /// The asset is one of this group.
    virtual bool DoesAssetBelong(const Orvel::AssetRecord& asset) const = 0;
    /// other describes the same group (used when comparing snapshots).
    virtual bool Matches(const AssetInfo& other) const = 0;
    virtual std::unique_ptr<AssetInfo> GetClone() const = 0;
    /// What one asset weighs when groups are ranked (memory, or length for clips).
    virtual double SizeForComparison() const { return static_cast<double>(_memSize); }

    /// Ranks by count × size, largest first; true when this comes strictly before other.
    bool RanksBefore(const AssetInfo& other) const
    {
        return static_cast<double>(_count) * SizeForComparison() >
               static_cast<double>(other._count) * other.SizeForComparison();
    }
    /// "name: " + the name, or "name: [no name]".
    std::string NameText() const;

    const std::string& _pName() const { return _name; }
    std::int64_t _pMemSize() const { return _memSize; }
    int _pCount() const { return _count; }
    void _pCount(int count) { _count = count; }

protected:
    std::string _name;
    std::int64_t _memSize = 0;
    int _count = 1;
};

class AssetInfo_Texture final : public AssetInfo
{
public:
    std::string ToString() const override;
    void Init(const Orvel::AssetRecord& asset) override;
    bool DoesAssetBelong(const Orvel::AssetRecord& asset) const override;
    bool Matches(const AssetInfo& other) const override;
    std::unique_ptr<AssetInfo> GetClone() const override
    {
        return std::make_unique<AssetInfo_Texture>(*this);
    }

private:
    std::string _type;
    int _width = 0;
    int _height = 0;
    std::string _format;
};

class AssetInfo_Shader final : public AssetInfo
{
public:
    std::string ToString() const override;
    bool DoesAssetBelong(const Orvel::AssetRecord& asset) const override;
    bool Matches(const AssetInfo& other) const override;
    std::unique_ptr<AssetInfo> GetClone() const override { return std::make_unique<AssetInfo_Shader>(*this); }
};

class AssetInfo_AudioClip final : public AssetInfo
{
public:
    std::string ToString() const override;
    void Init(const Orvel::AssetRecord& asset) override;
    bool DoesAssetBelong(const Orvel::AssetRecord& asset) const override;
    bool Matches(const AssetInfo& other) const override;
    std::unique_ptr<AssetInfo> GetClone() const override
    {
        return std::make_unique<AssetInfo_AudioClip>(*this);
    }
    double SizeForComparison() const override { return static_cast<double>(_length); }

private:
    float _length = 0.0f;
    int _channels = 0;
    std::string _loadType;
};

class AssetInfo_Mesh final : public AssetInfo
{
public:
    std::string ToString() const override;
    void Init(const Orvel::AssetRecord& asset) override;
    bool DoesAssetBelong(const Orvel::AssetRecord& asset) const override;
    bool Matches(const AssetInfo& other) const override;
    std::unique_ptr<AssetInfo> GetClone() const override { return std::make_unique<AssetInfo_Mesh>(*this); }

private:
    int _vertexCount = 0;
    int _subMeshCount = 0;
};

class AssetInfo_Material final : public AssetInfo
{
public:
    std::string ToString() const override;
    void Init(const Orvel::AssetRecord& asset) override;
    bool DoesAssetBelong(const Orvel::AssetRecord& asset) const override;
    bool Matches(const AssetInfo& other) const override;
    std::unique_ptr<AssetInfo> GetClone() const override
    {
        return std::make_unique<AssetInfo_Material>(*this);
    }

private:
    std::string _shader;
    int _passCount = 0;
};

/// A new, uninitialised info for a kind.
std::unique_ptr<AssetInfo> MakeAssetInfo(Orvel::AssetKind kind);

} // namespace KorvaEngine
