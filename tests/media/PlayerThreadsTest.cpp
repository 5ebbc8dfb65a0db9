#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "CeAudioOutput.h"
#include "HALPlayer.h"
#include "OwnProcess.h"
#include "SoundFixtures.h"

namespace {

// The audio output is chosen once per process: the first wave-out device
// starts it with its kind and rate, and it then runs until the process
// ends (CeAudioOutput). The tests that play share the hand-pumped output
// at 8 kHz; a test that needs another rate or a real-time output, or
// that checks how the first start chooses, runs in a process of its own.

// Players are opened, started, paused and closed while the silent output's
// own thread mixes them and a second thread pauses every player, as the
// shell does; sounds end on the audio thread in the middle of all this.
TEST(PlayerThreads, CloseDuringPlaybackOnTheRealTimeOutput) {
  inOwnProcess([] {
    ASSERT_TRUE(CeAudioOutput::select(CeAudioOutput::Kind::silent, 8000));
    const std::vector<uint8_t> wave = makeWave16(1, 8000, ramp(40));  // 5 ms
    const std::vector<uint8_t> midi = makeMidi({0x00, 0x90, 0x45, 0x7F, 0x05, 0x90, 0x45, 0x00});
    std::atomic<bool> stop{false};
    std::thread shell([&] {
      while (!stop) {
        HAL_pauseAllPlayers();
        std::this_thread::sleep_for(std::chrono::microseconds(300));
      }
    });
    for (int i = 0; i < 60; ++i) {
      const std::vector<uint8_t>& file = i % 3 == 0 ? midi : wave;
      HALPlayer* player = nullptr;
      ASSERT_EQ(HAL_createPlayerWithData(&player, file.data(), static_cast<int32_t>(file.size()),
                                         i % 3 == 0 ? HAL_CONTENT_MIDI : HAL_CONTENT_WAV, i % 2 == 0 ? -1 : 0),
                HAL_OK);
      ASSERT_EQ(HAL_startPlayer(player), HAL_OK);
      std::this_thread::sleep_for(std::chrono::microseconds(200 * (i % 7)));
      int64_t time = 0;
      EXPECT_EQ(HAL_getPlayerMediaTime(player, &time), HAL_OK);
      EXPECT_GE(time, 0);
      ASSERT_EQ(HAL_closePlayer(player), HAL_OK);
    }
    stop = true;
    shell.join();
    EXPECT_EQ(CeAudioOutput::kind(), CeAudioOutput::Kind::silent);
    EXPECT_EQ(HAL_countPlayers(), 0);
  });
}

// The real-time outputs keep time: a 100 ms sound is pulled by the
// output's own thread (the silent output's, or SDL's audio thread on its
// dummy driver, which needs no sound card) and ends after about 100 ms.
// The lower bound is the sound's length less what the output mixes ahead
// (one period of the silent output, 11.6 ms; SDL's larger buffer); the
// upper bound only guards against a stalled output.
struct OutputCase {
  const char* name;
  CeAudioOutput::Kind kind;
  int channels;
  int16_t sample;
  std::chrono::milliseconds atLeast;
};

class RealTimeOutput : public testing::TestWithParam<OutputCase> {};

TEST_P(RealTimeOutput, PlaysInRealTime) {
  const OutputCase& c = GetParam();
  inOwnProcess([&] {
    if (c.kind == CeAudioOutput::Kind::sdl) setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(CeAudioOutput::select(c.kind, 44100));
    const std::vector<uint8_t> wave = makeWave16(c.channels, 44100, std::vector<int16_t>(c.channels * 4410, c.sample));
    HALPlayer* player = nullptr;
    ASSERT_EQ(HAL_createPlayerWithData(&player, wave.data(), static_cast<int32_t>(wave.size()), HAL_CONTENT_WAV, 0),
              HAL_OK);
    EXPECT_EQ(CeAudioOutput::kind(), c.kind);
    const auto begin = std::chrono::steady_clock::now();
    ASSERT_EQ(HAL_startPlayer(player), HAL_OK);
    while (HAL_playerStateWord(player) == HAL_PLAYER_PLAYING &&
           std::chrono::steady_clock::now() - begin < std::chrono::seconds(5)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(HAL_playerStateWord(player), HAL_PLAYER_ENDED);
    EXPECT_GE(std::chrono::steady_clock::now() - begin, c.atLeast);
    EXPECT_EQ(HAL_closePlayer(player), HAL_OK);
  });
}

INSTANTIATE_TEST_SUITE_P(
    PlayerThreads, RealTimeOutput,
    testing::Values(OutputCase{"Silent", CeAudioOutput::Kind::silent, 1, 1, std::chrono::milliseconds(88)},
                    OutputCase{"Sdl", CeAudioOutput::Kind::sdl, 2, 1000, std::chrono::milliseconds(50)}),
    [](const testing::TestParamInfo<OutputCase>& info) { return info.param.name; });

// Without a usable sound card the automatic choice falls back to the silent
// output. The first player is opened on a thread that then ends, as the
// game's canvas thread does at exit: SDL's message about the failed open
// must not stay behind with that thread (LeakSanitizer reports it in the
// sanitizer build).
TEST(PlayerThreads, AnOutputThatCannotOpenFallsBackToSilenceFromAnEndingThread) {
  inOwnProcess([] {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    ASSERT_TRUE(CeAudioOutput::select(CeAudioOutput::Kind::automatic, 8000));
    const std::vector<uint8_t> wave = makeWave16(1, 8000, ramp(40));
    HALPlayer* player = nullptr;
    std::thread opener([&] {
      EXPECT_EQ(HAL_createPlayerWithData(&player, wave.data(), static_cast<int32_t>(wave.size()), HAL_CONTENT_WAV, 0),
                HAL_OK);
    });
    opener.join();
    EXPECT_EQ(CeAudioOutput::kind(), CeAudioOutput::Kind::silent);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(HAL_closePlayer(player), HAL_OK);
  });
}

// A sound card that cannot be opened (ALSA, a device that does not exist)
// is said in one line of our own; the audio library's own lines ("ALSA
// lib ...") stay quiet.
TEST(PlayerThreads, AnOutputThatCannotOpenSaysSoOnceInALineOfItsOwn) {
  inOwnProcess([] {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "jme-no-such-device", 1);
    ASSERT_TRUE(CeAudioOutput::select(CeAudioOutput::Kind::automatic, 8000));
    const std::vector<uint8_t> wave = makeWave16(1, 8000, ramp(40));
    HALPlayer* players[2] = {nullptr, nullptr};
    testing::internal::CaptureStderr();
    for (HALPlayer*& player : players) {
      EXPECT_EQ(HAL_createPlayerWithData(&player, wave.data(), static_cast<int32_t>(wave.size()), HAL_CONTENT_WAV, 0),
                HAL_OK);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    unsetenv("AUDIODEV");
    EXPECT_EQ(CeAudioOutput::kind(), CeAudioOutput::Kind::silent);
    EXPECT_EQ(said.rfind("jme: sound is off: no audio output device opened (", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    for (HALPlayer* player : players) EXPECT_EQ(HAL_closePlayer(player), HAL_OK);
  });
}

}  // namespace
