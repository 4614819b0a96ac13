/*
 * Keeps the actions in one list split by _nextNode: nodes before it have been dispatched, nodes
 * from it onward are still to be dispatched. Adding places a node in the second part, and the
 * DoActions forms move the boundary forward one node at a time through DispatchNextNode and
 * RunAction. Starting, completing and cancelling all pass through ChangeState, which keeps
 * _numActive in step, raises the events and applies the remove policy. Callbacks can change the
 * list at nearly any point, so nodes are held by shared pointer and indices are looked up again
 * after a callback.
 */
#include "core/action_queue/ActionQueue.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

namespace KorvaEngine
{

const char* ActionQueue::StateName(EActionState state)
{
    switch (state)
    {
    case EActionState::NULL_STATE:
        return "NULL";
    case EActionState::WAITING:
        return "WAITING";
    case EActionState::ACTIVE:
        return "ACTIVE";
    case EActionState::COMPLETE:
        return "COMPLETE";
    case EActionState::CANCELLED:
        return "CANCELLED";
    }
    return "UNKNOWN";
}

ActionQueue::ActionQueue(std::string name) : _name(std::move(name))
{
    Reset();
}

// An action still running when this is called is not stopped; RunAction later notices that its
// node is no longer listed and leaves it alone.
void ActionQueue::Reset()
{
    _nodes = {};
    _actionGroups = {};
    _nextNode = 0;
    _numActive = 0;
}

/* ADDING AND RUNNING */

int ActionQueue::AddAction(Action action, const OnActionAdded& onActionAdded, bool isAsyncAction,
                           const std::string& name, const std::optional<ActionGroupKey>& groupId,
                           EActionStart start)
{
    if (!action)
        return -1;
    auto node = std::make_shared<Node>();
    node->_actionId = _sActionIdGenerator._pNew();
    node->_action = std::move(action);
    node->_isAsync = isAsyncAction;
    node->_name = name.empty() ? UNNAMED_ACTION : name;
    // The id is saved because node is moved into the list below, yet the callback, the search and
    // the return value still need it.
    const int id = node->_actionId;
    if (groupId)
        _actionGroups[*groupId].push_back(id);
    node->_state = EActionState::WAITING;
    if (start == EActionStart::LAST)
        _nodes.push_back(std::move(node));
    else
        _nodes.insert(_nodes.begin() + _nextNode, std::move(node));
    if (onActionAdded)
        onActionAdded(id);
    if (start == EActionStart::NOW)
    {
        // The added-callback may have queued other actions ahead of this one (or run the queue): start
        // this node by its id, moving it to the front of the waiting ones when it is still waiting there.
        const int index = IndexOf(id);
        // An index below _nextNode means the node was already dispatched, or is gone (-1), so
        // there is nothing left to start.
        if (index >= _nextNode)
        {
            // Moves one node forward and keeps the order of the rest: with _nextNode 1 and index
            // 3, [a, b, c, n] becomes [a, n, b, c].
            std::rotate(_nodes.begin() + _nextNode, _nodes.begin() + index, _nodes.begin() + index + 1);
            DispatchNextNode();
        }
    }
    return id;
}

void ActionQueue::DoActions(const NextActionCondition& isNextActionAllowed)
{
    while (_pIsNextAction())
    {
        if (isNextActionAllowed && !isNextActionAllowed())
            return;
        DispatchNextNode();
    }
}

void ActionQueue::DoActions(int maxActions)
{
    // Starts from the running count and then rises by one per dispatch, whatever becomes of the
    // action. With 1 running and maxActions 3, the checks 1 < 3 and 2 < 3 pass and 3 < 3 stops, so
    // two nodes are dispatched.
    int counter = _numActive;
    DoActions(
        [&counter, maxActions]
        {
            const bool allowed = counter < maxActions;
            ++counter;
            return allowed;
        });
}

void ActionQueue::DoActions(double maxSeconds, const SystemSeconds& getSystemSeconds)
{
    if (!getSystemSeconds)
    {
        Orvel::LogError(_pLogTag() + "DoActions needs a clock");
        return;
    }
    const double startTime = getSystemSeconds();
    // The comparison is strict, so a budget of 0 starts nothing.
    DoActions([&] { return getSystemSeconds() - startTime < maxSeconds; });
}

void ActionQueue::OnActionComplete(int actionId)
{
    const int index = IndexOf(actionId);
    if (index < 0)
    {
        Orvel::LogWarning(_pLogTag() + "Failed to find action " + std::to_string(actionId));
        return;
    }
    const NodePtr node = _nodes[static_cast<std::size_t>(index)];
    // A late completion of a cancelled action is expected and passes silently; one for an action
    // that is still waiting or already complete is logged as an error.
    if (node->_state == EActionState::ACTIVE)
        ChangeState(node, EActionState::COMPLETE);
    else if (node->_state != EActionState::CANCELLED)
        Orvel::LogError(_pLogTag() + "Unexpected action state: " + StateName(node->_state));
}

// The caller must have checked that a node is left, since the index is used unchecked.
void ActionQueue::DispatchNextNode()
{
    const NodePtr node = _nodes[static_cast<std::size_t>(_nextNode)];
    // Advances before the action runs, so a nested DoActions call goes on with the following node
    // instead of starting this one twice, and the last action can find the queue empty when it
    // ends.
    ++_nextNode;
    if (!node)
    {
        Orvel::LogError(_pLogTag() + "Null node!");
        return;
    }
    switch (node->_state)
    {
    case EActionState::WAITING:
        RunAction(node);
        break;
    // Cancelling does not always take a waiting node out of the list; such a node is passed over
    // here.
    case EActionState::CANCELLED:
        break;
    default:
        Orvel::LogError(_pLogTag() + "Unexpected action state: " + StateName(node->_state));
        break;
    }
}

void ActionQueue::RunAction(const NodePtr& node)
{
    ChangeState(node, EActionState::ACTIVE);
    if (node->_state != EActionState::ACTIVE)
        return; // a started-handler ended it
    // The callable is taken out for the call, so completing, cancelling or resetting from inside it
    // (which releases the node's action) never destroys the callable that is running.
    Action action = std::move(node->_action);
    node->_action = nullptr;
    action();
    // The action may have ended itself, or reset the queue (the node is then no longer listed).
    if (node->_state != EActionState::ACTIVE || IndexOf(node.get()) < 0)
        return;
    if (node->_isAsync)
        node->_action = std::move(action); // held until the action ends
    else
        ChangeState(node, EActionState::COMPLETE);
}

// Counters, state and the action's release are settled before the events are raised, so handlers
// see the queue as it is after the change. Asking for the state a node already has does nothing,
// which keeps its event from being raised twice in a row.
void ActionQueue::ChangeState(const NodePtr& node, EActionState state)
{
    if (node->_state == state)
        return;
    if (node->_state == EActionState::ACTIVE)
        --_numActive;
    node->_state = state;
    if (state == EActionState::ACTIVE)
    {
        ++_numActive;
        _onActionStarted.Raise(node->_actionId);
        return;
    }
    if (state != EActionState::COMPLETE && state != EActionState::CANCELLED)
        return;
    node->_action = nullptr;
    _onActionEnded.Raise(node->_actionId);
    if (_pIsAllActionsEnded())
    {
        _onAllActionsEnded.Raise();
        // A handler may have queued new actions; those must not be reset away.
        if (_removePolicy == EActionRemovePolicy::ON_ALL_ENDED && _pIsAllActionsEnded())
            Reset();
    }
    if (_removePolicy == EActionRemovePolicy::ON_ONE_ENDED)
    {
        // Searched only now, because the handlers above may have shifted or removed the node.
        const int index = IndexOf(node.get());
        if (index >= 0)
        {
            _nodes.erase(_nodes.begin() + index);
            // Removing a dispatched node shifts the boundary: with _nextNode 3 and index 1, the
            // next node to run now sits at 2. Without this it would be skipped.
            if (index < _nextNode)
                --_nextNode;
        }
    }
}

/* CANCELLING */

void ActionQueue::CancelAction(int actionId)
{
    const int index = IndexOf(actionId);
    if (index < 0)
        return;
    const NodePtr node = _nodes[static_cast<std::size_t>(index)];
    ChangeState(node, EActionState::CANCELLED);
}

void ActionQueue::CancelActions(const ActionGroupKey& groupId)
{
    const auto it = _actionGroups.find(groupId);
    if (it == _actionGroups.end())
        return;
    // Ended-handlers may add to the group or reset the queue while it is walked.
    const std::vector<int> ids = it->second;
    for (const int id : ids)
        CancelAction(id);
}

/* QUERIES */

bool ActionQueue::IsAllActionsEnded(const std::optional<ActionGroupKey>& groupId) const
{
    if (!groupId)
        return _pIsAllActionsEnded();
    const auto it = _actionGroups.find(*groupId);
    // A group that was never used, or was dropped by Reset, counts as ended.
    if (it == _actionGroups.end())
        return true;
    for (const int id : it->second)
    {
        const Node* node = FindNode(id);
        // An id whose node has left the queue finds nothing and also counts as ended.
        if (node && node->_state != EActionState::COMPLETE && node->_state != EActionState::CANCELLED)
            return false;
    }
    return true;
}

// The pointer is borrowed from the list, so it should not be kept across calls that can remove
// nodes.
const ActionQueue::Node* ActionQueue::FindNode(int actionId) const
{
    const int index = IndexOf(actionId);
    return index < 0 ? nullptr : _nodes[static_cast<std::size_t>(index)].get();
}

// Compares addresses, which tells RunAction and ChangeState whether a node they still hold is
// listed. Their shared pointer keeps the address from being reused meanwhile.
int ActionQueue::IndexOf(const Node* node) const
{
    for (std::size_t i = 0; i < _nodes.size(); ++i)
    {
        if (_nodes[i].get() == node)
            return static_cast<int>(i);
    }
    return -1;
}

int ActionQueue::IndexOf(int actionId) const
{
    for (std::size_t i = 0; i < _nodes.size(); ++i)
    {
        if (_nodes[i] && _nodes[i]->_actionId == actionId)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace KorvaEngine
