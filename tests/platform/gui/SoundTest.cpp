#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "TestSupport.h"
#include "platform/gui/Sound.h"

namespace {

// Whatever the machine has (a sound service, none, no device at all), the calls come back, report a
// file they cannot play, and a blocking play ends when asked.
TEST(Sound, FailsQuietlyAndABlockingPlayEndsWhenAsked) {
  const std::string missing = kvtest::ShippedPath("Sound/none.wav");
  EXPECT_EQ(kvsound::PlayAsync(missing), 0u);
  EXPECT_FALSE(kvsound::PlayBlocking(missing));

  const std::string tick = kvtest::ShippedPath("Sound/M.wav");
  uint32_t id = kvsound::PlayAsync(tick);
  kvsound::Stop(id);
  kvsound::Stop(0);

  // A stop asked before the play: the call comes back.
  std::atomic<bool> stop{true};
  kvsound::PlayBlocking(kvtest::ShippedPath("Sound/S.wav"), &stop);
}

TEST(Sound, TheShippedSoundsAreShortPcmWaveFiles) {
  for (const char* name : {"Sound/M.wav", "Sound/S.wav"}) {
    std::string bytes = kvtest::ReadFile(kvtest::ShippedPath(name));
    ASSERT_GT(bytes.size(), 44u) << name;
    EXPECT_EQ(bytes.substr(0, 4), "RIFF") << name;
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ") << name;
    EXPECT_EQ(bytes[20], 1) << name;  // PCM
    EXPECT_LT(bytes.size(), 400000u) << name;  // under about two seconds
  }
}

}  // namespace
