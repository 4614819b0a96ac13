/*
 * Turns a JSON file into a typed data asset. The file's type name finds a registered type, whose
 * create function makes the object; the remaining keys are set through reflection, and the
 * finished asset is cached by path. Load and the field codec both go through LoadQuiet, which
 * hands back the reason for a failure. A type must be registered before a file that names it is
 * loaded.
 */
#include "startup/DataAsset.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"

#include <map>
#include <unordered_map>

namespace
{
struct DataAssetType
{
    std::function<std::shared_ptr<DataAsset>()> create;
    // Casts to the registered type before the address becomes void*, since a field setter expects
    // the address of its own type.
    std::function<void*(DataAsset*)> toInstance;
};

// Built on first use because registrations run while static objects are initialised, and that
// order is not fixed across source files.
std::unordered_map<std::type_index, DataAssetType>& Types()
{
    static std::unordered_map<std::type_index, DataAssetType> types;
    return types;
}

std::map<std::string, std::shared_ptr<DataAsset>>& Cache()
{
    static std::map<std::string, std::shared_ptr<DataAsset>> cache;
    return cache;
}

// Data assets hold no references to scene objects.
class NoObjects final : public Orvel::LoadContext
{
public:
    // Only a reference is kept, so the string must outlive the context; LoadQuiet passes its own
    // assetPath, which does.
    explicit NoObjects(const std::string& fileName) : _fileName(fileName) {}
    Orvel::GameObject* ResolveObject(const std::string&) override { return nullptr; }
    const std::string& FileName() const override { return _fileName; }

private:
    const std::string& _fileName;
};

const DataAssetType* FindType(const Orvel::TypeInfo& info)
{
    auto it = Types().find(info.type);
    return it == Types().end() ? nullptr : &it->second;
}
} // namespace

ORVEL_REGISTER_PLAIN_TYPE(DataAsset, DataAsset);

void DataAsset::RegisterType(std::type_index type, std::function<std::shared_ptr<DataAsset>()> create,
                             std::function<void*(DataAsset*)> toInstance)
{
    Types()[type] = {std::move(create), std::move(toInstance)};
}

std::shared_ptr<DataAsset> DataAsset::Load(const std::string& assetPath, const std::type_info* expected)
{
    std::string why;
    std::shared_ptr<DataAsset> asset = LoadQuiet(assetPath, expected, why);
    if (!asset)
        Orvel::LogError(assetPath + ": " + why);
    return asset;
}

std::shared_ptr<DataAsset> DataAsset::LoadQuiet(const std::string& assetPath, const std::type_info* expected,
                                                std::string& err)
{
    auto fail = [&](const std::string& why)
    {
        err = why;
        return std::shared_ptr<DataAsset>();
    };
    const Orvel::TypeInfo* expectedInfo =
        expected ? Orvel::TypeRegistry::Instance().Find(*expected) : nullptr;
    if (expected && !expectedInfo)
        return fail("the data-asset type it should hold is not registered");

    std::shared_ptr<DataAsset> asset;
    // A cached asset skips the file, so edits on disk show up only after ClearCache.
    if (auto it = Cache().find(assetPath); it != Cache().end())
    {
        asset = it->second;
    }
    else
    {
        if (!Orvel::AssetPaths::Exists(assetPath))
            return fail("data asset not found in the assets folder '" + Orvel::AssetPaths::Root() + "'");
        const auto text = Orvel::AssetPaths::ReadText(assetPath);
        if (!text)
            return fail("data asset could not be read");
        // With exceptions off, bad JSON gives a discarded value, which the is_object test rejects.
        const nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
        if (!json.is_object() || !json.contains("type") || !json["type"].is_string())
            return fail("a data asset is a JSON object with a \"type\" text");
        const std::string typeName = json["type"].get<std::string>();
        const Orvel::TypeInfo* info = Orvel::TypeRegistry::Instance().Find(typeName);
        const DataAssetType* type = info ? FindType(*info) : nullptr;
        if (!type)
            return fail("'" + typeName + "' is not a registered data-asset type");

        asset = type->create();
        asset->_path = assetPath;
        NoObjects context(assetPath);
        for (const auto& [key, value] : json.items())
        {
            if (key == "type")
                continue;
            // A base type may declare the field. The setter needs the address of the declaring
            // type, so the owner's converter is used, not that of the asset's own type.
            const Orvel::TypeInfo* owner = nullptr;
            const Orvel::FieldInfo* field = info->FindField(key, &owner);
            const DataAssetType* ownerType = field ? FindType(*owner) : nullptr;
            if (!ownerType)
                return fail("'" + typeName + "' has no field '" + key + "'");
            std::string why;
            if (!field->set(ownerType->toInstance(asset.get()), value, context, why))
                return fail("field '" + key + "': " + why);
        }
        // Stored only once all fields are set, so a failed load caches nothing and the next call
        // reads the file again.
        Cache()[assetPath] = asset;
    }

    // Cached assets are checked too. A mismatch fails this call but leaves the asset cached for
    // callers that expect its real type.
    if (expectedInfo)
    {
        const Orvel::TypeInfo* actual = Orvel::TypeRegistry::Instance().Find(typeid(*asset));
        if (!actual || !actual->IsA(*expectedInfo))
            return fail("holds a '" + (actual ? actual->name : std::string("?")) + "', not a '" +
                        expectedInfo->name + "'");
    }
    return asset;
}

void DataAsset::ClearCache()
{
    Cache().clear();
}

bool Orvel::FieldCodec<std::shared_ptr<DataAsset>>::Decode(const nlohmann::json& v,
                                                           std::shared_ptr<DataAsset>& out, LoadContext&,
                                                           std::string& err)
{
    if (v.is_null())
    {
        out.reset();
        return true;
    }
    if (!v.is_string())
    {
        err = "expected the asset path of a data asset";
        return false;
    }
    std::string why;
    out = DataAsset::LoadQuiet(v.get<std::string>(), nullptr, why);
    if (!out)
    {
        err = "data asset '" + v.get<std::string>() + "': " + why;
        return false;
    }
    return true;
}

nlohmann::json Orvel::FieldCodec<std::shared_ptr<DataAsset>>::Encode(const std::shared_ptr<DataAsset>& v)
{
    // An asset made in code has no path to refer to, so it is written as null and reads back as
    // none.
    if (!v || v->_pPath().empty())
        return nullptr;
    return v->_pPath();
}
