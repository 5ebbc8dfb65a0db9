#pragma once

// The play packs' rules (docs/content.md, "Rules"): what the play scene,
// its game objects and its barriers take for granted of their sets and of
// a level. Each gives the problems it finds, one text per fault; the
// validator reports them under the resource.

#include <string>
#include <vector>

#include "ByteWriter.h"
#include "Manifest.h"
#include "tq_AnimSet.h"

namespace content::check {

// game-object: every frame has a box 0 whose type is an effect (0 to 7);
// every frame has one and the same bounding box, with the drawing
// position at its bottom-left corner (x 0, bottom 0). `set` has its
// sprites attached. With `mainObject` the set also has the twelve
// animations a main object switches between.
std::vector<std::string> gameObjectProblems(VMPtr<tq::AnimSet> set, bool mainObject);

// The game's fields of a level (header and entities), as a play-level
// resource implies them.
ManifestResource withGameFields(const ManifestResource& level);

// A level read front to back with the game's fields kept, as the
// play-level rule reads it: which blocks it has, the map's properties,
// palette and size (its cells skipped), each entity at its position in
// map pixels with its fields in stream order. Reading past the end gives
// 1 bits; the readers of the engine tell a cut level.
struct LevelRecord {
  int type, x, y;
  std::vector<uint32_t> fields;
};
struct DecodedLevel {
  bool header = false, map = false, entities = false;
  int columns = 0, tileImage = 0, cellWidth = 0, cellHeight = 0, width = 0, height = 0;
  std::vector<int> palette;
  int rowLength = 0, x0 = 0, y0 = 0;
  std::vector<int> groupTypes;
  std::vector<LevelRecord> records;
};
DecodedLevel decodePlayLevel(const Bytes& level);

// play-level: the level `id` (its bytes), read with the game's fields: a
// header block; 16 x 16 cells on a one-row tile sheet (a positive id, an
// image 16 pixels high and 16 per palette column) whose palette is no
// longer than its row; at most 20 rows and 15 to 1023 columns; the group's
// far image of the game area's size; positions in map pixels (row length the map's
// pixel width, origin 0, 0) and inside the map; one group per family and
// no text list; both start points, each above a platform; every barrier's
// and landscape piece's sets present, a thrower's (kind 5) children at
// its sets' ids + 1, and room among the map's sprites for the children of
// every thrower (kinds 2 and 5).
std::vector<std::string> playLevelProblems(int id, const Bytes& level);

// The words the level rules' problems start with: "level 1-2, " for a
// game level's id, "" for another.
std::string levelPrefix(int id);
// "column 7" or "columns 7 to 9".
std::string columnsText(int first, int last);
// The animation set `anims` with the sprite set `sprites` attached, as the
// play scene draws it; throws the engine's exception when either is
// missing or does not decode.
VMPtr<tq::AnimSet> playSet(int sprites, int anims);

}  // namespace content::check
