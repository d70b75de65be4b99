// Reaches up into the layer above: the fault the check must name.
#include "lower/lower.h"
#include "base/base.h"
#include "upper/upper.h"
int Lower() { return Upper() + Base(); }
