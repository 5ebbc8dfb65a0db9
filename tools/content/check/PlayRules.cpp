/*
 * Checks the play packs' sets and levels against what the play scene takes for granted, giving one
 * text per fault in the order found. gameObjectProblems walks every frame of a loaded animation
 * set. decodePlayLevel reads a level's bits front to back into a DecodedLevel, and LevelRules runs
 * map and entity rules over that record. Resource lookups go through tq::Resources. Where its
 * thrown engine exceptions are caught (sizeOf, imageSize), they become -1 or nullopt, so a missing
 * resource is reported as a problem rather than ending the check.
 */
#include "PlayRules.h"

#include <map>
#include <optional>
#include <set>

#include "CheckSupport.h"
#include "PlayTables.h"
#include "java_io_DataInputStream.h"
#include "javax_microedition_lcdui_Image.h"
#include "tq_Resources.h"

namespace content::check {

namespace {

using Ints = VMArray<int32_t>;
// The highest type box 0 may carry; the message names the range 0 to 7.
constexpr int kMaxEffectType = 7;
constexpr int kMainObjectAnimations = 12;

std::string n(int64_t v) { return std::to_string(v); }

// Pads to at least four upper-case hex digits, so 11279 prints as "0x2C0F".
std::string hex(int id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(id));
  return text;
}

}  // namespace

// The first frame's bounds become the set's shared box, and every later frame is compared with it.
// A bad frame 0 is therefore reported once, not again for each frame that matches it. The
// bottom-left test passes a box such as (0, -24, 16 x 24), since -24 + 24 = 0.
std::vector<std::string> gameObjectProblems(VMPtr<tq::AnimSet> set, bool mainObject) {
  std::vector<std::string> problems;
  // Both arrays are reused for every frame; element 4 of `first` is read as box 0's type.
  VMPtr<Ints> bounds = Ints::create(4), first = Ints::create(5);
  std::optional<std::array<int32_t, 4>> shared;
  for (int32_t f = 0; f < set->getFrameCount(); ++f) {
    const std::string frame = "frame " + n(f);
    if (set->getBoxCount(f) < 1) {
      problems.push_back(frame + " has no box 0 to carry its effect type");
    } else {
      set->getBoxes(f, 0, first, -1);
      if (first->at(4) > kMaxEffectType) {
        problems.push_back(frame + ": box 0 has type " + n(first->at(4)) + ", not an effect type (0 to 7)");
      }
    }
    set->getFrameBounds(f, 0, bounds);
    const std::array<int32_t, 4> b = {bounds->at(0), bounds->at(1), bounds->at(2), bounds->at(3)};
    if (!shared) {
      shared = b;
      if (b[0] != 0 || b[1] + b[3] != 0) {
        problems.push_back(frame + ": its bounding box (" + n(b[0]) + ", " + n(b[1]) + ", " + n(b[2]) + " x " +
                           n(b[3]) + ") does not have the drawing position at its bottom-left");
      }
    } else if (b != *shared) {
      problems.push_back(frame + ": its bounding box (" + n(b[0]) + ", " + n(b[1]) + ", " + n(b[2]) + " x " + n(b[3]) +
                         ") is not frame 0's; a set has one");
    }
  }
  // Only a main object is held to the animation count.
  if (mainObject && set->getAnimationCount() < kMainObjectAnimations) {
    problems.push_back("has " + n(set->getAnimationCount()) + " animations of the 12 a main object switches between");
  }
  return problems;
}

// Copies the level and clears its generic entity fields. It then sets per-type widths for every
// type from 0 to kItemType, including types whose list is empty.
ManifestResource withGameFields(const ManifestResource& level) {
  ManifestResource r = level;
  r.headerFields = playtables::kHeaderFields;
  r.entityFields.clear();
  for (int type = 0; type <= playtables::kItemType; ++type) r.entityFieldsByType[type] = playtables::entityFields(type);
  return r;
}

