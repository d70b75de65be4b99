#pragma once
// A picture of a brain: its layers side by side, each a column of its scopes; action nodes as boxes
// with their class and parameters, the entry and any nodes as small labelled boxes, triggers as
// arrows labelled with their names, laid out in ranks from the entry down (a node one trigger
// further than another sits a rank lower; triggers back up are drawn beside the boxes).

#include <string>

namespace redoubt::ai {
class Brain;
}

namespace redoubt::app {

/// Draws `brain` (only the layer named `layer`, when not empty) into the PNG file `path`; false
/// with `error` set when the layer does not exist or the file cannot be written.
bool DrawBrain(const ai::Brain& brain, const std::string& layer, const std::string& path, std::string& error);

}  // namespace redoubt::app
