#pragma once
// One level of the game: the ordered zone templates played one after another. Written in scene files
// as {"_zones": ["templates/zones/zone_a.json", ...]}.

#include "engine/assets/Template.h"
#include "engine/reflect/FieldCodec.h"

#include <vector>

struct Level
{
    /// Zone templates in play order; each root carries a Zone component.
    std::vector<Orvel::TemplateRef> _zones;
};

template <> struct Orvel::FieldCodec<Level>
{
    static std::string Name() { return "Level"; }
    static bool Decode(const nlohmann::json& v, Level& out, LoadContext& context, std::string& err);
    static nlohmann::json Encode(const Level& v);
};
