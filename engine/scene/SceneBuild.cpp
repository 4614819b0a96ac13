/*
 * Turns scene JSON into staged objects a few pieces at a time and then hands them to the scene.
 * Begin checks the outer shape, each Step compiles and builds top-level objects in file order, and
 * one last piece sets the fields once all of them exist. The status guards the order of calls:
 * Building turns into Built or Failed, and only a Built build can be applied. Until Apply the
 * build must destroy what it made; afterwards the scene has it.
 */
#include "engine/scene/SceneBuild.h"

#include "engine/core/Log.h"
#include "engine/scene/ObjectTreeBuilder.h"

#include <algorithm>

namespace Orvel
{
std::unique_ptr<SceneBuild> SceneBuild::Begin(Scene& scene, nlohmann::json json, std::string fileName,
                                              LoadMode mode, Settings settings)
{
    if (!json.is_object() || !json.contains("objects") || !json["objects"].is_array())
    {
        LogError(fileName + ": a scene file is an object with an \"objects\" array");
        return nullptr;
    }
    return std::unique_ptr<SceneBuild>(
        new SceneBuild(scene, std::move(json), std::move(fileName), mode, settings));
}

SceneBuild::SceneBuild(Scene& scene, nlohmann::json json, std::string fileName, LoadMode mode,
                       Settings settings)
    : _scene(scene), _json(std::move(json)), _fileName(std::move(fileName)), _mode(mode), _settings(settings)
{
    // With 0 or less, Step would build nothing and the status would stay Building forever.
    _settings.piecesPerStep = std::max(1, _settings.piecesPerStep);
    _total = _json["objects"].size();
    _descriptions.reserve(_total);
    _builder = std::make_unique<ObjectTreeBuilder>(_scene, _fileName);
}

SceneBuild::~SceneBuild()
{
    if (_status == Status::Building || _status == Status::Built)
        Abandon();
}

float SceneBuild::Progress() const
{
    // With 3 objects there are 4 pieces, so Progress gives 0.75 when all objects are built but no
    // field is set. The extra piece also keeps the divisor above zero for an empty file.
    switch (_status)
    {
    case Status::Built:
    case Status::Ended:
        return 1.0f;
    case Status::Failed:
        return 0.0f;
    case Status::Building:
        break;
    }
    // One piece per top-level object and one for the fields: 1 is reached only by the last.
    return static_cast<float>(_next) / static_cast<float>(_total + 1);
}

SceneBuild::Status SceneBuild::Step()
{
    // Stops early once the status changes: 2 objects with 4 pieces per step take three rounds and
    // end as Built.
    for (int i = 0; i < _settings.piecesPerStep && _status == Status::Building; ++i)
        if (!BuildPiece())
            Fail();
    return _status;
}

bool SceneBuild::BuildPiece()
{
    if (_next < _total)
    {
        // Allocated on its own so that its address stays the same when _descriptions takes it
        // over; the builder keeps pointing into it until the fields are set.
        auto description = std::make_unique<ObjectSpec>();
        std::string err;
        if (!CompileObjectSpec(_json["objects"][_next], "", *description, err))
        {
            LogError(_fileName + ": " + err);
            return false;
        }
        _builder->BuildRoot(*description);
        _descriptions.push_back(std::move(description));
        ++_next;
        return true;
    }
    if (!_builder->SetFields())
        return false;
    _status = Status::Built;
    return true;
}

void SceneBuild::Fail()
{
    // The builder goes first, while the descriptions it points into still exist.
    _builder->DestroyBuilt();
    _descriptions.clear();
    _status = Status::Failed;
}

bool SceneBuild::Apply()
{
    if (_status != Status::Built)
        return false;
    // Set before any hook runs, so a second Apply, an Abandon or the destructor called from a hook
    // leaves the handed-over objects alone.
    _status = Status::Ended;
    // Taken out first: the hooks that run in the scene's apply may destroy this build's owner.
    std::vector<Ref<GameObject>> roots = _builder->Roots();
    std::vector<Ref<GameObject>> created = _builder->Created();
    Scene& scene = _scene;
    const std::string fileName = _fileName;
    const LoadMode mode = _mode;
    scene.ApplyBuilt(mode, fileName, std::move(roots), std::move(created));
    return true;
}

void SceneBuild::Abandon()
{
    if (_status == Status::Ended)
        return;
    _builder->DestroyBuilt();
    _descriptions.clear();
    _status = Status::Ended;
}
} // namespace Orvel
