/*
 * Builds the resource folders that the contentcheck tests validate, and runs the content tool for
 * tests that spoil a copy of the game. A CheckFolder keys each entry by id: the bits above the
 * lowest ten give the pack, and the lowest ten give the index. manifest() and write() both split
 * ids this way, so a pack's manifest lines match its pack files. check() writes both, reads the
 * manifest back through the real parser, starts the VM test environment and runs the validator.
 * ScratchFolder gives each test a fresh folder, and runContentTool and checkSpoiledGame drive the
 * built tool through a shell.
 */
#include "CheckFolder.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "ChunkedPackWriter.h"
#include "ContentFixtures.h"
#include "Manifest.h"
#include "TextTableWriter.h"
#include "VMTestEnv.h"

namespace contentcheck {

using namespace content;

namespace {

// Joins the fields' bit widths with commas, with no leading comma: widths 4, 8 and 3 give "4,8,3",
// and no fields give "".
std::string widths(const LevelFields& fields) {
  std::string text;
  for (const LevelField& f : fields) text += (text.empty() ? "" : ",") + std::to_string(f.bits);
  return text;
}

// The level fixture's field widths as manifest options.
std::string levelOptions(const Level& level) {
  std::string options = "header-fields=" + widths(level.header->fields);
  for (const LevelEntityGroup& g : level.entities->groups) {
    // Only the group's first entity supplies the widths, so every group needs at least one entity.
    options += " entity-fields." + std::to_string(g.type) + "=" + widths(g.entities[0].fields);
  }
  return options;
}

}  // namespace

AnimationSet panelSet() {
  AnimationSet set;
  set.durations = {2};
  set.frames = {
      {{{0, 0, 0, 0}}, {{0, 0, 10, 4, false, 0}, {0, 6, 10, 4, false, 1}, {0, 12, 10, 4, true, 2}}},
      {{{4, 1, 1, 0}}, {{0, 0, 8, 8, false, 0}, {2, 2, 4, 4, false, 1}}},
  };
  set.animations = {{0, {{0, 0, 0, 0, 0, 0}}}, {-1, {{1, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}}};
  return set;
}

CheckFolder soundFolder() {
  using namespace content::fixtures;
  CheckFolder f;
  // Settings select the layout in write(): empty for a simple pack, "split 2" for two part files,
  // and any other text (here "files") for a file table.
  f.packs = {{2, ""}, {5, "split 2"}, {18, "files"}, {20, ""}};
  const Level level = levelWithEveryBlock().level;
  const std::vector<Entry> entries = {
      {kImage, "image", "check=png-order", -3, paletteImage().png},
      {kSprites, "sprites", "sheet=0 empty=3 check=sizes,limits,png-order", -1, spriteSet(0).bytes},
      {kGlyphSheet, "image", "check=png-order", -3, eightGlyphFont(2).sheet.png},
      {kGlyphs, "glyphs", "sheet=2 empty=32 check=glyphs,sizes,limits,png-order", -1, eightGlyphFont(2).spriteSet},
      {kAnims, "anims", "sprites=1 check=limits,durations", -1, smallAnimationSet().bytes},
      {kLevel, "level", levelOptions(level) + " check=limits", -1, levelWithEveryBlock().bytes},
      {kTranslation, "translation", "check=limits", -1, translationTable16().bytes},
      {kTexts, "texts", "check=limits", -1, canvasTextTable().bytes},
      {kRaw, "raw", "type=7", 7, {1, 2, 3}},
      {kPanel, "anims", "sprites=2049 sprite-data check=limits,durations,box-types", -1,
       writeAnimationSet(panelSet(), true)},
      {kSplitTable, "translation", "check=limits", -1, translationTable32().bytes},
      {kSplitImage, "image", "check=png-order", -3, writePng(rgbaImage())},
      {kSound, "sound", "check=limits", 1, shortSound().wav},
      {kFileImage, "image", "check=png-order", -3, paletteImage().png},
      {kLonePack, "texts", "check=limits", -1, canvasTextTable().bytes},
  };
  // The map is keyed by id, so a repeated id keeps only its last entry. Map order also sorts each
  // pack's entries by index, which write() relies on.
  for (const Entry& e : entries) f.entries[e.id] = e;
  return f;
}

std::string CheckFolder::manifest() const {
  std::string text = "# made by the contentcheck tests\n";
  for (const auto& [pack, settings] : packs) {
    text += "pack " + std::to_string(pack) + " " + settings + "\n";
    for (const auto& [id, e] : entries) {
      // Only entries whose pack is listed in `packs` get a line. Each line gives the index, not
      // the full id: kSplitImage 5121 is pack 5, so its line is "1 image unused-source
      // check=png-order". Entries with inPack false are still listed here.
      if (id >> 10 == pack) text += std::to_string(id & 0x3FF) + " " + e.kind + " unused-source " + e.options + "\n";
    }
  }
  return text;
}

void CheckFolder::write(const std::filesystem::path& folder) const {
  for (const auto& [pack, settings] : packs) {
    std::vector<PackResource> resources;
    for (const auto& [id, e] : entries) {
      if (id >> 10 != pack || !e.inPack) continue;
      // Index gaps become type -1 with no bytes. Indexes rise because map order follows ids, so
      // this resize only grows the vector. An entry kept out of the pack at the end of a pack does
      // not lengthen it.
      resources.resize(static_cast<size_t>((id & 0x3FF) + 1), PackResource{-1, {}});
      // The type is narrowed to int8_t, so entry types must fit in -128..127.
      resources[static_cast<size_t>(id & 0x3FF)] = {static_cast<int8_t>(e.type), e.bytes};
    }
    PackFiles files;
    if (settings.empty()) {
      files = simplePackFiles(pack, resources);
    } else if (settings == "split 2") {
      files = writeChunkedPack(pack, resources, ChunkedPackLayout::split(2));
    } else {
      std::vector<int8_t> types;
      // The file table takes one type per slot, including the -1 of each gap.
      for (const PackResource& r : resources) types.push_back(r.type);
      files = writeChunkedPack(pack, resources, ChunkedPackLayout::fileTable(types));
    }
    writePackFiles(folder, files);
  }
  // Removal runs after every pack is written, so a test can delete a file that a writer produced.
  // Names are relative to `folder`.
  for (const std::string& name : removed) std::filesystem::remove(folder / name);
}

std::vector<ContentFault> CheckFolder::check(const std::filesystem::path& root) const {
  write(root / "rsc");
  writeText(root / "manifest.txt", manifest());
  // The manifest is written as text and parsed again, so the validator sees exactly what
  // readManifest makes of it.
  const Manifest m = readManifest(root / "manifest.txt");
  VMTestEnv::start();
  return ContentValidator(m, root / "rsc").run();
}

ScratchFolder::ScratchFolder() {
  // The process id separates concurrent test processes, and the atomic counter separates objects
  // within one process: "jme-contentcheck-<pid>-0", then "-1", and so on.
  static std::atomic<int> serial{0};
  path_ = std::filesystem::temp_directory_path() /
          ("jme-contentcheck-" + std::to_string(getpid()) + "-" + std::to_string(serial++));
  // Clears whatever an earlier run with the same process id left at this path.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // Uses the error_code overload so that the destructor never throws.
  std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  // Missing parent folders are created first, and trunc replaces any earlier content.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writeText(const std::filesystem::path& path, const std::string& text) { writeFile(path, Bytes(text.begin(), text.end())); }

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {

// `word` quoted for the shell: the tool's path lies in the build folder,
// and a folder's path may hold spaces or "(".
std::string shellQuoted(const std::string& word) {
  std::string quoted = "'";
  // Each single quote becomes '\'' (close the quoted word, add an escaped quote, reopen), so it's
  // becomes 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

int runContentTool(const std::vector<std::string>& arguments, std::string& output) {
  std::string command = shellQuoted(JME_CONTENT_TOOL);
  for (const std::string& argument : arguments) command += " " + shellQuoted(argument);
  // Standard error is merged into the pipe, so `output` also holds the tool's error messages.
  command += " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  // `output` is cleared before the popen check, so a failed start leaves it empty.
  output.clear();
  if (!pipe) return -1;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  // pclose gives a wait status. A tool killed by a signal did not exit, and so also yields -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int checkSpoiledGame(const std::filesystem::path& scratch,
                     const std::function<void(const std::filesystem::path& game)>& spoil, std::string& output) {
  const std::filesystem::path game = scratch / "game";
  // The copy starts from a clean source tree and reaches `spoil` only after it is complete.
  // Without overwrite options, copying onto files already present throws, so each scratch folder
  // should take one call.
  std::filesystem::copy(std::filesystem::path(JME_SOURCE_DIR) / "tools/content/game", game,
                        std::filesystem::copy_options::recursive);
  spoil(game);
  const std::string manifest = (game / "manifest.txt").string(), rsc = (scratch / "rsc").string();
  // runContentTool clears `output` on each call, so a successful build's output is replaced by the
  // check's output.
  if (runContentTool({"build", manifest, rsc}, output) != 0) return -1;
  return runContentTool({"check", rsc, manifest}, output);
}

}  // namespace contentcheck
