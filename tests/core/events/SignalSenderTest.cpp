/*
 * Checks how messages named by a string travel from a sender component to the matching methods on
 * a receiver object. SignalProbe registers its methods by name and records each call, so the tests
 * read the calls of the two probes to see what arrived and in which order. A ReceiverItem sends
 * one message, while SignalSender goes through a list of them, honours onlyOnce and holds delayed
 * items back until RunFor has advanced the scene far enough. The last tests fill the list from
 * JSON and destroy the sender in the middle of sending.
 */
#include "core/events/SignalSender.h"

#include "engine/assets/Template.h"
#include "engine/reflect/TypeRegistry.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

#include <string>
#include <vector>

namespace
{
using KorvaEngine::ReceiverItem;
using KorvaEngine::SignalSender;

// Records the messages it receives.
class SignalProbe : public Orvel::Behaviour
{
    ORVEL_REFLECT(SignalProbe)
public:
    void OnSignal() { calls.push_back("OnSignal"); }
    void Take(Orvel::Component* from)
    {
        // Name gives the name of the component's object, so a sender on the object Sender is
        // recorded as Take:Sender.
        calls.push_back(std::string("Take:") + (from ? from->Name() : "none"));
    }
    void Say(const std::string& text) { calls.push_back("Say:" + text); }
    /// Destroys the object of _sDoomed at once (the first probe to get this message does).
    void DestroySender()
    {
        calls.push_back("DestroySender");
        // The reference reads as null once its object is gone, so the second probe to get the
        // message only records it.
        if (Orvel::Component* doomed = _sDoomed.Get())
            doomed->scene().DestroyImmediate(&doomed->gameObject());
    }
    // Shared by both probes and kept between tests, so a test that sets it must clear it again.
    static inline Orvel::Ref<Orvel::Component> _sDoomed;
    std::vector<std::string> calls;
};
ORVEL_REGISTER_TYPE(SignalProbe, Orvel::Behaviour)
{
    // The action of a ReceiverItem is matched against these strings, so they must agree with the
    // names used in the tests.
    type.Method("OnSignal", &SignalProbe::OnSignal)
        .Method("Take", &SignalProbe::Take)
        .Method("Say", &SignalProbe::Say)
        .Method("DestroySender", &SignalProbe::DestroySender);
}

// A component without any of those methods, which messages skip.
class Bystander : public Orvel::Behaviour
{
    ORVEL_REFLECT(Bystander)
};
ORVEL_REGISTER_PLAIN_TYPE(Bystander, Orvel::Behaviour);

// Sends through a SignalSender field set from a scene file.
class SignalSource : public Orvel::Behaviour
{
    ORVEL_REFLECT(SignalSource)
public:
    SignalSender signals;
};
ORVEL_REGISTER_TYPE(SignalSource, Orvel::Behaviour)
{
    // This name is the key under which the scene JSON supplies the sender's settings.
    type.Field("signals", &SignalSource::signals);
}

class SignalSenderTest : public KfTest::EngineFixture
{
protected:
    SignalSenderTest()
    {
        Orvel::GameObject* target = scene().CreateObject("Target");
        first = target->AddComponent<SignalProbe>();
        // Placed between the probes, so a message that stopped at a component without the method
        // would miss second.
        target->AddComponent<Bystander>();
        second = target->AddComponent<SignalProbe>();
        receiver = target;
        sender = scene().CreateObject("Sender")->AddComponent<Bystander>();
    }

    // The plain form of an item: no sender passed along and no argument.
    ReceiverItem Item(std::string action, float delay = 0.0f)
    {
        return ReceiverItem(receiver, std::move(action), delay, false, ReceiverItem::ArgType::None, "");
    }

