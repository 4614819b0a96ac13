/*
 * Works out one winning boolean from a list of requests and hands it to the owner's setter.
 * Changes to the list or the default go on to RefreshState, which runs through CheckState and
 * GetDesiredState and reaches ApplyState only when the owner is not already in the winning state.
 * Requests whose source is gone are not noticed at once: they are dropped the next time the winner
 * is worked out. Setters and actions can call back in here, so members are brought up to date
 * before outside code runs.
 */
#include "core/events/BooleanStateRequests.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace KorvaEngine
{

BooleanStateRequests::BooleanStateRequests(DSetState setState, DGetState getState, bool defaultState,
                                           ERequestField requestIdFields)
    : _setState(std::move(setState)), _getState(std::move(getState)), _defaultState(defaultState),
      _requestIdFields(requestIdFields)
{
    if (!_setState || !_getState)
        Orvel::LogWarning(std::string(LOG_TAG) + "Created without a " + (!_setState ? "setter" : "getter") +
                          "; the state is only tracked here");
    // The setter can run before the constructor returns, so whatever it captures must be ready by
    // then. With no requests yet, the state pushed is the default.
    RefreshState();
}

void BooleanStateRequests::RequestState(bool wantRequest, const RequestSource& source, int priority,
                                        bool wantState)
{
    if (wantRequest)
    {
        if (source.IsNone())
        {
            Orvel::LogError(std::string(LOG_TAG) + "Can not add request with null source!");
            return;
        }
        // The id fields decide between update and add. With SOURCE alone, a source that asked for
        // true at priority 1 and then asks for false at priority 5 still has one entry, now false
        // at 5; with SOURCE and PRIORITY it would have two.
        auto it = FindRequest(source, priority, wantState);
        if (it == _requests.end())
        {
            // New requests go to the end, so list order is the order of adding; an update keeps
            // its place and serial.
            _requests.push_back(Request{source, priority, wantState, _nextSerial++});
        }
        else
        {
            const bool changed =
                !(it->_source == source) || it->_priority != priority || it->_state != wantState;
            // Always take the new source: an address reused by a new requester must track the new one.
            it->_source = source;
            it->_priority = priority;
            it->_state = wantState;
            // An identical repeat ends here, without a refresh or a setter call.
            if (!changed)
                return;
        }
        RefreshState();
        return;
    }

    if (source.IsNone())
        Orvel::LogWarning(std::string(LOG_TAG) + "Removing request with null source!");
    // A none source still goes through the search: when SOURCE is not an id field, priority or
    // state alone can find the request to remove.
    auto it = FindRequest(source, priority, wantState);
    if (it == _requests.end())
        return;
    _requests.erase(it);
    RefreshState();
}

void BooleanStateRequests::SetDefaultState(bool defaultState)
{
    _defaultState = defaultState;
    RefreshState();
}

void BooleanStateRequests::Clear()
{
    _requests.clear();
    RefreshState();
}

void BooleanStateRequests::ResetState()
{
    Clear();
}

void BooleanStateRequests::ForEachStateRequest(const DForEachRequest& action) const
{
    if (!action)
        return;
    // The action may change the list: walk the serials it held at the start, and look each up again.
    std::vector<unsigned> serials;
    serials.reserve(_requests.size());
    for (const Request& request : _requests)
        serials.push_back(request._serial);
    for (unsigned serial : serials)
    {
        const auto it = std::find_if(_requests.begin(), _requests.end(),
                                     [serial](const Request& r) { return r._serial == serial; });
        // An earlier call of the action removed this request.
        if (it == _requests.end())
            continue;
        // Copies: the action may remove this very request while it runs.
        const RequestSource source = it->_source;
        action(source, it->_priority, it->_state);
    }
}

void BooleanStateRequests::RefreshState()
{
    // Passing true stops GetDesiredState from starting a second refresh inside this one when it
    // drops gone requests.
    CheckState([this](bool state) { ApplyState(state); }, true);
}

// Finds the highest priority in one pass and remembers whether its requests disagree. With true at
// 1, false at 5 and true at 5 the conflict flag is set; a further true at 7 clears it and wins
// outright.
bool BooleanStateRequests::GetDesiredState(bool isRefreshing)
{
    if (_requests.empty())
        return _defaultState;

    // Starts below every int so that the first live request always becomes the best.
    std::int64_t bestPriority = std::numeric_limits<std::int64_t>::min();
    bool bestState = _defaultState;
    bool isConflict = false;
    bool removedAny = false;
    for (auto it = _requests.begin(); it != _requests.end();)
    {
        // Checked before the comparison, so a gone source can neither win nor cause a conflict.
        if (it->_source.IsGone())
        {
            it = _requests.erase(it);
            removedAny = true;
            continue;
        }
        if (it->_priority > bestPriority)
        {
            bestPriority = it->_priority;
            bestState = it->_state;
            isConflict = false;
        }
        else if (it->_priority == bestPriority && it->_state != bestState)
        {
            isConflict = true;
        }
        ++it;
    }

    bool desired = _requests.empty() ? _defaultState : bestState;
    // A conflict needs two live requests, so bestPriority holds a real int here and the cast loses
    // nothing.
    if (isConflict)
        desired = ResolveConflict(static_cast<int>(bestPriority));
    // The result is already settled, so a setter that changes requests during this refresh does
    // not alter what this call returns.
    if (removedAny && !isRefreshing)
        RefreshState();
    return desired;
}

void BooleanStateRequests::CheckState(const DOnWrongState& onWrongState, bool isRefreshing)
{
    // Unless isRefreshing, this call may itself refresh the owner, so the owner's state is
    // compared only afterwards.
    const bool desired = GetDesiredState(isRefreshing);
    if (!IsOwnerInState(desired) && onWrongState)
        onWrongState(desired);
}

bool BooleanStateRequests::ResolveConflict(int /*priority*/)
{
    return _defaultState;
}

bool BooleanStateRequests::HasField(ERequestField field) const
{
    return (static_cast<unsigned>(_requestIdFields) & static_cast<unsigned>(field)) != 0;
}

// Returns the first request that agrees on every id field. With NONE nothing is compared and the
// first entry matches, so all requesters share a single entry.
std::list<BooleanStateRequests::Request>::iterator
BooleanStateRequests::FindRequest(const RequestSource& source, int priority, bool state)
{
    for (auto it = _requests.begin(); it != _requests.end(); ++it)
    {
        if (HasField(ERequestField::SOURCE) && !(it->_source == source))
            continue;
        if (HasField(ERequestField::PRIORITY) && it->_priority != priority)
            continue;
        if (HasField(ERequestField::STATE) && it->_state != state)
            continue;
        return it;
    }
    return _requests.end();
}

bool BooleanStateRequests::IsOwnerInState(bool state) const
{
    if (_getState)
        return _getState() == state;
    // Without a getter the owner is in the state last pushed (in none before the first push).
    return _hasAppliedState && _lastAppliedState == state;
}

void BooleanStateRequests::ApplyState(bool state)
{
    // Recorded before the setter runs: without a getter, a setter that calls back in would
    // otherwise find the old state and be pushed the same value again.
    _lastAppliedState = state;
    _hasAppliedState = true;
    if (_setState)
        _setState(state);
}

} // namespace KorvaEngine
