#pragma once
// The base of everything the render system draws (mesh, line and trail renderers, particle systems):
// its material and its place in the render registry while it is enabled on an active object.
//
// Materials: a renderer draws with its shared material (one of the library's, or the default white)
// until Material() is called; from then on it draws with its own copy, whose colour can change without
// touching any other renderer. SetSharedMaterial drops the copy.

#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

#include <memory>

namespace Orvel
{

class Renderer : public Component
{
    ORVEL_REFLECT(Renderer)
public:
    enum class Kind
    {
        Mesh = 0,
        Line,
        Trail,
        Particles,
    };
    static constexpr int kKindCount = 4;

    ~Renderer() override;

    Kind RendererKind() const { return _kind; }

    // Materials.
    /// The shared material (the default white one when none was given); never null.
    Orvel::Material* SharedMaterial() const;
    /// Sets the shared material (null means the default) and drops this renderer's own copy.
    void SetSharedMaterial(std::shared_ptr<Orvel::Material> material);
    /// Sets the shared material by library name; false with an error line (and no change) when unknown.
    bool SetSharedMaterial(const std::string& name);
    /// This renderer's own material, copied from the shared one on the first call.
    Orvel::Material* Material();
    bool HasOwnMaterial() const { return _own != nullptr; }
    /// What the renderer draws with: its own copy when it has one, else the shared material.
    const Orvel::Material& DrawMaterial() const;

    void OnEnabled() override;
    void OnDisabled() override;

protected:
    explicit Renderer(Kind kind) : _kind(kind) {}

private:
    friend class RenderRegistry;

    Kind _kind;
    std::shared_ptr<Orvel::Material> _shared;
    std::shared_ptr<Orvel::Material> _own;
    int _registrySlot = -1;
};

} // namespace Orvel
