#pragma once
// Where objects are drawn, when that differs from where they are. The physics world moves dynamic bodies
// in fixed steps; between two steps it sets, for each moving body, a world-space correction that takes
// the body's last stepped pose to the pose interpolated between its last two steps. Renderers draw a
// transform, and everything below it, through that correction; game code keeps reading the transform,
// which stays the physics truth. A correction holds only while its transform keeps the version it was
// made for, so a transform written after it is drawn where it was written. Main thread only; the table
// keeps its storage from frame to frame.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace Orvel
{
class Transform;

class DrawPoses
{
public:
    /// Drops every correction (the physics world does so before it sets a frame's).
    static void Clear();
    /// Draws root and its descendants moved by correction while root's transform still has its current
    /// version. A second correction for the same root replaces the first.
    static void Set(const Transform& root, const glm::mat4& correction);

    /// The world matrix t is drawn with: its own, moved by the correction of its nearest corrected
    /// ancestor (itself included), if any.
    static glm::mat4 WorldMatrix(const Transform& t);
    /// The world position t is drawn at.
    static glm::vec3 Position(const Transform& t);
    /// The world rotation t is drawn with.
    static glm::quat Rotation(const Transform& t);
    /// The correction that applies to t (identity when none does).
    static glm::mat4 Correction(const Transform& t);
    /// Corrections standing (for tests and statistics).
    static int Count();

private:
    /// The correction that applies to t, or null.
    static const glm::mat4* CorrectionFor(const Transform& t);
};

} // namespace Orvel
