#pragma once
// The catalogue of node classes, written from their declarations (node_class.h): every registered
// action, expression and extension with its folder, description, parameters (kinds, limits and
// defaults), results and permissions. `redoubt brain catalogue` prints it; the catalogue in docs/
// is this output, never written by hand.

#include <string>

namespace redoubt::ai {

enum class CatalogueFormat { Markdown, Json };

/// Every registered class, by kind, folder and name.
std::string Catalogue(CatalogueFormat format);

}  // namespace redoubt::ai
