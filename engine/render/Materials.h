#pragma once
// The material library: every assets/materials/*.json file, read the first time a material is asked
// for (and again when the assets folder changes), found by the "name" in the file (or the file name
// without extension). A file looks like {"name": "Ball Normal", "color": [1, 0.8, 0.1], "shader": "Lit"}.

#include "engine/render/Material.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Orvel
{

class Materials
{
public:
    /// The shared material of this name; null with one error line when there is none.
    static std::shared_ptr<Material> Find(std::string_view name);
    /// As Find, without the error line.
    static std::shared_ptr<Material> TryFind(std::string_view name);
    /// Adds (or replaces) a shared material made in code.
    static void Add(std::shared_ptr<Material> material);
    /// The names of the known materials, sorted.
    static std::vector<std::string> Names();
    /// The material renderers use when they have none: white and lit.
    static std::shared_ptr<Material> Default();
    /// Forgets the library; the next Find reads the folder again (renderers keep their materials).
    static void ClearCache();
};

} // namespace Orvel
