#pragma once
// The root surface of a UI: its rectangle covers the screen (or the view of a UI camera) and its
// children are drawn over the 3D view, later siblings in front. The canvas is scaled from a reference
// resolution so a layout made for one screen fits another: the scale is a blend (in log space) of the
// width and height ratios, by the match factor (0 = match width, 1 = match height). Root canvases are
// drawn in order of mode (camera canvases first, overlays on top), then sorting order, then creation.
// A canvas under another canvas is part of its parent's drawing; switching it off hides its subtree.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/UICameraView.h"

#include <glm/glm.hpp>
#include <vector>

namespace Orvel
{
class UIRect;

class Canvas final : public Component
{
    ORVEL_REFLECT(Canvas)
public:
    enum class RenderMode
    {
        /// World units are screen pixels; drawn over everything.
        ScreenOverlay = 0,
        /// Placed in front of a UI camera at the plane distance, filling its view.
        CameraPlane = 1,
    };
    enum class ScaleMode
    {
        /// Canvas units are pixels times the constant scale factor.
        ConstantPixelSize = 0,
        /// Scaled from the reference resolution by the match factor.
        ScaleWithScreenSize = 1,
    };

    RenderMode Mode() const { return _renderMode; }
    void SetMode(RenderMode mode) { _renderMode = mode; }
    GameObject* CameraObject() const { return _camera.Get(); }
    void SetCameraObject(GameObject* camera) { _camera = camera; }
    float PlaneDistance() const { return _planeDistance; }
    void SetPlaneDistance(float distance) { _planeDistance = distance; }
    ScaleMode Scaling() const { return _scaleMode; }
    void SetScaling(ScaleMode mode) { _scaleMode = mode; }
    const glm::vec2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const glm::vec2& resolution) { _referenceResolution = resolution; }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    /// Screen pixels per canvas unit (the applied scale).
    float ScaleFactor() const { return _appliedScale; }
    /// No canvas above this one (checked again whenever the canvas's transform or an ancestor's changes,
    /// which re-parenting does).
    bool IsRoot() const;
    /// The camera view this canvas is drawn through; false for an overlay (or a camera canvas without
    /// a camera, which is drawn as an overlay).
    bool GetCameraView(UICameraView& out) const;
    UIRect* Rect() const;
    bool IsBeingDestroyed() const { return _destroyed; }

    /// Fits the canvas to the screen (size, scale, placement); cheap when nothing changed.
    void ApplyScreen();

    /// Enabled root canvases in draw order (back to front). The list is reused: read it before the
    /// next call and do not enable or disable canvases while walking it.
    static const std::vector<Canvas*>& RootsInDrawOrder();
    /// Brings every root canvas up to date (screen size, layout groups, rectangles), as a frame does.
    static void ForceUpdateCanvases();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    float ComputeScale(const glm::vec2& screen);

    RenderMode _renderMode = RenderMode::ScreenOverlay;
    Ref<GameObject> _camera;
    float _planeDistance = 100.0f;
    ScaleMode _scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 _referenceResolution{1080.0f, 1920.0f};
    float _matchWidthOrHeight = 0.0f;
    float _scaleFactor = 1.0f;
    int _sortingOrder = 0;

    /// What the last ApplyScreen worked from; the same inputs again change nothing.
    struct Applied
    {
        bool valid = false;
        unsigned transformVersion = 0;
        glm::vec2 screen{0.0f};
        bool camera = false;
        UICameraView view;
        RenderMode mode = RenderMode::ScreenOverlay;
        ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
        glm::vec2 reference{0.0f};
        float match = 0.0f, scaleFactor = 0.0f, planeDistance = 0.0f;
    };
    bool SameAsApplied(const Applied& next) const;

    Ref<UIRect> _rect;
    float _appliedScale = 1.0f;
    Applied _applied;
    mutable unsigned _rootCheckedVersion = 0;
    mutable bool _rootChecked = false;
    mutable bool _isRoot = true;
    std::uint64_t _registrationOrder = 0;
    bool _destroyed = false;
    bool _warnedReference = false;
    bool _warnedCamera = false;
    bool _warnedPlane = false;
};

template <> struct EnumNames<Canvas::RenderMode>
{
    static constexpr bool kDefined = true;
    static std::vector<std::pair<Canvas::RenderMode, std::string>> Names()
    {
        return {{Canvas::RenderMode::ScreenOverlay, "ScreenOverlay"}, {Canvas::RenderMode::CameraPlane, "CameraPlane"}};
    }
};

template <> struct EnumNames<Canvas::ScaleMode>
{
    static constexpr bool kDefined = true;
    static std::vector<std::pair<Canvas::ScaleMode, std::string>> Names()
    {
        return {{Canvas::ScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                {Canvas::ScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"}};
    }
};

} // namespace Orvel
