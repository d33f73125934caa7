#pragma once
// When each command of the window may run, as a plain function of the window's state.

namespace zembrask::app {

struct TCommandState {
    bool profilePathSet = false; // a current profile path is known
    bool projectValid = false;   // ... and a file exists there
    bool canConvert = false;     // output path usable and at least one image
    bool busy = false;           // a conversion runs
    int imageCount = 0;
    int selectedCount = 0;
    int selectedRow = -1; // the row when exactly one is selected
};

struct TCommandEnabling {
    bool navigator = false;
    bool newProfile = false, openProfile = false, saveProfile = false, saveProfileAs = false;
    bool exit = true;
    bool addImages = false, remove = false, clear = false, moveUp = false, moveDown = false;
    bool views = false; // list/thumb views, colour schemes, web links, about, output path
    bool convert = false;

    bool operator==(const TCommandEnabling&) const = default;
};

TCommandEnabling CommandEnabling(const TCommandState& s);

} // namespace zembrask::app
