// Presented frames (through the drawing calls and directly), and the input
// that tests inject through the headless backend.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <thread>
#include <vector>

#include "CeFramePresenter.h"
#include "CeHeadlessBackend.h"
#include "CePower.h"
#include "StandInTestSupport.h"

namespace frames_input_test {

using namespace ce;

namespace {

// A picture whose every pixel tells where it is.
std::vector<uint16_t> pattern(int32_t width, int32_t height, uint16_t seed = 0) {
  // Each pixel is seed + 251·y + 7·x, cut to 16 bits, so every position gets its own value; for
  // example seed 0 at (2, 1) gives 251 + 14 = 265. The size is multiplied in size_t so a large
  // picture cannot overflow int.
  std::vector<uint16_t> pixels(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) pixels[y * width + x] = static_cast<uint16_t>(seed + y * 251 + x * 7);
  }
  return pixels;
}

class Frames : public testing::Test {
 protected:
  void SetUp() override {
    resetStandIn();
    main = RecordingWindows::create(u"Main");
    MoveWindow(main, 0, 0, 240, 320, FALSE);  // full screen
    // Handles the pending move before anything is presented.
    drain();
    // The presenter keeps its picture of the screen for the process's life:
    // black again, as a new process starts it, and that frame forgotten.
    const std::vector<uint16_t> black(240 * 320, 0);
    CeFramePresenter::present(main, black.data(), 240, 320, 240);
    // Forgets the black frame, so frameCount and lastFrame see only what the test presents.
    CeHeadlessBackend::instance().clearFrames();
  }

  // The screen presentation's blit: a bitmap of the pixels into the window.
  static BOOL blit(HWND window, const std::vector<uint16_t>& pixels, int32_t width, int32_t height, int32_t x = 0,
                   int32_t y = 0) {
    // Each call here has a matching release below, so after a blit the GDI counters read zero
    // again.
    HDC windowDC = GetDC(window);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 16, pixels.data());
    HDC memoryDC = CreateCompatibleDC(windowDC);
    SelectObject(memoryDC, bitmap);
    // The source offset is the same as the destination offset, so a picture blitted at (x, y)
    // reads its own pixels from (x, y).
    const BOOL done = BitBlt(windowDC, x, y, width, height, memoryDC, x, y, SRCCOPY);
    // The memory context goes first: DeleteObject refuses a bitmap that is still selected, as
    // DrawingCallsRefuseWhatTheyDoNotKnow shows.
    DeleteDC(memoryDC);
    DeleteObject(bitmap);
    ReleaseDC(window, windowDC);
    return done;
  }

  HWND main = nullptr;
};

TEST_F(Frames, TheBlitOfTheWholeBufferIsThePresentedFrame) {
  const auto pixels = pattern(240, 320);
  ASSERT_TRUE(blit(main, pixels, 240, 320));
  const auto frame = CeHeadlessBackend::instance().lastFrame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width, 240);
  EXPECT_EQ(frame->height, 320);
  EXPECT_EQ(frame->pixels, pixels);
  EXPECT_EQ(CeHeadlessBackend::instance().frameCount(), 1u);
  // Every drawing object was given back.
  EXPECT_EQ(CeGdi::liveDeviceContexts(), 0u);
  EXPECT_EQ(CeGdi::liveBitmaps(), 0u);
}

TEST_F(Frames, AWindowBelowTheTaskBarLandsThereClipped) {
  // 26 + 294 = 320, so the window ends at the screen's bottom edge. The frame stays the screen's
  // size: rows 0 to 25 keep the black from SetUp, and source rows 294 to 319 are cut.
  MoveWindow(main, 0, 26, 240, 294, FALSE);
  // A frame larger than the window: its rows past the window are cut.
  const auto pixels = pattern(240, 320, 9);
  ASSERT_TRUE(CeFramePresenter::present(main, pixels.data(), 240, 320, 240));
  const auto frame = CeHeadlessBackend::instance().lastFrame();
  ASSERT_TRUE(frame);
  for (int32_t y = 0; y < 320; ++y) {
    // Samples every 17th column to keep the loop short.
    for (int32_t x = 0; x < 240; x += 17) {
      const uint16_t expected = y < 26 ? 0 : pixels[(y - 26) * 240 + x];
      ASSERT_EQ(frame->pixels[y * 240 + x], expected) << x << "," << y;
    }
  }
}

