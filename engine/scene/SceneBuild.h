#pragma once
// A scene file built in pieces, over several frames: each Step compiles and builds a bounded number of
// its top-level objects, staged (inactive: no created, enabled or first-active hook runs), and the last
// piece sets every field. Once Built, Apply hands the objects to the scene as a whole-file load would:
// a Single load destroys the objects that are not kept at that point (at the end of the frame when
// called from component code), then the new objects are activated in creation order.
//
// Abandoning the build, or destroying it before Apply, destroys every object it made: no part of the
// file is left in the scene. A failure (a bad object, a field that cannot be set, an object of the
// build destroyed by someone else meanwhile) logs one error line and does the same.
//
// Steps run no component code, so they may be called from anywhere; Apply runs the new objects' hooks,
// which may destroy whatever holds the build: hold it somewhere they cannot reach while it runs (the
// build is spent once Apply starts).

#include "engine/assets/ObjectSpec.h"
#include "engine/scene/Scene.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Orvel
{
class ObjectTreeBuilder;

class SceneBuild
{
public:
    enum class Status
    {
        Building,
        /// Every object is built and every field set: ready for Apply.
        Built,
        Failed,
        /// Applied or abandoned.
        Ended,
    };

    struct Settings
    {
        /// Pieces per Step: one top-level object each, and one more for setting the fields (at least 1).
        int piecesPerStep = 4;
    };

    /// A build of scene JSON; null with one error line (naming fileName) when json is not a scene file.
    static std::unique_ptr<SceneBuild> Begin(Scene& scene, nlohmann::json json, std::string fileName,
                                             LoadMode mode, Settings settings);
    static std::unique_ptr<SceneBuild> Begin(Scene& scene, nlohmann::json json, std::string fileName,
                                             LoadMode mode)
    {
        return Begin(scene, std::move(json), std::move(fileName), mode, Settings{});
    }
    ~SceneBuild();
    SceneBuild(const SceneBuild&) = delete;
    SceneBuild& operator=(const SceneBuild&) = delete;

    /// Builds the next pieces; the status after them.
    Status Step();
    /// Applies a Built build to the scene; false (doing nothing) when it is not Built.
    bool Apply();
    /// Destroys what was built; the build is Ended.
    void Abandon();

    Status GetStatus() const { return _status; }
    /// The share of the pieces done, 0..1; 1 only once the build is Built (or applied).
    float Progress() const;
    const std::string& FileName() const { return _fileName; }

private:
    SceneBuild(Scene& scene, nlohmann::json json, std::string fileName, LoadMode mode, Settings settings);
    /// Builds one piece; false when the build failed.
    bool BuildPiece();
    void Fail();

    Scene& _scene;
    nlohmann::json _json;
    std::string _fileName;
    LoadMode _mode;
    Settings _settings;
    Status _status = Status::Building;
    std::size_t _total = 0;
    std::size_t _next = 0;
    /// The compiled objects, kept for the builder (it points into them) until the build ends.
    std::vector<std::unique_ptr<ObjectSpec>> _descriptions;
    std::unique_ptr<ObjectTreeBuilder> _builder;
};
} // namespace Orvel
