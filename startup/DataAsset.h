#pragma once
// A block of designer data kept in a JSON file of the assets folder: {"type": "GameTuning", "field": ...}.
// Its type is registered once, next to it, with KORVA_REGISTER_DATA_ASSET (fields as for components).
// Loaded data assets are cached by path and shared; they cannot refer to scene objects.

#include "engine/reflect/TypeRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

class DataAsset
{
public:
    virtual ~DataAsset() = default;

    /// The asset path it was loaded from (empty for one made in code).
    const std::string& _pPath() const { return _path; }

    /// Loads (or returns the cached) data asset at an asset path. Null with one error line when the file
    /// is missing or bad, its type is unknown, or it is not of the expected type (when one is given).
    static std::shared_ptr<DataAsset> Load(const std::string& assetPath,
                                           const std::type_info* expected = nullptr);
    /// As Load, but reports the reason in err instead of logging (for callers that log one line).
    static std::shared_ptr<DataAsset> LoadQuiet(const std::string& assetPath, const std::type_info* expected,
                                                std::string& err);
    /// Forgets cached assets (those in use stay alive).
    static void ClearCache();

    /// Registration only: how to make a type and reach its fields.
    static void RegisterType(std::type_index type, std::function<std::shared_ptr<DataAsset>()> create,
                             std::function<void*(DataAsset*)> toInstance);

private:
    std::string _path;
};

/// A scene-editor field holding a data asset by asset path.
template <> struct Orvel::FieldCodec<std::shared_ptr<DataAsset>>
{
    static std::string Name() { return "data asset"; }
    static bool Decode(const nlohmann::json& v, std::shared_ptr<DataAsset>& out, LoadContext& context,
                       std::string& err);
    static nlohmann::json Encode(const std::shared_ptr<DataAsset>& v);
};

/// In the type's .cpp: registers a data-asset type under its own name and opens its registration body
/// (as ORVEL_REGISTER_TYPE does). BASE is DataAsset or another registered data-asset type.
#define KORVA_REGISTER_DATA_ASSET(T, BASE)                                                                   \
    static const bool ORVEL_REFLECT_CONCAT(s_korvaDataAsset_, __COUNTER__) = []                              \
    {                                                                                                        \
        auto builder = ::Orvel::RegisterType<T, BASE>(#T);                                                   \
        ::DataAsset::RegisterType(                                                                           \
            typeid(T), [] { return std::shared_ptr<::DataAsset>(std::make_shared<T>()); },                   \
            [](::DataAsset* asset) -> void* { return static_cast<T*>(asset); });                             \
        T::OrvelReflect(builder);                                                                            \
        return true;                                                                                         \
    }();                                                                                                     \
    void T::OrvelReflect([[maybe_unused]] ::Orvel::TypeBuilder<T>& type)
