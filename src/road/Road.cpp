#include "road/Road.h"
