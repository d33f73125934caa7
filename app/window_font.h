#pragma once

class QApplication;

namespace zembrask::app {

// DejaVu Sans 8 points when the system has it (the window's sizes are laid out for it),
// else the desktop's own font at 8 points.
void UseWindowFont(QApplication& app);

} // namespace zembrask::app
