#include "racing/Racing.h"