namespace {

using Entity = LevelRecord;

// Reads bits most significant first. Past the end it yields 1 bits rather than failing, so a cut
// level decodes to all-ones values. It keeps a reference to the bytes, so it must not outlive
// them.
class Bits {
 public:
  explicit Bits(const Bytes& b) : b_(b) {}
  uint32_t read(int count) {
    uint32_t v = 0;
    for (int i = 0; i < count; ++i, ++at_) {
      const size_t byte = at_ / 8;
      // Bit at_ lies in byte at_ / 8, counted from the top bit: at_ = 10 is byte 1, shift 5.
      const uint32_t bit = byte < b_.size() ? (b_[byte] >> (7 - at_ % 8)) & 1u : 1u;
      // Bits 1, 0, 1 accumulate to 5.
      v = v << 1 | bit;
    }
    return v;
  }

 private:
  const Bytes& b_;
  size_t at_ = 0;
};

// Counts the bits needed to write v: 5 gives 3, and 0 or a negative value gives 0.
int bitLength(int v) {
  int bits = 0;
  while (v > 0) v >>= 1, ++bits;
  return bits;
}

// Block B: the properties, the palette, the size; the cells are skipped.
void decodeMap(Bits& in, DecodedLevel& d, bool filler) {
  // The first 8 bits of the block are read and dropped.
  in.read(8);
  d.columns = static_cast<int>(in.read(12));
  const uint32_t offset = in.read(17);
  // A 17-bit two's-complement value: with bit 16 set, 0x1FFFF becomes -1.
  d.tileImage = offset & 0x10000 ? static_cast<int>(offset) - 0x20000 : static_cast<int>(offset);
  d.cellWidth = static_cast<int>(in.read(10));
  d.cellHeight = static_cast<int>(in.read(10));
  // A flag bit announces an optional 10-bit value, which is skipped.
  if (in.read(1) == 1) in.read(10);
  const int count = static_cast<int>(in.read(12));
  const int k = static_cast<int>(in.read(4));
  for (int i = 0; i < count; ++i) d.palette.push_back(static_cast<int>(in.read(k)));
  // The 6 filler bits appear only when the level's first byte has its top bit set.
  if (filler) in.read(6);
  d.width = static_cast<int>(in.read(12));
  d.height = static_cast<int>(in.read(12));
  // The cells are consumed at bitLength(count) bits each (5 palette entries take 3 bits) so that
  // block C starts at the right bit.
  const int b = bitLength(count);
  for (int64_t c = 0; c < int64_t{d.width} * d.height; ++c) in.read(b);
}

// Block C: the groups, each entity at its position with the game's fields.
void decodeEntities(Bits& in, DecodedLevel& d, bool filler) {
  d.rowLength = static_cast<int>(in.read(16));
  d.x0 = static_cast<int>(in.read(10));
  d.y0 = static_cast<int>(in.read(10));
  const int groups = static_cast<int>(in.read(10));
  const int deltaBits = static_cast<int>(in.read(5));
  for (int g = 0; g < groups; ++g) {
    const int type = static_cast<int>(in.read(10));
    const int count = static_cast<int>(in.read(12));
    d.groupTypes.push_back(type);
    std::vector<int64_t> sums;
    int64_t s = 0;
    // Positions are running sums of deltas, and every position of a group is read before any of
    // its fields. Deltas 5, 3 and 322 give offsets 5, 8 and 330. With rowLength 320 and origin (0,
    // 0), offset 330 lands at (10, 1).
    for (int j = 0; j < count; ++j) sums.push_back(s += in.read(deltaBits));
    for (int j = 0; j < count; ++j) {
      Entity e{type, 0, 0, {}};
      // With rowLength 0 the entity stays at (0, 0), and no division by zero occurs.
      if (d.rowLength > 0) {
        e.x = d.x0 + static_cast<int>(sums[j] % d.rowLength);
        e.y = d.y0 + static_cast<int>(sums[j] / d.rowLength);
      }
      // Field widths come from entityFields, so an unknown type reads no fields.
      for (int w : playtables::entityFields(type)) e.fields.push_back(in.read(w));
      d.records.push_back(e);
    }
    if (filler) in.read(6);
  }
}

}  // namespace

