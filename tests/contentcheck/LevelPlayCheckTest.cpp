// The checker plays the game's levels (jme_content_tool check): a copy of
// the game's content with a few levels and solutions spoilt is built and
// checked, and each rule names the level that breaks it, and only those.
// The unspoilt content passes the same check in the build itself and in
// content.game_rsc.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CheckFolder.h"

namespace contentcheck {
namespace level_play_check_test {

namespace fs = std::filesystem;


std::string levelFile(const fs::path& game, int n, const char* ending) {
  std::string name = "level-" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ending;
  return (game / "levels" / name).string();
}

// A level of flat ground in both lanes with its fifteen items on it: no
// input wins it, and so do any taps.
void flatten(const fs::path& game, int n) {
  std::string text = "level " + std::to_string(n) + "\nsize 150 20\nstart 2\nlane a\nground 0 150\n";
  for (int i = 0; i < 8; ++i) text += "item " + std::to_string(20 + 8 * i) + "\n";
  text += "lane b\nground 0 150\n";
  for (int i = 0; i < 7; ++i) text += "item " + std::to_string(24 + 8 * i) + "\n";
  writeText(levelFile(game, n, ".txt"), text);
  writeText(levelFile(game, n, ".solution"), "");
}

// The jump of runner A that clears a deadly zone at column 8.
const std::string kEarlyJump = "15 a-jump\n";

// The game's content with:
// - level 1-2's first tap made twice in its frame (one stylus cannot);
// - level 1-3 with a deadly zone on its upper lane's ground at column 8,
//   and the jump that clears it first in its solution: it still plays to
//   its end, but a new player has no time to react;
// - level 1-4's solution cut after its first half of taps;
// - level 2-2 (the group's one level with drops) made a copy of 2-1 with
//   its solution, so that no level of group 2 needs a drop;
// - levels 5-1, 5-3, 5-4 and 5-5 flat.
void spoil(const fs::path& game) {
  std::istringstream solution(readText(levelFile(game, 1, ".solution")));
  std::string twice;
  bool doubled = false;
  for (std::string line; std::getline(solution, line);) {
    twice += line + "\n";
    if (!doubled && !line.empty() && line[0] != '#') twice += line + "\n", doubled = true;
  }
  writeText(levelFile(game, 1, ".solution"), twice);
  std::string early = readText(levelFile(game, 2, ".txt"));
  early.replace(early.find("\nlane a\n"), 8, "\nlane a\nspikes 8 1\n");
  writeText(levelFile(game, 2, ".txt"), early);
  writeText(levelFile(game, 2, ".solution"), kEarlyJump + readText(levelFile(game, 2, ".solution")));
  std::istringstream taps(readText(levelFile(game, 3, ".solution")));
  std::vector<std::string> lines;
  for (std::string line; std::getline(taps, line);) lines.push_back(line);
  std::string half;
  for (size_t i = 0; i < lines.size() / 2; ++i) half += lines[i] + "\n";
  writeText(levelFile(game, 3, ".solution"), half);
  std::string copy = readText(levelFile(game, 5, ".txt"));
  copy.replace(copy.find("\nlevel 5\n"), 9, "\nlevel 6\n");
  writeText(levelFile(game, 6, ".txt"), copy);
  writeText(levelFile(game, 6, ".solution"), readText(levelFile(game, 5, ".solution")));
  for (int n : {20, 22, 23, 24}) flatten(game, n);
}

TEST(LevelPlayCheck, EachRuleRefusesTheLevelsThatBreakIt) {
  ScratchFolder scratch;
  std::string output;
  EXPECT_EQ(checkSpoiledGame(scratch.path(), spoil, output), 1) << output;

  struct Row {
    const char* rule;
    const char* fault;
  };
  const Row rows[] = {
      {"one stylus makes the taps", "resource 2049 (pack 2, index 1): level 1-2: its tap in frame "},
      {"a new player needs no input at first",
       "resource 2050 (pack 2, index 2): level 1-3, tier 0: its solution taps in frame 15 within its first 75 frames"},
      {"... at tier 4 too",
       "resource 2050 (pack 2, index 2): level 1-3, tier 4: its solution taps in frame 15 within its first 50 frames"},
      {"no hazard ends the level at first",
       "resource 2050 (pack 2, index 2): level 1-3, tier 0: without input, runner A knocked out in frame "},
      {"... at tier 2 too", "resource 2050 (pack 2, index 2): level 1-3, tier 2: without input, runner A knocked out"},
      {"the solution gathers 15 items",
       "resource 2051 (pack 2, index 3): level 1-4, tier 0: its solution stops after"},
      {"... at tier 4 too", "resource 2051 (pack 2, index 3): level 1-4, tier 4: its solution stops after"},
      {"a level of each group needs a drop", "resource 2053 (pack 2, index 5): group 2: no level needs a drop"},
      {"no input wins no level after 1-1", "resource 2068 (pack 2, index 20): level 5-1, tier 0: won without input"},
      {"... at tier 4 too", "resource 2072 (pack 2, index 24): level 5-5, tier 4: won without input"},
      {"a rhythm wins at most 3 levels",
       "tier 0: a steady rhythm of alternate jumps wins 6 levels, more than 3: 1-1 1-5 5-1 5-3 5-4 5-5"},
      {"... at tier 4 too", "tier 4: a steady rhythm of alternate jumps wins 5 levels, more than 3:"},
      {"random taps win none of the last ten",
       "resource 2070 (pack 2, index 22): level 5-3, tier 0: won by random taps"},
      {"... at tier 4 too", "resource 2071 (pack 2, index 23): level 5-4, tier 4: won by random taps"},
  };
  for (const Row& row : rows) EXPECT_NE(output.find(row.fault), std::string::npos) << row.rule << "\n" << output;

  // Only the spoilt levels are refused.
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("resource ", 0) != 0) continue;
    const int id = std::stoi(line.substr(9));
    EXPECT_TRUE(id == 2049 || id == 2050 || id == 2051 || id == 2053 || id == 2068 || id >= 2070) << line;
  }
}

}  // namespace level_play_check_test
}  // namespace contentcheck
