#pragma once
// How a field's C++ value is read from and written to JSON. Scene files give values as JSON: numbers,
// booleans, texts, arrays [x, y, z] for vectors, [r, g, b, a] for colours, Euler degrees [x, y, z] for
// rotations, enum member names or numbers, and object paths ("Rig/Camera", "/Root/Child") for
// references. Specialise FieldCodec<T> next to a type to make it usable as a field.

#include "engine/scene/Object.h"

#include <cmath>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

namespace Orvel
{
class GameObject;
class Component;
struct TypeInfo;

/// What a field decoder may need from the loader: the file and object being loaded and how to resolve
/// object paths. Paths are names joined by "/" from a root object of the file or template being loaded;
/// a leading "/" searches the roots of the whole scene instead.
class LoadContext
{
public:
    virtual ~LoadContext() = default;
    /// The object at the path, or null.
    virtual GameObject* ResolveObject(const std::string& path) = 0;
    /// The file being loaded (for error lines).
    virtual const std::string& FileName() const = 0;
};

/// Enum member names for FieldCodec; specialise with a static `Names()` returning {value, "NAME"} pairs.
template <typename E> struct EnumNames
{
    static constexpr bool kDefined = false;
};

template <typename T, typename Enable = void> struct FieldCodec
{
    static constexpr bool kSupported = false;
};

namespace Detail
{
inline bool FiniteNumber(const nlohmann::json& v, double& out)
{
    if (!v.is_number())
        return false;
    out = v.get<double>();
    return std::isfinite(out);
}

template <int N, typename V> bool DecodeFloats(const nlohmann::json& v, V& out, std::string& err)
{
    if (!v.is_array() || v.size() != static_cast<std::size_t>(N))
    {
        err = "expected an array of " + std::to_string(N) + " numbers";
        return false;
    }
    for (int i = 0; i < N; ++i)
    {
        double d;
        if (!FiniteNumber(v[static_cast<std::size_t>(i)], d))
        {
            err = "expected an array of " + std::to_string(N) + " finite numbers";
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    return true;
}

template <int N, typename V> nlohmann::json EncodeFloats(const V& v)
{
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < N; ++i)
        a.push_back(v[i]);
    return a;
}
} // namespace Detail

template <> struct FieldCodec<bool>
{
    static std::string Name() { return "bool"; }
    static bool Decode(const nlohmann::json& v, bool& out, LoadContext&, std::string& err)
    {
        if (!v.is_boolean())
        {
            err = "expected true or false";
            return false;
        }
        out = v.get<bool>();
        return true;
    }
    static nlohmann::json Encode(bool v) { return v; }
};

template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
{
    static std::string Name() { return std::is_signed_v<T> ? "int" : "uint"; }
    static bool Decode(const nlohmann::json& v, T& out, LoadContext&, std::string& err)
    {
        if (!v.is_number_integer())
        {
            err = "expected a whole number";
            return false;
        }
        if (v.is_number_unsigned())
        {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            {
                err = "number out of range";
                return false;
            }
            out = static_cast<T>(u);
            return true;
        }
        const auto s = v.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>)
        {
            if (s < 0 ||
                static_cast<std::uint64_t>(s) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            {
                err = "number out of range";
                return false;
            }
        }
        else if (s < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
                 s > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
        {
            err = "number out of range";
            return false;
        }
        out = static_cast<T>(s);
        return true;
    }
    static nlohmann::json Encode(T v) { return v; }
};

template <typename T> struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>>
{
    static std::string Name() { return "float"; }
    static bool Decode(const nlohmann::json& v, T& out, LoadContext&, std::string& err)
    {
        double d;
        if (!Detail::FiniteNumber(v, d))
        {
            err = "expected a finite number";
            return false;
        }
        out = static_cast<T>(d);
        return true;
    }
    static nlohmann::json Encode(T v) { return v; }
};

template <> struct FieldCodec<std::string>
{
    static std::string Name() { return "string"; }
    static bool Decode(const nlohmann::json& v, std::string& out, LoadContext&, std::string& err)
    {
        if (!v.is_string())
        {
            err = "expected a text";
            return false;
        }
        out = v.get<std::string>();
        return true;
    }
    static nlohmann::json Encode(const std::string& v) { return v; }
};

template <> struct FieldCodec<glm::vec2>
{
    static std::string Name() { return "vec2"; }
    static bool Decode(const nlohmann::json& v, glm::vec2& out, LoadContext&, std::string& err)
    {
        return Detail::DecodeFloats<2>(v, out, err);
    }
    static nlohmann::json Encode(const glm::vec2& v) { return Detail::EncodeFloats<2>(v); }
};

template <> struct FieldCodec<glm::vec3>
{
    static std::string Name() { return "vec3"; }
    static bool Decode(const nlohmann::json& v, glm::vec3& out, LoadContext&, std::string& err)
    {
        return Detail::DecodeFloats<3>(v, out, err);
    }
    static nlohmann::json Encode(const glm::vec3& v) { return Detail::EncodeFloats<3>(v); }
};

/// Four floats: colours are [r, g, b, a] in 0..1; a three-element array is an opaque colour.
template <> struct FieldCodec<glm::vec4>
{
    static std::string Name() { return "vec4"; }
    static bool Decode(const nlohmann::json& v, glm::vec4& out, LoadContext&, std::string& err)
    {
        if (v.is_array() && v.size() == 3)
        {
            glm::vec3 rgb;
            if (!Detail::DecodeFloats<3>(v, rgb, err))
                return false;
            out = glm::vec4(rgb, 1.0f);
            return true;
        }
        return Detail::DecodeFloats<4>(v, out, err);
    }
    static nlohmann::json Encode(const glm::vec4& v) { return Detail::EncodeFloats<4>(v); }
};

/// Rotations as Euler degrees [x, y, z] (the transform's convention) or a quaternion {"w","x","y","z"}.
template <> struct FieldCodec<glm::quat>
{
    static std::string Name() { return "quat"; }
    static bool Decode(const nlohmann::json& v, glm::quat& out, LoadContext& context, std::string& err);
    static nlohmann::json Encode(const glm::quat& v);
};

template <typename E> struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>>
{
    static std::string Name() { return "enum"; }
    static bool Decode(const nlohmann::json& v, E& out, LoadContext&, std::string& err)
    {
        if (v.is_number_integer())
        {
            out = static_cast<E>(v.get<std::int64_t>());
            return true;
        }
        if constexpr (EnumNames<E>::kDefined)
        {
            if (v.is_string())
            {
                for (const auto& [value, name] : EnumNames<E>::Names())
                    if (name == v.get<std::string>())
                    {
                        out = value;
                        return true;
                    }
                err = "unknown enum member '" + v.get<std::string>() + "'";
                return false;
            }
        }
        err = "expected an enum member";
        return false;
    }
    static nlohmann::json Encode(E v)
    {
        if constexpr (EnumNames<E>::kDefined)
            for (const auto& [value, name] : EnumNames<E>::Names())
                if (value == v)
                    return name;
        return static_cast<std::int64_t>(v);
    }
};

template <typename T> struct FieldCodec<std::vector<T>>
{
    static std::string Name() { return "list<" + FieldCodec<T>::Name() + ">"; }
    static bool Decode(const nlohmann::json& v, std::vector<T>& out, LoadContext& context, std::string& err)
    {
        if (!v.is_array())
        {
            err = "expected an array";
            return false;
        }
        std::vector<T> result;
        result.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
        {
            T item{};
            if (!FieldCodec<T>::Decode(v[i], item, context, err))
            {
                err = "[" + std::to_string(i) + "]: " + err;
                return false;
            }
            result.push_back(std::move(item));
        }
        out = std::move(result);
        return true;
    }
    static nlohmann::json Encode(const std::vector<T>& v)
    {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& item : v)
            a.push_back(FieldCodec<T>::Encode(item));
        return a;
    }
};

namespace Detail
{
/// Resolves a reference field: null JSON clears it; a text is an object path. For components, the first
/// component of the type on that object.
bool DecodeObjectRef(const nlohmann::json& v, LoadContext& context, std::string& err, GameObject*& out);
nlohmann::json EncodeObjectPath(const GameObject* object);
} // namespace Detail

template <typename T> struct FieldCodec<Ref<T>>
{
    static std::string Name() { return "Ref"; }
    static bool Decode(const nlohmann::json& v, Ref<T>& out, LoadContext& context, std::string& err)
    {
        GameObject* object = nullptr;
        if (!Detail::DecodeObjectRef(v, context, err, object))
            return false;
        if (!object)
        {
            out = nullptr;
            return true;
        }
        if constexpr (std::is_same_v<T, GameObject>)
        {
            out = object;
            return true;
        }
        else
        {
            T* found = Lookup(*object);
            if (!found)
            {
                err = "object '" + v.get<std::string>() + "' has no component of the field's type";
                return false;
            }
            out = found;
            return true;
        }
    }
    static nlohmann::json Encode(const Ref<T>& v);

private:
    static T* Lookup(GameObject& object);
};

} // namespace Orvel
