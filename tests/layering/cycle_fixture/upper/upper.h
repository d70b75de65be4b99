#pragma once
// The upper layer of the cyclic fixture; it links the lower one.
int Upper();
