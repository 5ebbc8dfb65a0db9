#include "CeAudioOutput.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "CeAudioMixer.h"

namespace {

std::mutex configLock;
CeAudioOutput::Kind chosen = CeAudioOutput::Kind::automatic;
int32_t chosenRate = CeAudioOutput::kDefaultRate;
bool started = false;

void sdlCallback(void*, Uint8* stream, int length) {
  CeAudioMixer::instance().mix(reinterpret_cast<int16_t*>(stream), length / 4);
}

// The ALSA library prints its own errors on standard error ("ALSA lib
// ..."), several lines for a machine without a sound card. SDL loads it by
// name; loaded here first, with a handler that drops them, it stays quiet
// (the handle is kept: the library stays loaded for SDL).
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (alsa == nullptr) return;
  auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(quietAlsa);
}

struct SdlOpen {
  int32_t rate;
  std::string error;  // why no device opened
};

bool startSdl(SdlOpen& open) {
  silenceAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    open.error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = open.rate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = CeAudioOutput::kPeriod;
  want.callback = sdlCallback;
  SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
  if (device == 0) {
    open.error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device, 0);
  return true;
}

// SDL keeps an error message per thread, and frees it only for threads of
// its own. The device is opened on such a thread, so that a failed open (no
// sound card) leaves nothing behind on the calling thread, a Java thread
// that ends without SDL knowing.
int startSdlOnItsThread(void* open) { return startSdl(*static_cast<SdlOpen*>(open)) ? 1 : 0; }

bool startSdlOutput(SdlOpen& open) {
  SDL_Thread* opener = SDL_CreateThread(startSdlOnItsThread, "jme-audio-open", &open);
  if (opener == nullptr) return startSdl(open);
  int opened = 0;
  SDL_WaitThread(opener, &opened);
  return opened != 0;
}

// Pulls one period at a time on a steady clock, as a sound card would.
void startSilent(int32_t rate) {
  std::thread([rate] {
    int16_t buffer[2 * CeAudioOutput::kPeriod];
    const auto period = std::chrono::nanoseconds(int64_t{CeAudioOutput::kPeriod} * 1000000000 / rate);
    auto next = std::chrono::steady_clock::now();
    for (;;) {
      CeAudioMixer::instance().mix(buffer, CeAudioOutput::kPeriod);
      next += period;
      std::this_thread::sleep_until(next);
    }
  }).detach();
}

}  // namespace

bool CeAudioOutput::select(Kind kind, int32_t rate) {
  std::lock_guard<std::mutex> guard(configLock);
  if (started || rate <= 0) return false;
  chosen = kind;
  chosenRate = rate;
  return true;
}

int32_t CeAudioOutput::rate() {
  std::lock_guard<std::mutex> guard(configLock);
  return chosenRate;
}

CeAudioOutput::Kind CeAudioOutput::kind() {
  std::lock_guard<std::mutex> guard(configLock);
  return chosen;
}

void CeAudioOutput::start() {
  std::lock_guard<std::mutex> guard(configLock);
  if (started) return;
  started = true;
  if (chosen == Kind::pumped) return;
  if (chosen == Kind::automatic || chosen == Kind::sdl) {
    SdlOpen open{chosenRate, {}};
    if (startSdlOutput(open)) {
      chosen = Kind::sdl;
      return;
    }
    std::fprintf(stderr, "jme: sound is off: no audio output device opened (%s)\n", open.error.c_str());
  }
  chosen = Kind::silent;
  startSilent(chosenRate);
}

void CeAudioOutput::pump(int16_t* out, int32_t frames) { CeAudioMixer::instance().mix(out, frames); }
