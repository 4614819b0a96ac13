/*
 * Resolves which material a renderer draws with and keeps it listed in the registry between
 * OnEnabled and OnDisabled.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Materials.h"
#include "engine/render/RenderRegistry.h"

namespace Orvel
{

ORVEL_REGISTER_TYPE(Renderer, Component)
{
    type.Property<std::string>(
        "_material", [](const Renderer& r) { return r.SharedMaterial()->Name(); },
        [](Renderer& r, std::string name) { r.SetSharedMaterial(name); });
}

Renderer::~Renderer()
{
    // The registry holds plain pointers, so a renderer still listed has to leave before its memory
    // goes. After OnDisabled this does nothing.
    RenderRegistry::Remove(*this);
}

Orvel::Material* Renderer::SharedMaterial() const
{
    return _shared ? _shared.get() : Materials::Default().get();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Orvel::Material> material)
{
    _shared = std::move(material);
    _own.reset();
}

bool Renderer::SetSharedMaterial(const std::string& name)
{
    auto material = Materials::Find(name);
    // An unknown name leaves both the shared material and the renderer's own copy as they were.
    if (!material)
        return false;
    SetSharedMaterial(std::move(material));
    return true;
}

Orvel::Material* Renderer::Material()
{
    if (!_own)
        _own = SharedMaterial()->Clone();
    return _own.get();
}

const Orvel::Material& Renderer::DrawMaterial() const
{
    return _own ? *_own : *SharedMaterial();
}

void Renderer::OnEnabled()
{
    RenderRegistry::Add(*this);
}

void Renderer::OnDisabled()
{
    RenderRegistry::Remove(*this);
}

} // namespace Orvel
