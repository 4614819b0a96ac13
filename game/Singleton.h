#pragma once
// The base of the game's manager components: `_pInstance` reaches the one manager of type T in the
// loaded scene. Nothing registers or clears the slot: while it is empty or its component was destroyed,
// each read searches the scene again, so a destroyed manager's successor is found on the next read.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

template <typename T> class Singleton : public Orvel::Behaviour
{
public:
    /// The manager: the remembered one while it exists, else the first active, enabled component of T in
    /// the current scene (remembered from then on); null while there is none.
    static T* _pInstance()
    {
        if (T* instance = _instance.Get())
            return instance;
        Orvel::Scene* scene = Orvel::Scene::Current();
        _instance = scene ? scene->template FindFirstActive<T>() : nullptr;
        return _instance.Get();
    }

private:
    static inline Orvel::Ref<T> _instance;
};
