#include "physics/PhysicsBase.h"