TEST_F(Frames, StridesOffsetsAndBadArguments) {
  // A 4 x 2 frame inside rows of 6 pixels, at (10, 20) of the window.
  const std::vector<uint16_t> rows = {1, 2, 3, 4, 99, 99, 5, 6, 7, 8, 99, 99};
  ASSERT_TRUE(CeFramePresenter::present(main, rows.data(), 4, 2, 6, 10, 20));
  auto frame = CeHeadlessBackend::instance().lastFrame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->pixels[20 * 240 + 10], 1);
  EXPECT_EQ(frame->pixels[20 * 240 + 13], 4);
  // Column 14 is just past the frame's width, so a 0 there shows that the padding was not copied.
  EXPECT_EQ(frame->pixels[20 * 240 + 14], 0);
  EXPECT_EQ(frame->pixels[21 * 240 + 10], 5);
  // Partly outside the window on every side: only the inside lands.
  ASSERT_TRUE(CeFramePresenter::present(main, rows.data(), 4, 2, 6, -2, -1));
  frame = CeHeadlessBackend::instance().lastFrame();
  EXPECT_EQ(frame->pixels[0], 7);
  EXPECT_EQ(frame->pixels[1], 8);
  // At (238, 319) only row 0, columns 0 and 1 fit, landing at the screen's last two pixels.
  ASSERT_TRUE(CeFramePresenter::present(main, rows.data(), 4, 2, 6, 238, 319));
  frame = CeHeadlessBackend::instance().lastFrame();
  EXPECT_EQ(frame->pixels[319 * 240 + 238], 1);
  EXPECT_EQ(frame->pixels[319 * 240 + 239], 2);
  // Far outside (no overflow): a frame, but nothing of it lands.
  EXPECT_TRUE(CeFramePresenter::present(main, rows.data(), 4, 2, 6, INT32_MAX - 1, INT32_MIN + 1));

  const uint64_t before = CeHeadlessBackend::instance().frameCount();
  EXPECT_FALSE(CeFramePresenter::present(main, nullptr, 4, 2, 6));
  EXPECT_FALSE(CeFramePresenter::present(main, rows.data(), 0, 2, 6));
  EXPECT_FALSE(CeFramePresenter::present(main, rows.data(), 4, -1, 6));
  // A stride of 3 is shorter than the width of 4.
  EXPECT_FALSE(CeFramePresenter::present(main, rows.data(), 4, 2, 3));
  EXPECT_FALSE(CeFramePresenter::present(nullptr, rows.data(), 4, 2, 6));
  int bogus = 0;
  // A pointer that is not a window handle is refused.
  EXPECT_FALSE(CeFramePresenter::present(reinterpret_cast<HWND>(&bogus), rows.data(), 4, 2, 6));
  DestroyWindow(main);
  // A destroyed window's handle is refused as well.
  EXPECT_FALSE(CeFramePresenter::present(main, rows.data(), 4, 2, 6));
  EXPECT_EQ(CeHeadlessBackend::instance().frameCount(), before);
}

TEST_F(Frames, DrawingCallsRefuseWhatTheyDoNotKnow) {
  EXPECT_EQ(CreateBitmap(0, 10, 1, 16, nullptr), nullptr);
  // Beyond the bitmap checks shown here, only 16 bits per pixel and a single plane are accepted.
  EXPECT_EQ(CreateBitmap(10, 5000, 1, 16, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(10, 10, 1, 32, nullptr), nullptr);
  EXPECT_EQ(CreateBitmap(10, 10, 2, 16, nullptr), nullptr);
  HBITMAP bitmap = CreateBitmap(4, 4, 1, 16, nullptr);
  HDC memory = CreateCompatibleDC(nullptr);
  HDC window = GetDC(main);
  int bogus = 0;
  EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(&bogus), bitmap), nullptr);
  EXPECT_EQ(SelectObject(memory, &bogus), nullptr);
  EXPECT_EQ(SelectObject(window, bitmap), nullptr);  // not into a window's DC
  // Returns the previous selection, and there was none yet.
  EXPECT_EQ(SelectObject(memory, bitmap), nullptr);  // the first: no previous one
  EXPECT_FALSE(DeleteObject(bitmap));                // still selected
  // Any raster operation other than SRCCOPY is refused.
  EXPECT_FALSE(BitBlt(window, 0, 0, 4, 4, memory, 0, 0, 0x00EE0086));
  // A window's context cannot serve as the source.
  EXPECT_FALSE(BitBlt(memory, 0, 0, 4, 4, window, 0, 0, SRCCOPY));
  // Each context must go back through its own call: ReleaseDC for window contexts and DeleteDC for
  // memory ones.
  EXPECT_FALSE(ReleaseDC(main, memory));
  EXPECT_FALSE(DeleteDC(window));
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_FALSE(DeleteDC(memory));
  // Deletion succeeds now because deleting the memory context released the selection.
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_FALSE(DeleteObject(bitmap));
  EXPECT_TRUE(ReleaseDC(main, window));
  EXPECT_EQ(CeGdi::liveDeviceContexts(), 0u);
  EXPECT_EQ(CeGdi::liveBitmaps(), 0u);
  EXPECT_EQ(GetDC(reinterpret_cast<HWND>(&bogus)), nullptr);
}