    SignalProbe* first = nullptr;
    SignalProbe* second = nullptr;
    Orvel::GameObject* receiver = nullptr;
    Bystander* sender = nullptr;
};

TEST_F(SignalSenderTest, MessagesReachEveryComponentWithTheMethodAndSkipTheOthers)
{
    KfTest::LogCapture log;
    struct Case
    {
        ReceiverItem item;
        std::string expected;
    };
    // In the second row the sender flag wins over the String argument: Take gets the sender and x
    // goes nowhere. In the last row the flag is set although OnSignal takes no parameter, and the
    // call still arrives.
    const Case cases[] = {
        {Item("OnSignal"), "OnSignal"},
        {ReceiverItem(receiver, "Take", 0.0f, true, ReceiverItem::ArgType::String, "x"), "Take:Sender"},
        {ReceiverItem(receiver, "Say", 0.0f, false, ReceiverItem::ArgType::String, "hello"), "Say:hello"},
        {ReceiverItem(receiver, "OnSignal", 0.0f, true, ReceiverItem::ArgType::None, ""), "OnSignal"},
    };
    for (const Case& c : cases)
    {
        first->calls.clear();
        second->calls.clear();
        c.item.SendSignal(sender);
        EXPECT_EQ(first->calls, std::vector<std::string>{c.expected}) << c.item.action;
        EXPECT_EQ(second->calls, std::vector<std::string>{c.expected}) << c.item.action;
    }
    // An unknown method is skipped silently, unlike a null receiver, which warns.
    Item("NoSuchMethod").SendSignal(sender);
    EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
}

TEST_F(SignalSenderTest, MissingReceiverIsReportedWithTheSender)
{
    KfTest::LogCapture log;
    ReceiverItem item(nullptr, "OnSignal", 0.0f, false, ReceiverItem::ArgType::None, "");
    item.SendSignal(sender);
    EXPECT_EQ(log.Count("No receiver of signal \"OnSignal\" on object Sender (Bystander)"), 1) << log.Dump();
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
}

TEST_F(SignalSenderTest, OnlyOnceSendsOnTheFirstCallOnly)
{
    SignalSender signals;
    signals.onlyOnce = true;
    signals.receivers = {Item("OnSignal")};
    signals.SendSignals(sender);
    signals.SendSignals(sender);
    EXPECT_EQ(first->calls.size(), 1u);

    // Lifting the limit is enough to send again; the earlier firing does not have to be reset.
    signals.onlyOnce = false;
    signals.SendSignals(sender);
    EXPECT_EQ(first->calls.size(), 2u);
}

TEST_F(SignalSenderTest, DelayedSignalsWaitOnTheSendersClockInOrder)
{
    SignalSender signals;
    // Say is sent without an argument and gets an empty text, hence "Say:" below. The delayed item
    // stands first but must not hold up the two behind it.
    signals.receivers = {Item("OnSignal", 0.5f), Item("Say"), Item("OnSignal", 0.0f)};
    sender->gameObject().SetActive(false);
    signals.SendSignals(sender);
    EXPECT_TRUE(sender->gameObject().ActiveSelf()); // sending activates the sender's object
    EXPECT_EQ(first->calls, (std::vector<std::string>{"Say:", "OnSignal"}));
    // 0.4 is short of the 0.5 delay; the next 0.2 brings the total to 0.6 and lets the signal
    // through.
    RunFor(0.4f);
    EXPECT_EQ(first->calls.size(), 2u);
    RunFor(0.2f);
    EXPECT_EQ(first->calls, (std::vector<std::string>{"Say:", "OnSignal", "OnSignal"}));
}

TEST_F(SignalSenderTest, DelayedSignalStopsWithItsSender)
{
    SignalSender signals;
    signals.receivers = {Item("OnSignal", 0.2f)};
    signals.SendSignals(sender);
    scene().Destroy(&sender->gameObject());
    // Runs well past the 0.2 delay, so a signal that survived its sender would have arrived.
    RunFor(0.5f);
    EXPECT_TRUE(first->calls.empty());
}

TEST_F(SignalSenderTest, NoSenderSendsNothing)
{
    KfTest::LogCapture log;
    SignalSender signals;
    signals.receivers = {Item("OnSignal")};
    signals.SendSignals(nullptr);
    EXPECT_TRUE(first->calls.empty());
    EXPECT_EQ(log.Count(Orvel::LogType::Warning), 1);
    // A call without a sender does not count as a firing, so it does not use up onlyOnce.
    EXPECT_FALSE(signals._hasFired);
}

TEST_F(SignalSenderTest, SendersAreReadFromSceneFiles)
{
    // The second receiver leaves out its action and gets OnSignal. Its delay of 1.5 keeps it out
    // of the calls checked at the end.
    const auto templ = Orvel::TemplateAsset::FromJson(nlohmann::json::parse(R"({"name":"Panel",
        "components":[{"type":"SignalSource","signals":{"onlyOnce":true,"receivers":[
            {"receiver":"/Target","action":"Say","altArgType":"String","stringArg":"from file"},
            {"receiver":"/Target","delay":1.5}]}}]})"),
                                                      "panel");
    ASSERT_TRUE(templ);
    Orvel::GameObject* panel = scene().Instantiate(Orvel::TemplateRef(templ));
    ASSERT_NE(panel, nullptr);
    auto* source = panel->GetComponent<SignalSource>();
    // An ASSERT, because the second element is read below.
    ASSERT_EQ(source->signals.receivers.size(), 2u);
    EXPECT_TRUE(source->signals.onlyOnce);
    EXPECT_EQ(source->signals.receivers[1].action, "OnSignal");
    EXPECT_FLOAT_EQ(source->signals.receivers[1].delay, 1.5f);
    source->signals.SendSignals(source);
    EXPECT_EQ(first->calls, std::vector<std::string>{"Say:from file"});
}

TEST_F(SignalSenderTest, AReceiverThatDestroysTheSenderEndsTheSending)
{
    // The list lives on the sending component, so destroying its object frees the list being sent.
    auto* source = scene().CreateObject("Panel")->AddComponent<SignalSource>();
    source->signals.onlyOnce = true;
    source->signals.receivers = {Item("DestroySender"), Item("OnSignal")};
    SignalProbe::_sDoomed = source;
    // Tells whether the component still exists. The raw pointer dangles after SendSignals and must
    // not be read there.
    const Orvel::Ref<SignalSource> alive(source);
    source->signals.SendSignals(source);
    EXPECT_FALSE(alive);
    EXPECT_EQ(first->calls, std::vector<std::string>{"DestroySender"}) << "nothing is sent for a gone sender";
    // The message under way still reaches the second probe; only the next item, OnSignal, is
    // dropped.
    EXPECT_EQ(second->calls, std::vector<std::string>{"DestroySender"});
    SignalProbe::_sDoomed = nullptr;
    // Runs two more frames, so that trouble left behind by the destroyed sender shows up inside
    // this test.
    Step(2);
}
} // namespace
