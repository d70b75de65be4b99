#pragma once
// The shop's lower library: what the stats build on.
int Price();
