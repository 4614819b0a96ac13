#pragma once
// The physics settings of a project: gravity, the fixed step, the solver, sleeping and which layers do
// not collide. Read from a JSON settings file in the assets folder (settings/physics.json):
//   {"gravity": [0, -9.81, 0], "fixedDeltaTime": 0.02, "solverIterations": 10,
//    "sleepLinearVelocity": 0.1, "sleepAngularVelocity": 0.1, "sleepTime": 0.5, "kinematicTeleportDistance":
//    5, "maximumStepsPerFrame": 5, "ignoreCollisions": [[8, 9]]}
// Every key is optional; a missing key keeps the default.

#include <glm/glm.hpp>

#include <string>
#include <utility>
#include <vector>

namespace Orvel
{

struct PhysicsSettings
{
    /// The asset path of the project's settings file, read when a PhysicsWorld is attached.
    static constexpr const char* kProjectFile = "settings/physics.json";

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Seconds of one physics step given to the engine's clock; 0 keeps the engine's own.
    float fixedDeltaTime = 0.0f;
    /// Most physics steps one frame runs, given to the engine's clock; 0 keeps the engine's own.
    int maximumStepsPerFrame = 0;
    int solverIterations = 10;
    /// A body slower than both thresholds (units and radians per second) for sleepTime seconds falls
    /// asleep (and costs nothing until something touches it or game code writes to it).
    float sleepLinearVelocity = 0.1f;
    float sleepAngularVelocity = 0.1f;
    float sleepTime = 0.5f;
    /// A kinematic body whose transform jumps farther than this in one step is teleported there
    /// instead of swept (it then pushes nothing on its way).
    float kinematicTeleportDistance = 5.0f;
    /// Pairs of layers (0-31) whose objects pass through each other.
    std::vector<std::pair<int, int>> ignoreCollisions;

    /// Reads a settings file; false with one error line (and out unchanged) when it is missing or bad.
    static bool Load(const std::string& assetPath, PhysicsSettings& out);
    /// Reads settings JSON text; false with one error line naming fileName when it is bad.
    static bool Parse(const std::string& text, const std::string& fileName, PhysicsSettings& out);
};

} // namespace Orvel
