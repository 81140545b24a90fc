#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <string>
#include <vector>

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

// A countdown plays many sounds. Whether or not the machine has a device, none of them writes to
// stderr; without one, the first failure is logged once and no later sound is tried.
TEST(Sound, RepeatedPlaysKeepStderrEmptyAndAFailureIsLoggedOnce) {
  std::vector<std::string> logged;
  kvsound::SetFailureLog([&logged](const std::string& line) { logged.push_back(line); });
  const bool offBefore = kvsound::IsOff();
  const std::string tick = kvtest::ShippedPath("Sound/M.wav");
  testing::internal::CaptureStderr();
  // A file that is not there says nothing about the machine.
  EXPECT_EQ(kvsound::PlayAsync(kvtest::ShippedPath("Sound/none.wav")), 0u);
  EXPECT_EQ(kvsound::IsOff(), offBefore);
  for (int i = 0; i < 3; ++i) kvsound::Stop(kvsound::PlayAsync(tick));
  std::atomic<bool> stop{true};
  kvsound::PlayBlocking(kvtest::ShippedPath("Sound/S.wav"), &stop);
  const std::string err = testing::internal::GetCapturedStderr();
  kvsound::SetFailureLog(nullptr);
  EXPECT_EQ(err, "");
  if (kvsound::IsOff() && !offBefore) {
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Sound/M.wav"), std::string::npos) << logged[0];
    // The file is there: the line blames what is missing, never the file.
    EXPECT_EQ(logged[0].find("File or data not found"), std::string::npos) << logged[0];
    // Without a sound device (no /dev/snd) the line says so, or that no service plays instead.
    struct stat devices;
    if (stat("/dev/snd", &devices) != 0) {
      EXPECT_NE(logged[0].find("could not be played (no sound "), std::string::npos) << logged[0];
    }
    EXPECT_EQ(kvsound::PlayAsync(tick), 0u);
  } else {
    EXPECT_TRUE(logged.empty()) << logged[0];
  }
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
