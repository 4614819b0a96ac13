// Feeds arbitrary bytes to the scene-file loader: any input must give either a loaded scene or one error
// line, and never a crash, a leak or undefined behaviour.

#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/runtime/Engine.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
// A component with one field of each kind the loader decodes.
class FuzzTarget : public Orvel::Behaviour
{
    ORVEL_REFLECT(FuzzTarget)
public:
    bool flag = false;
    int count = 0;
    unsigned char small = 0;
    float speed = 0.0f;
    std::string label;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 colour{1.0f};
    glm::quat turn{1, 0, 0, 0};
    std::vector<int> list;
    Orvel::Ref<Orvel::GameObject> target;
    Orvel::Ref<FuzzTarget> peer;
    void Poke() {}
};

ORVEL_REGISTER_TYPE(FuzzTarget, Orvel::Behaviour)
{
    type.Field("flag", &FuzzTarget::flag)
        .Field("count", &FuzzTarget::count)
        .Field("small", &FuzzTarget::small)
        .Field("speed", &FuzzTarget::speed)
        .Field("label", &FuzzTarget::label)
        .Field("size", &FuzzTarget::size)
        .Field("offset", &FuzzTarget::offset)
        .Field("colour", &FuzzTarget::colour)
        .Field("turn", &FuzzTarget::turn)
        .Field("list", &FuzzTarget::list)
        .Field("target", &FuzzTarget::target)
        .Field("peer", &FuzzTarget::peer)
        .Method("Poke", &FuzzTarget::Poke);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = []
    {
        Orvel::LogSettings::SetEchoToStderr(false);
        return true;
    }();
    (void)quiet;
    Orvel::Engine engine;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_discarded())
    {
        engine.scene().LoadJson(json, "fuzz.json", Orvel::LoadMode::Single);
        engine.Step(1.0f / 60.0f);
    }
    return 0;
}
