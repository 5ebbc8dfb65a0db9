// One play frame of the real game on the built rsc/, as the canvas thread
// runs it, side by side with the floor of its drawing and a plain copy of a
// frame, all in the same run:
//
//   FrameMemcpy: one memcpy of a 240 x 320 RGB565 frame.
//   RowCopyFloor: the blits of recorded play frames (each cut to its clip,
//       as the raster draws it) replayed as plain row copies into a
//       240 x 320 frame: what any drawing of those frames must at least
//       move.
//   PlayFrame: the canvas's pass over one frame on a 240 x 320 screen of a
//       main window: the game's tick, the paint through the canvas's own
//       screen Graphics and flushGraphics, while the busiest level of the
//       built rsc/ (the most item, barrier and landscape records) plays
//       untouched at tier 0; when it ends (completed or failed) the level
//       starts again, outside the timing. The benchmark's thread is the
//       canvas thread: its CPU time per frame is this thread's. Reports
//       the ratios of its CPU time to the memcpy and of its wall time to
//       its CPU time, the longest frame and the frames over 1 ms, and
//       the frames that took from the heap (alloc_frames) with the bytes
//       a frame took on average (alloc_B). What may take: a thrower's
//       throw (a new object) and an animation frame shown for the first
//       time since the level loaded (its animation set caches it).
//
// The canvas's own thread idles meanwhile (the canvas is not made current,
// so its loop only sleeps); the flush, off the main thread, hands the frame
// over as it does in the program, and a thread of its own plays the main
// loop's part: woken by the flush's message, it presents the frame to the
// headless backend.
//
// Needs the built rsc/ beside the program (build target jme_rsc).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "GameRules.h"
#include "HALShellHooks.h"
#include "MainWindowPlatform.h"
#include "RasterContext.h"
#include "RasterImage.h"
#include "RasterSurface.h"
#include "PackFixtures.h"
#include "VMContext.h"
#include "VMHeap.h"
#include "VMTestEnv.h"
#include "javax_microedition_lcdui_Graphics.h"
#include "javax_microedition_lcdui_Image.h"
#include "main_CommonCanvas.h"
#include "main_Game.h"
#include "main_Main.h"
#include "scene_SceneManager.h"
#include "scene_maingame_InGame.h"
#include "tq_Resources.h"
#include "tq_input_PointerInputEventManager.h"
#include "tq_input_PointerInputKeyManager.h"
#include "ui_LevelLoader.h"

using Graphics = javax::microedition::lcdui::Graphics;
using Image = javax::microedition::lcdui::Image;
using main::Main;
using scene::maingame::InGame;
using tq::input::PointerInputEventManager;
using tq::input::PointerInputKeyManager;

namespace benchplay {

// One blit as the raster draws it: the destination rectangle cut to the
// clip and the source pixels of its top-left corner.
struct Blit {
  const uint16_t* source;
  int32_t sourceStride;
  int32_t x, y, w, h;
};

// A Graphics over the screen image that also keeps the blits of its
// drawRegion and drawImage calls.
class OpRecorder : public Graphics {
  VM_CLASS(OpRecorder, Graphics)

 public:
  static VMPtr<OpRecorder> make(const VMPtr<Image>& image) {
    VMPtr<OpRecorder> g = _VM_new();
    g->initOverImage(image);
    return g;
  }

  void drawRegion(const VMPtr<Image>& src, int32_t xs, int32_t ys, int32_t w, int32_t h, int32_t t, int32_t x,
                  int32_t y, int32_t anchor) override {
    int32_t dw = w, dh = h;
    if ((t & 4) != 0) std::swap(dw, dh);
    place(dw, dh, anchor, x, y);
    add(src, xs, ys, x, y, dw, dh);
    Graphics::drawRegion(src, xs, ys, w, h, t, x, y, 20);
  }
  void drawImage(VMPtr<Image> img, int32_t x, int32_t y, int32_t anchor) override {
    place(img->width, img->height, anchor, x, y);
    add(img, 0, 0, x, y, img->width, img->height);
    Graphics::drawImage(img, x, y, 20);
  }

