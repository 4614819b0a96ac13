#pragma once
// Runs callbacks ("actions") one after another under the control of its owner. The owner adds actions and
// calls one of the DoActions operations whenever the queue should advance (typically once per frame);
// each call starts waiting actions in order while a condition allows it: always, up to a number of
// running actions, or within a time budget. A synchronous action ends when its callback returns; an
// asynchronous one stays active until OnActionComplete is called with its id. Actions can be grouped
// under any key, cancelled singly or by group, and observed through three events. Actions, conditions and
// event handlers may call back into the queue (add, cancel, complete, reset). Main thread only.

#include "core/action_queue/ActionGroupKey.h"
#include "core/action_queue/SimpleIntegerIdGenerator.h"
#include "core/events/EventHandlers.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace KorvaEngine
{

class ActionQueue
{
public:
    // `NULL` cannot name a member in C++ (it is a macro), so the first state is NULL_STATE; its name in
    // log lines is "NULL".
    enum class EActionState
    {
        NULL_STATE = 0, // just constructed
        WAITING = 1,    // in the queue, not started
        ACTIVE = 2,     // started and not finished
        COMPLETE = 3,   // finished normally
        CANCELLED = 4,  // cancelled; never started again
    };

    /// Where AddAction puts the new action.
    enum class EActionStart
    {
        LAST = 0, // at the end of the queue
        NEXT = 1, // before every waiting action
        NOW = 2,  // as NEXT, and started at once inside AddAction
    };

    /// When ended actions leave the queue.
    enum class EActionRemovePolicy
    {
        ON_ALL_ENDED = 0, // the queue is reset each time it runs dry
        ON_ONE_ENDED = 1, // each action is removed as soon as it ends
        UNMANAGED = 2,    // nothing is removed until the owner calls Reset
    };

    using Action = std::function<void()>;
    using OnActionAdded = std::function<void(int)>;
    using NextActionCondition = std::function<bool()>;
    using SystemSeconds = std::function<double()>;

    /// One queued action.
    class Node
    {
    public:
        int _actionId = -1;
        /// Released (set to none) when the action ends.
        Action _action;
        bool _isAsync = false;
        std::string _name;
        EActionState _state = EActionState::NULL_STATE;
    };

    static constexpr const char* UNNAMED_QUEUE = "unnamed queue";
    static constexpr const char* UNNAMED_ACTION = "unnamed action";

    /// The member's name as log lines show it ("NULL", "WAITING", ...).
    static const char* StateName(EActionState state);

    /* LIFECYCLE */

    ActionQueue() : ActionQueue(UNNAMED_QUEUE) {}
    explicit ActionQueue(std::string name);
    ActionQueue(const ActionQueue&) = delete;
    ActionQueue& operator=(const ActionQueue&) = delete;

    /// Drops every node and group (ids handed out stay used). Name, policy and subscribers stay.
    void Reset();
    void SetActionRemovePolicy(EActionRemovePolicy removePolicy) { _removePolicy = removePolicy; }

    /* ADDING AND RUNNING */

    /// Queues an action and returns its id; -1 (nothing changed) when action is none. onActionAdded is
    /// called with the id before the action can start. An empty name reads "unnamed action".
    int AddAction(Action action, const OnActionAdded& onActionAdded = {}, bool isAsyncAction = false,
                  const std::string& name = {}, const std::optional<ActionGroupKey>& groupId = std::nullopt,
                  EActionStart start = EActionStart::LAST);
    /// Starts waiting actions in order while the condition (asked before each one) allows; none: always.
    void DoActions(const NextActionCondition& isNextActionAllowed = {});
    /// Starts waiting actions while fewer than maxActions are running (running ones count).
    void DoActions(int maxActions);
    /// Starts waiting actions while less than maxSeconds have passed on the clock since the call began.
    /// The check is made between actions, so one long action can overrun the budget.
    void DoActions(double maxSeconds, const SystemSeconds& getSystemSeconds);
    /// An asynchronous action reports that it has finished. Unknown ids are warned about.
    void OnActionComplete(int actionId);

    /* CANCELLING */

    /// Cancels the action when it is in the queue; nothing otherwise.
    void CancelAction(int actionId);
    /// Cancels every action added with this group key, in the order added.
    void CancelActions(const ActionGroupKey& groupId);

    /* QUERIES */

    /// With no key: _pIsAllActionsEnded. With a key: every action of the group has ended or left.
    bool IsAllActionsEnded(const std::optional<ActionGroupKey>& groupId = std::nullopt) const;
    std::string _pLogTag() const { return "[ActionQueue:" + _name + "] "; }
    const std::string& _pName() const { return _name; }
    EActionRemovePolicy _pRemovePolicy() const { return _removePolicy; }
    bool _pIsNextAction() const { return _nextNode < static_cast<int>(_nodes.size()); }
    /// Nothing is left to dispatch.
    bool _pIsEmpty() const { return _nextNode == static_cast<int>(_nodes.size()); }
    bool _pIsAllActionsEnded() const { return _pIsEmpty() && _numActive == 0; }
    int _pTotalCount() const { return static_cast<int>(_nodes.size()); }
    int _pActiveCount() const { return _numActive; }
    /// The node with this id, or none.
    const Node* FindNode(int actionId) const;

    /* EVENTS */

    /// Raised with an action's id when it becomes ACTIVE.
    EventHandlers<int>& _pOnActionStarted() { return _onActionStarted; }
    /// Raised with an action's id when it becomes COMPLETE or CANCELLED.
    EventHandlers<int>& _pOnActionEnded() { return _onActionEnded; }
    /// Raised when an action ends and nothing is left to dispatch or running.
    EventHandlers<>& _pOnAllActionsEnded() { return _onAllActionsEnded; }

    /// Hands out action ids for every queue of the process.
    static SimpleIntegerIdGenerator& _pActionIdGenerator() { return _sActionIdGenerator; }

private:
    using NodePtr = std::shared_ptr<Node>;

    void ChangeState(const NodePtr& node, EActionState state);
    void DispatchNextNode();
    void RunAction(const NodePtr& node);
    /// Index of the node in the current list, or -1.
    int IndexOf(const Node* node) const;
    int IndexOf(int actionId) const;

    static inline SimpleIntegerIdGenerator _sActionIdGenerator;

    std::string _name;
    EActionRemovePolicy _removePolicy = EActionRemovePolicy::ON_ALL_ENDED;
    std::vector<NodePtr> _nodes;
    std::unordered_map<ActionGroupKey, std::vector<int>, ActionGroupKey::Hasher> _actionGroups;
    int _nextNode = 0;
    int _numActive = 0;
    EventHandlers<int> _onActionStarted;
    EventHandlers<int> _onActionEnded;
    EventHandlers<> _onAllActionsEnded;
};

} // namespace KorvaEngine
