// The media manager over players that record their calls: defaults, the
// sound switch, volumes, priorities, the frame step, stopping, content
// types, closing, and device errors kept to their player.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakePlayer.h"
#include "JavaTestSupport.h"
#include "PackFixtures.h"
#include "PlainCanvas.h"
#include "VMTestEnv.h"
#include "java_lang_ArrayIndexOutOfBoundsException.h"
#include "tq_MediaManagerImpl.h"

using enginemedia::FakePlayer;
using Log = std::vector<std::string>;
using test_support::PlainCanvas;
using tq::MediaManagerImpl;

namespace {

// Each test gets a new manager with ten channels, tied to a fresh canvas, and players that record
// their calls in a shared log read with FakePlayer::takeLog. Players in the log are numbered by
// the order they were made in the test, not by slot: a second player made for slot 0 logs as "1".
class MediaManager : public ::testing::Test {
 protected:
  // FakePlayer is installed before the manager exists, so each load in a test makes a fake. The 10
  // given to _VM_init is the channel count that getChannelCount reports.
  void SetUp() override {
    FakePlayer::install();
    canvas = PlainCanvas::make();
    manager = MediaManagerImpl::_VM_new();
    manager->_VM_init(canvas, 10);
  }
  // The manager and canvas references are dropped before the canvas is stopped and the player
  // factory cleared, so nothing from one test reaches the next.
  void TearDown() override {
    manager = nullptr;
    canvas = nullptr;
    PlainCanvas::stop();
    MediaManagerImpl::setPlayerFactory(nullptr);
  }
  // Loads a three-byte sound into `media` with a priority.
  void load(int32_t media, int32_t priority, int32_t type = 1) {
    manager->load(media, pack_fixtures::javaBytes({1, 2, 3}), type, -1, priority);
  }
  // Returns the slot's player as a FakePlayer, so a test can compare pointers before and after a
  // load to see whether the player was replaced.
  FakePlayer* player(int32_t media) { return dynamic_cast<FakePlayer*>(manager->players->get(media).get()); }
  // Copies a VM int array into a vector, so a whole per-channel table can be checked with one
  // EXPECT_EQ.
  std::vector<int32_t> table(const VMField<VMArray<int32_t>>& f) {
    VMPtr<VMArray<int32_t>> a = f;
    return std::vector<int32_t>(a->elements(), a->elements() + a->length);
  }