TEST_F(Frames, BitmapsCopyBetweenMemoryContexts) {
  const auto pixels = pattern(8, 8);
  HBITMAP from = CreateBitmap(8, 8, 1, 16, pixels.data());
  HBITMAP to = CreateBitmap(8, 8, 1, 16, nullptr);
  HDC a = CreateCompatibleDC(nullptr);
  HDC b = CreateCompatibleDC(nullptr);
  SelectObject(a, from);
  SelectObject(b, to);
  // The destination starts at (2, 2) in an 8 x 8 bitmap, so 10 x 10 is cut to 6 x 6. The source
  // (0, 0) lands at (2, 2), and the source (5, 5) lands at (7, 7).
  ASSERT_TRUE(BitBlt(b, 2, 2, 10, 10, a, 0, 0, SRCCOPY));  // clipped to 6 x 6
  HDC window = GetDC(main);
  ASSERT_TRUE(BitBlt(window, 0, 0, 8, 8, b, 0, 0, SRCCOPY));
  const auto frame = CeHeadlessBackend::instance().lastFrame();
  ASSERT_TRUE(frame);
  // Pixel (0, 0) of `to` was never written, and a bitmap created without data reads as 0.
  EXPECT_EQ(frame->pixels[0], 0);
  EXPECT_EQ(frame->pixels[2 * 240 + 2], pixels[0]);
  EXPECT_EQ(frame->pixels[7 * 240 + 7], pixels[5 * 8 + 5]);
  ReleaseDC(main, window);
  DeleteDC(a);
  DeleteDC(b);
  DeleteObject(from);
  DeleteObject(to);
}

TEST_F(Frames, TheLatestFramesAreKeptAndOtherThreadsPresentToo) {
  CeHeadlessBackend& backend = CeHeadlessBackend::instance();
  // Only the three newest frames are kept, while frameCount still counts every frame.
  backend.setFramesKept(3);
  std::thread painter([this] {
    for (uint16_t i = 0; i < 5; ++i) {
      const std::vector<uint16_t> pixel(1, i);
      // Presents from a thread other than the one that created the window. Frame i is a single
      // pixel of value i.
      CeFramePresenter::present(main, pixel.data(), 1, 1, 1);
    }
  });
  // Waits up to 5000 for the count to reach 5.
  ASSERT_TRUE(backend.waitForFrames(5, 5000));
  painter.join();
  EXPECT_EQ(backend.frameCount(), 5u);
  const auto kept = backend.frames();
  ASSERT_EQ(kept.size(), 3u);
  // Frames 0 and 1 were dropped, so the kept ones are 2, 3 and 4, oldest first.
  EXPECT_EQ(kept[0].pixels[0], 2);
  EXPECT_EQ(kept[2].pixels[0], 4);
  // No sixth frame comes, so the short wait times out and returns false.
  EXPECT_FALSE(backend.waitForFrames(6, 10));
}

TEST_F(Frames, ATurnedDisplayGivesTurnedFrames) {
  ASSERT_EQ(changeOrientation(DMDO_90), DISP_CHANGE_SUCCESSFUL);
  // Lets the window handle the turn before drawing. The frame then has the turned size of 320 x
  // 240.
  drain();
  const auto pixels = pattern(320, 240);
  ASSERT_TRUE(blit(main, pixels, 320, 240));
  const auto frame = CeHeadlessBackend::instance().lastFrame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width, 320);
  EXPECT_EQ(frame->height, 240);
  EXPECT_EQ(frame->pixels, pixels);
}

