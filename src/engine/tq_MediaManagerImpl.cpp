/*
 * Runs the game's sound over int tables. players and priority are indexed by media slot, and
 * pending, current and volume by channel. A -1 in pending or current means none. play() only fills
 * pending; run() drains it, stopping the old slot and moving the request into current. Every
 * player comes from the file-wide factory pointer and passes through install(), which also catches
 * a close that happened during a load. Device exceptions are swallowed one call at a time through
 * util::swallow, whose bool result tells the caller whether the block finished.
 */
#include "tq_MediaManagerImpl.h"

#include "VMJava.h"
#include "VMSynchronized.h"
#include "java_lang_Exception.h"
#include "java_lang_StringBuffer.h"
#include "javax_microedition_media_Manager.h"
#include "javax_microedition_media_control_VolumeControl.h"
#include "tq_Resources.h"
#include "tq_TqCanvas.h"
#include "tq_platform_brume_TqBrume.h"
#include "tq_util_Swallow.h"

VM_REGISTER_CLASS(tq::MediaManagerImpl, "tq.MediaManagerImpl", "java.lang.Object", 0);
VM_IMPLEMENTS(tq::MediaManagerImpl, "tq.MediaManager");
VM_IMPLEMENTS(tq::MediaManagerImpl, "tq.MediaManagerVideo");
VM_IMPLEMENTS(tq::MediaManagerImpl, "java.lang.Runnable");

