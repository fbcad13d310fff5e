// A desktop computer has no vibrator of its own.
#include "platform/services/NativeVibrator.h"

namespace zv {

void NativeVibrator::Play(std::span<const std::int64_t>, bool) {}

}  // namespace zv