// Each test starts with two windows, and the records of their creation are cleared, so only
// injected input is recorded.
class Input : public testing::Test {
 protected:
  void SetUp() override {
    resetStandIn();
    main = RecordingWindows::create(u"Main");
    other = RecordingWindows::create(u"Other");
    drain();
    RecordingWindows::clear();
  }
  HWND main = nullptr;
  HWND other = nullptr;
};

// In lParam, the low word is a repeat count of 1 and bits 16 to 23 hold the scan code. Bit 30
// marks a repeat, and bit 31 a release, which also sets bit 30: 0x48 gives 0x00480001, 0x40480001
// and 0xC0480001.
TEST_F(Input, KeysCarryThePhonesFlags) {
  const struct {
    bool down, repeat;
    uint8_t scan;
    UINT message;
    uint32_t lParam;
  } cases[] = {
      {true, false, 0x48, WM_KEYDOWN, 0x00480001u},
      {true, true, 0x48, WM_KEYDOWN, 0x40480001u},
      {false, false, 0x48, WM_KEYUP, 0xC0480001u},
  };
  for (const auto& c : cases) {
    CeHeadlessBackend::key(VK_UP, c.down, c.repeat, c.scan);
    drain();
    const auto taken = RecordingWindows::take();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].window, main);
    EXPECT_EQ(taken[0].message, c.message);
    EXPECT_EQ(taken[0].wParam, VK_UP);
    EXPECT_EQ(static_cast<uint32_t>(taken[0].lParam), c.lParam);
  }
}

TEST_F(Input, TheStylusPressesDragsAndLifts) {
  CeHeadlessBackend::stylusDown(10, 20);
  CeHeadlessBackend::stylusDrag(11, 21);
  // Both drags are queued before the drain, so only the later position (12, 300) arrives.
  CeHeadlessBackend::stylusDrag(12, 300);  // coalesced with the move before
  CeHeadlessBackend::stylusUp(-3, 22);
  drain();
  const auto taken = RecordingWindows::take();
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[0].message, WM_LBUTTONDOWN);
  // y is in the high 16 bits and x in the low: (20 << 16) | 10.
  EXPECT_EQ(taken[0].lParam, (20 << 16) | 10);
  EXPECT_EQ(taken[1].message, WM_MOUSEMOVE);
  EXPECT_EQ(taken[1].wParam, MK_LBUTTON);
  EXPECT_EQ(taken[1].lParam, (300 << 16) | 12);
  EXPECT_EQ(taken[2].message, WM_LBUTTONUP);
  // Each half is read as a signed 16-bit value, so a point left of the window keeps its negative
  // x.
  EXPECT_EQ(static_cast<int16_t>(taken[2].lParam & 0xFFFF), -3);  // signed halves
  EXPECT_EQ(static_cast<int16_t>(taken[2].lParam >> 16), 22);
}

TEST_F(Input, InputGoesToTheActiveWindow) {
  // The activation's own messages are drained and cleared, so only the key is counted.
  SetForegroundWindow(other);
  drain();
  RecordingWindows::clear();
  CeHeadlessBackend::key('5', true);
  drain();
  const auto taken = RecordingWindows::take();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].window, other);
}

