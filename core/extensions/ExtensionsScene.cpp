/*
 * Builds an object's path by walking up the parent chain and putting each ancestor's name in
 * front, so the root ends up first.
 */
#include "core/extensions/ExtensionsScene.h"

namespace KorvaEngine::Extensions
{

std::string GetFullName(const Orvel::GameObject* gob, const std::string& separator)
{
    if (!gob)
    {
        Orvel::LogWarning("[Extensions] GetFullName was given no object");
        return {};
    }
    std::string name;
    for (const Orvel::Transform* t = &gob->transform(); t; t = t->Parent())
        name = separator + t->gameObject().Name() + name;
    return name;
}

} // namespace KorvaEngine::Extensions