  std::vector<Blit>* blits = nullptr;

 private:
  // (x, y) moved from the anchor point to the top-left corner.
  static void place(int32_t w, int32_t h, int32_t anchor, int32_t& x, int32_t& y) {
    if ((anchor & HCENTER) != 0) x -= w >> 1;
    if ((anchor & RIGHT) != 0) x -= w;
    if ((anchor & VCENTER) != 0) y -= h >> 1;
    if ((anchor & BOTTOM) != 0) y -= h;
  }
  void add(const VMPtr<Image>& src, int32_t xs, int32_t ys, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (blits == nullptr) return;
    RasterRect r{translateX + x, translateY + y, w, h};
    const RasterRect cut = r;
    if (!r.intersect(context->clip)) return;
    const RasterSurface* s = src->nativeImage()->surface;
    const int32_t sx = std::min(xs + r.x - cut.x, s->width - r.width);
    const int32_t sy = std::min(ys + r.y - cut.y, s->height - r.height);
    blits->push_back({s->pixels + static_cast<ptrdiff_t>(std::max(sy, 0)) * s->stride + std::max(sx, 0), s->stride,
                      r.x, r.y, r.width, r.height});
  }
};

}  // namespace benchplay

VM_REGISTER_CLASS(benchplay::OpRecorder, "benchplay.OpRecorder", "javax.microedition.lcdui.Graphics", 0);