TEST_F(Input, CloseReachesTheMainWindow) {
  CeHeadlessBackend::close();
  drain();
  // The main window is sent WM_CLOSE, then WM_DESTROY, and is gone.
  EXPECT_EQ(RecordingWindows::messages(), (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(IsWindow(main));
}

// Reads one power record; the power flags, or 0 when none came.
DWORD readPower(HANDLE queue, DWORD timeout) {
  // 44 bytes matches the largest message the tests' queues allow, and the alignment lets the
  // buffer be read as a POWER_BROADCAST.
  alignas(POWER_BROADCAST) uint8_t buffer[44];
  DWORD read = 0, flags = 0;
  // A failed read returns 0, and GetLastError tells why, such as a time-out or an invalid handle.
  if (!ReadMsgQueue(queue, buffer, sizeof buffer, &read, timeout, &flags)) return 0;
  const auto* record = reinterpret_cast<const POWER_BROADCAST*>(buffer);
  EXPECT_EQ(record->Message, PBT_TRANSITION);
  // The bytes read are the header up to SystemPowerState plus the record's Length.
  EXPECT_EQ(read, offsetof(POWER_BROADCAST, SystemPowerState) + record->Length);
  return record->Flags;
}

TEST(Power, QueuesThatAskGetEveryChangeInOrder) {
  resetStandIn();
  // A queue of at most 3 messages, each of at most 44 bytes, opened for reading.
  const MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 3, 44, TRUE};
  HANDLE queue = CreateMsgQueue(nullptr, &options);
  // This queue never asks for notifications, so it must stay empty.
  HANDLE deaf = CreateMsgQueue(nullptr, &options);
  ASSERT_NE(queue, nullptr);
  CeHeadlessBackend::power(false);  // before the request: not for this queue
  HANDLE notifications = RequestPowerNotifications(queue, PBT_TRANSITION);
  ASSERT_NE(notifications, nullptr);
  // A zero time-out on an empty queue fails at once with ERROR_TIMEOUT.
  EXPECT_EQ(readPower(queue, 0), 0u);
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
  CeHeadlessBackend::power(false);
  CeHeadlessBackend::power(true);
  EXPECT_EQ(readPower(queue, INFINITE), POWER_STATE_SUSPEND);
  EXPECT_EQ(readPower(queue, INFINITE), POWER_STATE_ON);
  EXPECT_EQ(readPower(deaf, 0), 0u);
  // A full queue keeps the latest changes.
  for (bool on : {false, true, false, true}) CeHeadlessBackend::power(on);
  EXPECT_EQ(readPower(queue, 0), POWER_STATE_ON);
  EXPECT_EQ(readPower(queue, 0), POWER_STATE_SUSPEND);
  EXPECT_EQ(readPower(queue, 0), POWER_STATE_ON);
  EXPECT_EQ(readPower(queue, 0), 0u);
  // A buffer too small: an error, and the message does not block the queue.
  CeHeadlessBackend::power(true);
  uint8_t small[8];
  DWORD read = 0, flags = 0;
  EXPECT_FALSE(ReadMsgQueue(queue, small, sizeof small, &read, 0, &flags));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // The oversized read removed the message, so the queue is empty now.
  EXPECT_EQ(readPower(queue, 0), 0u);
  // Stopped notifications bring nothing more.
  EXPECT_TRUE(StopPowerNotifications(notifications));
  // A second stop of the same handle fails.
  EXPECT_FALSE(StopPowerNotifications(notifications));
  CeHeadlessBackend::power(false);
  EXPECT_EQ(readPower(queue, 0), 0u);
  EXPECT_TRUE(CloseMsgQueue(deaf));
  // Closing `deaf` leaves only `queue` open.
  EXPECT_EQ(CePower::openQueues(), 1u);
  // Bad queues and options.
  EXPECT_EQ(CreateMsgQueue(u"named", &options), nullptr);
  EXPECT_EQ(CreateMsgQueue(nullptr, nullptr), nullptr);
  // `deaf` is closed, so its handle is refused.
  EXPECT_EQ(RequestPowerNotifications(deaf, PBT_TRANSITION), nullptr);
  EXPECT_FALSE(ReadMsgQueue(deaf, small, sizeof small, &read, 0, &flags));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_TRUE(CloseMsgQueue(queue));
}

TEST(Power, ClosingTheQueueEndsAWaitWithoutTimeOut) {
  resetStandIn();
  const MSGQUEUEOPTIONS options{sizeof(MSGQUEUEOPTIONS), 0, 20, 44, TRUE};
  HANDLE queue = CreateMsgQueue(nullptr, &options);
  RequestPowerNotifications(queue, PBT_TRANSITION);
  std::thread reader([queue] {
    EXPECT_EQ(readPower(queue, INFINITE), POWER_STATE_SUSPEND);
    // This read is still blocked when the queue closes. It then ends with 0 and
    // ERROR_INVALID_HANDLE instead of waiting forever.
    EXPECT_EQ(readPower(queue, INFINITE), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  });
  // The pauses give the reader time to start waiting before the change arrives and before the
  // queue is closed.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  CeHeadlessBackend::power(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  CloseMsgQueue(queue);
  reader.join();
}

}  // namespace

}  // namespace frames_input_test
