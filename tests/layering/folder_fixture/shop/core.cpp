/*
 * Supplies the constant price that Report passes on to Buy.
 */
#include "shop/core.h"
int Price() { return 3; }
