#pragma once
// Beside a canvas scaled from a reference resolution: matches the window's width when the window is
// narrower than the reference shape and its height when it is wider, so the whole reference layout
// always fits the screen (a landscape window gets extra room at the sides, a tall one above and below).

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

class CanvasShapeMatch : public Orvel::Behaviour
{
    ORVEL_REFLECT(CanvasShapeMatch)
public:
    /// The match factor for a screen against a reference resolution: 0 (width) or 1 (height).
    static float MatchFor(const glm::vec2& screen, const glm::vec2& reference);

    void OnCreated() override;
    void OnFrameStep() override;

private:
    void Apply();
};
