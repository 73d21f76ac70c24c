#include "game/PolyMaterials.h"
