#pragma once
// The bottom of the cyclic fixture: depended on, depends on nothing.
int Base();
