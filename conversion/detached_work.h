#pragma once
// Work on a thread of its own that its caller can stop waiting for. Tesseract asks its cancel
// callback only while it reads words, not during the layout analysis and orientation
// detection before (a second or more on a dense page), so a cancelled conversion leaves such
// work to end by itself instead of waiting for it.

#include <functional>

namespace zembrask::conversion {

// `stop` turns true once nobody waits for the work any more. Everything the work touches
// must be its own: held by the function object, which is destroyed on the work's thread.
using TDetachedWork = std::function<void(const std::function<bool()>& stop)>;

// Runs the work on a thread of its own and waits for it, asking `cancelled` (when set) every
// few milliseconds. False when cancelled first: the work is abandoned and ends on its own.
// At most one such thread per core runs at a time in the process, so work left running by a
// cancelled conversion delays the next one instead of crowding it. Throws std::system_error
// when no thread can be started.
bool RunDetached(TDetachedWork work, const std::function<bool()>& cancelled);

// Whether abandoned work still runs. A normal end of the process waits for it; a process
// whose results are settled may end at once with std::_Exit instead.
bool DetachedWorkRunning();

} // namespace zembrask::conversion
