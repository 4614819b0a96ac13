// Feeds arbitrary bytes to the scene-bundle reader and the scene-list reader: any input must give a
// bundle (whose scenes then load or fail with one error line) or be refused, and never crash, leak or
// show undefined behaviour.

#include "engine/assets/SceneBundle.h"
#include "engine/assets/SceneList.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = []
    {
        Orvel::LogSettings::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string err;
    (void)Orvel::SceneList::PathIn(text, "game", err);
    const auto bundle = Orvel::SceneBundle::Parse(text, "fuzz.assetbundle");
    if (!bundle)
        return 0;
    Orvel::Engine engine;
    bundle->InstallTemplates();
    for (const std::string& name : bundle->SceneNames())
        engine.scene().LoadJson(*bundle->Scene(name), "fuzz.assetbundle:" + name, Orvel::LoadMode::Additive);
    engine.Step(1.0f / 60.0f);
    Orvel::TemplateAsset::ClearCache();
    return 0;
}