  // As a default member initializer this runs when the fixture is built, before SetUp makes the
  // canvas and manager.
  VMContext* vm = VMTestEnv::start();  // before the references below
  VMPtr<PlainCanvas> canvas;
  VMPtr<MediaManagerImpl> manager;
};

// A fresh manager has master volume 1025, and every channel starts at volume 100 with no pending
// or current slot and priority 0. Queries on the unloaded slot 3 give the fixed values asserted
// below.
TEST_F(MediaManager, StartsEmptyAndRegistersWithTheCanvas) {
  EXPECT_EQ(canvas->mediaManager.get(), static_cast<tq::MediaManager*>(manager.get()));
  EXPECT_EQ(manager->getChannelCount(), 10);
  EXPECT_EQ(manager->masterVolume, 1025);
  EXPECT_EQ(table(manager->volume), std::vector<int32_t>(10, 100));
  EXPECT_EQ(table(manager->pending), std::vector<int32_t>(10, -1));
  EXPECT_EQ(table(manager->current), std::vector<int32_t>(10, -1));
  EXPECT_EQ(table(manager->priority), std::vector<int32_t>(10, 0));
  EXPECT_FALSE(manager->isPlaying(-1));
  EXPECT_FALSE(manager->isLoaded(3));
  EXPECT_EQ(manager->getTime(3), 0);
  EXPECT_EQ(manager->getTime(3, 1), -1);
  EXPECT_EQ(manager->getDuration(3), -1);
  EXPECT_EQ(manager->getPlayerState(3), 0);
  EXPECT_EQ(manager->getChannelState(3), 2);
  // The video side answers fixed values.
  EXPECT_EQ(manager->loadVideo(50), -1);
  EXPECT_EQ(manager->getVideoCount(), -1);
  EXPECT_EQ(manager->stopVideo(3), 0);
  EXPECT_EQ(manager->getVideoFrame()->length, 0);
  EXPECT_EQ(manager->getVideoChannel(50), 9);
  EXPECT_EQ(manager->setVideoSize(-4), 0);
  // Slot 10 reaches past an array, and the Java exception arrives as a C++ pointer, so it is
  // caught by its pointer type.
  EXPECT_THROW(manager->isLoaded(10), java::lang::ArrayIndexOutOfBoundsException*);
}

// canvas->soundEnabled starts false and is set by the first isSoundEnabled call, which answers
// true.
TEST_F(MediaManager, TheFirstQueryTurnsTheSoundSwitchOn) {
  EXPECT_FALSE(canvas->soundEnabled);
  EXPECT_TRUE(manager->isSoundEnabled());
  EXPECT_TRUE(canvas->soundEnabled);
  load(0, 0);
  manager->play(1, 0);
  manager->run();
  EXPECT_TRUE(manager->isPlaying(0));
  // Empties the log so the next check sees only what setSoundEnabled does.
  FakePlayer::takeLog();
  // Turning sound off stops the player that channel 1 plays. It is logged as "0.stop" because slot
  // 0's player was the first one made.
  manager->setSoundEnabled(0);
  EXPECT_EQ(FakePlayer::takeLog(), (Log{"0.stop"}));
  EXPECT_FALSE(manager->isSoundEnabled());
  manager->play(1, 0);  // refused while off
  EXPECT_EQ(table(manager->pending)[1], -1);
  manager->setSoundEnabled(0);  // no change, nothing stopped
  EXPECT_TRUE(FakePlayer::takeLog().empty());
  manager->setSoundEnabled(1);
  EXPECT_TRUE(manager->isSoundEnabled());
}

// Channels outside 0..9 are clamped to the nearest end, so 42 reads back on 9 and -7 on 0. Levels
// are clamped to 0..100, so 150 becomes 100 and -5 becomes 0.
TEST_F(MediaManager, VolumesAreClampedAndHeardAtOnceWhilePlaying) {
  struct Case {
    int32_t channel, level, readChannel, stored;
  };
  const Case cases[] = {{2, 150, 2, 100}, {2, -5, 2, 0}, {2, 55, 2, 55}, {42, 70, 9, 70}, {-7, 30, 0, 30}};
  for (const Case& c : cases) {
    manager->setVolume(c.channel, c.level);
    EXPECT_EQ(manager->getVolume(c.readChannel), c.stored) << c.channel << " " << c.level;
  }
  // Channel -1 sets the volume of all ten channels at once.
  manager->setVolume(-1, 40);
  EXPECT_EQ(table(manager->volume), std::vector<int32_t>(10, 40));
  load(0, 0);
  manager->setVolume(3, 100);
  manager->play(3, 0);
  manager->run();
  // Clears the log of the load and start calls, so only the volume change is checked.
  FakePlayer::takeLog();
  manager->setVolume(3, 50);  // (50 x 1025) >> 10
  EXPECT_EQ(FakePlayer::takeLog(), (Log{"0.volume 50"}));
  // With master 512, a level of 100 gives (100 x 512) >> 10 = 51200 >> 10 = 50, the same value the
  // player received before.
  manager->masterVolume = 512;
  manager->setVolume(3, 100);
  EXPECT_EQ(FakePlayer::takeLog(), (Log{"0.volume 50"}));
  manager->setVolume(4, 80);  // nothing plays on channel 4
  EXPECT_TRUE(FakePlayer::takeLog().empty());
}

// Slot 0 loads at priority 1 and slots 1 and 2 at priority 5. A request stands only if its slot is
// loaded and its priority is at least that of the channel's pending request and of what the
// channel plays, unless that sound has stopped.
TEST_F(MediaManager, PrioritiesDecideWhichRequestStands) {
  load(0, 1);
  load(1, 5);
  load(2, 5);
  manager->play(0, 1);
  manager->play(0, 0);  // lower than the pending request
  EXPECT_EQ(table(manager->pending)[0], 1);
  manager->play(0, 2);  // equal priority replaces
  EXPECT_EQ(table(manager->pending)[0], 2);
  manager->run();
  EXPECT_TRUE(manager->isPlaying(2));
  manager->play(0, 0);  // lower than what plays on the channel
  EXPECT_EQ(table(manager->pending)[0], -1);
  manager->stop(0);
  manager->play(0, 0);  // what the channel played has stopped
  EXPECT_EQ(table(manager->pending)[0], 0);
  manager->play(0, 7);  // an empty slot is never requested
  EXPECT_EQ(table(manager->pending)[0], 0);
}

TEST_F(MediaManager, TheFrameStepStartsOnlyWhatIsPending) {
  load(0, 0);
  load(1, 0);
  // Each load realizes its player, sets endless looping with loop -1 and prefetches. Nothing
  // starts until run.
  EXPECT_EQ(FakePlayer::takeLog(), (Log{"0.realize", "0.loop -1", "0.prefetch", "1.realize", "1.loop -1",
                                        "1.prefetch"}));
  manager->run();
  EXPECT_TRUE(FakePlayer::takeLog().empty());
  // Volume 20 reaches the player as (20 x 1025) >> 10 = 20500 >> 10 = 20, once run starts it.
  manager->setVolume(4, 20);
  manager->play(4, 1);
  EXPECT_TRUE(FakePlayer::takeLog().empty());  // heard from the next step on
  manager->run();
  EXPECT_EQ(FakePlayer::takeLog(), (Log{"1.volume 20", "1.rewind", "1.start"}));
  EXPECT_EQ(table(manager->current)[4], 1);
  EXPECT_EQ(table(manager->pending)[4], -1);
  // A playing channel reports state 1 and its playing slot state 1, while the loaded but idle slot
  // 0 reports 3. getTime gives -1 for the playing slot.
  EXPECT_EQ(manager->getChannelState(4), 1);
  EXPECT_EQ(manager->getPlayerState(1), 1);
  EXPECT_EQ(manager->getPlayerState(0), 3);
  EXPECT_EQ(manager->getTime(1), -1);
  // At equal priority 0 this request replaces slot 1 on channel 4.
  manager->play(4, 0);
  manager->run();  // the channel's old sound stops before the new one starts
  EXPECT_EQ(FakePlayer::takeLog(), (Log{"1.stop", "0.volume 20", "0.rewind", "0.start"}));
  // run cleared the pending request, so a second run does nothing.
  manager->run();
  EXPECT_TRUE(FakePlayer::takeLog().empty());
}

TEST_F(MediaManager, StopTakesOneChannelOrAll) {
  load(0, 0);
  load(1, 0);
  manager->play(0, 0);
  manager->play(1, 1);
  manager->run();
  FakePlayer::takeLog();
  // stop(0) stops only channel 0's player and keeps its slot in current.
  manager->stop(0);
  EXPECT_EQ(FakePlayer::takeLog(), (Log{"0.stop"}));
  EXPECT_TRUE(manager->isPlaying(1));
  EXPECT_EQ(table(manager->current)[0], 0);  // kept
  manager->play(1, 0);
  // stop(-1) stops the current player of each channel that has one, in channel order, including
  // slot 0's player again. It also empties every pending request, so the queued play(1, 0) never
  // starts.
  manager->stop(-1);
  EXPECT_EQ(FakePlayer::takeLog(), (Log{"0.stop", "1.stop"}));
  EXPECT_EQ(table(manager->pending), std::vector<int32_t>(10, -1));
  EXPECT_FALSE(manager->isPlaying(-1));
}

// The pack's three entries are three, two and one bytes long and open at offsets 0, 3 and 5. With
// the pack's second list 1, 0, 2 they come out as wav, midi and midi, and type 7 on the test's own
// bytes also comes out as midi.
TEST_F(MediaManager, TypeOneIsWaveAndEveryOtherMidi) {
  pack_fixtures::ProgramFolder folder;
  folder.put("RP2.rp", pack_fixtures::simplePack({{1, 2, 3}, {4, 5}, {6}}, {1, 0, 2}));
  manager->load(0, 2048, 3, 0);
  manager->load(1, 2049, 3, 0);
  manager->load(2, 2050, 3, 0);
  load(3, 0, 7);
  EXPECT_EQ(FakePlayer::types, (std::vector<std::string>{"audio/x-wav 0+3", "audio/midi 3+2", "audio/midi 5+1",
                                                         "audio/midi 0+3"}));
  // A load given a locator string makes a player from the locator text, not from bytes.
  manager->load(4, 0, 0, java_test::jstr(u"file:///a.wav"), 1, 0);
  EXPECT_EQ(FakePlayer::types.back(), "locator file:///a.wav");
}

// A sound whose pack is missing, or whose id lies past its pack's table,
// loads nothing: the slot keeps what it held and the game plays on.
TEST_F(MediaManager, ASoundThatCannotBeFoundLeavesTheSlotAsItWas) {
  pack_fixtures::ProgramFolder folder;
  folder.put("RP2.rp", pack_fixtures::simplePack({{1, 2, 3}}, {1}));
  struct Case {
    const char* name;
    int32_t id;
  };
  const Case cases[] = {{"an id past the table", 2049}, {"a pack that is missing", 4096}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NO_THROW(manager->load(0, c.id, 1, 0));
    EXPECT_FALSE(manager->isLoaded(0));
    manager->load(1, 2048, 1, 0);
    // This is the slot's player before the failing load; the same pointer afterwards shows that
    // the bad id left it in place.
    FakePlayer* kept = player(1);
    EXPECT_NO_THROW(manager->load(1, c.id, 1, 0));
    EXPECT_EQ(player(1), kept);
    // Releasing every slot lets the next case start with nothing loaded.
    manager->release(-1);
  }
}

// After close, every query answers as for an empty manager and loads do nothing, yet setVolume
// still stores its level.
TEST_F(MediaManager, NothingHappensAfterClose) {
  load(0, 0);
  load(1, 0);
  manager->play(0, 0);
  manager->run();
  FakePlayer::takeLog();
  manager->close();
  // close closes each loaded player in slot order, including the idle one in slot 1.
  EXPECT_EQ(FakePlayer::takeLog(), (Log{"0.close", "1.close"}));
  // A second close logs nothing, as no player is left.
  manager->close();
  load(2, 0);
  EXPECT_TRUE(FakePlayer::takeLog().empty());
  EXPECT_FALSE(manager->isLoaded(2));
  EXPECT_FALSE(manager->isSoundEnabled());
  EXPECT_FALSE(manager->isPlaying(-1));
  EXPECT_EQ(manager->getChannelState(0), 2);
  manager->setVolume(0, 10);
  EXPECT_EQ(manager->getVolume(0), 10);
}

TEST_F(MediaManager, ADeviceErrorStaysWithItsPlayer) {
  // failStart is on only while slot 0's player is made, so only that player fails when run starts
  // it. The failure is kept from run's caller, and channel 1 still starts.
  FakePlayer::failStart = true;
  load(0, 0);
  FakePlayer::failStart = false;
  load(1, 0);
  manager->play(0, 0);
  manager->play(1, 1);
  manager->run();  // no exception reaches the caller
  EXPECT_FALSE(manager->isPlaying(0));
  EXPECT_TRUE(manager->isPlaying(1));
  // The failed player stays as channel 0's current slot.
  EXPECT_EQ(table(manager->current)[0], 0);
  FakePlayer::failRealize = true;
  load(2, 0);  // the player stays, unrealized
  EXPECT_TRUE(manager->isLoaded(2));
  // A player whose realize failed is still loaded and reports state 6.
  EXPECT_EQ(manager->getPlayerState(2), 6);
}

// Reloading a slot makes the new player first and only then closes the old one. When creation
// fails, the old player stays and keeps playing.
TEST_F(MediaManager, AReplacedPlayerIsClosedOnceTheNewOneExists) {
  load(0, 0);
  manager->play(0, 0);
  manager->run();
  FakePlayer* first = player(0);
  FakePlayer::takeLog();
  FakePlayer::failCreate = true;
  load(0, 0);  // no new player: the old one stays and plays on
  EXPECT_EQ(player(0), first);
  EXPECT_TRUE(manager->isPlaying(0));
  FakePlayer::failCreate = false;
  load(0, 0);
  // The replacement logs as player 1: the old player's close comes before the new one's realize,
  // loop and prefetch.
  EXPECT_EQ(FakePlayer::takeLog(), (Log{"0.close", "1.realize", "1.loop -1", "1.prefetch"}));
  EXPECT_NE(player(0), first);
  // release closes the slot's player and leaves the slot empty.
  manager->release(0);
  EXPECT_EQ(FakePlayer::takeLog(), (Log{"1.close"}));
  EXPECT_FALSE(manager->isLoaded(0));
}

// Channels 2 and 3 request slot 0 and channel 4 requests slot 1. Releasing slot 0 clears only the
// requests for that slot.
TEST_F(MediaManager, ReleaseClearsRequestsForTheSlot) {
  load(0, 0);
  load(1, 0);
  manager->play(2, 0);
  manager->play(3, 0);
  manager->play(4, 1);
  manager->release(0);
  EXPECT_EQ(table(manager->pending)[2], -1);
  EXPECT_EQ(table(manager->pending)[3], -1);
  EXPECT_EQ(table(manager->pending)[4], 1);
  // -1 releases every slot.
  manager->release(-1);
  EXPECT_FALSE(manager->isLoaded(1));
  manager->release(5);  // an empty slot: nothing
}

}  // namespace
