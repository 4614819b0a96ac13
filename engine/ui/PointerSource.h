#pragma once
// Where the UI event system reads the primary pointer each frame: the input device (InputPointerSource)
// or anything else that fills a sample (a tool, a test).

#include <glm/glm.hpp>

namespace Orvel
{

struct PointerSample
{
    bool held = false;
    /// Went down this frame / went up this frame (both in one frame is a tap).
    bool pressed = false;
    bool released = false;
    /// Pixels from the bottom-left corner.
    glm::vec2 position{0.0f};
};

class PointerSource
{
public:
    virtual ~PointerSource() = default;
    /// This frame's pointer.
    virtual PointerSample Read() = 0;
};

} // namespace Orvel
