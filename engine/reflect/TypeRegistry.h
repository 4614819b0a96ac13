#pragma once
// The registry of types by name: how to create a component of a type, its fields (name, type, get,
// set from a JSON value) and its named methods. Scene files, delayed calls by name, named messages,
// member access by name and the object viewer all go through it. Register a type once, next to it:
//
//   class Ball : public Orvel::Behaviour { ORVEL_REFLECT(Ball) ... };      // in the header
//   ORVEL_REGISTER_TYPE(Ball, Orvel::Behaviour)                            // in the .cpp
//   {
//       type.Field("_forwardSpeed", &Ball::_forwardSpeed).Method("CleanUp", &Ball::CleanUp);
//   }

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Orvel
{

template <typename T> T* FieldCodec<Ref<T>>::Lookup(GameObject& object)
{
    if constexpr (std::is_same_v<T, GameObject>)
        return &object;
    else
        return object.GetComponent<T>();
}

template <typename T> nlohmann::json FieldCodec<Ref<T>>::Encode(const Ref<T>& v)
{
    T* target = v.Get();
    if (!target)
        return nullptr;
    if constexpr (std::is_same_v<T, GameObject>)
        return Detail::EncodeObjectPath(target);
    else
        return Detail::EncodeObjectPath(&target->gameObject());
}

struct FieldInfo
{
    std::string name;
    /// The C++ type's display name ("float", "vec3", "Ref<GameObject>", ...).
    std::string typeName;
    /// Sets the field on an instance (pointer to the registered type); false with err filled on failure.
    std::function<bool(void* instance, const nlohmann::json& value, LoadContext& context, std::string& err)>
        set;
    /// Reads the field as a JSON value.
    std::function<nlohmann::json(const void* instance)> get;
    /// Registered through Property (a getter and a setter) rather than as a data member.
    bool isProperty = false;
};

/// What a named method takes.
enum class MethodArg
{
    None,
    Component,
    Text,
};

struct MethodInfo
{
    std::string name;
    /// Calls the method; one that takes an argument gets an empty one (null or "").
    std::function<void(void* instance)> call;
    MethodArg arg = MethodArg::None;
    /// Set for methods taking a component.
    std::function<void(void* instance, Component* value)> callWithComponent = {};
    /// Set for methods taking a text.
    std::function<void(void* instance, const std::string& value)> callWithText = {};
};

struct TypeInfo
{
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    /// Creates a component of the type (null for types that are not components or are abstract).
    std::function<std::unique_ptr<Component>()> createComponent;
    /// Converts a component of this type to a pointer to the registered type, for fields and methods.
    std::function<void*(Component*)> fromComponent;
    std::uint32_t hooks = 0;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    /// The field of this name on this type or an ancestor (the ancestor's wins), or null.
    const FieldInfo* FindField(std::string_view fieldName, const TypeInfo** owner = nullptr) const;
    /// The method of this name on this type or the nearest ancestor that has it, or null.
    const MethodInfo* FindMethod(std::string_view methodName) const;
    bool IsA(const TypeInfo& other) const;
    /// The registered base type, or null at the root.
    const TypeInfo* Base() const;
};

class TypeRegistry
{
public:
    static TypeRegistry& Instance();

    /// The type registered under this name, or null.
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const std::type_info& type) const;
    const TypeInfo* Find(std::type_index type) const;
    const std::vector<std::unique_ptr<TypeInfo>>& All() const { return _types; }

    TypeInfo& Add(std::string name, std::type_index type);

private:
    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::map<std::string, TypeInfo*, std::less<>> _byName;
    std::map<std::type_index, TypeInfo*> _byType;
};

