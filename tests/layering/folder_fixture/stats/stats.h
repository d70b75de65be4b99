#pragma once
// The stats: built on the shop's lower library.
int Report();
