#pragma once
// One named message of a SignalSender, edited in the scene: which object receives it, the message (a
// registered method name), an optional delay and an optional argument.

#include "engine/reflect/FieldCodec.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

#include <array>
#include <string>
#include <utility>

namespace Orvel
{
class Component;
}

namespace KorvaEngine
{

struct ReceiverItem
{
    enum class ArgType
    {
        None = 0,
        String = 1,
    };

    ReceiverItem() = default;
    ReceiverItem(Orvel::Ref<Orvel::GameObject> receiver, std::string action, float delay, bool receiveSender,
                 ArgType altArgType, std::string stringArg);

    /// Delivers the message to every component of receiver that has a method of that name (others are
    /// skipped), with sender as the argument when receiveSender, else stringArg when altArgType is
    /// String, else none. Without a receiver: a warning and nothing sent.
    void SendSignal(Orvel::Component* sender) const;

    Orvel::Ref<Orvel::GameObject> receiver;
    std::string action = "OnSignal";
    /// Seconds of game time before sending; 0 or less sends at once.
    float delay = 0.0f;
    bool receiveSender = false;
    ArgType altArgType = ArgType::None;
    std::string stringArg;
};

} // namespace KorvaEngine

namespace Orvel
{
template <> struct EnumNames<KorvaEngine::ReceiverItem::ArgType>
{
    static constexpr bool kDefined = true;
    static const std::array<std::pair<KorvaEngine::ReceiverItem::ArgType, const char*>, 2>& Names()
    {
        using A = KorvaEngine::ReceiverItem::ArgType;
        static const std::array<std::pair<A, const char*>, 2> names{
            {{A::None, "None"}, {A::String, "String"}}};
        return names;
    }
};

/// A receiver in a scene file: {"receiver": "Path/To/Object", "action": "OnSignal", "delay": 0,
/// "receiveSender": false, "altArgType": "None", "stringArg": ""}; every key is optional.
template <> struct FieldCodec<KorvaEngine::ReceiverItem>
{
    static std::string Name() { return "ReceiverItem"; }
    static bool Decode(const nlohmann::json& v, KorvaEngine::ReceiverItem& out, LoadContext& context,
                       std::string& err);
    static nlohmann::json Encode(const KorvaEngine::ReceiverItem& v);
};
} // namespace Orvel
