#pragma once
// Playing short WAV files through the desktop's sound service (libcanberra). Every failure is quiet:
// where there is no sound device, no service or no file, the calls return false at once and callers
// carry on with their timing.
#include <atomic>
#include <cstdint>
#include <string>

namespace kvsound {

// Starts the file and returns without waiting for its end: the sound's id, 0 when it could not be
// started.
uint32_t PlayAsync(const std::string& path);
// Plays the file to its end. A set `stop` (polled every 10 ms) cuts the sound off and returns early.
// False when the file could not be played.
bool PlayBlocking(const std::string& path, const std::atomic<bool>* stop = nullptr);
// Cuts off a sound started by PlayAsync; nothing for 0 or a sound already over.
void Stop(uint32_t id);

}  // namespace kvsound
