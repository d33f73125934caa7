#pragma once
// A message on the desktop when a long conversion ends while the window is not in front,
// through the freedesktop notification service on the session bus.

#include <QString>
#include <chrono>

namespace zembrask::app {

// Long enough that the user may have turned to something else.
inline constexpr std::chrono::seconds kLongConversion{10};

bool WorthNotifying(std::chrono::milliseconds took, bool windowActive);

// Sent without waiting for an answer: with no session bus or no notification service nothing
// happens and nothing is reported.
void NotifyDesktop(const QString& summary, const QString& body);

} // namespace zembrask::app
