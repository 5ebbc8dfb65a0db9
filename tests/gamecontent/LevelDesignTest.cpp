// The 25 level sources as a whole: each opens its own way, the two lanes
// of a level differ, the levels grow harder stage by stage and group by
// group, every group uses its terrain's pieces, and the ledges hold items
// with hazards above or below them and nothing deadly under them.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "SharedLevelPlay.h"
#include "PlayTables.h"

namespace gamecontenttest {
namespace {

using gamecontent::LevelPiece;
using gamecontent::LevelSource;

constexpr int kOpening = 60;  // columns

const std::vector<LevelSource>& sources() {
  static const std::vector<LevelSource> all = [] {
    std::vector<LevelSource> out;
    for (int n = 0; n < kLevels; ++n) out.push_back(gamecontent::readLevelSource(gamecontent::levelSourcePath(kGame, n)));
    return out;
  }();
  return all;
}

using PieceKey = std::tuple<std::string, int, int, int, int>;

// A lane's pieces that start in the first `columns` columns, ground cut
// there.
std::vector<PieceKey> laneOpening(const std::vector<LevelPiece>& lane, int columns) {
  std::vector<PieceKey> out;
  for (const LevelPiece& p : lane) {
    if (p.column >= columns) continue;
    const int width = p.what == "ground" ? std::min(p.width, columns) : p.width;
    out.emplace_back(p.what, p.column, width, p.height, p.variant);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Columns where a lane's hazards start: breaks in its ground, deadly
// zones, blocks and barriers.
std::vector<int> hazardColumns(const std::vector<LevelPiece>& lane) {
  std::vector<int> out;
  std::vector<std::pair<int, int>> ground;
  for (const LevelPiece& p : lane) {
    if (p.what == "ground") ground.emplace_back(p.column, p.width);
    if (p.what == "spikes" || p.what == "block" || p.what == "barrier") out.push_back(p.column);
  }
  std::sort(ground.begin(), ground.end());
  for (size_t i = 1; i < ground.size(); ++i) out.push_back(ground[i - 1].second);
  std::sort(out.begin(), out.end());
  return out;
}

int hazards(const LevelSource& s) {
  return static_cast<int>(hazardColumns(s.lanes[0]).size() + hazardColumns(s.lanes[1]).size());
}

TEST(LevelDesign, EveryLevelOpensItsOwnWayAndItsLanesDiffer) {
  for (int n = 0; n < kLevels; ++n) {
    const LevelSource& s = sources()[static_cast<size_t>(n)];
    EXPECT_NE(laneOpening(s.lanes[0], s.columns), laneOpening(s.lanes[1], s.columns)) << "level " << n;
    for (int m = 0; m < n; ++m) {
      const LevelSource& t = sources()[static_cast<size_t>(m)];
      const bool same = s.rows == t.rows && laneOpening(s.lanes[0], kOpening) == laneOpening(t.lanes[0], kOpening) &&
                        laneOpening(s.lanes[1], kOpening) == laneOpening(t.lanes[1], kOpening);
      EXPECT_FALSE(same) << "levels " << m << " and " << n << " open alike";
    }
  }
}

// Within a group each stage is longer and holds more hazards than the one
// before; each group is longer on average, with more hazards per screen
// and less room between them, than the group before.
TEST(LevelDesign, StagesAndGroupsRiseInDifficulty) {
  double lastLength = 0, lastDensity = 0, lastRoom = 1e9;
  for (int g = 0; g < playtables::kGroups; ++g) {
    double length = 0, density = 0, room = 0;
    int spaces = 0;
    for (int st = 0; st < playtables::kStages; ++st) {
      const LevelSource& s = sources()[static_cast<size_t>(g * playtables::kStages + st)];
      if (st > 0) {
        const LevelSource& before = sources()[static_cast<size_t>(g * playtables::kStages + st - 1)];
        EXPECT_GT(s.columns, before.columns) << "group " << g << ", stage " << st;
        EXPECT_GT(hazards(s), hazards(before)) << "group " << g << ", stage " << st;
      }
      length += s.columns;
      density += hazards(s) * 15.0 / s.columns;
      for (const auto& lane : s.lanes) {
        const std::vector<int> at = hazardColumns(lane);
        for (size_t i = 1; i < at.size(); ++i, ++spaces) room += at[i] - at[i - 1];
      }
    }
    room /= std::max(spaces, 1);
    EXPECT_GT(length, lastLength) << "group " << g;
    EXPECT_GT(density, lastDensity) << "group " << g;
    EXPECT_LT(room, lastRoom) << "group " << g;
    lastLength = length, lastDensity = density, lastRoom = room;
  }
}

// Each group has gaps, blocks, walkers, throwers (their bombs come with
// them) and landscape pieces where its terrain has them; deadly zones on
// the ground and the flyer from the third group on: a jump passes them in
// six frames and four, narrower than the first two groups' tap windows
// (kLeastWindow).
TEST(LevelDesign, EveryGroupUsesItsTerrainsPieces) {
  constexpr int kFirstTightGroup = 2;
  for (int g = 0; g < playtables::kGroups; ++g) {
    const gamecontent::TerrainPack& pack = gamecontent::terrainPack(g);
    std::set<std::string> seen;
    for (int st = 0; st < playtables::kStages; ++st) {
      for (const auto& lane : sources()[static_cast<size_t>(g * playtables::kStages + st)].lanes) {
        if (hazardColumns(lane).size() > 0) {
          int grounds = 0;
          for (const LevelPiece& p : lane) grounds += p.what == "ground";
          if (grounds > 1) seen.insert("gap");
        }
        for (const LevelPiece& p : lane) {
          seen.insert(p.what);
          if (p.what == "barrier") seen.insert("look " + std::to_string(p.variant));
        }
      }
    }
    std::vector<std::string> wanted = {"gap", "block", "ledge", "look 1", "look 2"};
    if (g >= kFirstTightGroup) wanted.push_back("spikes");
    if (pack.variants > 4 && g >= kFirstTightGroup) wanted.push_back("look 4");
    if (pack.landscapeType >= 0) wanted.push_back("landscape");
    if (pack.landscapeBType >= 0) wanted.push_back("landscape-b");
    for (const std::string& w : wanted) EXPECT_TRUE(seen.count(w)) << "group " << g << " has no " << w;
  }
}

struct Ledge {
  int column, width, height;
};

std::vector<Ledge> ledges(const std::vector<LevelPiece>& lane) {
  std::vector<Ledge> out;
  for (const LevelPiece& p : lane)
    if (p.what == "ledge") out.push_back({p.column, p.width, p.height});
  return out;
}

// Every group has ledges holding items, with a hazard above or below;
// under every ledge, and for a jump's length after it, the ground is
// whole and free of deadly zones and blocks, so that a drop never ends in
// a death the player cannot avoid.
TEST(LevelDesign, LedgesHoldItemsWithHazardsNearAndNothingDeadlyUnder) {
  constexpr int kAfter = 4;
  for (int g = 0; g < playtables::kGroups; ++g) {
    int withItems = 0, withHazard = 0;
    for (int st = 0; st < playtables::kStages; ++st) {
      const int n = g * playtables::kStages + st;
      for (const auto& lane : sources()[static_cast<size_t>(n)].lanes) {
        std::vector<bool> ground;
        for (const LevelPiece& p : lane) {
          if (p.what != "ground") continue;
          if (ground.size() < static_cast<size_t>(p.width)) ground.resize(static_cast<size_t>(p.width), false);
          for (int c = p.column; c < p.width; ++c) ground[static_cast<size_t>(c)] = true;
        }
        for (const Ledge& l : ledges(lane)) {
          const auto over = [&](const LevelPiece& p) { return p.column >= l.column && p.column < l.column + l.width; };
          bool items = false, hazard = false;
          for (const LevelPiece& p : lane) {
            if (p.what == "item" && p.height == l.height && over(p)) items = true;
            if (p.what == "barrier" && over(p) && p.height != l.height) hazard = true;
            const bool deadly = p.what == "spikes" || p.what == "block";
            EXPECT_FALSE(deadly && p.column + p.width > l.column && p.column < l.column + l.width + kAfter)
                << "level " << n << ": a " << p.what << " under the ledge at column " << l.column;
          }
          for (int c = l.column; c < l.column + l.width + kAfter; ++c) {
            EXPECT_TRUE(static_cast<size_t>(c) < ground.size() && ground[static_cast<size_t>(c)])
                << "level " << n << ": no ground in column " << c << " under the ledge at column " << l.column;
          }
          withItems += items;
          withHazard += items && hazard;
        }
      }
    }
    EXPECT_GE(withItems, 2) << "group " << g;
    EXPECT_GE(withHazard, 1) << "group " << g;
  }
}

}  // namespace
}  // namespace gamecontenttest
