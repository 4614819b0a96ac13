#pragma once
// A list, edited in the scene, of named messages sent to other scene objects on behalf of a component,
// each optionally delayed, the whole list optionally only once.

#include "core/events/ReceiverItem.h"

#include <vector>

namespace KorvaEngine
{

struct SignalSender
{
    /// Sends every receiver's signal in order for sender (activating sender's object first): at once, or
    /// from a routine on sender after the receiver's delay. With onlyOnce, only the first call sends.
    /// Without a sender: a warning and nothing sent.
    void SendSignals(Orvel::Component* sender);

    bool onlyOnce = false;
    std::vector<ReceiverItem> receivers;
    bool _hasFired = false;
};

} // namespace KorvaEngine

namespace Orvel
{
/// A sender in a scene file: {"onlyOnce": false, "receivers": [ ... ]}; both keys are optional.
template <> struct FieldCodec<KorvaEngine::SignalSender>
{
    static std::string Name() { return "SignalSender"; }
    static bool Decode(const nlohmann::json& v, KorvaEngine::SignalSender& out, LoadContext& context,
                       std::string& err);
    static nlohmann::json Encode(const KorvaEngine::SignalSender& v);
};
} // namespace Orvel
