#pragma once
// The shop's upper library: it reports to the stats, which build on the shop.
int Buy();
