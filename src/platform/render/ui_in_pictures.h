#pragma once
// UiInPictures: UI the pictures leave out.
//
// The pictures show the world from above, not through the game's own camera. UI that follows
// points of the world through that camera (bars floating over enemies) would land beside what it
// belongs to; the world view shows the same thing its own way (world_drawers.h). The system that
// makes such UI names its root here, and the UI pass skips that subtree. The mark goes with the
// object.

namespace redoubt {
class GameObject;
}

namespace redoubt::render::UiInPictures {
/// Leaves `root` and everything under it out of the pictures (null does nothing).
void LeaveOut(const GameObject* root);
/// True when `object` was marked (not its parents: the UI pass stops at the marked root).
bool IsLeftOut(const GameObject* object);
}  // namespace redoubt::render::UiInPictures
