#include "game/ObjectParameters.h"
