// What the player sees of the hazards (jme_content_check's play-level
// rule): landscape pieces stand clear of the hazards, and every hazard
// lies in its lane's view, in the upper view below the top bar. One copy
// of the game's content with pieces added to its level sources (landscape
// pieces over and beside hazards on both layers; barriers under the bar,
// outside their lanes and just clear of both) is built and checked once:
// the checker names each spoilt piece with its level, lane and columns,
// and nothing else. The game's own levels are in the same copy and give
// no line.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CheckFolder.h"

namespace contentcheck {
namespace level_sight_check_test {

namespace fs = std::filesystem;

// A piece added to a lane of a level source, and the line the checker
// gives for it ("" when the piece is clear of every hazard). A variant
// its set has no animation for is a fault too: the play scene could not
// start the piece.
struct Spoil {
  int level;
  const char* lane;
  const char* piece;
  const char* fault;
};

// The hazards named are those of the game's sources: 1-2 lane b a block
// at 98; 2-5 lane a a gap at 64 and 65; 3-4 lane b a deadly zone at 164, a
// block two cells high at 151 and a walker starting at 176. A bush is
// three columns wide, a flower one.
const Spoil kSpoils[] = {
    {1, "b", "landscape 1 97",
     "resource 2049 (pack 2, index 1): level 1-2, lane b: landscape 1 at columns 97 to 99 covers a block at column 98"},
    {1, "b", "landscape 1 94", ""},
    {1, "a", "landscape 3 40",
     "resource 2049 (pack 2, index 1): level 1-2, lane a: landscape 3 at column 40: its set draws nothing as "
     "animation 3"},
    {9, "a", "landscape-b 1 62",
     "resource 2057 (pack 2, index 9): level 2-5, lane a: landscape-b 1 at columns 62 to 64 covers a gap at columns 64 "
     "to 65"},
    {9, "a", "landscape 0 63",
     "resource 2057 (pack 2, index 9): level 2-5, lane a: landscape 0 at column 63 stands beside a gap at columns 64 "
     "to 65 with no clear column between"},
    {9, "a", "landscape-b 0 66",
     "resource 2057 (pack 2, index 9): level 2-5, lane a: landscape-b 0 at column 66 stands beside a gap at columns 64 "
     "to 65 with no clear column between"},
    {13, "b", "landscape-b 1 175",
     "resource 2061 (pack 2, index 13): level 3-4, lane b: landscape-b 1 at columns 175 to 177 covers a walker at "
     "column 176"},
    {13, "b", "landscape 1 173",
     "resource 2061 (pack 2, index 13): level 3-4, lane b: landscape 1 at columns 173 to 175 stands beside a walker at "
     "column 176 with no clear column between"},
    {13, "b", "landscape 2 164",
     "resource 2061 (pack 2, index 13): level 3-4, lane b: landscape 2 at column 164 covers a deadly zone at column "
     "164"},
    {13, "b", "landscape-b 1 148",
     "resource 2061 (pack 2, index 13): level 3-4, lane b: landscape-b 1 at columns 148 to 150 stands beside a block "
     "at column 151 with no clear column between"},
    {13, "b", "landscape-b 1 147", ""},
};

// A barrier added to a level (its height in the source is its bottom
// edge's, cells above the lane's ground) and the lines the checker gives
// for it. The top bar reaches 24 pixels down the upper view (lane b); a
// spikes barrier and a bat draw 16 pixels high, a bat's bomb (its child,
// thrown from its position) 24, a bat 20 wide. A lane is 10 rows with
// its ground on the last two.
struct HazardSpoil {
  int level;
  const char* lane;
  const char* piece;
  std::vector<std::string> faults;
};

const std::string k13 = "resource 2050 (pack 2, index 2): level 1-3, ";
const HazardSpoil kHazardSpoils[] = {
    {2, "b", "barrier spikes 6 120 6",
     {k13 + "lane b: spikes at column 120 reach 8 pixels under the top bar (24 pixels high)"}},
    {2, "b", "barrier bat 5 140 6",
     {k13 + "lane b: a thrower at column 140 reaches 8 pixels under the top bar (24 pixels high)",
      k13 + "lane b: a thrower's child at column 140 reaches 16 pixels under the top bar (24 pixels high)"}},
    // Its bomb's top just at the bar's edge.
    {2, "b", "barrier bat 5 150 5", {}},
    // Lane a, in the lower view, has no bar over it: its top row is clear.
    {2, "a", "barrier spikes 6 120 7", {}},
    {2, "a", "barrier spikes 6 125 8", {k13 + "lane a: spikes at column 125 reach 16 pixels above its lane's view"}},
    {2, "a", "barrier bat 5 159 2", {k13 + "lane a: a thrower at column 159 reaches 4 pixels past the map's right end"}},
};

void addPiece(const fs::path& game, int level, const std::string& laneName, const std::string& piece) {
  const fs::path file = game / "levels" / ((level < 10 ? "level-0" : "level-") + std::to_string(level) + ".txt");
  std::string text = readText(file);
  const std::string lane = "\nlane " + laneName + "\n";
  const size_t at = text.find(lane);
  ASSERT_NE(at, std::string::npos) << file;
  text.insert(at + lane.size(), piece + "\n");
  writeText(file, text);
}

void spoil(const fs::path& game) {
  for (const Spoil& s : kSpoils) addPiece(game, s.level, s.lane, s.piece);
  for (const HazardSpoil& s : kHazardSpoils) addPiece(game, s.level, s.lane, s.piece);
}

TEST(LevelSightCheck, SceneryOverAHazardAndAHazardOutOfSightAreNamedByLevelLaneAndColumn) {
  ScratchFolder scratch;
  std::string output;
  EXPECT_EQ(checkSpoiledGame(scratch.path(), spoil, output), 1) << output;

  std::set<std::string> expected, found;
  for (const Spoil& s : kSpoils) {
    if (*s.fault) expected.insert(s.fault);
  }
  for (const HazardSpoil& s : kHazardSpoils) expected.insert(s.faults.begin(), s.faults.end());
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("resource ", 0) == 0) found.insert(line);
  }
  EXPECT_EQ(found, expected) << output;
}

}  // namespace level_sight_check_test
}  // namespace contentcheck
