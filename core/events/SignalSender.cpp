#include "core/events/SignalSender.h"

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace KorvaEngine
{
namespace
{
// Waits on the sender's clock, then sends; the item is a copy, so editing the list meanwhile is safe.
Orvel::Routine SendAfterDelay(ReceiverItem item, Orvel::Ref<Orvel::Component> sender)
{
    co_await Orvel::WaitForSeconds{item.delay};
    if (Orvel::Component* alive = sender.Get())
        item.SendSignal(alive);
}
} // namespace

void SignalSender::SendSignals(Orvel::Component* sender)
{
    if (!sender)
    {
        Orvel::LogWarning("[SignalSender] SendSignals was given no sender; nothing sent");
        return;
    }
    if (onlyOnce && _hasFired)
        return;
    // A receiver may destroy the sender, and this list with it (it lives on the sender), or edit the list:
    // each item is copied before it is sent, and nothing here is touched once the sender is gone.
    const Orvel::Ref<Orvel::Component> self(sender);
    for (std::size_t i = 0; self && i < receivers.size(); ++i)
    {
        const ReceiverItem item = receivers[i];
        sender->gameObject().SetActive(true);
        if (!self)
            return;
        if (item.delay <= 0.0f)
            item.SendSignal(sender);
        else
            sender->StartRoutine(SendAfterDelay(item, self));
    }
    if (self)
        _hasFired = true;
}

} // namespace KorvaEngine

namespace Orvel
{
bool FieldCodec<KorvaEngine::SignalSender>::Decode(const nlohmann::json& v, KorvaEngine::SignalSender& out,
                                                   LoadContext& context, std::string& err)
{
    if (!v.is_object())
    {
        err = "expected a signal sender object";
        return false;
    }
    KorvaEngine::SignalSender sender;
    if (const auto it = v.find("onlyOnce");
        it != v.end() && !FieldCodec<bool>::Decode(*it, sender.onlyOnce, context, err))
    {
        err = "onlyOnce: " + err;
        return false;
    }
    if (const auto it = v.find("receivers");
        it != v.end() && !it->is_null() &&
        !FieldCodec<std::vector<KorvaEngine::ReceiverItem>>::Decode(*it, sender.receivers, context, err))
    {
        err = "receivers" + err;
        return false;
    }
    out = std::move(sender);
    return true;
}

nlohmann::json FieldCodec<KorvaEngine::SignalSender>::Encode(const KorvaEngine::SignalSender& v)
{
    return nlohmann::json{
        {"onlyOnce", v.onlyOnce},
        {"receivers", FieldCodec<std::vector<KorvaEngine::ReceiverItem>>::Encode(v.receivers)}};
}
} // namespace Orvel
