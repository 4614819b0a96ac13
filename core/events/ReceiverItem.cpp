/*
 * Sends one configured message to a scene object, and converts its settings to and from JSON.
 * SendSignal looks the receiver up when called and sends at once; the delay is only stored here
 * and is waited out by the caller. Decoding fills a fresh item one key at a time through
 * DecodeMember, and encoding writes the same six keys back.
 */
#include "core/events/ReceiverItem.h"

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <typeinfo>

namespace KorvaEngine
{

ReceiverItem::ReceiverItem(Orvel::Ref<Orvel::GameObject> receiver_, std::string action_, float delay_,
                           bool receiveSender_, ArgType altArgType_, std::string stringArg_)
    : receiver(receiver_), action(std::move(action_)), delay(delay_), receiveSender(receiveSender_),
      altArgType(altArgType_), stringArg(std::move(stringArg_))
{
}

void ReceiverItem::SendSignal(Orvel::Component* sender) const
{
    Orvel::GameObject* target = receiver.Get();
    if (!target)
    {
        // The sender may be null here, so both names have a fallback; the class name comes from
        // the registered type if there is one, else from typeid.
        const std::string senderName = sender ? sender->gameObject().Name() : std::string("<none>");
        const std::string senderClass = !sender          ? std::string("<none>")
                                        : sender->Type() ? sender->Type()->name
                                                         : typeid(*sender).name();
        Orvel::LogWarning("No receiver of signal \"" + action + "\" on object " + senderName + " (" +
                          senderClass + ")");
        return;
    }
    // The sender takes precedence: when receiveSender is set, stringArg is not sent even if
    // altArgType is String.
    if (receiveSender)
        target->SendMessage(action, sender);
    else if (altArgType == ArgType::String)
        target->SendMessage(action, stringArg);
    else
        target->SendMessage(action);
}

} // namespace KorvaEngine

namespace Orvel
{
namespace
{
// Reads one optional key. A missing key counts as success and leaves the member at its default; a
// failure puts the key in front of the codec's message, so "bad value" for delay becomes "delay:
// bad value".
template <typename M>
bool DecodeMember(const nlohmann::json& object, const char* key, M& member, LoadContext& context,
                  std::string& err)
{
    const auto it = object.find(key);
    if (it == object.end())
        return true;
    if (!FieldCodec<M>::Decode(*it, member, context, err))
    {
        err = std::string(key) + ": " + err;
        return false;
    }
    return true;
}
} // namespace

bool FieldCodec<KorvaEngine::ReceiverItem>::Decode(const nlohmann::json& v, KorvaEngine::ReceiverItem& out,
                                                   LoadContext& context, std::string& err)
{
    if (!v.is_object())
    {
        err = "expected a receiver object";
        return false;
    }
    KorvaEngine::ReceiverItem item;
    // The chain stops at the first key that fails, so err names that key. Keys other than these
    // six are ignored.
    if (!DecodeMember(v, "receiver", item.receiver, context, err) ||
        !DecodeMember(v, "action", item.action, context, err) ||
        !DecodeMember(v, "delay", item.delay, context, err) ||
        !DecodeMember(v, "receiveSender", item.receiveSender, context, err) ||
        !DecodeMember(v, "altArgType", item.altArgType, context, err) ||
        !DecodeMember(v, "stringArg", item.stringArg, context, err))
        return false;
    // Reached only when all keys were read, so a failed decode leaves out as it was.
    out = std::move(item);
    return true;
}

// Writes every key, defaults included. The receiver and the enum go through their own codecs, the
// same ones DecodeMember uses to read them.
nlohmann::json FieldCodec<KorvaEngine::ReceiverItem>::Encode(const KorvaEngine::ReceiverItem& v)
{
    return nlohmann::json{
        {"receiver", FieldCodec<Ref<GameObject>>::Encode(v.receiver)},
        {"action", v.action},
        {"delay", v.delay},
        {"receiveSender", v.receiveSender},
        {"altArgType", FieldCodec<KorvaEngine::ReceiverItem::ArgType>::Encode(v.altArgType)},
        {"stringArg", v.stringArg}};
}
} // namespace Orvel
