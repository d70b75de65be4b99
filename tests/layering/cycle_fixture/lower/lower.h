#pragma once
// The lower layer of the cyclic fixture.
int Lower();
