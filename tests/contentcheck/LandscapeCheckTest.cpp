// Landscape pieces leave the hazards in view (jme_content_check's
// play-level rule): a copy of the game's content with pieces added over
// and beside hazards, on both layers, is built and checked; the checker
// names each spoilt piece with its level, lane and columns, and nothing
// else. The game's own levels are in the same copy and give no line.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "CheckFolder.h"

namespace contentcheck {
namespace landscape_check_test {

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

void spoil(const fs::path& game) {
  for (const Spoil& s : kSpoils) {
    const fs::path file = game / "levels" / ((s.level < 10 ? "level-0" : "level-") + std::to_string(s.level) + ".txt");
    std::string text = readText(file);
    const std::string lane = "\nlane " + std::string(s.lane) + "\n";
    const size_t at = text.find(lane);
    ASSERT_NE(at, std::string::npos) << file;
    text.insert(at + lane.size(), std::string(s.piece) + "\n");
    writeText(file, text);
  }
}

TEST(LandscapeCheck, APieceOverOrBesideAHazardIsNamedByLevelLaneAndColumns) {
  ScratchFolder scratch;
  std::string output;
  EXPECT_EQ(checkSpoiledGame(scratch.path(), spoil, output), 1) << output;

  std::set<std::string> expected, found;
  for (const Spoil& s : kSpoils) {
    if (*s.fault) expected.insert(s.fault);
  }
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("resource ", 0) == 0) found.insert(line);
  }
  EXPECT_EQ(found, expected) << output;
}

}  // namespace landscape_check_test
}  // namespace contentcheck
