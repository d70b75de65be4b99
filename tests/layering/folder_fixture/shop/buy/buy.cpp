// No library cycle (buy -> stats -> core), but the folders shop and stats include each other.
#include "shop/buy/buy.h"
#include "stats/stats.h"
int Buy() { return Report(); }
