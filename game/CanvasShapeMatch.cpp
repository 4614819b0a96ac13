/*
 * Sets the canvas match factor at creation and again on each frame step, so a resized window is
 * picked up without any resize event.
 */
#include "game/CanvasShapeMatch.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/window/Screen.h"

ORVEL_REGISTER_PLAIN_TYPE(CanvasShapeMatch, Orvel::Behaviour);

float CanvasShapeMatch::MatchFor(const glm::vec2& screen, const glm::vec2& reference)
{
    // The negated tests also send NaN to the neutral 0.5. A 1920x1080 screen against a 1080x1920
    // reference compares 3686400 with 1166400 and yields 1.
    if (!(screen.x > 0.0f) || !(screen.y > 0.0f) || !(reference.x > 0.0f) || !(reference.y > 0.0f))
        return 0.5f;
    // Wider than the reference: the height is the tighter side.
    return screen.x * reference.y > reference.x * screen.y ? 1.0f : 0.0f;
}

void CanvasShapeMatch::OnCreated()
{
    Apply();
}

void CanvasShapeMatch::OnFrameStep()
{
    Apply();
}

void CanvasShapeMatch::Apply()
{
    Orvel::Canvas* canvas = gameObject().GetComponent<Orvel::Canvas>();
    if (!canvas)
        return;
    const glm::vec2 screen(static_cast<float>(Orvel::Screen::Width()),
                           static_cast<float>(Orvel::Screen::Height()));
    canvas->SetMatchWidthOrHeight(MatchFor(screen, canvas->ReferenceResolution()));
}
