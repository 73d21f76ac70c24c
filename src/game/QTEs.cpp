#include "game/QTEs.h"
