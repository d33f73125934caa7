/*
 * Turns a snapshot of the window's state into one enabled flag per command. While busy, only Exit
 * keeps its default of true.
 */
#include "app/action_rules.h"

namespace zembrask::app {

TCommandEnabling CommandEnabling(const TCommandState& s) {
    TCommandEnabling e;
    if (s.busy)
        return e; // only Exit, which stops the conversion first
    e.navigator = s.projectValid;
    e.newProfile = e.openProfile = true;
    e.saveProfile = s.profilePathSet;
    e.saveProfileAs = s.projectValid;
    e.addImages = s.projectValid;
    e.remove = s.selectedCount > 0;
    e.clear = s.imageCount > 0;
    const bool one = s.selectedCount == 1 && s.selectedRow >= 0;
    e.moveUp = one && s.selectedRow > 0;
    // With 5 images and row 4 selected, moveDown is off because 4 < 4 fails; selecting row 0 turns
    // off moveUp instead.
    e.moveDown = one && s.selectedRow < s.imageCount - 1;
    e.views = true;
    e.convert = s.canConvert;
    return e;
}

} // namespace zembrask::app
