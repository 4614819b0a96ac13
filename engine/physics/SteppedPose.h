#pragma once
// The poses an object had at the ends of its last two physics steps, between which it is drawn while the
// next step is due (physics internals: rigid bodies and step interpolators keep one each).

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Orvel
{

struct SteppedPose
{
    /// A step ended at this pose. A jump farther than teleportDistance, or one after Snap(), starts the
    /// drawn motion afresh there (a teleport is not motion to draw).
    void Advance(const glm::vec3& position, const glm::quat& rotation, float teleportDistance)
    {
        const bool jump = snap || glm::length(position - toPosition) > teleportDistance;
        fromPosition = jump ? position : toPosition;
        fromRotation = jump ? rotation : toRotation;
        toPosition = position;
        toRotation = rotation;
        snap = false;
    }
    /// Standing still: drawn where the last step left it.
    void Hold()
    {
        fromPosition = toPosition;
        fromRotation = toRotation;
    }
    /// The next step starts the drawn motion afresh.
    void Snap() { snap = true; }
    bool Moving() const { return fromPosition != toPosition || fromRotation != toRotation; }
    /// The world-space change that takes the last step's pose to the one drawn at this fraction of the
    /// way from the step before.
    glm::mat4 Correction(float along) const
    {
        const glm::vec3 position = glm::mix(fromPosition, toPosition, along);
        const glm::quat rotation = glm::slerp(fromRotation, toRotation, along);
        const glm::mat4 drawn = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
        const glm::mat4 stepped = glm::translate(glm::mat4(1.0f), toPosition) * glm::mat4_cast(toRotation);
        return drawn * glm::inverse(stepped);
    }

    glm::vec3 fromPosition{0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 toPosition{0.0f};
    glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool snap = true;
};

} // namespace Orvel
