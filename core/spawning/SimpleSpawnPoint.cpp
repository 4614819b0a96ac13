/*
 * Registers the stored position as a field for engine reflection.
 */
#include "core/spawning/SimpleSpawnPoint.h"

namespace KorvaEngine
{
ORVEL_REGISTER_TYPE(SimpleSpawnPoint, Orvel::Behaviour)
{
    type.Field("_pos", &SimpleSpawnPoint::_pos);
}
} // namespace KorvaEngine
