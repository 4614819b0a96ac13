/*
 * Shows a long list through a limited set of pooled element UIs. OnCreated finds the owner, builds
 * the missing UI parts, starts the pool and measures one of its instances. From then on the scroll
 * position gives the first live index and the viewport size gives the number of live rows; a
 * change of either runs RefreshActiveAllocation, which returns the UIs outside that run to the
 * pool and has the owner fill the missing rows. The content is sized for the full element count,
 * so the scroll range matches the whole list although few rows exist.
 */
#include "ui/lists/ScrollingPooledListBase.h"

#include "core/extensions/ExtensionsScene.h"
#include "core/pools/PrefabPool.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIClipRect.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace KorvaEngine
{

const ScrollingPooledListBase::ActiveElementUI ScrollingPooledListBase::NULL_ACTIVE_ELEMENT_UI{};

ORVEL_REGISTER_TYPE(ScrollingPooledListBase, Orvel::Behaviour)
{
    type.Field("_owner", &ScrollingPooledListBase::_owner)
        .Field("_listElementUIPrefab", &ScrollingPooledListBase::_listElementUIPrefab)
        .Field("_listElementUIPoolSize", &ScrollingPooledListBase::_listElementUIPoolSize)
        .Field("_listPadding", &ScrollingPooledListBase::_listPadding)
        .Field("_listElementSpacing", &ScrollingPooledListBase::_listElementSpacing)
        .Field("_listElementAllocPadding", &ScrollingPooledListBase::_listElementAllocPadding)
        .Field("_scrollRectTrans", &ScrollingPooledListBase::_scrollRectTrans)
        .Field("_contentTrans", &ScrollingPooledListBase::_contentTrans)
        .Field("_scrollRect", &ScrollingPooledListBase::_scrollRect)
        .Field("_listElementUIPool", &ScrollingPooledListBase::_listElementUIPool);
}

namespace
{
// Places a child rectangle with zero local position, no rotation and unit scale.
void PlaceUnder(Orvel::GameObject& child, Orvel::Transform& parent)
{
    child.transform().SetParent(&parent, false);
    child.transform().SetLocalPosition(glm::vec3(0.0f));
    child.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    child.transform().SetLocalScale(glm::vec3(1.0f));
}
} // namespace

void ScrollingPooledListBase::SetOwner(Orvel::Object* owner)
{
    // At most the matching reference is kept: a failed cast gives null, which also clears an
    // earlier owner of the other kind.
    _owner = dynamic_cast<Orvel::GameObject*>(owner);
    _ownerComponent = dynamic_cast<Orvel::Component*>(owner);
    if (owner && !_owner && !_ownerComponent)
        Orvel::LogWarning(std::string(_pLogTag()) + "Owner must be a component or a scene object");
    // Before OnCreated has run, the lookup is left to it.
    if (_ownerInt || _isActiveListMade)
        FindOwner();
}

ScrollingPooledListBase::IOwner* ScrollingPooledListBase::_pOwner() const
{
    // The owner is a component: once it is destroyed the list has no owner.
    return _ownerInt && Orvel::Object::Find(_ownerIntId) ? _ownerInt : nullptr;
}

void ScrollingPooledListBase::SetScrollRect(Orvel::ScrollView* scrollView)
{
    _scrollRect = scrollView;
}

void ScrollingPooledListBase::SetListElementUIPool(PrefabPool* pool)
{
    _listElementUIPool = pool;
}

PrefabPool* ScrollingPooledListBase::_pListElementUIPool() const
{
    return _listElementUIPool.Get();
}

Orvel::ScrollView* ScrollingPooledListBase::_pScrollRect() const
{
    return _scrollRect.Get();
}

// The order matters. The pool puts its instances under the content object, so the UI structure
// comes first, and the element size is read from an instance, so the pool must be started before
// it. _isActiveListMade is set last; until then RefreshActiveAllocation returns without touching
// any entry.
void ScrollingPooledListBase::OnCreated()
{
    FindOwner();
    CreateUIStructure();
    CreateListElementPool();
    InitialiseListElementPool();
    InitialiseListElementSize();
    InitialiseActiveElementUIs();
}

void ScrollingPooledListBase::OnEnabled()
{
    RefreshViewportSize();
    RefreshContentSize();
    RefreshActiveFirst();
    RefreshActiveCountTarget();
    // The setters behind the calls above return early when their value is unchanged, so the rows
    // are brought up to date explicitly here.
    RefreshActiveAllocation();
}

void ScrollingPooledListBase::OnFrameStep()
{
    // Polls for a resized viewport or a moved content. Both paths end early when the resulting
    // value is the same, so a frame without movement leaves the entries alone.
    RefreshViewportSize();
    RefreshActiveFirst();
}

void ScrollingPooledListBase::OnDestroyed()
{
    // A pool handed in from outside can outlive the list, so its UIs are given back rather than
    // left marked as allocated.
    DestroyAllActiveElementUIs();
}

void ScrollingPooledListBase::OnElementCountChanged()
{
    if (_isAllocating)
    {
        // Called from an owner callback under the walk of the live entries: refresh once it is done.
        _isCountChangePending = true;
        return;
    }
    RefreshContentSize();
    RefreshActiveFirst();
    // Needed even when the first index stays the same, because the end of the run may have moved.
    // With a target of 5 and the first index at 0, growing from 3 to 10 elements must add rows 3
    // and 4.
    RefreshActiveAllocation();
}

void ScrollingPooledListBase::FindOwner()
{
    // Cleared first, so that a lookup that finds nothing leaves the list without an owner instead
    // of keeping the old one.
    _ownerInt = nullptr;
    _ownerIntId = {};
    Orvel::Component* found = nullptr;
    if (Orvel::GameObject* object = _owner.Get())
    {
        std::vector<Orvel::Component*> components;
        object->GetComponents(components);
        // The first component that implements IOwner wins; later ones on the same object are
        // ignored.
        for (Orvel::Component* c : components)
            if (dynamic_cast<IOwner*>(c))
            {
                found = c;
                break;
            }
    }
    else if (Orvel::Component* component = _ownerComponent.Get(); dynamic_cast<IOwner*>(component))
    {
        found = component;
    }
    if (found)
    {
        _ownerInt = dynamic_cast<IOwner*>(found);
        // The interface pointer cannot tell whether its component still exists, so the id is kept
        // for _pOwner to look up before it hands the pointer out.
        _ownerIntId = found->Id();
    }
    else if (_owner || _ownerComponent)
    {
        Orvel::LogWarning(std::string(_pLogTag()) + "The owner carries no list owner; the list stays empty");
    }
}

void ScrollingPooledListBase::CreateUIStructure()
{
    Orvel::Scene& scene = gameObject().scene();
    // Parts already assigned are kept and only missing ones are made. The viewport comes first
    // because the content is placed under it and the scroll view is added to its object.
    if (!_scrollRectTrans)
    {
        Orvel::GameObject* viewport = scene.CreateObject("ScrollRect");
        Orvel::UIRect* rect = Orvel::UIRect::Ensure(*viewport);
        PlaceUnder(*viewport, transform());
        rect->SetPivot(VECTOR2_CENTRE);
        // Anchors at opposite corners with zero offsets make the viewport fill the list's own
        // rectangle.
        rect->SetAnchors(VECTOR2_BOTTOM_LEFT, VECTOR2_TOP_RIGHT);
        rect->SetOffsetMin(glm::vec2(0.0f));
        rect->SetOffsetMax(glm::vec2(0.0f));
        _scrollRectTrans = rect;
    }
    if (!_contentTrans)
    {
        Orvel::GameObject* content = scene.CreateObject("Content");
        Orvel::UIRect* rect = Orvel::UIRect::Ensure(*content);
        PlaceUnder(*content, _scrollRectTrans->transform());
        // The content is pinned to the leading edge, top or left, so a change of its length moves
        // only the far end and an anchored position of zero means the start of the list.
        if (IsVertical())
        {
            rect->SetPivot(VECTOR2_TOP);
            rect->SetAnchors(VECTOR2_TOP_LEFT, VECTOR2_TOP_RIGHT);
        }
        else
        {
            rect->SetPivot(VECTOR2_LEFT);
            rect->SetAnchors(VECTOR2_BOTTOM_LEFT, VECTOR2_TOP_LEFT);
        }
        rect->SetOffsetMin(glm::vec2(0.0f));
        rect->SetOffsetMax(glm::vec2(0.0f));
        content->AddComponent<Orvel::Image>()->SetColor(glm::vec4(0.0f));
        _contentTrans = rect;
    }
    if (!_scrollRect)
    {
        Orvel::ScrollView* view = _scrollRectTrans->gameObject().AddComponent<Orvel::ScrollView>();
        view->SetVertical(IsVertical());
        view->SetHorizontal(!IsVertical());
        _scrollRect = view;
    }
    _scrollRect->SetViewport(_scrollRectTrans.Get());
    _scrollRect->SetContent(_contentTrans.Get());
    Extensions::EnsureComponent<Orvel::UIClipRect>(&_scrollRectTrans->gameObject());
}

void ScrollingPooledListBase::CreateListElementPool()
{
    // An assigned pool is used as it is; the settings and the show and hide handlers below apply
    // only to a pool made here.
    if (_listElementUIPool)
        return;
    if (!_contentTrans)
    {
        Orvel::LogError(std::string(_pLogTag()) + "Must create UI structure first");
        return;
    }
    Orvel::GameObject* poolObject = gameObject().scene().CreateObject("ElementPool");
    PlaceUnder(*poolObject, transform());
    PrefabPool* pool = poolObject->AddComponent<PrefabPool>();
    PrefabPool::Settings settings;
    settings._initType = EInitializeType::MANUAL;
    settings._prefabs = {{_listElementUIPrefab, _listElementUIPoolSize}};
    settings._instanceName = "Element";
    settings._instanceContainerOverride = &_contentTrans->gameObject();
    // The two handlers below switch the instances on and off instead, so that a UI with a canvas
    // can be hidden without deactivating its object.
    settings._isEnableDefaultInstanceStateSetting = false;
    settings._isShuffleInstances = false;
    settings._isCreateOffline = false;
    settings._onInstantiateFailed = PrefabPool::EInstantiateFailedPolicy::FAIL;
    pool->_OnSetInstanceStateAllocated().Add([this](Orvel::GameObject* ui) { ShowElementUI(ui); });
    pool->_OnSetInstanceStateFree().Add([this](Orvel::GameObject* ui) { HideElementUI(ui); });
    pool->Configure(settings);
    _listElementUIPool = pool;
}

void ScrollingPooledListBase::InitialiseListElementPool()
{
    // An assigned pool may already be running, in which case it is not started again.
    if (PrefabPool* pool = _listElementUIPool.Get(); pool && !pool->_pIsInitialised())
        pool->Initialize();
}

void ScrollingPooledListBase::InitialiseListElementSize()
{
    // The pool's instances are copies of the template: the first one's rectangle gives the size.
    PrefabPool* pool = _listElementUIPool.Get();
    Orvel::GameObject* sample = nullptr;
    if (pool)
        for (const auto& instance : pool->_pInstances())
            if ((sample = instance.Get()))
                break;
    Orvel::UIRect* rect = sample ? sample->GetComponent<Orvel::UIRect>() : nullptr;
    if (!rect)
    {
        Orvel::LogWarning(std::string(_pLogTag()) +
                          "The element template has no UI rectangle; no element size");
        return;
    }
    const glm::vec2 size = rect->Size();
    const float along = IsVertical() ? size.y : size.x;
    if (along <= 0.0f)
        Orvel::LogWarning(std::string(_pLogTag()) + "The element template's size " + std::to_string(along) +
                          " is not positive; the list is not refreshed");
    // Stored even when it is not positive: the refreshes of content size, first index and count
    // target test for that and return.
    SetListElementSize(along);
}

void ScrollingPooledListBase::InitialiseActiveElementUIs()
{
    _activeElementUIs.clear();
    // Entries are reused in place; room for the whole pool keeps scrolling free of allocation.
    _activeElementUIs.reserve(static_cast<std::size_t>(std::max(_listElementUIPoolSize, 0)) + 1);
    _isActiveListMade = true;
}

int ScrollingPooledListBase::ElementCount() const
{
    IOwner* owner = _pOwner();
    // A missing owner and a negative count both read as an empty list.
    return owner ? std::max(owner->_pElementCount(), 0) : 0;
}

float ScrollingPooledListBase::LeadingPadding() const
{
    // _listPadding is left, right, top, bottom.
    return IsVertical() ? _listPadding[2] : _listPadding[0];
}

// Gives the pitch, the distance from the start of one element to the start of the next, and
// returns false when it cannot be divided by. Spacing may be negative as long as the sum stays
// positive: size 50 and spacing -10 give 40. Since this runs every frame, a bad pitch is logged
// once, and a good one arms the warning again.
bool ScrollingPooledListBase::CheckPitch(float& pitch)
{
    pitch = _listElementSize + _listElementSpacing;
    if (pitch > 0.0f)
    {
        _isPitchWarned = false;
        return true;
    }
    if (!_isPitchWarned)
    {
        Orvel::LogWarning(std::string(_pLogTag()) + "Element size " + std::to_string(_listElementSize) +
                          " plus spacing " + std::to_string(_listElementSpacing) +
                          " is not positive; the list is not refreshed");
        _isPitchWarned = true;
    }
    return false;
}

float ScrollingPooledListBase::_pScrollOffset() const
{
    Orvel::UIRect* content = _contentTrans.Get();
    if (!content)
        return 0.0f;
    const glm::vec2 position = content->AnchoredPosition();
    // Scrolling on moves the content up in a vertical list and left in a horizontal one, so x is
    // negated to make the offset grow in both: x = -120 gives 120.
    return IsVertical() ? position.y : -position.x;
}

void ScrollingPooledListBase::RefreshViewportSize()
{
    Orvel::UIRect* viewport = _scrollRectTrans.Get();
    if (!viewport)
        return;
    const glm::vec2 size = viewport->Size();
    SetViewportSize(IsVertical() ? size.y : size.x);
}

void ScrollingPooledListBase::SetViewportSize(float newSize)
{
    if (newSize == _viewportSize)
        return;
    _viewportSize = newSize;
    RefreshActiveCountTarget();
}

void ScrollingPooledListBase::SetListElementSize(float newSize)
{
    if (newSize == _listElementSize)
        return;
    _listElementSize = newSize;
    RefreshContentSize();
    RefreshActiveCountTarget();
}

void ScrollingPooledListBase::RefreshContentSize()
{
    Orvel::UIRect* content = _contentTrans.Get();
    if (!_pOwner() || !content || _listElementSize <= 0.0f)
        return;
    float pitch = 0.0f;
    if (!CheckPitch(pitch))
        return;
    const float trailing = IsVertical() ? _listPadding[3] : _listPadding[1];
    // Spacing lies only between elements, so the one after the last is taken off. Ten elements of
    // size 50 with spacing 10 and padding 5 at each end give 600 + 5 - 10 + 5 = 600.
    const float length =
        pitch * static_cast<float>(ElementCount()) + LeadingPadding() - _listElementSpacing + trailing;
    // An empty list with a wide spacing would come out negative.
    content->SetSizeWithCurrentAnchors(_pScrollAxis(), std::max(length, 0.0f));
}

void ScrollingPooledListBase::RefreshActiveFirst()
{
    float pitch = 0.0f;
    if (_listElementSize <= 0.0f || !CheckPitch(pitch))
        return;
    // The element whose slot holds the viewport's leading edge; slots start after the leading padding.
    const float slot = std::floor((_pScrollOffset() - LeadingPadding()) / pitch);
    // Clamped while still a float, because converting a value outside the range of int is
    // undefined. Scrolling past an end goes at most one slot beyond it.
    const float clamped = std::clamp(slot, -1.0f, static_cast<float>(ElementCount()));
    // The allocation padding keeps extra rows alive before the visible edge. With offset 200,
    // leading padding 5 and pitch 60 the slot is floor(195 / 60) = 3, and an allocation padding of
    // 1 makes the run start at 2.
    SetActiveFirst(static_cast<int>(clamped) - _listElementAllocPadding);
}

void ScrollingPooledListBase::SetActiveFirst(int n)
{
    // The upper bound is applied last, so an empty list gives -1 and not 0.
    n = std::min(std::max(n, 0), ElementCount() - 1);
    if (n == _activeElementFirst)
        return;
    _activeElementFirst = n;
    RefreshActiveAllocation();
}

void ScrollingPooledListBase::RefreshActiveCountTarget()
{
    float pitch = 0.0f;
    if (_listElementSize <= 0.0f || _viewportSize <= 0.0f || !CheckPitch(pitch))
        return;
    // A viewport starting anywhere inside a slot reaches into at most ceil(viewport / pitch) + 1 slots.
    const double slots = std::min(std::ceil(static_cast<double>(_viewportSize) / pitch), 1.0e6);
    // The allocation padding counts at both ends. A viewport of 300 with pitch 60 needs 5 + 1
    // slots, and a padding of 2 raises that to 10. The cap on slots keeps a tiny pitch from
    // overflowing the conversion to int.
    SetActiveCountTarget(2 * _listElementAllocPadding + static_cast<int>(slots) + 1);
}

void ScrollingPooledListBase::SetActiveCountTarget(int n)
{
    n = std::max(n, 0);
    if (n == _activeElementCountTarget)
        return;
    _activeElementCountTarget = n;
    if (!_isPoolShortWarned && _listElementUIPool && _listElementUIPoolSize < n)
    {
        Orvel::LogWarning(std::string(_pLogTag()) + "The pool of " + std::to_string(_listElementUIPoolSize) +
                          " element UIs is smaller than the " + std::to_string(n) +
                          " the list keeps alive; some rows stay blank");
        _isPoolShortWarned = true;
    }
    RefreshActiveAllocation();
}

// An entry whose object was destroyed elsewhere does not count as live.
bool ScrollingPooledListBase::IsLive(int elementIdx) const
{
    for (const ActiveElementUI& entry : _activeElementUIs)
        if (entry._idx == elementIdx && entry._go)
            return true;
    return false;
}

// Brings the entries in line with the run from first to last in two passes. Entries outside the
// run are released first, so that their UIs are free again when the second pass fills the gaps;
// the other way round, a pool with no spare UI would run dry while scrolling.
void ScrollingPooledListBase::RefreshActiveAllocation()
{
    if (!_pOwner() || !_isActiveListMade || _isAllocating)
        return;
    // The owner's callbacks run inside both passes. A nested walk would change the entries under
    // this one, so the flag turns it away, and OnElementCountChanged holds its refresh over.
    _isAllocating = true;
    const int count = ElementCount();
    const int first = _activeElementFirst;
    // The run is cut at the last element: 20 elements, first 15 and target 8 give min(8, 5) + 15 -
    // 1 = 19. For an empty list first is -1 and last is at most -1, so every row is released and
    // none is made.
    const int last = std::min(_activeElementCountTarget, count - first) + first - 1;
    for (int a = 0; a < static_cast<int>(_activeElementUIs.size()); ++a)
    {
        const ActiveElementUI& entry = _activeElementUIs[a];
        if (entry._idx < 0 && !entry._go)
            continue;
        // An entry whose UI has been destroyed is dropped even inside the run, so that the second
        // pass fills its index again.
        if (entry._idx < first || entry._idx > last || !entry._go)
            DestroyActiveElementUI(a);
    }
    // Every missing index of the run is made (a count change asked for by the owner meanwhile stops the
    // walk; the list refreshes for the new count right after), so a row left blank by a short pool is filled
    // once a UI is free again.
    bool isPoolDry = false;
    for (int i = std::max(first, 0); i <= last && !isPoolDry && !_isCountChangePending; ++i)
    {
        if (IsLive(i))
            continue;
        isPoolDry = !CreateActiveElementUI(i);
    }
    CleanActiveElementUIs();
    _isAllocating = false;
    if (_isCountChangePending)
    {
        // Both flags must be down before the call: with _isAllocating set the change would only be
        // held over again, and with the pending flag set the new fill loop would stop at once.
        _isCountChangePending = false;
        OnElementCountChanged();
    }
}

bool ScrollingPooledListBase::CreateActiveElementUI(int elementIdx)
{
    Orvel::GameObject* ui = AllocateElementUI();
    // False tells the caller that the pool gave nothing, which ends the fill loop.
    if (!ui)
        return false;
    // Placed before the owner is called, so InitialiseElementUI finds the UI at its row's position
    // and size.
    SetActiveElementUITransform(ui, elementIdx);
    if (IOwner* owner = _pOwner())
        owner->InitialiseElementUI(ui, elementIdx);
    AddActiveElementUI(ui, elementIdx);
    return true;
}

void ScrollingPooledListBase::DestroyActiveElementUI(int activeIdx)
{
    const ActiveElementUI entry = _activeElementUIs[activeIdx];
    Orvel::GameObject* ui = entry._go.Get();
    // The owner is told while the UI is still allocated, and only afterwards does it go back to
    // the pool. If the UI no longer exists, both steps are skipped and just the slot is cleared.
    if (ui)
        if (IOwner* owner = _pOwner())
            owner->UninitialiseElementUI(ui, entry._idx);
    RemoveActiveElementUI(activeIdx);
    if (ui)
        FreeElementUI(ui);
}

void ScrollingPooledListBase::DestroyAllActiveElementUIs()
{
    for (int a = 0; a < static_cast<int>(_activeElementUIs.size()); ++a)
        if (_activeElementUIs[a]._go || _activeElementUIs[a]._idx >= 0)
            DestroyActiveElementUI(a);
    CleanActiveElementUIs();
}

void ScrollingPooledListBase::AddActiveElementUI(Orvel::GameObject* elementUI, int elementIdx)
{
    // Slots cleared earlier in the same walk are taken before the vector grows. When the run moves
    // from 2-9 to 3-10, row 10 takes the slot of row 2, so entries are not sorted by index and
    // IsLive has to search them.
    for (ActiveElementUI& entry : _activeElementUIs)
        if (!entry._go && entry._idx < 0)
        {
            entry = {elementUI, elementIdx};
            return;
        }
    _activeElementUIs.push_back({elementUI, elementIdx});
}

void ScrollingPooledListBase::RemoveActiveElementUI(int activeIdx)
{
    // Blanked and not erased, because callers are stepping through the vector by index;
    // CleanActiveElementUIs erases once they are done.
    _activeElementUIs[activeIdx] = NULL_ACTIVE_ELEMENT_UI;
}

void ScrollingPooledListBase::CleanActiveElementUIs()
{
    // Walks backwards, so an erase shifts only entries already visited.
    for (int a = static_cast<int>(_activeElementUIs.size()) - 1; a >= 0; --a)
        if (!_activeElementUIs[a]._go)
            _activeElementUIs.erase(_activeElementUIs.begin() + a);
}

void ScrollingPooledListBase::SetActiveElementUITransform(Orvel::GameObject* elementUI, int elementIdx)
{
    Orvel::UIRect* rect = Orvel::UIRect::Ensure(*elementUI);
    const float pitch = _listElementSize + _listElementSpacing;
    const float size = _listElementSize;
    const float along = pitch * static_cast<float>(elementIdx) + LeadingPadding();
    const glm::vec2 pivot = rect->Pivot();
    // Across the axis the element fills the content, inset by the padding on both sides.
    if (IsVertical())
    {
        const float left = _listPadding[0], right = _listPadding[1];
        // The anchors span the content's width, so this is a difference from that width: paddings
        // of 10 and 20 give -30, a row 30 narrower than the content.
        const float width = -(left + right);
        // The position is that of the pivot, so the pivot's share of the size is worked in to keep
        // the row's top edge at -along for any template pivot. With size 50, pitch 60, leading
        // padding 5 and pivot.y 0.5, row 2 has along = 125 and y = -125 - 25 = -150, covering -125
        // to -175.
        rect->SetPlacement(VECTOR2_TOP_LEFT, VECTOR2_TOP_RIGHT,
                           glm::vec2(left + width * pivot.x, -along - size * (1.0f - pivot.y)),
                           glm::vec2(width, size));
    }
    else
    {
        const float bottom = _listPadding[3], top = _listPadding[2];
        const float height = -(bottom + top);
        // Here positions grow to the right, so the pivot's share is added: along 125, size 50 and
        // pivot.x 0.5 give x = 150.
        rect->SetPlacement(VECTOR2_BOTTOM_LEFT, VECTOR2_TOP_LEFT,
                           glm::vec2(along + size * pivot.x, bottom + height * pivot.y),
                           glm::vec2(size, height));
    }
}

Orvel::GameObject* ScrollingPooledListBase::AllocateElementUI()
{
    PrefabPool* pool = _listElementUIPool.Get();
    return pool ? pool->AllocateFromPool() : nullptr;
}

void ScrollingPooledListBase::FreeElementUI(Orvel::GameObject* elementUI)
{
    if (PrefabPool* pool = _listElementUIPool.Get())
        pool->ReturnToPool(elementUI);
}

void ScrollingPooledListBase::ShowElementUI(Orvel::GameObject* elementUI)
{
    if (!elementUI)
        return;
    // Show and hide must choose by the same test: a UI deactivated as an object would not come
    // back by enabling its canvas.
    if (Orvel::Canvas* canvas = elementUI->GetComponent<Orvel::Canvas>())
        canvas->SetEnabled(true);
    else
        elementUI->SetActive(true);
}

void ScrollingPooledListBase::HideElementUI(Orvel::GameObject* elementUI)
{
    if (!elementUI)
        return;
    if (Orvel::Canvas* canvas = elementUI->GetComponent<Orvel::Canvas>())
        canvas->SetEnabled(false);
    else
        elementUI->SetActive(false);
}

} // namespace KorvaEngine