/// Builder handed to a registration block.
template <typename T> class TypeBuilder
{
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <typename M> TypeBuilder& Field(std::string name, M T::*member)
    {
        FieldInfo field;
        field.name = std::move(name);
        field.typeName = FieldCodec<M>::Name();
        field.set =
            [member](void* instance, const nlohmann::json& value, LoadContext& context, std::string& err)
        {
            M decoded{};
            if constexpr (std::is_copy_assignable_v<M>)
                decoded = static_cast<T*>(instance)->*member;
            if (!FieldCodec<M>::Decode(value, decoded, context, err))
                return false;
            static_cast<T*>(instance)->*member = std::move(decoded);
            return true;
        };
        field.get = [member](const void* instance)
        { return FieldCodec<M>::Encode(static_cast<const T*>(instance)->*member); };
        _info.fields.push_back(std::move(field));
        return *this;
    }

    /// A property given by a getter and a setter.
    template <typename V>
    TypeBuilder& Property(std::string name, std::function<V(const T&)> getter,
                          std::function<void(T&, V)> setter)
    {
        FieldInfo field;
        field.name = std::move(name);
        field.isProperty = true;
        field.typeName = FieldCodec<V>::Name();
        field.set = [getter, setter](void* instance, const nlohmann::json& value, LoadContext& context,
                                     std::string& err)
        {
            V decoded = getter(*static_cast<T*>(instance));
            if (!setter || !FieldCodec<V>::Decode(value, decoded, context, err))
            {
                if (!setter)
                    err = "read-only";
                return false;
            }
            setter(*static_cast<T*>(instance), std::move(decoded));
            return true;
        };
        field.get = [getter](const void* instance)
        { return FieldCodec<V>::Encode(getter(*static_cast<const T*>(instance))); };
        _info.fields.push_back(std::move(field));
        return *this;
    }

    TypeBuilder& Method(std::string name, void (T::*method)())
    {
        MethodInfo info;
        info.name = std::move(name);
        info.call = [method](void* instance) { (static_cast<T*>(instance)->*method)(); };
        _info.methods.push_back(std::move(info));
        return *this;
    }

    /// A method taking the component a message is sent on behalf of.
    TypeBuilder& Method(std::string name, void (T::*method)(Component*))
    {
        MethodInfo info;
        info.name = std::move(name);
        info.arg = MethodArg::Component;
        info.callWithComponent = [method](void* instance, Component* value)
        { (static_cast<T*>(instance)->*method)(value); };
        info.call = [method](void* instance) { (static_cast<T*>(instance)->*method)(nullptr); };
        _info.methods.push_back(std::move(info));
        return *this;
    }

    /// A method taking a text.
    TypeBuilder& Method(std::string name, void (T::*method)(const std::string&))
    {
        MethodInfo info;
        info.name = std::move(name);
        info.arg = MethodArg::Text;
        info.callWithText = [method](void* instance, const std::string& value)
        { (static_cast<T*>(instance)->*method)(value); };
        info.call = [method](void* instance) { (static_cast<T*>(instance)->*method)(std::string()); };
        _info.methods.push_back(std::move(info));
        return *this;
    }

    TypeInfo& Info() { return _info; }

private:
    TypeInfo& _info;
};

/// Registers T (with its base B, which must be registered too or be Component/Behaviour).
template <typename T, typename B> TypeBuilder<T> RegisterType(std::string name)
{
    TypeInfo& info = TypeRegistry::Instance().Add(std::move(name), typeid(T));
    info.baseType = typeid(B);
    if constexpr (std::is_base_of_v<Component, T>)
    {
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.createComponent = [] { return std::unique_ptr<Component>(new T()); };
        info.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
        info.hooks = HookMaskOf<T>();
    }
    return TypeBuilder<T>(info);
}

} // namespace Orvel

/// First in the class body of a registered type: declares the registration hook (which has private
/// access). What follows it is private until the next access specifier, as in any class.
#define ORVEL_REFLECT(T)                                                                                     \
public:                                                                                                      \
    static void OrvelReflect(::Orvel::TypeBuilder<T>& type);                                                 \
                                                                                                             \
private:

#define ORVEL_REFLECT_CONCAT2(a, b) a##b
#define ORVEL_REFLECT_CONCAT(a, b) ORVEL_REFLECT_CONCAT2(a, b)

/// In the type's .cpp: registers the type under its own name at start-up and opens the body of its
/// registration hook, which receives `type`, a TypeBuilder, to add fields and methods.
#define ORVEL_REGISTER_TYPE(T, BASE)                                                                         \
    static const bool ORVEL_REFLECT_CONCAT(s_orvelRegistered_, __COUNTER__) = []                             \
    {                                                                                                        \
        auto builder = ::Orvel::RegisterType<T, BASE>(#T);                                                   \
        T::OrvelReflect(builder);                                                                            \
        return true;                                                                                         \
    }();                                                                                                     \
    void T::OrvelReflect([[maybe_unused]] ::Orvel::TypeBuilder<T>& type)

/// Registers a type that has no fields or methods of its own.
#define ORVEL_REGISTER_PLAIN_TYPE(T, BASE)                                                                   \
    static const bool ORVEL_REFLECT_CONCAT(s_orvelRegistered_, __COUNTER__) = []                             \
    {                                                                                                        \
        ::Orvel::RegisterType<T, BASE>(#T);                                                                  \
        return true;                                                                                         \
    }()
