#pragma once
// The answers to "this image cannot be read: skip it?" asked during a conversion.

namespace zembrask::app {

enum class TSkipAnswer { saSkip, saSkipAll, saCancel };

} // namespace zembrask::app
