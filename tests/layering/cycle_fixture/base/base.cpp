/*
 * Supplies a constant that Lower adds to Upper's result.
 */
#include "base/base.h"
int Base() { return 1; }
