#include "game/Screen_Title.h"

ORVEL_REGISTER_PLAIN_TYPE(Screen_Title, Orvel::Behaviour);
