#pragma once
// A scrolling list of equal-sized element UIs that keeps only the visible elements (plus a margin) alive.
// The data lives with an owner that says how many elements there are and fills or clears one element's
// UI when asked. The list builds its viewport, content, scroll view and element pool when they are not
// set up, and every frame works out from the scroll offset which element indices must be live,
// recycling the UIs that scrolled out of range. Subclasses only choose the scroll axis.
//
// Set the fields before the list's object first becomes active (a list added in code goes on an
// inactive object); the structure and the pool are built when the component is created.

#include "engine/assets/Template.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/UIRect.h"

#include <glm/glm.hpp>

#include <vector>

namespace Orvel
{
class GameObject;
class ScrollView;
} // namespace Orvel

namespace KorvaEngine
{
class PrefabPool;

class ScrollingPooledListBase : public Orvel::Behaviour
{
    ORVEL_REFLECT(ScrollingPooledListBase)
public:
    /// The list's data: the element count and the filling and clearing of one element's UI.
    class IOwner
    {
    public:
        virtual ~IOwner() = default;
        virtual int _pElementCount() const = 0;
        /// The UI has been placed for the index and is about to be recorded as live.
        virtual void InitialiseElementUI(Orvel::GameObject* elementUI, int elementIdx) = 0;
        /// The UI is about to go back to the pool.
        virtual void UninitialiseElementUI(Orvel::GameObject* elementUI, int elementIdx) = 0;
    };

    /// One live element UI and its element index; (none, -1) marks an empty entry.
    struct ActiveElementUI
    {
        Orvel::Ref<Orvel::GameObject> _go;
        int _idx = -1;
    };

    static const ActiveElementUI NULL_ACTIVE_ELEMENT_UI;
    static constexpr glm::vec2 VECTOR2_CENTRE{0.5f, 0.5f};
    static constexpr glm::vec2 VECTOR2_BOTTOM_LEFT{0.0f, 0.0f};
    static constexpr glm::vec2 VECTOR2_LEFT{0.0f, 0.5f};
    static constexpr glm::vec2 VECTOR2_TOP_LEFT{0.0f, 1.0f};
    static constexpr glm::vec2 VECTOR2_TOP{0.5f, 1.0f};
    static constexpr glm::vec2 VECTOR2_TOP_RIGHT{1.0f, 1.0f};
    static constexpr const char* LOG_TAG = "[ScrollingPooledListBase] ";

    /// The owner calls this whenever its element count changes.
    void OnElementCountChanged();

    Orvel::ScrollView* _pScrollRect() const;
    virtual Orvel::UIRect::Axis _pScrollAxis() const = 0;
    virtual const char* _pLogTag() const { return LOG_TAG; }

    // Set-up, before creation (scene files set the same fields).
    /// A component implementing IOwner, or a scene object carrying one.
    void SetOwner(Orvel::Object* owner);
    void SetListElementUIPrefab(const Orvel::TemplateRef& prefab) { _listElementUIPrefab = prefab; }
    void SetListElementUIPoolSize(int size) { _listElementUIPoolSize = size; }
    /// Left, right, top, bottom.
    void SetListPadding(const glm::vec4& padding) { _listPadding = padding; }
    void SetListElementSpacing(float spacing) { _listElementSpacing = spacing; }
    void SetListElementAllocPadding(int padding) { _listElementAllocPadding = padding; }
    void SetScrollRectTrans(Orvel::UIRect* viewport) { _scrollRectTrans = viewport; }
    void SetContentTrans(Orvel::UIRect* content) { _contentTrans = content; }
    void SetScrollRect(Orvel::ScrollView* scrollView);
    void SetListElementUIPool(PrefabPool* pool);

    // Sizes, for callers that know them better than the rectangles.
    void SetListElementSize(float newSize);
    void SetViewportSize(float newSize);

    // State
    IOwner* _pOwner() const;
    Orvel::UIRect* _pViewport() const { return _scrollRectTrans.Get(); }
    Orvel::UIRect* _pContent() const { return _contentTrans.Get(); }
    PrefabPool* _pListElementUIPool() const;
    const std::vector<ActiveElementUI>& _pActiveElementUIs() const { return _activeElementUIs; }
    float _pViewportSize() const { return _viewportSize; }
    float _pListElementSize() const { return _listElementSize; }
    int _pActiveElementFirst() const { return _activeElementFirst; }
    int _pActiveElementCountTarget() const { return _activeElementCountTarget; }
    /// The scroll offset along the axis; it grows toward later elements.
    float _pScrollOffset() const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnFrameStep() override;
    void OnDestroyed() override;

private:
    void FindOwner();
    void CreateUIStructure();
    void CreateListElementPool();
    void InitialiseListElementPool();
    void InitialiseListElementSize();
    void InitialiseActiveElementUIs();
    void RefreshViewportSize();
    void RefreshContentSize();
    void RefreshActiveFirst();
    void RefreshActiveCountTarget();
    void RefreshActiveAllocation();
    void SetActiveFirst(int n);
    void SetActiveCountTarget(int n);
    /// False when the pool had no UI to give.
    bool CreateActiveElementUI(int elementIdx);
    void DestroyActiveElementUI(int activeIdx);
    void DestroyAllActiveElementUIs();
    void AddActiveElementUI(Orvel::GameObject* elementUI, int elementIdx);
    void RemoveActiveElementUI(int activeIdx);
    void CleanActiveElementUIs();
    void SetActiveElementUITransform(Orvel::GameObject* elementUI, int elementIdx);
    Orvel::GameObject* AllocateElementUI();
    void FreeElementUI(Orvel::GameObject* elementUI);
    void ShowElementUI(Orvel::GameObject* elementUI);
    void HideElementUI(Orvel::GameObject* elementUI);

    bool IsVertical() const { return _pScrollAxis() == Orvel::UIRect::Axis::Vertical; }
    int ElementCount() const;
    /// Element size plus spacing; false (with one warning line per bad value) when it is not positive.
    bool CheckPitch(float& pitch);
    bool IsLive(int elementIdx) const;
    float LeadingPadding() const;

    // Scene-editor settings
    Orvel::Ref<Orvel::GameObject> _owner;
    Orvel::TemplateRef _listElementUIPrefab;
    int _listElementUIPoolSize = 0;
    glm::vec4 _listPadding{0.0f};
    float _listElementSpacing = 0.0f;
    int _listElementAllocPadding = 0;
    Orvel::Ref<Orvel::UIRect> _scrollRectTrans;
    Orvel::Ref<Orvel::UIRect> _contentTrans;
    Orvel::Ref<Orvel::ScrollView> _scrollRect;
    Orvel::Ref<PrefabPool> _listElementUIPool;

    // Run-time state
    // An owner given in code as a component (the scene field names an object).
    Orvel::Ref<Orvel::Component> _ownerComponent;
    IOwner* _ownerInt = nullptr;
    Orvel::ObjectId _ownerIntId{};
    std::vector<ActiveElementUI> _activeElementUIs;
    bool _isActiveListMade = false;
    float _viewportSize = 0.0f;
    float _listElementSize = 0.0f;
    int _activeElementFirst = -1;
    int _activeElementCountTarget = 0;
    bool _isAllocating = false;
    bool _isCountChangePending = false;
    bool _isPitchWarned = false;
    bool _isPoolShortWarned = false;
};

} // namespace KorvaEngine
