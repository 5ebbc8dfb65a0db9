/*
 * Implements the controller whose statics hold the game's services. init builds the services and
 * selects glyph set 0. update creates the scene manager on its first unpaused call and steps it
 * afterwards. paint draws the backdrop when a full repaint is asked for, then draws the scene
 * shifted by the centring offset. Media goes through one media manager made on first use and gated
 * by soundOn and musicOn. Fonts are loaded per slot into glyphSets and fontGlyphIds. levelFinished
 * folds a finished level into Game's best grades, progress flags and unlock flags, and saves the
 * stores.
 */
#include "main_Main.h"

#include <climits>

#include "GameIds.h"
#include "GameRules.h"
#include "java_lang_System.h"
#include "scene_SceneManager.h"
#include "scene_maingame_InGameObject.h"
#include "tq_MediaManagerImpl.h"
#include "tq_Resources.h"
#include "tq_ResourcesExt.h"

VM_REGISTER_CLASS(main::Main, "main.Main", "java.lang.Object", VM_HAS_CLINIT);

namespace main {

using Bytes = VMArray<int8_t>;
using Ints = VMArray<int32_t>;
using scene::SceneManager;
using tq::TqCanvas;
using namespace gamerules;

VMStatic<Main> Main::instance;
VMStatic<TqCanvas> Main::canvas;
VMStatic<SceneManager> Main::sceneManager;
VMStatic<Game> Main::game;
VMStatic<ui::ResManager> Main::resManager;
VMStatic<tq::util::text::RichFont> Main::font;
VMStatic<ui::LevelLoader> Main::levelLoader;
VMStatic<tq::util::FastRandom> Main::rng;
VMStatic<Ints> Main::fontGlyphIds;
VMStatic<tq::util::text::Translation> Main::translation;
int32_t Main::translationId;
int32_t Main::currentGlyphId;
int32_t Main::soundSet;
uint8_t Main::repaintAll;
uint8_t Main::firstRun;
uint8_t Main::showLoadingPicture;
uint8_t Main::soundOn;
uint8_t Main::musicOn;
int32_t Main::offsetX;
int32_t Main::offsetY;

namespace {

// Number of slots the media manager is created with in loadSoundSet; kSoundSlot must lie below it.
constexpr int32_t kMediaSlots = 10;
// Loop count passed with every sound set that loadSoundSet loads.
constexpr int32_t kLoopForever = -1;

// Slot 0 takes kGlyphsSlot0; any other slot takes kGlyphsSlot1.
int32_t glyphIdOf(int32_t slot) { return slot == 0 ? gameids::kGlyphsSlot0 : gameids::kGlyphsSlot1; }

// The first sprite of a freshly loaded set, the pack closed again.
VMPtr<tq::Gob> firstSprite(int32_t id) {
  VMPtr<VMArray<tq::Gob>> set = tq::ResourcesExt::getGobs(id);
  tq::Resources::closePack();
  return set->get(0);
}

// True when flags[from] to flags[from + n - 1] are all non-zero; an n of 0 gives true.
bool allSet(const VMPtr<Bytes>& flags, int32_t from, int32_t n) {
  for (int32_t i = from; i < from + n; ++i) {
    if (flags->at(i) == 0) return false;
  }
  return true;
}

// Sets flags[i] when `when` holds and it is clear; true when it was set now.
bool markNew(const VMPtr<Bytes>& flags, int32_t i, bool when) {
  if (!when || flags->at(i) != 0) return false;
  flags->at(i) = 1;
  return true;
}

}  // namespace

// Only instance is cleared here; init sets the other services.
void Main::_VM_clinit() { instance = nullptr; }

VMPtr<Main> Main::init(VMPtr<TqCanvas> canvas) {
  Base::_VM_init();
  // After a shutdown, fontGlyphIds holds -1s, so the selectFont below finds no set and loads slot
  // 0 afresh.
  glyphSets = nullptr;
  _VM_clinitCheck();
  // Qualified because the parameter has the same name as the static.
  Main::canvas = canvas;
  VMPtr<Game> progress = Game::_VM_new();
  // Game's init reads all three stores, so progress is in memory before any scene exists.
  progress->_VM_init(canvas);
  game = progress;
  VMPtr<ui::ResManager> cache = ui::ResManager::_VM_new();
  cache->_VM_init();
  resManager = cache;
  VMPtr<tq::util::text::RichFont> systemFont = tq::util::text::RichFont::_VM_new();
  systemFont->_VM_init();
  font = systemFont;
  VMPtr<tq::util::FastRandom> random = tq::util::FastRandom::_VM_new();
  // Seeded from the clock, so each run draws a different sequence.
  random->_VM_init(java::lang::System::currentTimeMillis());
  rng = random;
  instance = VMPtr<Main>(this);
  VMPtr<ui::LevelLoader> loader = ui::LevelLoader::_VM_new();
  loader->_VM_init();
  levelLoader = loader;
  paused = 0;
  // These two switches make the first paint draw the tiled backdrop and the loading picture.
  repaintAll = 1;
  firstRun = 1;
  showLoadingPicture = 1;
  // Sound stays off until loadSoundSet runs, so every play or stop call before then does nothing.
  soundOn = 0;
  musicOn = 0;
  selectFont(0);
  return VMPtr<Main>(this);
}

void Main::update() {
  // A paused controller neither creates nor steps the scene manager.
  if (paused) return;
  _VM_clinitCheck();
  VMPtr<SceneManager> manager = sceneManager;
  // The first unpaused frame only creates the manager; scenes start stepping on the next frame.
  if (!manager) {
    VMPtr<SceneManager> made = SceneManager::_VM_new();
    made->_VM_init();
    sceneManager = made;
    return;
  }
  manager->update();
}

bool Main::currentSceneSuspended() {
  SceneManager::_VM_clinitCheck();
  VMPtr<ui::Scene> scene = SceneManager::currentScene;
  // Both a manager and a current scene must exist for this to be true.
  return sceneManager && scene && scene->suspended;
}

void Main::paint(VMPtr<Graphics> g) {
  _VM_clinitCheck();
  // Without a full repaint, only the game area is redrawn, at the offsets the last backdrop set.
  if (repaintAll) paintBackdrop(g);
  // Scenes paint in game-area coordinates; the translate is undone afterwards so the next paint
  // starts from the canvas origin.
  g->translate(offsetX, offsetY);
  VMPtr<SceneManager> manager = sceneManager;
  if (manager) manager->paint(g);
  g->translate(-offsetX, -offsetY);
}

// The tiled background over the whole canvas, the centred loading picture
// while a scene loads (or once at start), then the game area's offset.
// A tile of no width or height tiles nothing.
void Main::paintBackdrop(VMPtr<Graphics> g) {
  VMPtr<TqCanvas> c = canvas;
  const int32_t w = c->getWidth();
  const int32_t h = c->getHeight();
  g->setColor(0);
  g->setClip(0, 0, w, h);
  VMPtr<tq::Gob> tile = firstSprite(gameids::kBackgroundTiles);
  const int32_t tw = tile->getWidth(0);
  const int32_t th = tile->getHeight(0);
  if (tw > 0 && th > 0) {
    // Counting to w / tw inclusive covers a partial last tile: w 240 and tw 64 give columns 0 to 3
    // at x 0, 64, 128 and 192, the last reaching 256.
    for (int32_t i = 0; i <= w / tw; ++i) {
      for (int32_t j = 0; j <= h / th; ++j) tile->paint(g, tw * i, th * j, 0);
    }
  }
  if (currentSceneSuspended() || showLoadingPicture) {
    VMPtr<tq::Gob> picture = firstSprite(gameids::kLoadingPicture);
    picture->paint(g, (w - picture->getWidth(0)) / 2, (h - picture->getHeight(0)) / 2, 0);
    // The start-up picture shows once. While a scene is suspended, the picture is drawn on every
    // full repaint.
    showLoadingPicture = 0;
  }
  // If the canvas is 40 pixels wider than kGameWidth, offsetX is 20. A canvas smaller than the
  // game area gives a negative offset.
  offsetX = (w - kGameWidth) / 2;
  offsetY = (h - kGameHeight) / 2;
  c->setViewOrigin(offsetX, offsetY);
  // Later frames skip the backdrop until something sets repaintAll again.
  repaintAll = 0;
}

// --- Media ------------------------------------------------------------

void Main::loadSoundSet(int32_t set) {
  VMPtr<tq::MediaManager> media = mediaManager;
  // An existing manager is reused with only the sound slot freed; otherwise one is created with
  // kMediaSlots slots.
  if (media) {
    media->release(kSoundSlot);
  } else {
    VMPtr<tq::MediaManagerImpl> made = tq::MediaManagerImpl::_VM_new();
    made->_VM_init(VMPtr<TqCanvas>(canvas), kMediaSlots);
    media = made;
    mediaManager = media;
  }
  // Set 5 takes the menu's sound set and any other set k takes kFirstLevelSoundSet + k. A set
  // outside the range loads nothing but still turns sound on and is recorded.
  if (set >= 0 && set < gameids::kSoundSets) {
    const int32_t id = set == 5 ? gameids::kMenuSoundSet : gameids::kFirstLevelSoundSet + set;
    media->load(kSoundSlot, id, kLoopForever, 0);
  }
  tq::Resources::closePack();
  _VM_clinitCheck();
  soundOn = 1;
  musicOn = 0;
  soundSet = set;
}

void Main::playMusic(int32_t set) {
  _VM_clinitCheck();
  // With sound off, or with the set already loaded, nothing happens, so a muted game never loads a
  // set through this path.
  if (!soundOn || set == soundSet) return;
  stopMusic();
  loadSoundSet(set);
}

void Main::playLoop(int32_t track) {
  // Any music still playing is stopped before the sound check; stopMusic itself does nothing when
  // sound is off.
  stopMusic();
  _VM_clinitCheck();
  if (!soundOn) return;
  VMPtr<tq::MediaManager>(mediaManager)->play(kMusicChannel, track);
  musicOn = 1;
}

void Main::stopMusic() {
  _VM_clinitCheck();
  if (!soundOn || !musicOn) return;
  VMPtr<tq::MediaManager>(mediaManager)->stop(kMusicChannel);
  musicOn = 0;
}

void Main::playSound() {
  _VM_clinitCheck();
  if (soundOn) VMPtr<tq::MediaManager>(mediaManager)->play(kEffectChannel, kSoundSlot);
}

void Main::stopAllSounds() {
  _VM_clinitCheck();
  if (soundOn) VMPtr<tq::MediaManager>(mediaManager)->stop(-1);
}

void Main::soundOff() {
  // Without a media manager, soundOn and soundSet are left as they are.
  if (!mediaManager) return;
  stopAllSounds();
  soundOn = 0;
  soundSet = -1;
}

void Main::releaseMedia() {
  VMPtr<tq::MediaManager> media = mediaManager;
  if (!media) return;
  // The field is cleared before close, so a second call returns at the check above.
  mediaManager = nullptr;
  media->close();
  _VM_clinitCheck();
  soundSet = -1;
  soundOn = 0;
}

// --- Fonts and text ----------------------------------------------------

void Main::loadFont(int32_t slot) {
  _VM_clinitCheck();
  // Both arrays are made on first use and kept for later loads.
  if (!fontGlyphIds) {
    VMPtr<Ints> ids = Ints::create(2);
    if (!fontGlyphIds) fontGlyphIds = ids;
  }
  if (!glyphSets) {
    VMPtr<VMArray<tq::Gob, 2>> sets = VMArray<tq::Gob, 2>::createMulti(1, 2);
    if (!glyphSets) glyphSets = sets;
  }
  const int32_t id = glyphIdOf(slot);
  // Reloading the id a slot already holds returns early. releaseFont and shutdown set the id to
  // -1, so the next load reads the set again.
  if (fontGlyphIds->at(slot) == id) return;
  glyphSets->set(slot, nullptr);
  fontGlyphIds->at(slot) = id;
  VMPtr<VMArray<tq::Gob>> set = tq::ResourcesExt::getGobs(id);
  tq::Resources::closePack();
  VMPtr<VMArray<tq::Gob, 2>>(glyphSets)->set(slot, set);
}

void Main::selectFont(int32_t slot) {
  // The slot is loaded when no set is held for it; the font then switches only if another glyph
  // set is current.
  if (!glyphSets || !VMPtr<VMArray<tq::Gob, 2>>(glyphSets)->get(slot)) loadFont(slot);
  _VM_clinitCheck();
  const int32_t id = fontGlyphIds->at(slot);
  // currentGlyphId spares the font a setGlyphs call when the same set is selected twice.
  if (currentGlyphId == id) return;
  currentGlyphId = id;
  VMPtr<tq::util::text::RichFont>(font)->setGlyphs(VMPtr<VMArray<tq::Gob>>(glyphSets->get(slot)));
}

void Main::releaseFont(int32_t slot) {
  VMPtr<VMArray<tq::Gob, 2>> sets = glyphSets;
  if (sets && sets->get(slot)) sets->set(slot, nullptr);
  _VM_clinitCheck();
  // -1 matches no glyph id, so the next loadFont for this slot reads its set again.
  VMPtr<Ints>(fontGlyphIds)->at(slot) = -1;
}

void Main::loadTranslation(int32_t resourceId) {
  _VM_clinitCheck();
  translationId = resourceId;
  VMPtr<tq::util::text::Translation> table = tq::Resources::getTranslation(resourceId);
  tq::Resources::closePack();
  translation = table;
}

// --- Life cycle ----------------------------------------------------------

void Main::pause() {
  // The flag is set before the scene is told, so update stops stepping at once.
  paused = 1;
  _VM_clinitCheck();
  VMPtr<SceneManager> manager = sceneManager;
  if (manager) manager->pauseScene();
}

void Main::resume() {
  // The flag is cleared before onResume, so the next update steps the scene again.
  paused = 0;
  _VM_clinitCheck();
  VMPtr<SceneManager> manager = sceneManager;
  if (manager) manager->onResume();
}

void Main::onShown() {
  _VM_clinitCheck();
  VMPtr<SceneManager> manager = sceneManager;
  SceneManager::_VM_clinitCheck();
  VMPtr<ui::Scene> scene = SceneManager::currentScene;
  // While the manager shows scene 34 or 42, being shown again pauses the current scene instead of
  // playing the effect.
  if (manager && (manager->sceneId == 34 || manager->sceneId == 42)) {
    if (scene) scene->pause();
    return;
  }
  playSound();
}

int32_t Main::random() {
  _VM_clinitCheck();
  const int32_t v = VMPtr<tq::util::FastRandom>(rng)->nextInt();
  // Negating INT_MIN would overflow, so only the other negative values are flipped: -7 gives 7.
  return v < 0 && v != INT_MIN ? -v : v;
}

void Main::shutdown() {
  _VM_clinitCheck();
  // The instance and its mediaManager stay; destroyApp calls releaseMedia before this.
  canvas = nullptr;
  VMPtr<SceneManager> manager = sceneManager;
  if (manager) {
    manager->releaseScene();
    sceneManager = nullptr;
  }
  game = nullptr;
  ui::ResManager::freeAll();
  resManager = nullptr;
  VMPtr<Ints> ids = fontGlyphIds;
  // The ids are reset rather than the array dropped, so a later init reloads each glyph set.
  for (int32_t i = 0; ids && i < ids->length; ++i) ids->at(i) = -1;
  translationId = -1;
  currentGlyphId = -1;
  soundSet = -1;
  levelLoader = nullptr;
  rng = nullptr;
  font = nullptr;
  translation = nullptr;
  firstRun = 1;
  repaintAll = 1;
}

// --- Level end -----------------------------------------------------------

// The tier flags (kTierDoneFlags to kAllTiersPerfectFlag) from the level
// flags of every tier, with their award codes.
void Main::markTierFlags(VMPtr<Bytes> flags, VMPtr<Ints> result, int32_t& n) {
  bool allDone = true;
  bool allPerfect = true;
  for (int32_t t = 0; t < kTiers; ++t) {
    const int32_t first = kLevelsPerTier * t;
    // A tier counts as done when all of its kLevelsPerTier level flags are set; its newly set flag
    // adds code kAwardTierDone + t after the last code written.
    if (markNew(flags, kTierDoneFlags + t, allSet(flags, first, kLevelsPerTier))) result->at(++n) = kAwardTierDone + t;
    // The perfect flags sit kPerfectFlags after the level flags, in the same per-tier layout.
    if (markNew(flags, kTierPerfectFlags + t, allSet(flags, first + kPerfectFlags, kLevelsPerTier))) {
      result->at(++n) = kAwardTierPerfect + t;
    }
    // The tier flags are read after marking, so flags set in earlier runs count towards the
    // overall flags too.
    allDone = allDone && flags->at(kTierDoneFlags + t) != 0;
    allPerfect = allPerfect && flags->at(kTierPerfectFlags + t) != 0;
  }
  // The overall flags follow from the tier flags alone, so they can be earned in the same call
  // that completes the last tier.
  if (markNew(flags, kAllTiersDoneFlag, allDone)) result->at(++n) = kAwardAllTiersDone;
  if (markNew(flags, kAllTiersPerfectFlag, allPerfect)) result->at(++n) = kAwardAllTiersPerfect;
}

// The result has room for every code (14): a store whose tier bytes lag
// its level flags earns several at once.
VMPtr<Ints> Main::levelFinished() {
  VMPtr<Ints> result = Ints::create(kResultLength);
  // result[0] is left at 0 for the count; the code slots start at -1 so unused ones read as no
  // code.
  for (int32_t i = 1; i < kResultLength; ++i) result->at(i) = -1;
  int32_t n = 0;
  scene::maingame::InGameObject::_VM_clinitCheck();
  // The grade is the whole number of kItemsPerGrade groups gathered; with kItemsPerGrade 5, twelve
  // items give grade 2.
  int32_t grade = scene::maingame::InGameObject::gathered / kItemsPerGrade;
  if (grade > kTopGrade) grade = kTopGrade;
  _VM_clinitCheck();
  VMPtr<Game> progress = game;
  Game::_VM_clinitCheck();
  const int32_t t = Game::tier, g = Game::group, s = Game::stage;
  VMPtr<Ints> best = Game::bestGrades;
  const int32_t b = bestIndex(t, g, s);
  // Only a better grade is stored and saved; a weaker replay changes nothing.
  if (best->at(b) < grade) {
    best->at(b) = grade;
    progress->save();
  }
  VMPtr<Bytes> flags = Game::progressFlags;
  const int32_t p = progressIndex(t, g, s);
  bool changed = markNew(flags, p, true);
  // markNew is called before the OR with changed, so the perfect flag is still set when the
  // completion flag was set in the same call.
  changed = markNew(flags, p + kPerfectFlags, grade == kTopGrade) || changed;
  // Tier flags are recomputed from the whole store only when a level flag changed.
  if (changed) {
    markTierFlags(flags, result, n);
    progress->saveProgress();
  }
  VMPtr<Bytes> unlocks = Game::unlockFlags;
  // Within a group, the next stage opens without an award. The last stage opens the next group's
  // first stage and unlock flag g + 1, each with a code when newly set. The last stage of the last
  // group opens nothing.
  if (s + 1 < kStages) {
    unlocks->at(unlockIndex(g, s + 1)) = 1;
  } else if (g + 1 < kGroups) {
    if (markNew(unlocks, unlockIndex(g + 1, 0), true)) result->at(++n) = kAwardGroupFirstLevel + g + 1;
    if (markNew(unlocks, g + 1, true)) result->at(++n) = kAwardGroupOpened + g + 1;
  }
  // Unlocks are saved on every finish, even when nothing new opened.
  progress->saveUnlocks();
  result->at(0) = n;
  // Reversing result[1..n] puts the newest code first: with n 3, codes x, y and z become z, y and
  // x.
  for (int32_t i = 1, j = n; i < j; ++i, --j) {
    const int32_t swap = result->at(i);
    result->at(i) = result->at(j);
    result->at(j) = swap;
  }
  return result;
}

void Main::_VM_markReferences(int colour) {
  // Only the two reference fields of the instance are marked here.
  _VM_mark(mediaManager, colour);
  _VM_mark(glyphSets, colour);
  Base::_VM_markReferences(colour);
}

}  // namespace main