namespace {

using benchplay::Blit;
using benchplay::OpRecorder;
using Clock = std::chrono::steady_clock;

constexpr int32_t kFrameMs = gamerules::kFrameMs;
constexpr int32_t kLevels = 25;
constexpr int kRecordedFrames = 200;
constexpr int32_t kWidth = 240;
constexpr int32_t kHeight = 320;

struct Game {
  pack_fixtures::ProgramFolder folder;
  VMNative<main::CommonCanvas> canvas;
  VMNative<Main> controller;
  VMNative<Graphics> screen;  // the canvas's own screen Graphics
  VMNative<Image> recorded;
  VMNative<OpRecorder> recorder;
  int level = -1;
  int records = 0;
  int restarts = 0;
  std::vector<std::vector<Blit>> frames;
  std::vector<uint16_t> frame = std::vector<uint16_t>(kWidth * kHeight);
};

VMPtr<InGame> playScene() {
  scene::SceneManager::_VM_clinitCheck();
  return VMPtr<InGame>(dynamic_cast<InGame*>(scene::SceneManager::currentScene.get()));
}

bool playing() {
  VMPtr<InGame> s = playScene();
  return s && !s->suspended && s->state == InGame::kPlaying;
}

// The main loop's present step on a thread of its own, woken by the
// flushes' messages, for the life of the program.
void startPresenter() {
  std::thread([] {
    ce::MSG msg;
    while (ce::GetMessageW(&msg, HAL_getMainWindow(), HAL_MSG_PRESENT, HAL_MSG_PRESENT)) HAL_presentPendingScreen();
  }).detach();
}

// The CPU time of the calling thread, in nanoseconds.
double threadCpuNanos() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// This thread's CPU time in each step of the passes, in nanoseconds.
struct Steps {
  double tick = 0, paint = 0, flush = 0;
};

// One pass of the canvas thread over a frame: tick, paint, flush; with
// `steps`, each step's CPU time is added there.
void pass(Game& game, Steps* steps = nullptr) {
  VMPtr<main::CommonCanvas> canvas = game.canvas;
  const double start = steps ? threadCpuNanos() : 0;
  canvas->tick();
  const double ticked = steps ? threadCpuNanos() : 0;
  canvas->renderFrame(VMPtr<Graphics>(game.screen));
  const double painted = steps ? threadCpuNanos() : 0;
  canvas->flushGraphics();
  if (steps) {
    steps->tick += ticked - start;
    steps->paint += painted - ticked;
    steps->flush += threadCpuNanos() - painted;
  }
}

// (Re)starts the chosen level and runs the frames until it plays.
bool startLevel(Game& game) {
  scene::SceneManager::instance->changeScene(34);
  for (int i = 0; i < 200 && !playing(); ++i) pass(game);
  return playing();
}

// The level with the most item, barrier and landscape records.
void chooseBusiestLevel(Game& game) {
  Main::_VM_clinitCheck();
  VMPtr<ui::LevelLoader> loader = Main::levelLoader;
  for (int32_t n = 0; n < kLevels; ++n) {
    loader->load(n);
    const int records = loader->itemCount + ui::LevelLoader::barrierCount + loader->landscapeCount + loader->landscapeBCount;
    if (records > game.records) {
      game.records = records;
      game.level = n;
    }
  }
}

Game* makeGame(std::string& error) {
  const std::filesystem::path built = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "rsc";
  if (!std::filesystem::exists(built / "RP2.rp")) {
    error = "no built rsc/ at " + built.string() + " (build jme_rsc)";
    return nullptr;
  }
  benchplatform::startWithMainWindow();
  auto* game = new Game();
  for (const auto& entry : std::filesystem::directory_iterator(built)) {
    std::filesystem::create_symlink(entry.path(), game->folder.root() / "rsc" / entry.path().filename());
  }
  VMPtr<main::CommonCanvas> canvas = main::CommonCanvas::_VM_new();
  canvas->_VM_init(VMPtr<javax::microedition::midlet::MIDlet>());
  game->canvas = canvas;
  VMPtr<Main> controller = Main::_VM_new();
  controller = controller->init(canvas);
  game->controller = controller;
  benchplatform::pumpMessages();  // the canvas's switch to full screen
  startPresenter();
  canvas->updateScreenSize();
  if (canvas->getWidth() != kWidth || canvas->getHeight() != kHeight) {
    error = "the canvas is " + std::to_string(canvas->getWidth()) + " x " + std::to_string(canvas->getHeight());
    return nullptr;
  }
  canvas->frameDuration = kFrameMs;
  canvas->setViewWidth(gamerules::kGameWidth);
  canvas->setViewHeight(gamerules::kGameHeight);
  PointerInputKeyManager::init();
  PointerInputKeyManager::removeRegions(0);
  PointerInputEventManager::init();
  PointerInputEventManager::setArea(0, 0, gamerules::kGameWidth, gamerules::kGameHeight);
  game->screen = canvas->getGraphics();
  VMPtr<Image> recorded = Image::createImage(kWidth, kHeight);
  game->recorded = recorded;
  VMPtr<OpRecorder> recorder = OpRecorder::make(recorded);
  game->recorder = recorder;

  controller->update();  // the scene manager and the logo
  chooseBusiestLevel(*game);
  main::Game::_VM_clinitCheck();
  main::Game::tier = 0;
  main::Game::group = game->level / 5;
  main::Game::stage = game->level % 5;
  if (!startLevel(*game)) {
    error = "level " + std::to_string(game->level) + " does not reach play";
    return nullptr;
  }
  // The floor's frames: the blits of played frames, painted as the canvas
  // paints its screen.
  for (int f = 0; f < kRecordedFrames; ++f) {
    if (!playing() && !startLevel(*game)) break;
    game->frames.emplace_back();
    recorder->blits = &game->frames.back();
    canvas->tick();
    canvas->renderFrame(VMPtr<Graphics>(recorder));
    canvas->flushGraphics();
  }
  recorder->blits = nullptr;
  if (!startLevel(*game)) {
    error = "level " + std::to_string(game->level) + " does not restart";
    return nullptr;
  }
  return game;
}

Game* game(benchmark::State& state) {
  static std::string error;
  static Game* made = makeGame(error);
  if (!made) state.SkipWithError(error.c_str());
  return made;
}

// Same-run figures of the peers: this thread's CPU time per frame, in
// nanoseconds.
double memcpyNanos = 0;
double floorNanos = 0;

void FrameMemcpy(benchmark::State& state) {
  std::vector<uint16_t> from(kWidth * kHeight, 0x1234), to(kWidth * kHeight);
  const double start = threadCpuNanos();
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), to.size() * sizeof(uint16_t));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    from[0] ^= 1;
  }
  memcpyNanos = (threadCpuNanos() - start) / static_cast<double>(state.iterations());
}
BENCHMARK(FrameMemcpy)->Unit(benchmark::kMicrosecond);