DecodedLevel decodePlayLevel(const Bytes& bytes) {
  Bits in(bytes);
  DecodedLevel d;
  // The top bit of the first byte decides whether the filler bits are present in every block.
  const bool filler = in.read(8) & 0x80;
  // Of the header only its presence is kept; its 10-bit value and fields are skipped. Each block
  // sits behind a presence bit, in the order A, B, C.
  if ((d.header = in.read(1) == 1)) {
    in.read(10);
    for (int w : playtables::kHeaderFields) in.read(w);
    if (filler) in.read(6);
  }
  if ((d.map = in.read(1) == 1)) decodeMap(in, d, filler);
  if ((d.entities = in.read(1) == 1)) decodeEntities(in, d, filler);
  return d;
}

namespace {

// The size of resource `id`, or -1 when its pack does not hold it.
int32_t sizeOf(int id) {
  try {
    return tq::Resources::getSize(id);
  } catch (java::lang::Throwable* thrown) {
    // Taking the thrown object into a VMPtr drops it when the handler ends.
    VMPtr<java::lang::Throwable> dropped(thrown);
    return -1;
  }
}

// An image's width and height, or nullopt when it does not decode.
std::optional<std::pair<int, int>> imageSize(int id) {
  try {
    VMPtr<javax::microedition::lcdui::Image> image = tq::Resources::getImage(id);
    return std::make_pair(image->getWidth(), image->getHeight());
  } catch (java::lang::Throwable* thrown) {
    VMPtr<java::lang::Throwable> dropped(thrown);
    return std::nullopt;
  }
}

// Holds only a reference to the decoded level, which must outlive run(). Problems accumulate in
// the order the rules run.
class LevelRules {
 public:
  LevelRules(int id, const DecodedLevel& d) : id_(id), d_(d) {}

  std::vector<std::string> run() {
    if (!d_.header) problem("has no header block (A)");
    if (!d_.map) problem("has no map block (B)");
    if (!d_.entities) problem("has no entity block (C)");
    // Rules run only for the blocks present; a missing block is reported once above.
    if (d_.map) mapRules();
    if (d_.entities) entityRules();
    return problems_;
  }

 private:
  void problem(const std::string& text) { problems_.push_back(text); }

  void mapRules() {
    if (d_.cellWidth != playtables::kCell || d_.cellHeight != playtables::kCell) {
      problem("its cells are " + n(d_.cellWidth) + " x " + n(d_.cellHeight) + ", not 16 x 16");
    }
    if (d_.height < 2 || d_.height > playtables::kFullRows) problem(n(d_.height) + " rows, not 2 to 20");
    if (d_.width < playtables::kMinColumns || d_.width > playtables::kMaxColumns) {
      problem(n(d_.width) + " columns, not 15 to 1023");
    }
    if (static_cast<int>(d_.palette.size()) > d_.columns) {
      problem("its palette of " + n(d_.palette.size()) + " is longer than its tile row of " + n(d_.columns));
    }
    for (size_t i = 0; i < d_.palette.size(); ++i) {
      // Palette entries are 1-based columns of the sheet: with 8 columns, entries 1 to 8 pass.
      if (d_.palette[i] < 1 || d_.palette[i] > d_.columns) {
        problem("palette entry " + n(i + 1) + " (" + n(d_.palette[i]) + ") is not a tile of its one-row sheet");
      }
    }
    // Returning the void problem() ends the map rules, since the checks that follow need a usable
    // image.
    if (d_.tileImage <= 0) return problem("its tile image id " + n(d_.tileImage) + " is not positive");
    const auto tiles = imageSize(d_.tileImage);
    if (!tiles) return problem("its tile image " + hex(d_.tileImage) + " is missing or does not decode");
    // A sheet of 8 columns must be exactly 128 x 16.
    if (tiles->second != playtables::kCell || tiles->first != d_.columns * playtables::kCell) {
      problem("its tile image " + hex(d_.tileImage) + " is " + n(tiles->first) + " x " + n(tiles->second) +
              ", not one row of " + n(d_.columns) + " tiles of 16 x 16");
    }
    const int level = id_ - playtables::kLevelBase;
    // Only ids of levels 0 to 24 get a far check, with level / kStages as the group. A group whose
    // far id is 0 skips it.
    const int far = level >= 0 && level < 25 ? playtables::kFarByGroup[level / playtables::kStages] : 0;
    if (far == 0) return;
    const auto farSize = imageSize(far);
    if (!farSize || farSize->first != playtables::kFarWidth || farSize->second != playtables::kFarHeight) {
      problem("its group's far image " + hex(far) + " is missing or not " + n(playtables::kFarWidth) + " x " +
              n(playtables::kFarHeight));
    }
  }

