#pragma once

// The game's interface sets: the logo, the loading picture and the
// background tile (pack 1), the boxes' rows, buttons and panels, the
// balloon of the level-failed panel, the play HUD and the pick-ups (pack
// 3), and the menu pages' art (pack 4). Each set is a sprite set over a
// palette sheet of its pack and, for most, an animation set whose frames
// place those sprites and carry the typed boxes the game reads.
//
// The pictures come from the picked files (Openclipart icons and award
// pictures, Pekka Kana 2 scenery, tiles, the rooster, its head and the
// sparkles) and from panels drawn here; every sheet is palettised at the
// end. screenSamples() says which of its pixels show where on the screen.
//
// Box layout of the interface frames: box i has type i; a frame carries
// boxes 0 up to the highest one the game reads, the ones it does not read
// zero-size. docs/content.md ("Interface sets") lists them per frame.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AnimationSetWriter.h"
#include "PngWriter.h"
#include "SpriteSetWriter.h"

namespace gamecontent {

struct InterfaceKit {
  content::IndexedImage sheet;
  content::SpriteSet sprites;                  // its `sheet` is the sheet's index in the pack
  std::optional<content::AnimationSet> anims;  // none for the pictures drawn without one
};

// The interface sets by id: the animation set (or -1), the sprite set it
// draws, and the sheet image's index in their pack.
struct InterfaceSetIds {
  int anims;
  int sprites;
  int sheetIndex;
};
const std::vector<InterfaceSetIds>& interfaceSets();

// The kit of sprite set `spritesId`, built from the game content folder
// `game` (tools/content/game) once per process.
const InterfaceKit& interfaceKit(const std::filesystem::path& game, int spritesId);

// A piece of the interface art where the game shows it on the game area
// (gamerules::kGameWidth x kGameHeight: the canvas's own coordinates on a
// screen of that size): the
// kSampleSize x kSampleSize pixels with their top-left corner at (x, y),
// row by row, in the colours the built sheet gives them. The screen keeps
// 16 bits a pixel, so a sample is compared by its RGB565 value (the top 5,
// 6 and 5 bits of red, green and blue).
inline constexpr int kSampleSize = 4;
struct ScreenSample {
  std::string name;  // "<scene or page>.<element>", e.g. "page5.lock1"
  int x;
  int y;
  std::vector<uint32_t> colours;  // 0xAARRGGBB, every one opaque
};
// The samples of the key elements: the logo scene ("logo.logo"), the
// language, main menu and options pages' backdrop and first rows
// ("page11.backdrop", "page11.row0", "page2.row0", ...), the stage page's
// backdrop panel, stage buttons, locks (a locked stage i) and stars (star
// j of an unlocked stage i), the help and award pages' backdrops, the
// gallery, the play HUD's counter and pause button, and the results
// panel's header. Each lies where nothing else is drawn over that piece
// (a row's text, a button's digit); a ContentError when a listed place
// is not opaque in its sprite.
std::vector<ScreenSample> screenSamples(const std::filesystem::path& game);

}  // namespace gamecontent