namespace tq {

using java::lang::Exception;
using javax::microedition::media::Control;
using javax::microedition::media::control::VolumeControl;

namespace {

VMPtr<MediaManagerImpl::Player> platformBytes(VMPtr<MediaManagerImpl::Bytes> data, int32_t offset, int32_t length,
                                              VMPtr<java::lang::String> type) {
  return platform::brume::TqBrume::createPlayer(data, offset, length, type);
}

VMPtr<MediaManagerImpl::Player> platformLocator(VMPtr<java::lang::String> locator) {
  return javax::microedition::media::Manager::createPlayer(locator);
}

// The default pair; setPlayerFactory falls back to it when handed null.
const MediaManagerImpl::PlayerFactory kPlatformFactory{platformBytes, platformLocator};
// One pointer for every MediaManagerImpl in the process: replacing it changes where all later
// loads of every instance get their players.
const MediaManagerImpl::PlayerFactory* factory = &kPlatformFactory;

// Player states as the engine reports them, by MIDP state / 100.
constexpr int32_t kStateCodes[5] = {2, 6, 4, 3, 1};

}  // namespace

void MediaManagerImpl::setPlayerFactory(const PlayerFactory* f) { factory = f ? f : &kPlatformFactory; }

// Used to build the per-slot and per-channel tables, where -1 stands for no slot.
VMPtr<VMArray<int32_t>> MediaManagerImpl::filled(int32_t n, int32_t value) {
  VMPtr<VMArray<int32_t>> a = VMArray<int32_t>::create(n);
  for (int32_t i = 0; i < n; ++i) a->at(i) = value;
  return a;
}

// Every table is sized to n, so slots and channels share one count. pending and current start at
// -1 (nothing requested or playing), volume at 100 and priority at 0. With masterVolume 1025, a
// full channel volume of 100 still comes out as 100 after the >> 10 in applyVolume.
VMPtr<MediaManagerImpl> MediaManagerImpl::_VM_init(VMPtr<TqCanvas> c, int32_t n) {
  Base::_VM_init();
  masterVolume = 1025;
  canvas = c;
  count = n;
  players = VMArray<Player>::create(n);
  pending = filled(n, -1);
  priority = filled(n, 0);
  volume = filled(n, 100);
  current = filled(n, -1);
  c->mediaManager = VMPtr<MediaManager>(this);
  return VMPtr<MediaManagerImpl>(this);
}

// Marks each VMField so the collector keeps the canvas, the player slots and the tables alive;
// count, masterVolume and closed are plain ints and need no marking.
void MediaManagerImpl::_VM_markReferences(int colour) {
  _VM_mark(canvas, colour);
  _VM_mark(players, colour);
  _VM_mark(pending, colour);
  _VM_mark(priority, colour);
  _VM_mark(volume, colour);
  _VM_mark(current, colour);
  Base::_VM_markReferences(colour);
}

// Clamps into 0..count - 1: with count 4, channel 7 gives 3 and channel -2 gives 0.
int32_t MediaManagerImpl::clampChannel(int32_t channel) const {
  const int32_t c = channel < count - 1 ? channel : count - 1;
  return c > 0 ? c : 0;
}

// --- Queries -----------------------------------------------------------

uint8_t MediaManagerImpl::isLoaded(int32_t media) { return static_cast<bool>(playerAt(media)); }

// Runs the canvas's initDeviceFeatures on every call before reading its switch, and a closed
// manager reports sound off whatever the switch says.
uint8_t MediaManagerImpl::isSoundEnabled() {
  VMPtr<TqCanvas> c = canvas;
  c->initDeviceFeatures();
  return !closed && c->soundEnabled;
}

int32_t MediaManagerImpl::getTime(int32_t media, int32_t flag) {
  if (!isLoaded(media)) return -1;
  return flag != 0 && isPlaying(media) ? -1 : 0;
}

int32_t MediaManagerImpl::getTime(int32_t media) { return isPlaying(media) ? -1 : 0; }

// With -1 it scans every slot for a started player; any other value names one slot, and an
// unloaded slot counts as not playing.
uint8_t MediaManagerImpl::isPlaying(int32_t media) {
  if (closed) return 0;
  if (media != -1) return isLoaded(media) && isPlayerStarted(media);
  for (int32_t m = 0; m < count; ++m) {
    if (isPlayerStarted(m)) return 1;
  }
  return 0;
}

int32_t MediaManagerImpl::getVolume(int32_t channel) { return volumeAt(clampChannel(channel)); }

// Reports 1 only when the channel's current slot maps to code 1 (STARTED) in getPlayerState; a
// channel that has never run a slot, with current -1, reports 2.
int32_t MediaManagerImpl::getChannelState(int32_t channel) {
  if (closed) return 2;
  const int32_t m = currentAt(clampChannel(channel));
  return m >= 0 && getPlayerState(m) == 1 ? 1 : 2;
}

int32_t MediaManagerImpl::getPlayerState(int32_t media) {
  VMPtr<Player> p = playerAt(media);
  if (closed || !p) return 0;
  const int32_t state = p->getState();
  // Only the MIDP states 0, 100, 200, 300 and 400 map to a code, so 250 or 500 give 0. For
  // STARTED, 400 / 100 = 4 picks kStateCodes[4] = 1.
  if (state % 100 != 0 || state < 0 || state > 400) return 0;
  return kStateCodes[state / 100];
}

uint8_t MediaManagerImpl::isPlayerStarted(int32_t media) {
  VMPtr<Player> p = playerAt(media);
  return p && p->getState() == Player::STARTED;
}

// --- Requests and the frame step -------------------------------------

void MediaManagerImpl::play(int32_t channel, int32_t media) {
  // A request made with sound off or for an empty slot is dropped at once. Otherwise it is refused
  // only when a strictly higher priority is already waiting or started on the channel. With a
  // pending slot of priority 5, a request of priority 5 replaces it and one of 4 is ignored.
  if (!isSoundEnabled() || !isLoaded(media)) return;
  const int32_t c = clampChannel(channel);
  const int32_t wanted = priorityAt(media);
  const int32_t waiting = pendingAt(c);
  if (waiting >= 0 && priorityAt(waiting) > wanted) return;
  const int32_t playing = currentAt(c);
  // A current slot that has stopped on its own no longer guards the channel, whatever its
  // priority.
  if (playing >= 0 && isPlayerStarted(playing) && priorityAt(playing) > wanted) return;
  pendingAt(c) = media;
}

// Holds the monitor so a load or close cannot change the tables mid-step. For each requested
// channel, m is read before stop(c) clears pending and silences the old slot. The new slot then
// gets the channel volume and is rewound and started. current is set even when that start fails.
void MediaManagerImpl::run() {
  VMSynchronized guard(this);
  if (!isSoundEnabled()) return;
  for (int32_t c = 0; c < count; ++c) {
    const int32_t m = pendingAt(c);
    if (m < 0) continue;
    stop(c);
    applyVolume(m, c);
    startPlayer(m);
    currentAt(c) = m;
  }
}

void MediaManagerImpl::stop(int32_t channel) {
  // Any negative channel, not only -1, stops every channel; a request still pending is dropped
  // along with the sound.
  if (channel < 0) {
    for (int32_t c = 0; c < count; ++c) stop(c);
    return;
  }
  const int32_t c = clampChannel(channel);
  pendingAt(c) = -1;
  const int32_t m = currentAt(c);
  if (m >= 0) stopPlayer(m);
}

void MediaManagerImpl::setSoundEnabled(uint8_t on) {
  // Does nothing when the switch already matches. Everything is stopped before the switch flips,
  // so no player is left sounding with sound off, and initDeviceFeatures runs again afterwards.
  if ((on != 0) == (isSoundEnabled() != 0)) return;
  stop(-1);
  VMPtr<TqCanvas> c = canvas;
  c->soundEnabled = on != 0;
  c->initDeviceFeatures();
}

void MediaManagerImpl::setVolume(int32_t channel, int32_t level) {
  // Only -1 means every channel; other negatives clamp to channel 0. The level is stored even on a
  // closed manager. Only a started current player hears it now; other slots get it at their next
  // run().
  if (channel == -1) {
    for (int32_t c = count - 1; c >= 0; --c) setVolume(c, level);
    return;
  }
  const int32_t c = clampChannel(channel);
  volumeAt(c) = level < 0 ? 0 : level > 100 ? 100 : level;
  if (closed) return;
  const int32_t m = currentAt(c);
  if (m >= 0 && isPlayerStarted(m)) applyVolume(m, c);
}

void MediaManagerImpl::applyVolume(int32_t media, int32_t channel) {
  VMPtr<Player> p = playerAt(media);
  // The channel's 0..100 volume is scaled by masterVolume and shifted down by 10: with
  // masterVolume 1025, 100 gives 102500 >> 10 = 100 and 50 gives 51250 >> 10 = 50.
  const int32_t level = (volumeAt(channel) * masterVolume) >> 10;
  util::swallow<Exception>("one player's device error must not end the game thread", util::Report::kSilent, [&] {
    VMPtr<VMArray<Control>> controls = p->getControls();
    // Walks the controls from last to first and sets only the first VolumeControl it meets; the
    // return leaves the lambda, not applyVolume. A null controls array starts i at -1 and sets
    // nothing.
    for (int32_t i = controls ? controls->length - 1 : -1; i >= 0; --i) {
      VMPtr<Control> control = controls->get(i);
      if (auto* vc = dynamic_cast<VolumeControl*>(control.get())) {
        VMPtr<VolumeControl>(vc)->setLevel(level);
        return;
      }
    }
  });
}

bool MediaManagerImpl::startPlayer(int32_t media) {
  VMPtr<Player> p = playerAt(media);
  // Rewinds before starting so a replayed slot begins from the start; the swallow result is the
  // return value, false when either call threw.
  return util::swallow<Exception>("a player that cannot start leaves its channel silent", util::Report::kSilent, [&] {
    p->setMediaTime(0);
    p->start();
  });
}

void MediaManagerImpl::stopPlayer(int32_t media) {
  VMPtr<Player> p = playerAt(media);
  if (!p) return;
  util::swallow<Exception>("one player's device error must not end the game thread", util::Report::kSilent,
                           [&] { p->stop(); });
}

// --- Slots -------------------------------------------------------------

void MediaManagerImpl::release(int32_t media) {
  // -1 releases every slot; any other value is one slot, and an unloaded slot is left alone, hooks
  // included. Requests for the slot are cleared from every channel before its player is closed, so
  // run() will not try to start it.
  if (media == -1) {
    for (int32_t m = 0; m < count; ++m) release(m);
    return;
  }
  if (!isLoaded(media)) return;
  VMPtr<VMArray<int32_t>> waiting = pending;
  for (int32_t c = 0; c < count; ++c) {
    if (waiting->at(c) == media) waiting->at(c) = -1;
  }
  closePlayer(media);
  onRelease(media);
}

// The slot is emptied before close is called, and onPlayer sees the player once more before it
// closes.
void MediaManagerImpl::closePlayer(int32_t media) {
  VMPtr<VMArray<Player>> slots = players;
  VMPtr<Player> p = slots->get(media);
  slots->set(media, VMPtr<Player>());
  if (!p) return;
  onPlayer(p);
  closeQuietly(p);
}

void MediaManagerImpl::closeQuietly(VMPtr<Player> player) {
  util::swallow<Exception>("the slot lets go of the player whatever its close says", util::Report::kSilent,
                           [&] { player->close(); });
}

// closed is set before releasing, under the monitor. A second call therefore returns at once, and
// an install() that gets the lock back later sees the flag and closes its own player.
void MediaManagerImpl::close() {
  VMSynchronized guard(this);
  if (closed) return;
  closed = 1;
  release(-1);
}

// The subclass hook runs before the priority is stored, and the priority is kept even when
// building the player later fails.
void MediaManagerImpl::setLoadSettings(int32_t media, int32_t type, int32_t loopCount, int32_t prio) {
  onLoadSettings(media, type, loopCount, prio);
  priorityAt(media) = prio;
}

VMPtr<java::lang::String> MediaManagerImpl::getContentType(int32_t type) {
  return String::_VM_fromUTF8(type == 1 ? "audio/x-wav" : "audio/midi");
}

VMPtr<java::lang::String> MediaManagerImpl::getLocatorPrefix() { return String::_VM_fromUTF8(""); }

void MediaManagerImpl::load(int32_t media, VMPtr<Bytes> data, int32_t type, int32_t loopCount, int32_t prio) {
  VMSynchronized guard(this);
  if (closed) return;
  setLoadSettings(media, type, loopCount, prio);
  // Plays the whole array: offset 0 and the array's full length.
  createPlayer(media, data, 0, _VM_length(data), type, loopCount);
}

void MediaManagerImpl::load(int32_t media, int32_t unused, int32_t type, VMPtr<String> name, int32_t loopCount,
                            int32_t prio) {
  VMSynchronized guard(this);
  if (closed) return;
  setLoadSettings(media, type, loopCount, prio);
  VMPtr<String> locator = getLocatorPrefix();
  // The locator is the prefix followed by the name; with a null or empty name it is the prefix
  // alone.
  if (name && name->length() > 0) {
    VMPtr<java::lang::StringBuffer> sb = java::lang::StringBuffer::_VM_new();
    locator = sb->_VM_init(locator)->append(name)->toString();
  }
  createPlayer(media, locator, loopCount);
}

void MediaManagerImpl::load(int32_t media, int32_t resourceId, int32_t loopCount, int32_t prio) {
  VMSynchronized guard(this);
  if (closed) return;
  VMPtr<Bytes> data;
  int32_t offset, size, type;
  // A missing pack or a sound id past its table leaves the slot as it was,
  // as a failed player does: the game plays on without that sound.
  if (!util::swallow<Exception>("a sound id past its pack leaves the slot as it was", util::Report::kSilent, [&] {
        data = Resources::getDataArray(resourceId);
        offset = Resources::getOffset(resourceId);
        size = Resources::getSize(resourceId);
        type = Resources::getType(resourceId);
      })) {
    return;
  }
  // Settings are applied only once the resource's data, offset, size and type have all been read;
  // a failed lookup returns before touching the slot or its priority.
  setLoadSettings(media, type, loopCount, prio);
  createPlayer(media, data, offset, size, type, loopCount);
}

void MediaManagerImpl::createPlayer(int32_t media, VMPtr<Bytes> data, int32_t offset, int32_t length, int32_t type,
                                    int32_t loopCount) {
  VMPtr<Player> player;
  // A factory that throws leaves the slot with its old player; one that returns null still reaches
  // install(), which ignores it.
  if (!util::swallow<Exception>("a type this platform cannot play stays silent; the slot keeps its sound",
                                util::Report::kSilent,
                                [&] { player = factory->fromBytes(data, offset, length, getContentType(type)); })) {
    return;
  }
  install(media, player, loopCount);
}

void MediaManagerImpl::createPlayer(int32_t media, VMPtr<String> locator, int32_t loopCount) {
  VMPtr<Player> player;
  if (!util::swallow<Exception>("a sound this platform cannot play stays silent; the slot keeps its sound",
                                util::Report::kSilent, [&] { player = factory->fromLocator(locator); })) {
    return;
  }
  install(media, player, loopCount);
}

void MediaManagerImpl::install(int32_t media, VMPtr<Player> player, int32_t loopCount) {
  // The new player is stored before the old one is closed, and the old one is not closed when the
  // same object is installed again. A throw from the hook, realize, setLoopCount or prefetch skips
  // the remaining steps but leaves the player stored.
  if (!player) return;
  VMPtr<VMArray<Player>> slots = players;
  VMPtr<Player> old = slots->get(media);
  slots->set(media, player);
  if (old && old.get() != player.get()) closeQuietly(old);
  util::swallow<Exception>("the new player stays stored and may still play", util::Report::kSilent, [&] {
    onPlayer(player);
    player->realize();
    player->setLoopCount(loopCount);
    player->prefetch();
  });
  // Realizing gives up the global lock: a close meanwhile released every
  // slot, and this player must not outlive it.
  if (closed) {
    // The slot is emptied only if it still holds this player; the player is closed either way.
    if (slots->get(media).get() == player.get()) slots->set(media, VMPtr<Player>());
    closeQuietly(player);
  }
}

// Each call returns a new zero-length array.
VMPtr<VMArray<int8_t>> MediaManagerImpl::getVideoFrame() { return Bytes::create(0); }

}  // namespace tq
