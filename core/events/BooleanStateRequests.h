#pragma once
// One boolean owned by many requesters: each source asks for a state with a priority, the highest
// priority wins (ties that disagree are settled by ResolveConflict, by default the default state), and
// the winner is pushed to the owner through its setter only when it differs from the owner's state.
// Main thread only; the setter may call back into this object.

#include "core/events/RequestSource.h"

#include <functional>
#include <list>
#include <string>

namespace KorvaEngine
{

class BooleanStateRequests
{
public:
    /// Which fields make two requests the same request (bit flags).
    enum class ERequestField : unsigned
    {
        NONE = 0,
        SOURCE = 1,
        PRIORITY = 2,
        STATE = 4,
        DEFAULT_ID_FIELDS = SOURCE,
    };

    using DSetState = std::function<void(bool state)>;
    using DGetState = std::function<bool()>;
    using DOnWrongState = std::function<void(bool desiredState)>;
    using DForEachRequest = std::function<void(const RequestSource& source, int priority, bool state)>;

    struct Request
    {
        RequestSource _source;
        int _priority = 0;
        bool _state = false;
        /// Tells requests apart while the list is walked (given when the request is added).
        unsigned _serial = 0;
    };

    /// A named object to use as a request source.
    class Context
    {
    public:
        Context() = default;
        explicit Context(std::string name) : _name(std::move(name)) {}
        const std::string& ToString() const { return _name; }

    private:
        std::string _name = "Anon";
    };

    static constexpr const char* LOG_TAG = "[BooleanStateRequests] ";
    static constexpr int DEFAULT_PRIORITY = 0;

    /// Stores the callbacks and the default state, then refreshes the owner.
    BooleanStateRequests(DSetState setState, DGetState getState, bool defaultState,
                         ERequestField requestIdFields = ERequestField::DEFAULT_ID_FIELDS);
    virtual ~BooleanStateRequests() = default;
    BooleanStateRequests(const BooleanStateRequests&) = delete;
    BooleanStateRequests& operator=(const BooleanStateRequests&) = delete;

    // Requests

    /// Adds or updates (wantRequest true) or removes (false) the request of a source, then refreshes. Adding
    /// with a none source is refused with an error line.
    void RequestState(bool wantRequest, const RequestSource& source, int priority, bool wantState);
    /// Changes the state used when nothing is requested (and for conflicts), then refreshes.
    void SetDefaultState(bool defaultState);
    /// Drops every request, then refreshes.
    void Clear();
    /// Same as Clear.
    void ResetState();
    /// Calls action with each request's source, priority and state, in the order they were made. The
    /// action may add or remove requests: those it removes are not visited afterwards, those it adds are
    /// not visited in this walk.
    void ForEachStateRequest(const DForEachRequest& action) const;

    // State

    /// Pushes the desired state to the owner when it differs from the owner's state.
    void RefreshState();
    /// The winning state; requests whose source is gone are dropped on the way (and, unless isRefreshing,
    /// the owner refreshed).
    bool GetDesiredState(bool isRefreshing = false);
    /// Calls onWrongState with the desired state when it differs from the owner's state.
    void CheckState(const DOnWrongState& onWrongState, bool isRefreshing = false);

    bool _pDefaultState() const { return _defaultState; }
    std::size_t _pRequestCount() const { return _requests.size(); }

protected:
    /// The state to use when the requests at the top priority disagree.
    virtual bool ResolveConflict(int priority);

private:
    bool HasField(ERequestField field) const;
    std::list<Request>::iterator FindRequest(const RequestSource& source, int priority, bool state);
    bool IsOwnerInState(bool state) const;
    void ApplyState(bool state);

    DSetState _setState;
    DGetState _getState;
    bool _defaultState = false;
    ERequestField _requestIdFields = ERequestField::DEFAULT_ID_FIELDS;
    std::list<Request> _requests;
    unsigned _nextSerial = 1;
    // Stands in for the owner's state when no getter was given: the state last pushed.
    bool _lastAppliedState = false;
    bool _hasAppliedState = false;
};

constexpr BooleanStateRequests::ERequestField operator|(BooleanStateRequests::ERequestField a,
                                                        BooleanStateRequests::ERequestField b)
{
    return static_cast<BooleanStateRequests::ERequestField>(static_cast<unsigned>(a) |
                                                            static_cast<unsigned>(b));
}

} // namespace KorvaEngine
