#include "game/Screen_HUD.h"

ORVEL_REGISTER_PLAIN_TYPE(Screen_HUD, Orvel::Behaviour);
