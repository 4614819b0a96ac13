#pragma once
// Text labels at points of the world, for debugging: a label drawn with Draw lives for exactly the frame
// it was drawn in. Labels come from a pool that grows on demand and is reused frame after frame, so steady
// use allocates nothing. A DebugFloatingTextDisplay component shows the current frame's labels in the GUI
// pass, placed through the main camera. Main thread only.

#include "engine/reflect/TypeRegistry.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace KorvaEngine
{

class DebugFloatingText
{
public:
    struct Label
    {
        glm::vec3 position{0.0f};
        /// Offset in pixels on the screen (x right, y up) from the projected position; the text is centred
        /// on the point so found.
        glm::vec2 screenOffset{0.0f};
        std::string text;
        glm::vec4 colour{1.0f};
        int frame = -1;
    };

    /// A label for the current frame.
    static void Draw(const glm::vec3& position, const glm::vec2& screenOffset, std::string_view text,
                     const glm::vec4& colour = glm::vec4(1.0f));
    /// Labels of the current frame (earlier frames' labels are back in the pool).
    static int _pActiveCount();
    /// Labels made so far (the pool's size).
    static int _pPoolSize();
    /// Calls visit for each label of the current frame.
    template <typename F> static void ForEachActive(F&& visit)
    {
        Release();
        for (int i = 0; i < _activeCount; ++i)
            visit(static_cast<const Label&>(Pool()[static_cast<std::size_t>(i)]));
    }
    /// Empties the pool (tests).
    static void Clear();

private:
    static std::vector<Label>& Pool();
    /// Returns the labels of earlier frames to the pool.
    static void Release();
    static inline int _activeCount = 0;
    static inline int _activeFrame = -1;
};

/// Shows the current frame's floating labels over the game.
class DebugFloatingTextDisplay : public Orvel::Behaviour
{
    ORVEL_REFLECT(DebugFloatingTextDisplay)
public:
    void OnGuiPass() override;
};

} // namespace KorvaEngine
