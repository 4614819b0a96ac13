#pragma once
// The key of a group of actions: a whole number, a real number, a text or an object's address. Keys are
// equal when they hold the same kind and the same value (texts and numbers by value, objects by identity);
// the whole number 1 and the real number 1.0 are different keys.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace KorvaEngine
{

class ActionGroupKey
{
public:
    template <std::integral T>
    requires(!std::same_as<T, bool>) ActionGroupKey(T value) : _value(static_cast<std::int64_t>(value)) {}
    ActionGroupKey(bool value) : _value(static_cast<std::int64_t>(value)) {}
    ActionGroupKey(double value) : _value(value) {}
    ActionGroupKey(float value) : _value(static_cast<double>(value)) {}
    ActionGroupKey(std::string value) : _value(std::move(value)) {}
    ActionGroupKey(std::string_view value) : _value(std::string(value)) {}
    ActionGroupKey(const char* value) : _value(std::string(value ? value : "")) {}
    /// An object key, compared by address.
    ActionGroupKey(const void* object) : _value(object) {}

    bool operator==(const ActionGroupKey& other) const = default;

    std::size_t Hash() const
    {
        return std::hash<std::variant<std::int64_t, double, std::string, const void*>>{}(_value);
    }

    struct Hasher
    {
        std::size_t operator()(const ActionGroupKey& key) const { return key.Hash(); }
    };

private:
    std::variant<std::int64_t, double, std::string, const void*> _value;
};

} // namespace KorvaEngine
