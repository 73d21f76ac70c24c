#include "core/LevelDobjCache.h"
