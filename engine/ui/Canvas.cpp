/*
 * Keeps the list of enabled canvases and fits each root canvas to the screen or to its camera's
 * view. ApplyScreen gathers the inputs, stops if they equal the last applied ones, and otherwise
 * sets the rect's size and then the transform's rotation, scale and position. Nested canvases are
 * left alone. RootsInDrawOrder filters and sorts the list for drawing, and ForceUpdateCanvases
 * walks the result.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/UIComponentLookup.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIWalker.h"
#include "engine/ui/UIWarn.h"
#include "engine/window/Screen.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Orvel
{
namespace
{
// Enabled canvases, not owned: OnEnabled adds the pointer and OnDisabled must remove it before the
// canvas goes away.
std::vector<Canvas*>& Registered()
{
    static std::vector<Canvas*> canvases;
    return canvases;
}

// One buffer reused by each RootsInDrawOrder call, so a returned list holds only until the next
// call.
std::vector<Canvas*>& SortedRoots()
{
    static std::vector<Canvas*> roots;
    return roots;
}

std::uint64_t g_nextRegistration = 1;

// The tolerance grows with the vectors: 0.00001 up to length 1, but 0.01 at length 1000, where
// float rounding is coarser.
bool Near(const glm::vec3& a, const glm::vec3& b)
{
    const glm::vec3 d = glm::abs(a - b);
    const float tolerance = 1e-5f * std::max(1.0f, std::max(glm::length(a), glm::length(b)));
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

// A quaternion and its negation are the same rotation, hence the absolute value of the dot
// product.
bool Near(const glm::quat& a, const glm::quat& b) { return std::fabs(glm::dot(a, b)) >= 1.0f - 1e-7f; }
} // namespace

ORVEL_REGISTER_TYPE(Canvas, Component)
{
    type.Field("_renderMode", &Canvas::_renderMode)
        .Field("_camera", &Canvas::_camera)
        .Field("_planeDistance", &Canvas::_planeDistance)
        .Field("_scaleMode", &Canvas::_scaleMode)
        .Field("_referenceResolution", &Canvas::_referenceResolution)
        .Field("_matchWidthOrHeight", &Canvas::_matchWidthOrHeight)
        .Field("_scaleFactor", &Canvas::_scaleFactor)
        .Field("_sortingOrder", &Canvas::_sortingOrder);
}

void Canvas::OnCreated()
{
    UIRect* rect = UIRect::Ensure(gameObject());
    rect->parts().canvas = this;
    _rect = rect;
}

void Canvas::OnEnabled()
{
    // A fresh number at each enabling, so a canvas that is switched off and on again sorts after
    // others of equal sorting order.
    _registrationOrder = g_nextRegistration++;
    Registered().push_back(this);
    if (IsRoot())
        ApplyScreen();
}

void Canvas::OnDisabled()
{
    auto& all = Registered();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Canvas::OnDestroyed()
{
    _destroyed = true;
    // Harmless if the canvas was already disabled: removing a pointer that is not in the list
    // changes nothing.
    OnDisabled();
    // Cleared only if the rect still points to this canvas, so another canvas's entry is kept.
    if (UIRect* rect = _rect.Get(); rect && rect->parts().canvas == this)
        rect->parts().canvas = nullptr;
}

UIRect* Canvas::Rect() const { return _rect.Get(); }

bool Canvas::IsRoot() const
{
    // The answer is cached against the transform's version, which saves climbing the parents on
    // each call.
    const unsigned version = transform().Version();
    if (_rootChecked && _rootCheckedVersion == version)
        return _isRoot;
    _isRoot = true;
    // A canvas on any ancestor makes this one nested; whether that ancestor is enabled is not
    // checked here.
    for (const Transform* t = transform().Parent(); t && _isRoot; t = t->Parent())
        if (FindExactComponent<Canvas>(t->gameObject()))
            _isRoot = false;
    _rootChecked = true;
    _rootCheckedVersion = version;
    return _isRoot;
}

bool Canvas::SameAsApplied(const Applied& n) const
{
    const Applied& a = _applied;
    if (!a.valid || a.transformVersion != n.transformVersion || a.screen != n.screen || a.camera != n.camera ||
        a.mode != n.mode || a.scaleMode != n.scaleMode || a.reference != n.reference || a.match != n.match ||
        a.scaleFactor != n.scaleFactor || a.planeDistance != n.planeDistance)
        return false;
    // Without a camera the view was not used for placement, so its fields are not compared.
    if (!n.camera)
        return true;
    const UICameraView &x = a.view, &y = n.view;
    return x.position == y.position && x.rotation == y.rotation && x.fieldOfView == y.fieldOfView &&
           x.orthographic == y.orthographic && x.orthographicSize == y.orthographicSize &&
           x.nearClip == y.nearClip && x.pixelOrigin == y.pixelOrigin && x.pixelSize == y.pixelSize;
}

bool Canvas::GetCameraView(UICameraView& out) const
{
    // False means "treat as overlay", both for the other render modes and for a camera that cannot
    // be resolved.
    if (_renderMode != RenderMode::CameraPlane)
        return false;
    if (UICameraView::Resolve(_camera.Get(), out))
        return true;
    // Warned once per canvas; the flag is not part of the canvas's observable state.
    UIWarnOnce(const_cast<Canvas*>(this)->_warnedCamera,
               "[Canvas] '" + gameObject().Name() +
                   "' is drawn in front of a camera but has none; drawn as a screen overlay");
    return false;
}

float Canvas::ComputeScale(const glm::vec2& screen)
{
    if (_scaleMode == ScaleMode::ConstantPixelSize)
        return _scaleFactor > 0.0f ? _scaleFactor : 1.0f;
    if (!(_referenceResolution.x > 0.0f) || !(_referenceResolution.y > 0.0f))
    {
        UIWarnOnce(_warnedReference, "[Canvas] '" + gameObject().Name() + "' has a reference resolution of " +
                                         UINumber(_referenceResolution.x) + " x " +
                                         UINumber(_referenceResolution.y) + "; scaled by 1 instead");
        return 1.0f;
    }
    // Blending the logarithms treats doubling and halving evenly. With a reference of 800 x 600
    // and a screen of 1600 x 600 they are 1 and 0: match 0 gives scale 2, match 1 gives 1, and
    // match 0.5 gives about 1.41.
    const float logWidth = std::log2(screen.x / _referenceResolution.x);
    const float logHeight = std::log2(screen.y / _referenceResolution.y);
    const float match = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::ApplyScreen()
{
    UIRect* rect = _rect.Get();
    if (!rect || !IsRoot())
        return;
    Transform& t = transform();
    Applied next;
    next.valid = true;
    next.camera = GetCameraView(next.view);
    const UICameraView& view = next.view;
    const bool camera = next.camera;
    // At least one pixel each way, so that an empty camera view leads to no logarithm of zero or
    // division by zero below.
    const glm::vec2 screen = camera ? glm::max(view.pixelSize, glm::vec2(1.0f))
                                    : glm::vec2(static_cast<float>(Screen::Width()),
                                                static_cast<float>(Screen::Height()));
    next.transformVersion = t.Version();
    next.screen = screen;
    next.mode = _renderMode;
    next.scaleMode = _scaleMode;
    next.reference = _referenceResolution;
    next.match = _matchWidthOrHeight;
    next.scaleFactor = _scaleFactor;
    next.planeDistance = _planeDistance;
    // The transform's version is among the inputs, so moving the canvas from outside makes the
    // placement run again.
    if (SameAsApplied(next))
        return;
    const float scale = ComputeScale(screen);
    // Size in layout units: a 1600 x 600 screen at scale 2 gives 800 x 300.
    const glm::vec2 size = screen / scale;
    rect->SetDrivenSize(size);
    _appliedScale = scale;

    glm::vec3 position;
    glm::quat rotation;
    float unit;
    if (camera)
    {
        float distance = _planeDistance;
        if (!(distance > 0.0f))
        {
            UIWarnOnce(_warnedPlane, "[Canvas] '" + gameObject().Name() + "' has a plane distance of " +
                                         UINumber(distance) + "; placed at " + UINumber(view.nearClip));
            distance = std::max(view.nearClip, 0.001f);
        }
        // Height visible to the camera at that distance. A 60 degree view at distance 10 sees
        // about 11.55 world units, so a canvas 600 units high gets a scale of about 0.019. An
        // orthographic view has the same height at any distance.
        const float worldHeight =
            view.orthographic ? 2.0f * view.orthographicSize
                              : 2.0f * distance * std::tan(glm::radians(view.fieldOfView) * 0.5f);
        position = view.position + view.Forward() * distance;
        rotation = view.rotation;
        unit = worldHeight / size.y;
    }
    else
    {
        // For an overlay one world unit is one pixel: a 1920 x 1080 screen puts the canvas at
        // (960, 540, 0).
        position = glm::vec3(screen * 0.5f, 0.0f);
        rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        unit = scale;
    }
    if (!Near(t.Rotation(), rotation))
        t.SetRotation(rotation);
    // Dividing by the parent's scale cancels it: a unit of 2 under a parent scaled by 4 needs a
    // local scale of 0.5. An axis with zero parent scale keeps the plain unit, as it cannot be
    // divided.
    const glm::vec3 parentScale = t.Parent() ? t.Parent()->LossyScale() : glm::vec3(1.0f);
    glm::vec3 localScale(unit);
    for (int i = 0; i < 3; ++i)
        if (parentScale[i] != 0.0f)
            localScale[i] = unit / parentScale[i];
    if (!Near(t.LocalScale(), localScale))
        t.SetLocalScale(localScale);
    if (!Near(t.Position(), position))
        t.SetPosition(position);
    // Read again after the writes above; with the earlier version, the canvas's own changes would
    // look like outside ones at the next call.
    next.transformVersion = t.Version();
    _applied = next;
}

const std::vector<Canvas*>& Canvas::RootsInDrawOrder()
{
    auto& roots = SortedRoots();
    roots.clear();
    for (Canvas* c : Registered())
        if (c->IsActiveAndEnabled() && c->IsRoot())
            roots.push_back(c);
    // Insertion sort: stable, in place, and the list is short.
    auto key = [](const Canvas* c) {
        // Canvases with a working camera come first and overlays after them, whatever their
        // sorting order: (0, 5, 2) precedes (1, -3, 1). The registration number settles ties.
        UICameraView unused;
        const int overlay = c->GetCameraView(unused) ? 0 : 1;
        return std::make_tuple(overlay, c->_sortingOrder, c->_registrationOrder);
    };
    for (std::size_t i = 1; i < roots.size(); ++i)
        for (std::size_t j = i; j > 0 && key(roots[j]) < key(roots[j - 1]); --j)
            std::swap(roots[j], roots[j - 1]);
    return roots;
}

void Canvas::ForceUpdateCanvases()
{
    // The visitor is empty because only the walk itself is wanted. The loop runs over the shared
    // buffer, so RootsInDrawOrder must not be called again until it ends.
    for (Canvas* canvas : RootsInDrawOrder())
        UIWalker::Walk(*canvas, [](UIRect&, const UINodeState&) {});
}

} // namespace Orvel
