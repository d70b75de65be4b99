/*
 * Closes the include cycle with lower.cpp, though Upper just returns a constant.
 */
#include "upper/upper.h"
#include "lower/lower.h"
int Upper() { return 2; }
