#pragma once
// One preference of the game's preference store, typed and cached: the owner supplies how the value is
// read and written (DeviceStoreUtils or the store's own calls), the default and, optionally, a function
// that gives the default when it is asked for. A missing key reads as the default and writes nothing;
// writing the cached value again costs nothing. Main thread only.

#include "engine/platform/Prefs.h"

#include <functional>
#include <string>
#include <utility>

namespace KorvaEngine
{

template <typename ValueT> class DeviceStoreValue
{
public:
    static constexpr const char* LOG_TAG = "[DeviceStoreValue] ";

    using DGetValue = std::function<ValueT(const std::string& key, const ValueT& defaultValue)>;
    using DSetValue = std::function<void(const std::string& key, const ValueT& value)>;
    using DGetDefaultValue = std::function<ValueT()>;

    DeviceStoreValue(std::string key, DGetValue getValue, DSetValue setValue, ValueT defaultValue)
        : _key(std::move(key)), _getValue(std::move(getValue)), _setValue(std::move(setValue)),
          _defaultValue(std::move(defaultValue))
    {
    }
    DeviceStoreValue(std::string key, DGetValue getValue, DSetValue setValue,
                     DGetDefaultValue getDefaultValue)
        : _key(std::move(key)), _getValue(std::move(getValue)), _setValue(std::move(setValue)),
          _getDefaultValue(std::move(getDefaultValue))
    {
    }
    /// As above, with the cache filled with `value` (the store is neither read nor written).
    DeviceStoreValue(ValueT value, std::string key, DGetValue getValue, DSetValue setValue,
                     ValueT defaultValue)
        : DeviceStoreValue(std::move(key), std::move(getValue), std::move(setValue), std::move(defaultValue))
    {
        Fill(std::move(value));
    }
    DeviceStoreValue(ValueT value, std::string key, DGetValue getValue, DSetValue setValue,
                     DGetDefaultValue getDefaultValue)
        : DeviceStoreValue(std::move(key), std::move(getValue), std::move(setValue),
                           std::move(getDefaultValue))
    {
        Fill(std::move(value));
    }

    const std::string& _pKey() const { return _key; }

    /// The cached value; read from the store (or the default when the key is missing) the first time.
    const ValueT& _pValue()
    {
        if (!_hasValue)
        {
            Fill(Orvel::Prefs::HasKey(_key) && _getValue ? _getValue(_key, _pDefaultValue())
                                                         : _pDefaultValue());
        }
        return _value;
    }
    /// Caches the value and writes it, unless the cache already holds an equal value.
    void _pValue(const ValueT& value)
    {
        if (_hasValue && _value == value)
            return;
        Fill(value);
        if (_setValue)
            _setValue(_key, value);
    }
    ValueT _pDefaultValue() const { return _getDefaultValue ? _getDefaultValue() : _defaultValue; }

    /// Forgets the cached value and deletes the key from the store.
    void Delete()
    {
        _hasValue = false;
        _value = ValueT{};
        Orvel::Prefs::DeleteKey(_key);
    }

private:
    void Fill(ValueT value)
    {
        _value = std::move(value);
        _hasValue = true;
    }

    std::string _key;
    DGetValue _getValue;
    DSetValue _setValue;
    ValueT _defaultValue{};
    DGetDefaultValue _getDefaultValue;
    ValueT _value{};
    bool _hasValue = false;
};

} // namespace KorvaEngine