  void entityRules() {
    // The row length can be compared only when a map was decoded.
    if (d_.map && d_.rowLength != d_.width * playtables::kCell) {
      problem("its row length " + n(d_.rowLength) + " is not the map's pixel width " + n(d_.width * playtables::kCell));
    }
    if (d_.x0 != 0 || d_.y0 != 0) problem("its entity origin is (" + n(d_.x0) + ", " + n(d_.y0) + "), not (0, 0)");
    std::map<playtables::Family, int> families;
    for (int type : d_.groupTypes) {
      if (type == playtables::kTextListType) problem("has a text list (type 13)");
      const playtables::Family f = playtables::familyOf(type);
      // Reported at the count of exactly 2, so three groups of one family still give one problem;
      // Family::None is never counted.
      if (f != playtables::Family::None && ++families[f] == 2) {
        problem("has a second group of the family of type " + n(type));
      }
    }
    const int mapHeight = d_.height * playtables::kCell;
    for (const Entity& e : d_.records) {
      // Positions cannot be negative here, because the origin and the summed offsets are unsigned.
      if (d_.map && (e.x >= d_.rowLength || e.y >= mapHeight)) {
        problem("an entity of type " + n(e.type) + " at (" + n(e.x) + ", " + n(e.y) + ") lies outside the map");
      }
    }
    startPoints();
    barrierSets();
  }

  void startPoints() {
    bool found[2] = {false, false};
    for (const Entity& e : d_.records) {
      if (e.type != playtables::kPointType) continue;
      // Field 0 is a 1-bit selector, so it always indexes 0 or 1.
      found[e.fields[0]] = true;
      if (!abovePlatform(e.x, e.y)) {
        problem("start point " + n(e.fields[0]) + " at (" + n(e.x) + ", " + n(e.y) + ") is above no platform");
      }
    }
    // When both start points are missing, only selector 0 is named.
    if (!found[0] || !found[1]) problem("lacks a start point record of selector " + n(found[0] ? 1 : 0));
  }

  // A platform or solid scaled record, fields[0] cells wide, counts when it overlaps the 16-pixel
  // column at x and its top is at or below y. A record at x 96 with 4 cells spans 96 to 159, so a
  // point at x 150 overlaps it.
  bool abovePlatform(int x, int y) const {
    for (const Entity& e : d_.records) {
      if (e.type != playtables::kScaledType || e.fields[2] == playtables::kDeadly) continue;
      const int w = static_cast<int>(e.fields[0]) * d_.cellWidth;
      if (e.x < x + playtables::kCell && x < e.x + w && e.y >= y) return true;
    }
    return false;
  }