// Copies the blits of one frame row by row into `frame`.
void rowCopies(const std::vector<Blit>& blits, uint16_t* frame) {
  for (const Blit& b : blits) {
    const uint16_t* from = b.source;
    uint16_t* to = frame + static_cast<ptrdiff_t>(b.y) * kWidth + b.x;
    for (int32_t row = 0; row < b.h; ++row, from += b.sourceStride, to += kWidth) {
      std::memcpy(to, from, static_cast<size_t>(b.w) * sizeof(uint16_t));
    }
  }
}

void RowCopyFloor(benchmark::State& state) {
  Game* g = game(state);
  if (!g) return;
  size_t next = 0, blits = 0;
  const double start = threadCpuNanos();
  for (auto _ : state) {
    const std::vector<Blit>& frame = g->frames[next];
    next = next + 1 == g->frames.size() ? 0 : next + 1;
    rowCopies(frame, g->frame.data());
    benchmark::ClobberMemory();
    blits += frame.size();
  }
  floorNanos = (threadCpuNanos() - start) / static_cast<double>(state.iterations());
  state.counters["blits/frame"] = static_cast<double>(blits) / static_cast<double>(state.iterations());
}
BENCHMARK(RowCopyFloor)->Unit(benchmark::kMicrosecond);

void PlayFrame(benchmark::State& state) {
  Game* g = game(state);
  if (!g) return;
  int64_t over = 0, allocating = 0;
  double longest = 0, wall = 0, cpu = 0, allocated = 0;
  Steps steps;
  for (auto _ : state) {
    if (!playing()) {
      state.PauseTiming();
      ++g->restarts;
      startLevel(*g);
      state.ResumeTiming();
    }
    const uint64_t heapBefore = _VM_heapState().allocated.load();
    const uint64_t collections = _VM_vm->collectionCount;
    const double cpuStart = threadCpuNanos();
    const auto start = Clock::now();
    pass(*g, &steps);
    const double took = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    const uint64_t heapAfter = _VM_heapState().allocated.load();
    if (heapAfter != heapBefore || _VM_vm->collectionCount != collections) ++allocating;
    if (heapAfter > heapBefore) allocated += static_cast<double>(heapAfter - heapBefore);
    cpu += threadCpuNanos() - cpuStart;
    wall += took;
    longest = std::max(longest, took);
    if (took > 1e6) ++over;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["longest_us"] = longest / 1e3;
  state.counters["over_1ms"] = static_cast<double>(over);
  state.counters["cpu_us"] = cpu / frames / 1e3;
  state.counters["wall_x_cpu"] = wall / cpu;
  state.counters["tick_us"] = steps.tick / frames / 1e3;
  state.counters["paint_us"] = steps.paint / frames / 1e3;
  state.counters["flush_us"] = steps.flush / frames / 1e3;
  state.counters["alloc_frames"] = static_cast<double>(allocating);
  state.counters["alloc_B"] = allocated / frames;
  if (memcpyNanos > 0) state.counters["cpu_x_memcpy"] = cpu / frames / memcpyNanos;
  if (floorNanos > 0) state.counters["cpu_x_floor"] = cpu / frames / floorNanos;
  state.SetLabel("level " + std::to_string(g->level) + " (" + std::to_string(g->records) + " records), " +
                 std::to_string(g->restarts) + " restarts");
}
// 5,000 frames a run: the longest of them is one of the goals.
BENCHMARK(PlayFrame)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
