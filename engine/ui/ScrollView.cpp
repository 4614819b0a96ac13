/*
 * Moves the content by changing its anchored position, from the drag handlers while the pointer
 * holds it and from OnAfterUpdate when it is free. Both ask CalculateOffset how far a move would
 * leave an end of the content inside the view, and that rests on Measure, which puts both
 * rectangles in the viewport's local space. OnDrag does nothing until OnBeginDrag has recorded its
 * start points. Velocity is sampled during the drag and then spent by the coasting and spring
 * steps.
 */
#include "engine/ui/ScrollView.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/UIPoint.h"
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>

namespace Orvel
{
namespace
{
/// A critically damped spring towards target; velocity is carried between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt)
{
    // The floor keeps omega finite when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // True when the step reached or crossed the target from the side it started on; pinning it
    // there prevents an overshoot.
    if ((target - current > 0.0f) == (output > target))
    {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

/// How far content dragged `over` past its end moves: less and less the further it goes.
float RubberDelta(float over, float viewSize)
{
    if (!(viewSize > 0.0f))
        return 0.0f;
    // The result keeps the sign of `over` and approaches viewSize without reaching it, however far
    // the pointer goes.
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0.0f ? -1.0f : 1.0f);
}
} // namespace

ORVEL_REGISTER_TYPE(ScrollView, Component)
{
    type.Field("_content", &ScrollView::_content)
        .Field("_viewport", &ScrollView::_viewport)
        .Field("_horizontal", &ScrollView::_horizontal)
        .Field("_vertical", &ScrollView::_vertical)
        .Field("_movementType", &ScrollView::_movementType)
        .Field("_elasticity", &ScrollView::_elasticity)
        .Field("_inertia", &ScrollView::_inertia)
        .Field("_decelerationRate", &ScrollView::_decelerationRate);
}

UIRect* ScrollView::Content() const { return _content.Get(); }

UIRect* ScrollView::Viewport() const
{
    if (UIRect* v = _viewport.Get())
        return v;
    return GetComponent<UIRect>();
}

void ScrollView::OnCreated() { UIRect::Ensure(gameObject()); }

void ScrollView::OnDisabled()
{
    // Drag events that still arrive are ignored until a new OnBeginDrag.
    _dragging = false;
    _velocity = glm::vec2(0.0f);
}

bool ScrollView::Measure(Span& view, Span& content)
{
    UIRect* viewport = Viewport();
    UIRect* c = Content();
    if (!viewport || !c)
        return false;
    const UIBounds& v = viewport->Rect();
    view = {v.Min(), v.Max()};
    glm::vec3 corners[4];
    c->GetWorldCorners(corners);
    const glm::mat4 toView = viewport->transform().WorldToLocal();
    // All four corners are boxed, not just two, so rotated or scaled content still gives a correct
    // extent.
    content.min = content.max = glm::vec2(toView * glm::vec4(corners[0], 1.0f));
    for (int i = 1; i < 4; ++i)
    {
        const glm::vec2 p(toView * glm::vec4(corners[i], 1.0f));
        content.min = glm::min(content.min, p);
        content.max = glm::max(content.max, p);
    }
    // Content smaller than the view is treated as view-sized, placed by its pivot.
    const glm::vec2 excess = view.Size() - content.Size();
    // With a view of 0 to 300, content at 100 to 300 with pivot 1 becomes 0 to 300 and needs no
    // correction, so short content rests at the top; pivot 0 rests it at the bottom.
    const glm::vec2 pivot = c->Pivot();
    for (int i = 0; i < 2; ++i)
        if (excess[i] > 0.0f)
        {
            content.min[i] -= excess[i] * pivot[i];
            content.max[i] += excess[i] * (1.0f - pivot[i]);
        }
    return true;
}

// Returns what must be added to a move of `delta` so that no gap shows at an end. With a view of 0
// to 300 and content at -200 to 400, a move of 250 puts the left end at 50, so the offset is -50.
// The move is in anchored units, which match the viewport's space when the content is its direct
// child.
glm::vec2 ScrollView::CalculateOffset(const glm::vec2& delta)
{
    glm::vec2 offset(0.0f);
    Span view, content;
    if (_movementType == MovementType::Unrestricted || !Measure(view, content))
        return offset;
    // Measure made the content at least as long as the view, so at most one end per axis can fall
    // short.
    glm::vec2 lo = content.min, hi = content.max;
    if (_horizontal)
    {
        lo.x += delta.x;
        hi.x += delta.x;
        if (lo.x > view.min.x)
            offset.x = view.min.x - lo.x;
        else if (hi.x < view.max.x)
            offset.x = view.max.x - hi.x;
    }
    if (_vertical)
    {
        lo.y += delta.y;
        hi.y += delta.y;
        if (hi.y < view.max.y)
            offset.y = view.max.y - hi.y;
        else if (lo.y > view.min.y)
            offset.y = view.min.y - lo.y;
    }
    return offset;
}

// Axes that are switched off keep their present coordinate, so callers may compute both freely.
void ScrollView::SetContentPosition(glm::vec2 position)
{
    UIRect* c = Content();
    if (!c)
        return;
    const glm::vec2 current = c->AnchoredPosition();
    if (!_horizontal)
        position.x = current.x;
    if (!_vertical)
        position.y = current.y;
    if (position != current)
        c->SetAnchoredPosition(position);
}

std::uint32_t ScrollView::PointerEvents() const
{
    return kInitializePotentialDrag | kBeginDrag | kDrag | kEndDrag;
}

// Stops coasting before a drag begins; the spring back from an end still runs until OnBeginDrag
// sets the flag.
void ScrollView::OnInitializePotentialDrag(PointerEventData&) { _velocity = glm::vec2(0.0f); }

void ScrollView::OnBeginDrag(PointerEventData& data)
{
    UIRect* viewport = Viewport();
    UIRect* c = Content();
    // From where the finger went down, so the content stays under it (the drag threshold is not lost).
    if (!viewport || !c || !UIPoint::ScreenToLocalPoint(*viewport, data.pressPosition, _pointerStart))
        return;
    _contentStart = c->AnchoredPosition();
    _dragging = true;
}

void ScrollView::OnDrag(PointerEventData& data)
{
    UIRect* viewport = Viewport();
    UIRect* c = Content();
    glm::vec2 local;
    if (!_dragging || !viewport || !c || !UIPoint::ScreenToLocalPoint(*viewport, data.position, local))
        return;
    // Computed from the start points rather than step by step, so corrections made on earlier
    // frames do not build up.
    glm::vec2 position = _contentStart + (local - _pointerStart);
    const glm::vec2 offset = CalculateOffset(position - c->AnchoredPosition());
    position += offset;
    // The offset has just put the content exactly at its end; this lets part of the excess back
    // in. A pull of 50 past the end of a 200-unit view shows as about 24.
    if (_movementType == MovementType::Elastic)
    {
        const glm::vec2 viewSize = viewport->CachedRect().Size();
        for (int i = 0; i < 2; ++i)
            if (offset[i] != 0.0f)
                position[i] -= RubberDelta(offset[i], viewSize[i]);
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollView::OnAfterUpdate()
{
    UIRect* c = Content();
    if (!c)
        return;
    const float dt = Time::unscaledDeltaTime();
    const glm::vec2 current = c->AnchoredPosition();
    if (!_dragging && dt > 0.0f)
    {
        // A zero move asks how far out of place the content is already.
        const glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
        if (offset != glm::vec2(0.0f) || _velocity != glm::vec2(0.0f))
        {
            glm::vec2 position = current;
            for (int i = 0; i < 2; ++i)
            {
                // Decided per axis, so one can spring back while the other coasts.
                if (_movementType == MovementType::Elastic && offset[i] != 0.0f)
                {
                    float speed = _velocity[i];
                    position[i] = SmoothDamp(position[i], position[i] + offset[i], speed, _elasticity, dt);
                    _velocity[i] = std::fabs(speed) < 1.0f ? 0.0f : speed;
                }
                else if (_inertia)
                {
                    // The power makes the slowdown independent of frame rate: at 0.135, two
                    // half-second steps of about 0.367 multiply to the same 0.135 as one full
                    // second.
                    _velocity[i] *= std::pow(std::clamp(_decelerationRate, 0.0f, 1.0f), dt);
                    if (std::fabs(_velocity[i]) < 1.0f)
                        _velocity[i] = 0.0f;
                    position[i] += _velocity[i] * dt;
                }
                else
                    _velocity[i] = 0.0f;
            }
            // The planned step is corrected before it is written, so clamped content does not show
            // past its end even for a frame.
            if (_movementType == MovementType::Clamped)
                position += CalculateOffset(position - current);
            SetContentPosition(position);
        }
    }
    const glm::vec2 now = c->AnchoredPosition();
    // Blends in the measured speed to even out jitter: a 0.016 s frame counts for 16 percent, and
    // one of 0.1 s or more replaces the old velocity.
    if (_dragging && _inertia && dt > 0.0f && _hasPrevious)
        _velocity = glm::mix(_velocity, (now - _previousPosition) / dt, std::min(1.0f, dt * 10.0f));
    // Comparing with the last frame catches moves from any source, including the setters. The
    // first run only records a position.
    if (_hasPrevious && now != _previousPosition)
        _onValueChanged.Raise(NormalizedPosition());
    // Stores the position read before the event, so a move made by a handler is reported on the
    // next frame.
    _previousPosition = now;
    _hasPrevious = true;
}

glm::vec2 ScrollView::NormalizedPosition()
{
    Span view, content;
    if (!Measure(view, content))
        return glm::vec2(0.0f);
    glm::vec2 result;
    for (int i = 0; i < 2; ++i)
    {
        const float hidden = content.Size()[i] - view.Size()[i];
        // Nothing is hidden, so there is no length to divide by and the answer is one end or the
        // other.
        if (hidden <= 1e-4f)
            result[i] = view.min[i] > content.min[i] + 1e-3f ? 1.0f : 0.0f;
        else
            result[i] = (view.min[i] - content.min[i]) / hidden;
    }
    return result;
}

void ScrollView::SetNormalizedPosition(const glm::vec2& position)
{
    SetNormalizedAxis(0, position.x);
    SetNormalizedAxis(1, position.y);
}

// The inverse of NormalizedPosition: with a view of 0 to 300 and 600-unit content, 0.5 puts the
// content's low end at -150. It writes directly, so it also moves an axis that dragging cannot,
// and values outside 0 to 1 are not limited here.
void ScrollView::SetNormalizedAxis(int axis, float value)
{
    UIRect* c = Content();
    Span view, content;
    if (!c || !Measure(view, content))
        return;
    const float hidden = content.Size()[axis] - view.Size()[axis];
    const float wantedMin = view.min[axis] - value * hidden;
    glm::vec2 position = c->AnchoredPosition();
    position[axis] += wantedMin - content.min[axis];
    if (position != c->AnchoredPosition())
        c->SetAnchoredPosition(position);
}

} // namespace Orvel
