#pragma once
// Playing short WAV files through the desktop's sound service (libcanberra). Every failure is quiet:
// where there is no sound device, no service or no file, the calls return false at once and callers
// carry on with their timing. Nothing reaches stderr: the sound library's own error printing is
// turned off, and a machine that cannot play a readable file is not asked again in this run.
#include <atomic>
#include <cstdint>
#include <functional>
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

// Where the one line saying that sound is off for this run goes (the caller's log). Set before the
// first play; the line is written at most once.
void SetFailureLog(std::function<void(const std::string&)> log);
// True once a readable file could not be played: every later play returns at once.
bool IsOff();

}  // namespace kvsound
