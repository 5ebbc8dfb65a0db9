/*
 * Runs the game program as a child process from its own folder and talks to it one line at a time:
 * each command waits for an answer line, and the probe answer is parsed into key=value fields that
 * Probe's accessors split further on ';' and ','. Content and seeded records must be placed in the
 * folder before start(). Compound steps such as toMainMenu, playLevel and finishTally are built
 * only from tap, step and probe. frame() has the program write a PNG, then reads it back with
 * libpng as RGB565.
 */
#include "GameDriver.h"

#include <png.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "GamePacks.h"
#include "GameRules.h"
#include "UiPacks.h"

namespace gameplay {

namespace {

// Incremented by gameProperties, so each driver in this process gets a distinct name, such as
// "gameplay-1234-1" and then "gameplay-1234-2".
int counter = 0;

// "x,y,w,h" as a rectangle.
Rect rectOf(const std::string& text) {
  // A field that fails to parse ends up 0, and so does every field after it, because the stream
  // stops at the first failure; `comma` takes any single separator character.
  Rect r;
  char comma;
  std::istringstream in(text);
  in >> r.x >> comma >> r.y >> comma >> r.w >> comma >> r.h;
  return r;
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  // "-" stands for an empty list; "a;;b" gives three parts, the middle one empty, while a trailing
  // separator adds no part.
  if (text.empty() || text == "-") return parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

std::filesystem::path recordPath(const std::filesystem::path& folder, int32_t store) {
  return folder / "database" / ("store-" + std::to_string(store)) / "record-1.bin";
}

}  // namespace

std::string Probe::text(const std::string& key) const {
  const auto it = fields.find(key);
  return it == fields.end() ? std::string() : it->second;
}

int64_t Probe::number(const std::string& key) const {
  const auto it = fields.find(key);
  // -1000 is also returned for text that is not a number, so a malformed field reads the same as
  // an absent one.
  if (it == fields.end()) return -1000;
  try {
    return std::stoll(it->second);
  } catch (...) {
    return -1000;
  }
}

std::vector<std::pair<int32_t, Rect>> Probe::items() const {
  std::vector<std::pair<int32_t, Rect>> out;
  for (const std::string& item : split(text("items"), ';')) {
    const size_t at = item.find('@');
    // Each item is written "id@x,y,w,h"; an item without '@' is skipped, and a non-numeric id
    // makes stoi throw.
    if (at == std::string::npos) continue;
    out.emplace_back(std::stoi(item.substr(0, at)), rectOf(item.substr(at + 1)));
  }
  return out;
}

std::vector<int32_t> Probe::itemIds() const {
  std::vector<int32_t> ids;
  for (const auto& item : items()) ids.push_back(item.first);
  return ids;
}

Rect Probe::textArea() const { return rectOf(text("text")); }

std::vector<Rect> Probe::boxes() const {
  std::vector<Rect> out;
  for (const std::string& box : split(text("boxes"), ';')) out.push_back(rectOf(box));
  return out;
}

Rect Probe::region(PlayRegion which) const {
  const std::vector<std::string> regions = split(text("regions"), ';');
  // The enum's value is the position in the probe's list; a list too short, as before the HUD is
  // built, gives a zero Rect.
  const size_t i = static_cast<size_t>(which);
  return i < regions.size() ? rectOf(regions[i]) : Rect{};
}

PlayObject Probe::object(const std::string& key) const {
  PlayObject o;
  const std::vector<std::string> parts = split(text(key), ',');
  // Expects exactly "state,lives,x,y,dead,hurt"; any other count leaves `present` false and every
  // field at its default.
  if (parts.size() != 6) return o;
  o.present = true;
  o.state = std::stoi(parts[0]);
  o.lives = std::stoi(parts[1]);
  o.x = std::stoi(parts[2]);
  o.y = std::stoi(parts[3]);
  o.dead = parts[4] == "1";
  o.hurt = parts[5] == "1";
  return o;
}

std::vector<int32_t> Probe::awards() const {
  std::vector<int32_t> out;
  for (const std::string& code : split(text("awards"), ',')) out.push_back(std::stoi(code));
  return out;
}

Bytes everythingUnlocked() {
  // Sets the first kGroups bytes and the byte unlockIndex picks for each group and stage; all
  // other bytes stay 0.
  Bytes b(gamerules::kUnlockBytes);
  for (int32_t i = 0; i < gamerules::kGroups; ++i) b[i] = 1;
  for (int32_t group = 0; group < gamerules::kGroups; ++group) {
    for (int32_t stage = 0; stage < gamerules::kStages; ++stage) b[gamerules::unlockIndex(group, stage)] = 1;
  }
  return b;
}

std::string gameProperties() {
  // The process id together with the counter keeps names apart across parallel test processes as
  // well as within one.
  return "MIDlet-Name: gameplay-" + std::to_string(getpid()) + "-" + std::to_string(++counter) +
         "\nMIDlet-1: Quorrin, /icon.png, main.CommonMIDlet\n";
}

std::filesystem::path builtRsc() { return std::filesystem::path(JME_BINARY_DIR) / "rsc"; }

bool builtRscHasInterfacePacks() {
  for (const char* pack : {"RP1.rp", "RP3.rp", "RP4.rp"}) {
    std::error_code error;
    // The error_code overload makes a missing or unreadable path count as absent instead of
    // throwing.
    if (!std::filesystem::exists(builtRsc() / pack, error)) return false;
  }
  return true;
}

bool buildMakesRsc() {
#ifdef JME_BUILDS_RSC
  return true;
#else
  return false;
#endif
}

const char* contentName(Content content) {
  return content == Content::kFixturePacks ? "FixturePacks" : "BuiltRsc";
}

void PrintTo(Content content, std::ostream* out) { *out << contentName(content); }

std::string cannotPlay(Content content) {
  if (content == Content::kBuiltRsc && !builtRscHasInterfacePacks()) {
    return "the built rsc/ has no interface packs yet (RP1, RP3, RP4): the game ends at its first paint";
  }
  return {};
}

GameDriver::GameDriver() : app_(std::string(JME_BINARY_DIR) + "/jme_game_app", gameProperties()) {}

void GameDriver::useFixturePacks() {
  gametest::writeGamePacks(folder() / "rsc");
  gametest::writeUiPacks(folder() / "rsc");
}

void GameDriver::useBuiltRsc() {
  std::error_code error;
  // create_directory_symlink fails if the path already exists, so any rsc left by an earlier use*
  // call is removed first.
  std::filesystem::remove_all(folder() / "rsc", error);
  std::filesystem::create_directory_symlink(builtRsc(), folder() / "rsc");
}

void GameDriver::use(Content content) {
  if (content == Content::kFixturePacks) {
    useFixturePacks();
  } else {
    useBuiltRsc();
  }
}

void GameDriver::seedRecord(int32_t store, const Bytes& bytes) {
  const std::filesystem::path path = recordPath(folder(), store);
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream is closed at the end of this statement, so the record is on disk before
  // start().
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

Bytes GameDriver::record(int32_t store) const {
  std::ifstream in(recordPath(folder(), store), std::ios::binary);
  // When the file is missing the stream fails, both iterators compare equal and the result is
  // empty.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool GameDriver::start() {
  app_.start();
  for (;;) {
    // Lines other than "ready" are skipped; each read may wait up to 30 seconds.
    const std::string line = app_.readLine(30000);
    if (line == "ready") return true;
    if (line == "<eof>" || line == "<timeout>") return false;
  }
}

std::string GameDriver::send(const std::string& command) {
  app_.send(command);
  // Lines the game itself prints (stack traces) come before the answer.
  for (;;) {
    const std::string line = app_.readLine(60000);
    // Only these lines end a command; an "error..." answer is returned as it is for the caller to
    // compare.
    if (line == "ok" || line.rfind("error", 0) == 0 || line.rfind("probe ", 0) == 0 || line == "<eof>" ||
        line == "<timeout>") {
      return line;
    }
  }
}

bool GameDriver::tap(int32_t x, int32_t y) { return send("tap " + std::to_string(x) + " " + std::to_string(y)) == "ok"; }

bool GameDriver::tapItem(int32_t id) {
  for (const auto& [itemId, rect] : probe().items()) {
    // Only the first item with this id is tapped; the two steps let the release and the page
    // change run.
    if (itemId == id) return tap(rect) && step(2);
  }
  return false;
}

bool GameDriver::tapBox(size_t index) {
  const std::vector<Rect> boxes = probe().boxes();
  return index < boxes.size() && tap(boxes[index]) && step(2);
}

Probe GameDriver::probe() {
  Probe p;
  const std::string line = send("probe");
  // Any other answer, such as "<eof>", gives an empty Probe, whose number() then returns -1000 for
  // every key.
  if (line.rfind("probe ", 0) != 0) return p;
  std::istringstream in(line.substr(6));
  std::string field;
  while (in >> field) {
    const size_t eq = field.find('=');
    // Tokens are split on whitespace, so a value cannot contain spaces; a token without '=' is
    // dropped and a repeated key keeps its last value.
    if (eq != std::string::npos) p.fields[field.substr(0, eq)] = field.substr(eq + 1);
  }
  return p;
}

bool GameDriver::stepUntilPage(int32_t page, int32_t frames) {
  // The probe runs at 0, 5, …, frames, so a page reached in the middle of a five-frame step is
  // noticed up to four frames late.
  for (int32_t done = 0; done <= frames; done += 5) {
    const Probe p = probe();
    if (p.page() == page && !p.loading()) return true;
    if (!step(5)) return false;
  }
  return false;
}

bool GameDriver::stepUntilScene(int32_t scene, int32_t frames) {
  for (int32_t done = 0; done <= frames; done += 5) {
    const Probe p = probe();
    if (p.scene() == scene && p.number("hasScene") == 1 && !p.loading()) return true;
    if (!step(5)) return false;
  }
  return false;
}

bool GameDriver::stepUntilPlayState(int32_t state, int32_t frames) {
  // This steps one frame at a time, so it returns at the first frame that shows the state.
  for (int32_t done = 0; done <= frames; ++done) {
    if (probe().playState() == state) return true;
    if (!step(1)) return false;
  }
  return false;
}

bool GameDriver::toMainMenu(int32_t languageRow) {
  // Item ids and page numbers follow the order the header gives: language row, sound question,
  // main menu.
  return stepUntilPage(11) && tapItem(languageRow) && stepUntilPage(10) && tapItem(38) && stepUntilPage(2);
}

bool GameDriver::playLevel(int32_t tier, int32_t group, int32_t stage) {
  // Menu item ids are offset by tier and group: tier 4 taps item 24, and group 0 taps item 25.
  if (!tapItem(11) || !stepUntilPage(3) || !tapItem(20 + tier) || !stepUntilPage(4) || !tapItem(25 + group) ||
      !stepUntilPage(5)) {
    return false;
  }
  const std::vector<Rect> boxes = probe().boxes();
  // A stage outside the board's boxes fails before anything is tapped.
  if (stage < 0 || static_cast<size_t>(stage) >= boxes.size() || !tap(boxes[static_cast<size_t>(stage)])) return false;
  return stepUntilPlayState(1);
}

bool GameDriver::tap(PlayRegion region) { return tap(probe().region(region)); }

bool GameDriver::finishTally(std::vector<int32_t>* shown, int32_t frames) {
  // The tally's sub-step that shows an award until a tap.
  constexpr int64_t kAwardShown = 30;
  for (int32_t done = 0; done <= frames; ++done) {
    const Probe p = probe();
    // State 2 with the menu showing is the results menu, which ends the tally.
    if (p.playState() == 2 && p.menuShown()) return true;
    if (p.playState() == 4 && p.subStep() == kAwardShown) {
      const std::vector<int32_t> awards = p.awards();
      // awards[0] is used as an index into the list: for "2,7,9" it pushes 9; a count of 0, or one
      // past the list's end, pushes nothing.
      if (shown && !awards.empty() && awards[0] >= 1 && static_cast<size_t>(awards[0]) < awards.size()) {
        shown->push_back(awards[static_cast<size_t>(awards[0])]);
      }
      // The game's pointer takes the press at the end of the tap's frame
      // and the release at the end of the next one; the frame after that
      // sees the tap.
      if (!tap(120, 160) || !step(2)) return false;
      // The tap already stepped two frames, so the single step below is skipped.
      continue;
    }
    if (!step(1)) return false;
  }
  return false;
}

std::vector<uint16_t> GameDriver::frame(int32_t* width, int32_t* height) {
  // frames_ gives each capture its own file name, so an earlier PNG is never read by mistake.
  const std::filesystem::path path = folder() / ("frame-" + std::to_string(++frames_) + ".png");
  if (send("frame " + path.string()) != "ok") return {};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  std::vector<uint16_t> pixels(static_cast<size_t>(image.width) * image.height);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Drops the low bits of each channel: 0xE3CA83 becomes (28<<11)|(50<<5)|16 = 0xE650.
    pixels[i] = static_cast<uint16_t>(((rgb[3 * i] >> 3) << 11) | ((rgb[3 * i + 1] >> 2) << 5) | (rgb[3 * i + 2] >> 3));
  }
  // Width and height are written only when the read succeeded; every failure path returns early
  // with an empty vector.
  if (width) *width = static_cast<int32_t>(image.width);
  if (height) *height = static_cast<int32_t>(image.height);
  return pixels;
}

bool GameDriver::close() { return send("close") == "ok"; }

}  // namespace gameplay
