#pragma once

// The game's resource ids and text ids, named once. Plain constants with
// no dependence on the VM, so that the sources of the game's content (its
// packs and text tables) can include this header as well as the game.
//
// A resource id is pack * 1024 + index; packs of like content share one
// index layout, so id + 1024 names the same item in the next pack. Level n
// is resource n + 2048.

#include <cstdint>

#include "GameRules.h"

namespace gameids {

constexpr int32_t resourceId(int32_t pack, int32_t index) { return pack * 1024 + index; }

// Pack 1: the logo (animation set 0x400 over sprite set 0x401), the
// picture shown while a scene loads and the tile behind the game area.
constexpr int32_t kLogoAnims = 0x400;
constexpr int32_t kLogoSprites = 0x401;
constexpr int32_t kLoadingPicture = 0x402;
constexpr int32_t kBackgroundTiles = 0x403;
// Pack 3: the UI boxes' two sets. The decoration set draws the rows, the
// answer buttons, their press looks and the menu pages' highlight; the
// frame set draws the boards' frames and the pages' panels.
constexpr int32_t kDecorAnims = 0xC00;
constexpr int32_t kFrameAnims = 0xC04;
constexpr int32_t kDecorSprites = 0xC05;
constexpr int32_t kFrameSprites = 0xC09;
// Pack 4: the menu pages' art (level board, stage buttons, gallery, award
// pictures), the group pictures, the backdrops of the text pages (help,
// about, one award) and the backdrop of the list pages.
constexpr int32_t kMenuArtAnims = 0x1001;
constexpr int32_t kGroupArtAnims = 0x1002;
constexpr int32_t kTextPageAnims = 0x1003;
constexpr int32_t kListPageAnims = 0x1004;
constexpr int32_t kMenuArtSprites = 0x1006;
constexpr int32_t kGroupArtSprites = 0x1007;
constexpr int32_t kTextPageSprites = 0x1008;
constexpr int32_t kListPageSprites = 0x1009;
// Each tier's runners, in packs 5 to 9: runner 0 (the main object A) and
// runner 1 (object B), a sprite set and an animation set each, and the
// sets of the life icons.
constexpr int32_t kRunners = 2;
constexpr int32_t kRunnerSprites[kRunners][gamerules::kTiers] = {{0x1803, 0x1C03, 0x2003, 0x1404, 0x1403},
                                                                 {0x1804, 0x1C04, 0x2004, 0x2403, 0x2404}};
constexpr int32_t kRunnerAnims[kRunners][gamerules::kTiers] = {{0x1800, 0x1C00, 0x2000, 0x1401, 0x1400},
                                                               {0x1801, 0x1C01, 0x2001, 0x2400, 0x2401}};
// The picture that closes the level-failed panel, by the runner lost.
constexpr int32_t kClosingPictures[kRunners][gamerules::kTiers] = {{0x1805, 0x1C05, 0x2006, 0x1405, 0x1406},
                                                                   {0x1806, 0x1C06, 0x2005, 0x2405, 0x2406}};
constexpr int32_t kLifeIconSprites[gamerules::kTiers] = {0x1407, 0x1807, 0x1C07, 0x2007, 0x2407};
constexpr int32_t kLifeIconAnims[gamerules::kTiers] = {0x1402, 0x1802, 0x1C02, 0x2002, 0x2402};
// Sound sets: set 5 (the menu's) is 0x4800, sets 0 to 4 are 0x4801 to 0x4805.
constexpr int32_t kMenuSoundSet = 0x4800;
constexpr int32_t kFirstLevelSoundSet = 0x4801;
constexpr int32_t kSoundSets = 6;
// Glyph sets of font slots 1 and 0.
constexpr int32_t kGlyphsSlot1 = 0x4C00;
constexpr int32_t kGlyphsSlot0 = 0x4C01;
// Translation tables 0x5000 to 0x5004, one a language; English is the one
// the game starts with.
constexpr int32_t kFirstTranslation = 0x5000;
constexpr int32_t kTranslations = 5;
constexpr int32_t kTranslationGerman = 0x5000;
constexpr int32_t kTranslationEnglish = 0x5001;
constexpr int32_t kTranslationFrench = 0x5002;
constexpr int32_t kTranslationSpanish = 0x5003;
constexpr int32_t kTranslationItalian = 0x5004;
// Levels.
constexpr int32_t kFirstLevel = 2048;

// Text ids shared by the menus and boards (a row's id is also its choice).
constexpr int32_t kTextDisabled = 0;
constexpr int32_t kTextMainMenu = 10;
constexpr int32_t kTextYes = 37;
constexpr int32_t kTextNo = 38;
constexpr int32_t kTextBack = 39;
constexpr int32_t kTextNext = 40;
// The main menu's rows.
constexpr int32_t kTextAwards = 6;
constexpr int32_t kTextAbout = 7;
constexpr int32_t kTextHelp = 8;
constexpr int32_t kTextExit = 9;
constexpr int32_t kTextPlay = 11;
constexpr int32_t kTextOptions = 12;
// The options page's rows (the sound row is also the sound question's title).
constexpr int32_t kTextSound = 13;
constexpr int32_t kTextLanguage = 46;
// The five tiers' rows (kTextFirstTier + tier) and the five groups' rows
// (kTextFirstGroup + group).
constexpr int32_t kTextFirstTier = 20;
constexpr int32_t kTextFirstGroup = 25;
// The language page's rows, each language named in itself.
constexpr int32_t kTextGerman = 47;
constexpr int32_t kTextEnglish = 50;
constexpr int32_t kTextSpanish = 51;
constexpr int32_t kTextFrench = 52;
constexpr int32_t kTextItalian = 53;
// The about page's lines: the title, the version's label, the credits.
constexpr int32_t kTextTitle = 15;
constexpr int32_t kTextVersion = 16;
constexpr int32_t kTextCredits = 56;
// The boards' questions: leaving the game, playing with sound.
constexpr int32_t kTextAreYouSure = 43;
constexpr int32_t kTextSoundQuestion = 44;
// The help pages' texts (kTextFirstHelp + sub-page) and the awards' texts
// (kTextFirstAward + gallery box).
constexpr int32_t kTextFirstHelp = 57;
constexpr int32_t kTextFirstAward = 61;

}  // namespace gameids
