// The level-failed panel on the built rsc/, in every language: while it
// waits for a tap, the balloon carries the lost runner up and out of the
// group's picture, and nothing of the runner is drawn outside that picture,
// over the title above it or anywhere else on the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "GameDriver.h"
#include "GameIds.h"
#include "GameRules.h"

namespace failedpanel {
namespace {

using gameplay::GameDriver;

constexpr int64_t kMenu = 2;
constexpr int64_t kLevelFailed = 3;
constexpr int64_t kFailedPanelWaits = 8;
// The failed menu's "continue".
constexpr int32_t kContinue = 9;

// The group's picture the runner lies in: 96 x 56 (interface set 0x1002),
// centred in the game area, which fills the screen.
constexpr int32_t kPictureW = 96, kPictureH = 56;
constexpr int32_t kPictureX = (gamerules::kGameWidth - kPictureW) / 2;
constexpr int32_t kPictureY = (gamerules::kGameHeight - kPictureH) / 2;
// The band round the picture that holds the title above it and the line
// asking for a tap below it, across the panel's inside.
constexpr int32_t kBandX = 16, kBandW = gamerules::kGameWidth - 2 * kBandX;
constexpr int32_t kBandY = kPictureY - 28, kBandH = kPictureH + 2 * 28;
// The panel's tan and the texts' (and the picture's frame line's) brown,
// as the screen's RGB565 keeps them.
constexpr uint16_t kPanelTan = 0xE650;   // 0xE3CA83
constexpr uint16_t kTextBrown = 0x8223;  // 0x82451A
// Frames the wait is watched: the balloon comes down, then rises with the
// runner until both have left the picture.
constexpr int kWatchedFrames = 60;

bool inPicture(int32_t x, int32_t y) {
  return x >= kPictureX && x < kPictureX + kPictureW && y >= kPictureY && y < kPictureY + kPictureH;
}

struct Language {
  const char* name;
  int32_t row;  // its row on the language page
  int32_t table;
};

class FailedPanel : public testing::Test {
 protected:
  void SetUp() override { GAMEPLAY_REQUIRE_PLAYABLE(gameplay::Content::kBuiltRsc); }
};

// Stage 1 of group 0 at tier 4 (one life each) played without a tap fails;
// "continue" shows the panel, which waits for a tap. Outside the picture
// every frame of the wait is the first one, whose band round the picture
// holds only the panel and its texts (the runner at rest lies inside the
// picture); inside it the runner moves.
TEST_F(FailedPanel, TheRunnerStaysInsideTheGroupsPicture) {
  const Language languages[] = {{"German", 47, gameids::kTranslationGerman},
                                {"English", 50, gameids::kTranslationEnglish},
                                {"Spanish", 51, gameids::kTranslationSpanish},
                                {"French", 52, gameids::kTranslationFrench},
                                {"Italian", 53, gameids::kTranslationItalian}};
  for (const Language& language : languages) {
    SCOPED_TRACE(language.name);
    GameDriver game;
    game.useBuiltRsc();
    game.seedRecord(gamerules::kUnlockRecord, gameplay::everythingUnlocked());
    ASSERT_TRUE(game.start());
    ASSERT_TRUE(game.toMainMenu(language.row));
    ASSERT_TRUE(game.playLevel(4, 0, 1));
    EXPECT_EQ(game.probe().number("translation"), language.table);
    ASSERT_TRUE(game.stepUntilPlayState(kMenu, 1000));
    ASSERT_TRUE(game.step(2));
    ASSERT_TRUE(game.tapItem(kContinue));
    ASSERT_TRUE(game.stepUntilPlayState(kLevelFailed, 10));
    for (int i = 0; i < 200 && game.probe().subStep() != kFailedPanelWaits; ++i) ASSERT_TRUE(game.step(1));
    ASSERT_EQ(game.probe().subStep(), kFailedPanelWaits);

    int32_t width = 0, height = 0;
    const std::vector<uint16_t> first = game.frame(&width, &height);
    ASSERT_EQ(width, gamerules::kGameWidth);
    ASSERT_EQ(height, gamerules::kGameHeight);
    auto at = [&](const std::vector<uint16_t>& f, int32_t x, int32_t y) {
      return f[static_cast<size_t>(y * width + x)];
    };
    // The picture is where the constants say: its frame line's corners.
    const std::pair<int32_t, int32_t> corners[] = {{kPictureX, kPictureY},
                                                   {kPictureX + kPictureW - 1, kPictureY + kPictureH - 1}};
    for (const auto& [x, y] : corners) EXPECT_EQ(at(first, x, y), kTextBrown) << "picture corner at " << x << ", " << y;
    for (int32_t y = kBandY; y < kBandY + kBandH; ++y) {
      for (int32_t x = kBandX; x < kBandX + kBandW; ++x) {
        if (inPicture(x, y)) continue;
        const uint16_t c = at(first, x, y);
        ASSERT_TRUE(c == kPanelTan || c == kTextBrown) << "drawn beside the picture at " << x << ", " << y;
      }
    }
    bool moved = false;
    for (int k = 1; k <= kWatchedFrames; ++k) {
      ASSERT_TRUE(game.step(1));
      const std::vector<uint16_t> f = game.frame();
      ASSERT_EQ(f.size(), first.size());
      for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
          if (inPicture(x, y)) {
            moved = moved || at(f, x, y) != at(first, x, y);
          } else {
            ASSERT_EQ(at(f, x, y), at(first, x, y))
                << "frame " << k << ": drawn outside the picture at " << x << ", " << y;
          }
        }
      }
    }
    EXPECT_TRUE(moved) << "the runner and the balloon move in the picture";
    EXPECT_EQ(game.probe().subStep(), kFailedPanelWaits) << "the panel waits for a tap";
    ASSERT_TRUE(game.close());
    EXPECT_EQ(game.wait(), 0);
  }
}

}  // namespace
}  // namespace failedpanel
