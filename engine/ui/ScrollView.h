#pragma once
// Lets the pointer drag a content rectangle inside a viewport rectangle (the viewport clips it when it
// carries a UIClipRect). The content keeps moving after release with inertia and, when dragged past its
// ends, stretches elastically and springs back (or stops at the ends when clamped). Scroll positions
// are also given as a normalized position per axis: 0 shows the left or bottom end, 1 the right or top
// end. The content should be a child of the viewport. Motion runs on the unscaled clock, after the
// frame's updates.

#include "engine/core/Event.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIBounds.h"
#include "engine/ui/UIPointerHandler.h"

#include <glm/glm.hpp>

namespace Orvel
{
class UIRect;

class ScrollView : public Component, public UIPointerHandler
{
    ORVEL_REFLECT(ScrollView)
public:
    enum class MovementType
    {
        Unrestricted = 0,
        Elastic = 1,
        Clamped = 2,
    };

    UIRect* Content() const;
    void SetContent(UIRect* content) { _content = content; }
    /// The viewport: the set one, or the scroll view's own rectangle.
    UIRect* Viewport() const;
    void SetViewport(UIRect* viewport) { _viewport = viewport; }
    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool on) { _horizontal = on; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool on) { _vertical = on; }
    MovementType Movement() const { return _movementType; }
    void SetMovement(MovementType type) { _movementType = type; }
    /// Seconds the content takes to spring back (about).
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float seconds) { _elasticity = seconds; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool on) { _inertia = on; }
    /// The fraction of velocity left after one second of coasting.
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float rate) { _decelerationRate = rate; }

    /// Content units per second.
    const glm::vec2& Velocity() const { return _velocity; }
    void SetVelocity(const glm::vec2& velocity) { _velocity = velocity; }
    void StopMovement() { _velocity = glm::vec2(0.0f); }
    bool IsDragging() const { return _dragging; }

    glm::vec2 NormalizedPosition();
    void SetNormalizedPosition(const glm::vec2& position);
    float HorizontalNormalizedPosition() { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(0, value); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(1, value); }
    /// Raised with the normalized position when the content has moved (checked after each frame).
    Event<glm::vec2>& OnValueChanged() { return _onValueChanged; }

    std::uint32_t PointerEvents() const override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

    void OnCreated() override;
    void OnDisabled() override;
    void OnAfterUpdate() override;

private:
    struct Span
    {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 Size() const { return max - min; }
    };
    bool Measure(Span& view, Span& content);
    glm::vec2 CalculateOffset(const glm::vec2& delta);
    void SetContentPosition(glm::vec2 position);
    void SetNormalizedAxis(int axis, float value);

    Ref<UIRect> _content;
    Ref<UIRect> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;

    glm::vec2 _velocity{0.0f};
    bool _dragging = false;
    glm::vec2 _pointerStart{0.0f};
    glm::vec2 _contentStart{0.0f};
    glm::vec2 _previousPosition{0.0f};
    bool _hasPrevious = false;
    Event<glm::vec2> _onValueChanged;
};

template <> struct EnumNames<ScrollView::MovementType>
{
    static constexpr bool kDefined = true;
    static std::vector<std::pair<ScrollView::MovementType, std::string>> Names()
    {
        return {{ScrollView::MovementType::Unrestricted, "Unrestricted"},
                {ScrollView::MovementType::Elastic, "Elastic"},
                {ScrollView::MovementType::Clamped, "Clamped"}};
    }
};

} // namespace Orvel
