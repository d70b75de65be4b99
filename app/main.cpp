// The `redoubt` executable; the runner itself is the redoubt_app library.

#include <iostream>

#include "app/cli.h"

int main(int argc, char** argv) { return redoubt::app::Main(argc, argv, std::cout, std::cerr); }