  // Every barrier's sets, a thrower's children's; and room for the
  // children among the sprites: the map holds 5 per barrier and 1 per item
  // and runner, a barrier takes 1 and a thrower's children 5 more.
  void barrierSets() {
    int barriers = 0, throwers = 0;
    for (const Entity& e : d_.records) {
      const playtables::Family f = playtables::familyOf(e.type);
      if (f == playtables::Family::Barrier) {
        ++barriers;
        const int kind = static_cast<int>(e.fields[3]);
        if (kind == playtables::kThrowerKind || kind == playtables::kDropperKind) ++throwers;
        const int variant = static_cast<int>(e.fields[0]);
        // A barrier's sets are its type's ids plus its variant: type 0 with variant 2 needs 0x3C0C
        // and 0x3C02.
        requireSets(playtables::kSpritesByType[e.type] + variant, playtables::kAnimsByType[e.type] + variant,
                    "a barrier");
        // Only kind 5 needs children's sets at +1; kind 2 is counted as a thrower above but uses
        // its own sets.
        if (static_cast<int>(e.fields[3]) == playtables::kThrowerKind) {
          requireSets(playtables::kSpritesByType[e.type] + variant + 1, playtables::kAnimsByType[e.type] + variant + 1,
                      "a thrower's children");
        }
      } else if (f == playtables::Family::Landscape || f == playtables::Family::LandscapeB) {
        requireSets(playtables::kSpritesByType[e.type], playtables::kAnimsByType[e.type], "a landscape piece");
      }
    }
    // Each thrower needs kChildren sprites, against 4 spare per barrier. Four barriers with 3
    // throwers need 15 of 16 and pass; with 4 throwers they need 20 and fail.
    if (playtables::kChildren * throwers > (playtables::kSpritesPerBarrier - 1) * barriers) {
      problem(n(throwers) + " throwers of " + n(barriers) +
              " barriers: their children outgrow the sprites the map "
              "keeps for barriers (5 a barrier)");
    }
  }

  void requireSets(int sprites, int anims, const std::string& who) {
    // The key joins both ids, so each pair is checked once per level, however many records share
    // it.
    if (!checked_.insert(sprites * 65536 + anims).second) return;
    // A size of 0 counts as missing, as does -1 from a pack that lacks the id.
    if (sizeOf(sprites) <= 0) problem(who + "'s sprite set " + hex(sprites) + " is missing");
    if (sizeOf(anims) <= 0) problem(who + "'s animation set " + hex(anims) + " is missing");
  }

  int id_;
  const DecodedLevel& d_;
  std::vector<std::string> problems_;
  std::set<int> checked_;
};

}  // namespace

std::vector<std::string> playLevelProblems(int id, const Bytes& level) {
  // `d` is a local that lives through run(), as LevelRules' reference requires.
  const DecodedLevel d = decodePlayLevel(level);
  return LevelRules(id, d).run();
}

std::string levelPrefix(int id) {
  const int level = id - playtables::kLevelBase;
  // Ids outside the game levels get no prefix. Inside, the group and stage come from index /
  // kStages and index % kStages, both shown 1-based.
  if (level < 0 || level >= playtables::kGroups * playtables::kStages) return "";
  return "level " + n(level / playtables::kStages + 1) + "-" + n(level % playtables::kStages + 1) + ", ";
}

std::string columnsText(int first, int last) {
  return first == last ? "column " + n(first) : "columns " + n(first) + " to " + n(last);
}

VMPtr<tq::AnimSet> playSet(int sprites, int anims) {
  // The sprite set's gobs are loaded from its own stream and handed to copy() of the animation
  // set. Engine exceptions are not caught here and reach the caller.
  VMPtr<java::io::DataInputStream> in = tq::Resources::getStream(sprites);
  return tq::Resources::getAnimSet(anims)->copy(tq::Resources::loadGobs(sprites, nullptr, in, nullptr));
}

}  // namespace content::check
