#pragma once
// Group settings for a UI subtree: an alpha that multiplies down the tree, and whether the controls
// below are interactable and whether the graphics below take pointer hits. A group that ignores its
// parent groups starts the chain afresh. A switched-off group has no effect.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

namespace Orvel
{
class UIRect;

class CanvasGroup final : public Component
{
    ORVEL_REFLECT(CanvasGroup)
public:
    float Alpha() const { return _alpha; }
    /// Sets the alpha, clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

    bool IsBeingDestroyed() const { return _destroyed; }

    /// The alpha of an object's subtree: the product of the enabled groups on it and above it.
    static float EffectiveAlpha(const GameObject& object);
    /// Whether the groups on and above an object let its controls be used.
    static bool GroupsAllowInteraction(const GameObject& object);
    /// The same, from an object's rectangle (quicker: the rectangles know their groups).
    static bool GroupsAllowInteraction(const UIRect& rect);

    void OnCreated() override;
    void OnDestroyed() override;

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
    Ref<UIRect> _rect;
    bool _destroyed = false;
};

} // namespace Orvel
