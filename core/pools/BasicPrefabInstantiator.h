#pragma once
// The plain instantiator: every instance is a new copy of one template, destroyed when given back.

#include "core/pools/IObjectInstantiator.h"

#include "engine/assets/Template.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"

namespace KorvaEngine
{

class BasicPrefabInstantiator : public Orvel::Behaviour, public IObjectInstantiator
{
    ORVEL_REFLECT(BasicPrefabInstantiator)
public:
    static constexpr const char* LOG_TAG = "[BasicPrefabInstantiator] ";

    /// A new copy of the template without a parent; none (with a warning) when there is no template or
    /// it cannot be copied.
    Orvel::GameObject* CreateInstance() override;
    /// Destroys the object (at the end of the frame); nothing for none.
    void DestroyInstance(Orvel::GameObject* inst) override;
    bool _pCanReuseInstances() const override { return false; }

    void _pPrefab(Orvel::TemplateRef prefab) { _prefab = std::move(prefab); }
    const Orvel::TemplateRef& _pPrefab() const { return _prefab; }

private:
    Orvel::TemplateRef _prefab;
};

} // namespace KorvaEngine
