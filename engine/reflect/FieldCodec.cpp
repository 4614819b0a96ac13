/*
 * Converts rotations and object references between JSON and C++ values. Rotations are read in two
 * forms but written in one, as a quaternion; references are written as absolute paths with a
 * leading "/". A failed decode returns false with the reason in err.
 */
#include "engine/reflect/FieldCodec.h"

#include "engine/scene/GameObject.h"

#include <glm/gtc/quaternion.hpp>

namespace Orvel
{

bool FieldCodec<glm::quat>::Decode(const nlohmann::json& v, glm::quat& out, LoadContext&, std::string& err)
{
    if (v.is_object())
    {
        glm::vec4 q;
        const char* keys[4] = {"w", "x", "y", "z"};
        for (int i = 0; i < 4; ++i)
        {
            double d;
            if (!v.contains(keys[i]) || !Detail::FiniteNumber(v[keys[i]], d))
            {
                err = "expected a quaternion {\"w\",\"x\",\"y\",\"z\"} of finite numbers";
                return false;
            }
            q[i] = static_cast<float>(d);
        }
        // The constructor takes w first, matching the order of keys, so q[0] holds w.
        const glm::quat result(q[0], q[1], q[2], q[3]);
        // Normalising divides by the length, so near-zero input is refused; other lengths are
        // accepted, and w = 2 with zeros becomes w = 1.
        if (glm::length(result) < 1e-6f)
        {
            err = "a rotation quaternion cannot be zero";
            return false;
        }
        out = glm::normalize(result);
        return true;
    }
    glm::vec3 degrees;
    if (!Detail::DecodeFloats<3>(v, degrees, err))
    {
        err = "expected Euler degrees [x, y, z]";
        return false;
    }
    const glm::vec3 r = glm::radians(degrees);
    // The rightmost factor acts first: the rotation goes about z, then x, then y.
    out = glm::normalize(glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                         glm::angleAxis(r.z, glm::vec3(0, 0, 1)));
    return true;
}

nlohmann::json FieldCodec<glm::quat>::Encode(const glm::quat& v)
{
    return nlohmann::json{{"w", v.w}, {"x", v.x}, {"y", v.y}, {"z", v.z}};
}

bool Detail::DecodeObjectRef(const nlohmann::json& v, LoadContext& context, std::string& err,
                             GameObject*& out)
{
    if (v.is_null())
    {
        out = nullptr;
        return true;
    }
    if (!v.is_string())
    {
        err = "expected an object path";
        return false;
    }
    out = context.ResolveObject(v.get<std::string>());
    if (!out)
    {
        err = "no object at path '" + v.get<std::string>() + "'";
        return false;
    }
    return true;
}

nlohmann::json Detail::EncodeObjectPath(const GameObject* object)
{
    std::string path;
    // Walks from the object up to its root, prepending names: "/Camera" becomes "/Rig/Camera". The
    // object must not be null.
    for (const Transform* t = &object->transform(); t; t = t->Parent())
        path = "/" + t->gameObject().Name() + path;
    return path;
}

} // namespace Orvel
