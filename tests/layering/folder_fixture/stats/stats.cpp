/*
 * Passes the shop's price up to Buy unchanged, as 3.
 */
#include "stats/stats.h"
#include "shop/core.h"
int Report() { return Price(); }
