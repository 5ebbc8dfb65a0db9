#pragma once

#include <cstdint>

#include "VMArray.h"
#include "VMClassKit.h"
#include "VMScopeExit.h"
#include "java_io_DataInputStream.h"
#include "java_io_InputStream.h"
#include "java_io_OutputStream.h"
#include "java_lang_Runnable.h"
#include "java_lang_StringBuffer.h"
#include "java_lang_Thread.h"
#include "java_lang_Throwable.h"
#include "java_util_Vector.h"
#include "javax_microedition_lcdui_Graphics.h"
#include "javax_microedition_lcdui_Image.h"
#include "javax_microedition_lcdui_game_GameCanvas.h"
#include "javax_microedition_midlet_MIDlet.h"
#include "tq_AnimSet.h"
#include "tq_Gob.h"
#include "tq_MediaManager.h"
#include "tq_TqCanvas_TQC_NetworkSession.h"
#include "tq_TqCanvas_TQC_SocketSession.h"
#include "tq_platform_PlatformExtension.h"
#include "tq_util_text_RichFont.h"

namespace tq {

// The engine's game canvas: the one class a game subclasses for its display
// surface and its game thread. Exactly one exists at a time (`instance`).
//
// Threads. The main thread delivers showNotify, hideNotify, sizeChanged and
// the key and stylus events; the canvas thread (this object's run) ticks,
// paints and runs the level hooks; network threads hand results over
// through the job queue. All of them hold the global VM lock while they
// run Java code, so the shared words (runState, started, pendingRequest,
// sizeChangedFlag) need no lock of their own; the monitors guard the
// sequences: `inputLock` the key arrays, `canvasThread` the pause
// hand-over, `jobLock` the job queue. Lock order: the pointer key manager's
// lock before `inputLock` (the canvas calls the key manager after leaving
// `inputLock`).
//
// Failures. An exception that escapes a pass of the run loop (tick, paint,
// a job, the media step, a hook) ends the application, not only the
// thread: it is printed, the game gets onAppEvent(kAppQuit) to release what it
// holds, and the program exits through the shell's exit sequence with exit
// code 1 (a crashed game must not look like a clean exit).
//
// The definitions are split by topic into tq_TqCanvas.<topic>.cpp; this
// header keeps the members in the same groups.
class TqCanvas : public javax::microedition::lcdui::game::GameCanvas, public virtual java::lang::Runnable {
  VM_CLASS(TqCanvas, javax::microedition::lcdui::game::GameCanvas)

 public:
  using Graphics = javax::microedition::lcdui::Graphics;
  using MIDlet = javax::microedition::midlet::MIDlet;

  // --- Construction (tq_TqCanvas.cpp) ---------------------------------
  // Sets the spine's fields, switches to full screen, becomes `instance`,
  // starts the canvas thread (which waits for the first showNotify) and
  // takes the screen size as the view.
  VMPtr<TqCanvas> _VM_init(VMPtr<MIDlet> midlet);
  void _VM_markReferences(int colour) override;
  static void _VM_clinit();

  // --- Hooks for the game ----------------------------------------------
  // Once per frame on the canvas thread, after the jobs.
  virtual void tick() = 0;
  // Once per painted frame, after the borders and the view translation.
  virtual void paintFrame(VMPtr<Graphics> g) = 0;
  // Application events; pause, resume and quit are also the states that
  // requestState takes.
  enum AppEventCode : int32_t {
    kAppStarted = 0,
    kAppPaused = 1,
    kAppResumed = 2,
    kAppQuit = 3,
    kAppSizeChanged = 4,
    kAppShown = 5,  // the resume is complete
  };
  // An AppEventCode (or another code handed to requestState). The game
  // overrides it and calls this body.
  virtual void onAppEvent(int32_t code);
  // Level stream hooks, called while a level is decoded (the fields are
  // laid out in tq_TqCanvas.level.cpp).
  virtual void levelHeader(int32_t value) {}
  // Block B's fields: p8 an 8-bit value, the tile sheet's columns, offset a
  // signed 17-bit value, p10a and p10b two 10-bit values, extra an optional
  // 10-bit value (-1 when absent) and the palette's size.
  virtual void levelProperties(int32_t p8, int32_t columns, int32_t offset, int32_t p10a, int32_t p10b,
                               int32_t extra, int32_t paletteSize) {}
  // Once per palette entry 1..paletteSize, in order: block B's extra and
  // the entry's code.
  virtual void levelPaletteEntry(int32_t extra, int32_t code) {}
  virtual void levelSize(int32_t width, int32_t height) {}
  virtual void levelCell(int32_t x, int32_t y, int32_t value) {}
  virtual void levelEntityGroup(int32_t type, int32_t count) {}
  virtual void levelEntity(int32_t type, int32_t x, int32_t y) {}
  // Network hooks: an HTTP result on the canvas thread; socket data on the
  // session's reader thread; the two stream hooks are never called.
  virtual void onNetworkResult(int32_t status, VMPtr<VMArray<int8_t>> data) {}
  virtual void onSocketData(VMPtr<VMArray<int8_t>> data, int32_t count) {}
  virtual void onSocketInput(VMPtr<java::io::InputStream> in) {}
  virtual void onSocketOutput(VMPtr<java::io::OutputStream> out) {}

  // --- Run loop and run states (tq_TqCanvas.run.cpp) ------------------
  // The canvas thread's body.
  void run() override;
  // Main thread: a resume request, then the canvas thread may start.
  void showNotify() override;
  // Main thread: a pause request.
  void hideNotify() override;
  // kAppPaused, kAppResumed, kAppQuit; other codes go to onAppEvent as
  // they are. Ignored once the canvas is exiting.
  virtual void requestState(int32_t state);
  // Enters the exiting state: the loop ends at its next test; closes the
  // media manager.
  void quit();
  // Carries out a pending pause or resume; on the canvas thread.
  void handlePause();
  // The paint pass: black bands round a smaller view, the view's
  // translation, the clip, the game's paint. A null `g` keeps the repaint
  // request for the next frame.
  void renderFrame(VMPtr<Graphics> g);
  // Reads the display size and centres the requested view in it; true.
  uint8_t updateScreenSize();
  // Asks for a view of w x h (0 or less: the whole screen in that
  // dimension), centred on the screen; the borders are repainted.
  virtual void setViewSize(int32_t w, int32_t h);
  void sizeChanged(int32_t w, int32_t h) override;
  virtual void requestRepaint();
  virtual int32_t getScreenWidth();
  virtual int32_t getScreenHeight();
  // Clips `g` to the view (0, 0, viewWidth, viewHeight).
  virtual void resetClip(VMPtr<Graphics> g);
  virtual int32_t getViewX() { return viewX; }
  virtual int32_t getViewY() { return viewY; }
  virtual int32_t getViewWidth() { return viewWidth; }
  virtual int32_t getViewHeight() { return viewHeight; }
  // Both pointer managers take the new view: the key manager, then the
  // event queue.
  void updateInputArea();

  // --- Frame pacing (tq_TqCanvas.pacing.cpp) --------------------------
  // Where the canvas reads the time and how it sleeps: one replaceable
  // pair, so that a test can see every sleep and move a clock by it. The
  // default reads System.currentTimeMillis and sleeps with Thread.sleep,
  // never interrupted.
  struct TimeSource {
    int64_t (*now)();
    void (*sleep)(int32_t ms);
  };
  // Null restores the default.
  static void setTimeSource(const TimeSource* source);
  static int64_t getTimeMillis();
  // Nothing for 0 or less; 50 ms or more yields the global lock first; an
  // interrupt ends the sleep silently.
  static void sleep(int32_t ms);
  virtual void setFrameTime(int32_t ms);
  virtual void setMaxFrameTime(int32_t ms);
  // Period = the smaller frame-time setting (at least 0), cap = the larger
  // (at least 1).
  void updateFrameLimits();
  virtual int32_t getFrameDuration();
  virtual void restartTiming();
  // Pays back the debt owed to the frame period in sleeps of an eighth of
  // it and records the last frame's capped duration; canvas thread only.
  void waitFrame();

  // --- Keys and pointer input (tq_TqCanvas.keys.cpp) ------------------
  // Key numbers: 1..63 for the codes of `keyCodes`, 64..127 for raw
  // negative key codes -1..-64. A state byte holds the press count (bits
  // 0-5, at most 63), held (bit 6) and released (bit 7).
  static constexpr int32_t kCountMask = 63;
  static constexpr int32_t kHeld = 64;
  static constexpr int32_t kReleased = 128;
  void keyPressed(int32_t code) override;
  void keyReleased(int32_t code) override;
  void keyRepeated(int32_t code) override {}
  void pointerPressed(int32_t x, int32_t y) override;
  void pointerReleased(int32_t x, int32_t y) override;
  void pointerDragged(int32_t x, int32_t y) override;
  // dispatchKey's event types.
  enum KeyEventType : int32_t { kKeyPress = 1, kKeyRelease = 2 };
  // Folds the letter keys of a full keyboard onto the keypad, then
  // records a KeyEventType; other types fold nothing and record nothing.
  void dispatchKey(int32_t code, int32_t type);
  void keyEvent(int32_t code, uint8_t pressed);
  void setKeyState(int32_t keyNumber, uint8_t pressed);
  // The key number of a key (1..63 itself, -1..-64 as 64..127), else -1.
  static int32_t keyIndexOf(int32_t key);
  // Record a transition by key number, without the key table (touch
  // regions use them).
  virtual void pressKey(int32_t key);
  virtual void releaseKey(int32_t key);
  virtual void tapKey(int32_t code);
  // 63, 62 ... 41, one per call, then 0.
  virtual int32_t allocateKeyNumber();
  // The frame side, on the canvas thread: the game latches once per tick.
  virtual void latchKeys();
  virtual void resetKeys();
  int32_t getKeyState(int32_t key);
  virtual int32_t getKeyPressCount(int32_t key);
  virtual uint8_t isKeyPressed(int32_t key);
  virtual uint8_t isKeyHeld(int32_t key);
  virtual uint8_t isKeyReleased(int32_t key);
  virtual int32_t getPressedKeys();
  virtual int32_t getHeldKeys();
  virtual int32_t getReleasedKeys();
  virtual int8_t getFirstPressedKey();
  virtual int8_t getFirstHeldKey();
  virtual int8_t getFirstReleasedKey();
  virtual uint8_t isAnyKeyPressed() { return anyKeyThisFrame; }
  // Returns once no event is being recorded.
  virtual void syncInputLock();

  // --- Job queue and network hand-over (tq_TqCanvas.jobs.cpp) ---------
  VMPtr<java::util::Vector> getJobQueue();
  VMPtr<java::lang::Object> getJobLock();
  virtual void scheduleJob(VMPtr<java::lang::Runnable> job);
  // A second result before delivery replaces the first; an empty array is
  // kept as null.
  void postNetworkResult(int32_t status, VMPtr<VMArray<int8_t>> data);
  static void networkTransferComplete(int32_t status, VMPtr<VMArray<int8_t>> data);
  void cancelNetworkResult();
  // The network result first, then the jobs in order; a job may queue
  // another, which runs in the same call.
  virtual void runJobs();

  // --- Network sessions (tq_TqCanvas.network.cpp) --------------------
  // One HTTP request at a time runs in the background; its result reaches
  // onNetworkResult on the canvas thread. A null body makes a GET, any
  // other a POST. Starting a request drops the one before (it never
  // reports).
  virtual void startHttpRequest(VMPtr<java::lang::String> url, VMPtr<java::lang::String> headers,
                                VMPtr<VMArray<int8_t>> body);
  virtual void startHttpRequest(VMPtr<java::lang::String> url, VMPtr<java::lang::String> headers);
  // Drops the current request and a result not yet delivered; the request
  // stops by itself at its next check.
  virtual void cancelHttpRequest();
  // The current request's announced length (-1 while unknown) and bytes
  // read (-1 after a failure); 0 without a request.
  virtual int32_t getHttpContentLength();
  virtual int32_t getHttpBytesReceived();
  // Always null.
  virtual VMPtr<VMArray<java::lang::String>> getNetworkStrings();
  // Stops the sound and hands `url` to the platform (the browser); quits
  // when the platform needs the application to end first. True.
  virtual uint8_t openUrl(VMPtr<java::lang::String> url);
  virtual uint8_t requestUrl(VMPtr<java::lang::String> url);
  // Closes the current socket session and opens "socket://" + address in a
  // new one; 0.
  virtual int32_t openSocket(VMPtr<java::lang::String> address);
  virtual void closeSocket();
  // Queues data[offset .. offset + length - 1] for the sender (the array
  // itself: the game leaves it alone until it is sent). -1 when a session
  // is present (nothing is queued once it is closed), 0 when none is.
  // IllegalArgumentException for a range outside the array or beyond what
  // a message carries (offset 0..32767, length 0..65535).
  virtual int32_t socketSend(VMPtr<VMArray<int8_t>> data, int32_t offset, int32_t length);

  VMField<TqCanvas_TQC_NetworkSession> httpSession;
  VMField<TqCanvas_TQC_SocketSession> socketSession;

  // --- Static byte buffers (tq_TqCanvas.buffers.cpp) ------------------
  // Serialisation scratch space shared by the whole engine: callers assign
  // a buffer and its position, then read or write. Big-endian except the
  // *LE writers; access past the end throws
  // ArrayIndexOutOfBoundsException, a null buffer NullPointerException.
  static void writeByte(int32_t v);
  static void writeShort(int32_t v);
  static void writeInt(int32_t v);
  static void writeShortLE(int32_t v);
  static void writeIntLE(int32_t v);
  static void writeBoolean(uint8_t b);
  static int32_t readByte();
  static int32_t readInt();
  static uint8_t readBoolean();

  // --- Level stream (tq_TqCanvas.level.cpp) --------------------------
  // A level is a big-endian bit stream: loadLevel decodes its flag byte and
  // blocks into the level hooks, which may read further fields of their own
  // with levelReadBits. A read past the end of the data throws EOFException
  // out of loadLevel; a cell index past the palette throws
  // ArrayIndexOutOfBoundsException. A zero
  // column count or row width with values to divide throws
  // ArithmeticException.
  virtual int32_t levelReadBits(int32_t n);
  virtual uint8_t levelReadBoolean();
  virtual void loadLevel(int32_t resourceId);

  // --- Numbered records (tq_TqCanvas.records.cpp) ---------------------
  // Record n is the whole record store named by the decimal text of n:
  // its MIDP records, in id order, hold the bytes in pieces of 4096.
  // Failures come back as null or false, never as exceptions.
  virtual VMPtr<VMArray<int8_t>> readRecord(int32_t n);
  // Null data deletes the record. A save of one piece over a store of one
  // record replaces it in place; any other save goes through the pending
  // store "<n>.new" (see the .cpp), so that a kill at any moment leaves the
  // record old or new and whole. False when the save was not made: the old
  // bytes then stay.
  virtual uint8_t writeRecord(int32_t n, VMPtr<VMArray<int8_t>> data);
  virtual void deleteRecord(int32_t n);
  // Deletes every store whose name is a decimal int, and the pending
  // stores of such names; false when the scan ended early.
  virtual uint8_t deleteAllRecords();

  // --- Device services and resource shortcuts (tq_TqCanvas.services.cpp)
  // Once: both vibration gates and the sound switch on.
  virtual void initDeviceFeatures();
  // Vibrate through the MIDlet's display when the gate is on; platform
  // failures are ignored.
  virtual void vibrate(int32_t ms);
  virtual void vibrateSecondary(int32_t ms);
  // The platform's answer (false: an orientation it does not offer), after
  // a 20 ms pause.
  virtual uint8_t setOrientation(int32_t code);
  // Registers a wake-up alarm `seconds` from now (0 for less than 1); false
  // when the platform refuses it.
  virtual uint8_t setAlarm(int32_t seconds);
  virtual int32_t loadIndex(VMPtr<java::io::DataInputStream> in);
  // The decimal (or `radix`) value of `s`, or `defaultValue` when it is
  // not a number.
  static int32_t parseInt(VMPtr<java::lang::String> s, int32_t defaultValue);
  static int32_t parseInt(VMPtr<java::lang::String> s, int32_t defaultValue, int32_t radix);
  // Appends the decimal text of `value`, with at least `minDigits` digits.
  static void appendNumber(VMPtr<java::lang::StringBuffer> sb, int32_t value);
  static void appendNumber(VMPtr<java::lang::StringBuffer> sb, int32_t value, int32_t minDigits);
  // The debug log: a game may override it; the engine prints nothing.
  virtual void log(int32_t level, VMPtr<java::lang::String> message);
  virtual void log(int32_t level, VMPtr<java::lang::String> message, VMPtr<java::lang::Object> object);
  virtual void log(int32_t level, VMPtr<java::lang::String> message, VMPtr<java::lang::Throwable> thrown);
  virtual void log(int32_t level, VMPtr<java::lang::String> message, VMPtr<java::lang::Object> object,
                   VMPtr<java::lang::Throwable> thrown) {}
  // Resource shortcuts: tq::Resources of the same arguments.
  virtual int32_t getResourceType(int32_t id);
  virtual int32_t getResourceSize(int32_t id);
  virtual uint8_t loadIndexFromRecord(int32_t recordId);
  virtual void closePack();
  virtual VMPtr<javax::microedition::lcdui::Image> getImage(int32_t id);
  virtual VMPtr<javax::microedition::lcdui::Image> getImage(int32_t id, VMPtr<VMArray<int8_t>> palette);
  virtual VMPtr<VMArray<int8_t>> getBytes(int32_t id);
  virtual VMPtr<java::io::DataInputStream> getStream(int32_t id);
  virtual VMPtr<VMArray<int8_t>> buildPack(VMPtr<VMArray<int8_t, 2>> data, VMPtr<VMArray<int8_t>> types);
  // Platform forwards.
  virtual void setSleepAllowed(uint8_t allowed);
  virtual int32_t getOrientation();
  static int32_t currentOrientation();
  // 1 when the platform took the orientation, 0 when it refused it.
  static int32_t changeOrientation(int32_t code);
  // The gates of vibrate and vibrateSecondary.
  virtual void setVibrationEnabled(uint8_t enabled);
  virtual uint8_t isVibrationEnabled();
  virtual void setSecondaryVibrationEnabled(uint8_t enabled);
  virtual uint8_t isSecondaryVibrationEnabled();

  // --- Utilities and view accessors (tq_TqCanvas.util.cpp) ------------
  // False when the rectangles only touch.
  static uint8_t rectanglesOverlap(int32_t x1, int32_t y1, int32_t w1, int32_t h1, int32_t x2, int32_t y2,
                                   int32_t w2, int32_t h2);
  // Ascending comb sort of a[0 .. n - 1] (the gap shrinks by 197/256).
  static void sortInts(VMPtr<VMArray<int32_t>> a, int32_t n);
  // The index of `key` in the ascending a[0 .. last], else where it would
  // go; last + 1 for a negative `last`.
  static int32_t binarySearch(VMPtr<VMArray<int32_t>> a, int32_t last, int32_t key);
  // Inserts the decimal text of `value` at `pos`: '-' first when negative,
  // the magnitude padded with zeros to `minDigits` below 65536, whole from
  // 65536 on.
  static void insertNumber(VMPtr<java::lang::StringBuffer> sb, int32_t value, int32_t minDigits, int32_t pos);
  // True when some pixel's alpha has a high nibble other than 0xF.
  static uint8_t hasTransparency(VMPtr<VMArray<int32_t>> argb);
  // 1 opaque, 2 only fully transparent besides, 3 translucent, by the high
  // nibble of each alpha in the w x h rectangle at (x, y).
  static int32_t classifyAlpha(VMPtr<VMArray<int32_t>> argb, int32_t offset, int32_t scanlength, int32_t x,
                               int32_t y, int32_t w, int32_t h);
  // The left (top) edge of a w x h rectangle at (x, y) after a transform
  // (bit 1 mirror vertically, 2 horizontally, 4 swap axes).
  static int32_t transformX(int32_t x, int32_t y, int32_t w, int32_t h, int32_t transform);
  static int32_t transformY(int32_t x, int32_t y, int32_t w, int32_t h, int32_t transform);
  static void fillTriangle(VMPtr<Graphics> g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                           int32_t y3);
  // The view setters store as they are told (no centring, no repaint) and
  // hand the new area to the pointer managers.
  virtual void setViewOrigin(int32_t x, int32_t y);
  virtual void setViewX(int32_t x);
  virtual void setViewY(int32_t y);
  virtual void setViewWidth(int32_t w);
  virtual void setViewHeight(int32_t h);
  virtual uint8_t isRepaintFrame() { return repaintThisFrame; }
  // Clips `g` to the rectangle, first cut to the view when the view does
  // not start at the screen's corner.
  virtual void setClipInView(VMPtr<Graphics> g, int32_t x, int32_t y, int32_t w, int32_t h);
  virtual int64_t getElapsedTime() { return 0; }
  VMPtr<MIDlet> getMidlet() { return VMPtr<MIDlet>(midlet); }

  // --- Drawing, pixels and palettes (tq_TqCanvas.drawing.cpp) ---------
  // Opaque gradients from `fromColor` to `toColor`: one line per column
  // (horizontal) or per row from the top (vertical), the first line in
  // `fromColor`. The game's two-colour background fill is
  // fillVerticalGradient.
  static void fillHorizontalGradient(VMPtr<Graphics> g, int32_t x, int32_t y, int32_t w, int32_t h,
                                     int32_t fromColor, int32_t toColor);
  static void fillVerticalGradient(VMPtr<Graphics> g, int32_t x, int32_t y, int32_t w, int32_t h,
                                   int32_t fromColor, int32_t toColor);
  virtual void paintHorizontalGradient(VMPtr<Graphics> g, int32_t x, int32_t y, int32_t w, int32_t h,
                                       int32_t fromColor, int32_t toColor);
  virtual void paintVerticalGradient(VMPtr<Graphics> g, int32_t x, int32_t y, int32_t w, int32_t h,
                                     int32_t fromColor, int32_t toColor);
  // Into the image's own Graphics.
  virtual void paintVerticalGradient(VMPtr<javax::microedition::lcdui::Image> img, int32_t x, int32_t y,
                                     int32_t w, int32_t h, int32_t fromColor, int32_t toColor);
  // Fills in the current colour at `alpha` through the platform
  // extension, which puts the Graphics' alpha back.
  virtual void fillRectAlpha(VMPtr<Graphics> g, int32_t x, int32_t y, int32_t w, int32_t h, int32_t alpha);
  virtual void fillTriangleAlpha(VMPtr<Graphics> g, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                 int32_t x3, int32_t y3, int32_t alpha);
  virtual void paintTriangle(VMPtr<Graphics> g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                             int32_t y3);
  // Passed on to the platform extension, which ignores them here.
  virtual void setGraphicsTransform(VMPtr<Graphics> g, int32_t a, int32_t b, int32_t c, float d, float e);
  virtual void resetGraphicsTransform(VMPtr<Graphics> g);
  // The w x h region of `img` at (sx, sy) drawn untransformed with its
  // top-left corner at (dx, dy).
  virtual void paintRegionAt(VMPtr<Graphics> g, int32_t dx, int32_t dy, VMPtr<javax::microedition::lcdui::Image> img,
                             int32_t sx, int32_t sy, int32_t w, int32_t h);
  // MIDP drawRGB at (x, y) in g's translated coordinates, drawn with the
  // translation taken off and put back.
  static void drawRGB(VMPtr<Graphics> g, VMPtr<VMArray<int32_t>> rgb, int32_t offset, int32_t scanlength,
                      int32_t x, int32_t y, int32_t w, int32_t h, uint8_t processAlpha);
  virtual void paintRGB(VMPtr<Graphics> g, VMPtr<VMArray<int32_t>> rgb, int32_t offset, int32_t scanlength,
                        int32_t x, int32_t y, int32_t w, int32_t h, uint8_t processAlpha);
  static void getRGB(VMPtr<javax::microedition::lcdui::Image> img, VMPtr<VMArray<int32_t>> rgb, int32_t offset,
                     int32_t scanlength, int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void readRGB(VMPtr<javax::microedition::lcdui::Image> img, VMPtr<VMArray<int32_t>> rgb, int32_t offset,
                       int32_t scanlength, int32_t x, int32_t y, int32_t w, int32_t h);
  // One palette index per pixel, row-major. Colours enter `palette` in
  // first-seen order; the last new colour that looks like the magenta key
  // ((c & 0xF0F0F0) == 0xF000F0) is swapped to entry 0. More colours than
  // `palette` holds throw ArrayIndexOutOfBoundsException.
  static VMPtr<VMArray<int8_t>> toIndexedPixels(VMPtr<javax::microedition::lcdui::Image> img,
                                                VMPtr<VMArray<int32_t>> palette);
  // Re-signs a palette array (PLTE data, then 4 CRC bytes): the PNG CRC
  // over "PLTE" and the data goes, big-endian, into the last four bytes.
  static void updatePaletteCrc(VMPtr<VMArray<int8_t>> chunk);
  virtual void updatePaletteChunkCrc(VMPtr<VMArray<int8_t>> chunk);

  // --- In-memory PNG writer (tq_TqCanvas.png.cpp) ---------------------
  // An 8-bit palette PNG of width x height index bytes (row y at
  // pixels[offset + y * scanlength]) with stored deflate blocks, in an
  // array exactly as long as the file. `palette` is PLTE data plus 4
  // ignored bytes; transparentIndex >= 0 makes that entry transparent and
  // the ones before it opaque. The static write buffer is used and
  // restored. A size below 1 or a file past 2 GB throws
  // IllegalArgumentException, a source area outside `pixels`
  // ArrayIndexOutOfBoundsException.
  static VMPtr<VMArray<int8_t>> writePNG(VMPtr<VMArray<int8_t>> pixels, int32_t offset, int32_t scanlength,
                                         int32_t width, int32_t height, VMPtr<VMArray<int8_t>> palette,
                                         int32_t transparentIndex);
  // The decoded image of writePNG's file.
  static VMPtr<javax::microedition::lcdui::Image> createIndexedImage(VMPtr<VMArray<int8_t>> pixels, int32_t offset,
                                                                    int32_t scanlength, int32_t width, int32_t height,
                                                                    VMPtr<VMArray<int8_t>> palette,
                                                                    int32_t transparentIndex);
  virtual VMPtr<javax::microedition::lcdui::Image> newIndexedImage(VMPtr<VMArray<int8_t>> pixels, int32_t offset,
                                                                  int32_t scanlength, int32_t width, int32_t height,
                                                                  VMPtr<VMArray<int8_t>> palette,
                                                                  int32_t transparentIndex);
  // The CRC-32 register update over b[off .. off + len) (no inversions;
  // util::Crc32, shared with the numbered records' trailer).
  static int32_t crc32(int32_t crc, VMPtr<VMArray<int8_t>> b, int32_t off, int32_t len);
  // The PNG chunk CRC of b[off .. off + len).
  static int32_t pngCrc(VMPtr<VMArray<int8_t>> b, int32_t off, int32_t len);
  // The Adler-32 update of zlib streams.
  static int32_t adler32(int32_t adler, VMPtr<VMArray<int8_t>> b, int32_t off, int32_t len);
  // Runs `body` with the static write buffer pointed at `target`,
  // position 0, and puts the caller's buffer and position back on every
  // way out.
  template <class Body>
  static void writeInto(VMPtr<VMArray<int8_t>> target, Body&& body);

  // --- Palette and bitmap shortcuts (tq_TqCanvas.png.cpp) -------------
  virtual VMPtr<VMArray<int8_t>> getPalette(int32_t id);
  virtual int32_t getTransparentIndex(int32_t id);
  virtual VMPtr<VMArray<int8_t>> getBitmap(int32_t id);

  // --- Sprite data tables (tq_TqCanvas.sprites.cpp) -------------------
  // Each loaded sprite resource is one row of nine parallel tables (the
  // bit layouts are set out with the fields below); a row's index is its
  // index in `spriteIds`, whose bit 15 is the keep mark. A load reads the
  // whole resource before it appends anything, so a load that fails adds
  // no row and the tables always stay aligned. An id outside 0..32767
  // throws IllegalArgumentException; read failures are swallowed.
  virtual void loadSprite(int32_t resourceId);
  virtual void setSpriteKept(int32_t resourceId, uint8_t keep);
  // Keeps the marked rows in load order; with none marked every table,
  // the instance table included, becomes null.
  virtual void releaseSprites();
  virtual int32_t indexOfSprite(int32_t resourceId);
  virtual int32_t getFrameCount(int32_t resourceId);
  // Handles -1, -2 ... stand for entries 0, 1 ... of `handleValues`.
  virtual int32_t addHandle(int32_t value);
  virtual void setHandle(int32_t handle, int32_t value);
  // Compact numbers of `spriteStream`: a byte, or 255 (-128 signed) and a
  // 16-bit value.
  int32_t readCount();
  int32_t readSigned();
  // `table`[i] = count | (running total << 16) per entry; the total.
  int32_t readRunTable(VMPtr<VMArray<int32_t>> table);
  // ORs in three passes of (count << 22), (signed x << 12), (signed y << 2).
  void readPackedTriples(VMPtr<VMArray<int32_t>> table);

  // --- Sprite instances (tq_TqCanvas.instances.cpp) ------------------
  // Eight shorts an instance in `spriteInstances`: row, animation, current
  // animation frame, loops left (negative: for ever, 0: stopped), time in
  // the frame, x and y offset, shown animation frame.
  virtual void reserveInstances(int32_t count);
  virtual void initInstance(int32_t i, int32_t spriteId, int32_t animation);
  virtual void copyInstance(int32_t from, int32_t to);
  virtual int32_t getInstanceFrameIndex(int32_t i);
  virtual int32_t getShownFrameIndex(int32_t i);
  virtual int32_t getAnimFrameCount(int32_t i);
  virtual int32_t getInstanceAnimation(int32_t i);
  virtual void setInstanceFrame(int32_t i, int32_t k);
  virtual int32_t getInstanceTime(int32_t i);
  // Advances by `elapsed` through durations (0 counts as 1), loops, mark
  // levels and smooth moves; the offset's change goes to motionX/motionY.
  // False once the instance has stopped.
  virtual uint8_t updateInstance(int32_t i, int32_t elapsed);
  // Selects the instance's row and answers its shown frame.
  int32_t getShownFrame(int32_t i);
  // Selects the sprite's row; the frame's rectangle count.
  virtual int32_t selectSprite(int32_t spriteId, int32_t frame);
  // Five shorts a rectangle (x, y, width, height, type) while `out` has
  // room; with `filter` only rectangles of `type`. The number written.
  int32_t getFrameRects(VMPtr<VMArray<int16_t>> out, int32_t frame, int32_t transform, uint8_t filter,
                        int32_t type);
  virtual int32_t getInstanceRects(VMPtr<VMArray<int16_t>> out, int32_t instance, int32_t transform);
  virtual int32_t getInstanceRectsOfType(VMPtr<VMArray<int16_t>> out, int32_t instance, int32_t transform,
                                         int32_t type);
  virtual int32_t getSpriteFrameRects(VMPtr<VMArray<int16_t>> out, int32_t spriteId, int32_t frame,
                                      int32_t transform);
  virtual int32_t getSpriteFrameRectsOfType(VMPtr<VMArray<int16_t>> out, int32_t spriteId, int32_t frame,
                                            int32_t transform, int32_t type);
  // Four shorts a piece (image, x, y, transform) while `out` has room; the
  // frame's piece count.
  virtual int32_t getInstancePieces(VMPtr<VMArray<int16_t>> out, int32_t instance, int32_t transform);
  // The last motion, mirrored or swapped by `transform`.
  virtual int32_t getTransformedMotionX(int32_t transform);
  virtual int32_t getTransformedMotionY(int32_t transform);

  // --- Tile map and scene (tq_TqCanvas.tilemap.cpp) -------------------
  // An empty map of columns x rows cells over `tiles`; camera at 0, 0.
  // A tile side below 1 throws IllegalArgumentException.
  virtual void initTileMap(int32_t columns, int32_t rows, VMPtr<javax::microedition::lcdui::Image> tiles,
                           int32_t tileWidth, int32_t tileHeight);
  // Cuts `tiles` into tiles numbered from 1, row by row; a smaller set
  // than before empties the map and the handles and answers true.
  virtual uint8_t setTileImage(VMPtr<javax::microedition::lcdui::Image> tiles, int32_t tileWidth,
                               int32_t tileHeight);
  virtual int32_t getCell(int32_t col, int32_t row);
  virtual void setCell(int32_t col, int32_t row, int32_t code);
  virtual void fillCells(int32_t col, int32_t row, int32_t numCols, int32_t numRows, int32_t code);
  virtual int32_t getHandle(int32_t handle);
  // A negative code goes through `handleValues`.
  int32_t resolveTile(int32_t code);
  // Draws what the camera shows of the map, cut to the scene view and to
  // g's clip; the camera never shows space beyond the map's edges.
  virtual void paintScene(VMPtr<Graphics> g);
  virtual void setCamera(int32_t x, int32_t y);
  virtual int32_t getCameraX() { return -cameraX; }
  virtual int32_t getCameraY() { return -cameraY; }
  virtual int32_t getTileWidth() { return tileWidth; }
  virtual int32_t getTileHeight() { return tileHeight; }
  virtual int32_t getMapColumns() { return mapColumns; }
  // Negative sizes (kept as 0) drop the tile map and answer true.
  virtual uint8_t setSceneSize(int32_t w, int32_t h);

  // --- Frame drawing (tq_TqCanvas.frames.cpp) -------------------------
  // Frame operations work on the row `currentSpriteRow`. Each piece is
  // drawn by its Gob with the piece's offset added to the Gob's own for
  // the call (and taken off again on every way out) and the piece's
  // transform XOR `transform`.
  void drawFrame(VMPtr<Graphics> g, VMPtr<VMArray<Gob>> images, int32_t frame, int32_t x, int32_t y,
                 int32_t transform);
  // out[0..3] = left, top, width and height of the frame's pieces (all 0
  // for a frame without pieces).
  void getFrameBounds(VMPtr<VMArray<Gob>> images, int32_t frame, int32_t transform, VMPtr<VMArray<int32_t>> out);
  // The signed 10-bit offset at `shift` of a piece word or an animation
  // frame word: x at shift 12, y at shift 2.
  static int32_t pieceOffset(int32_t word, int32_t shift);
  virtual void getInstanceBounds(VMPtr<VMArray<Gob>> images, int32_t instance, int32_t x, int32_t y,
                                 int32_t transform, VMPtr<VMArray<int32_t>> out);
  virtual void getSpriteFrameBounds(VMPtr<VMArray<Gob>> images, int32_t spriteId, int32_t frame, int32_t transform,
                                    VMPtr<VMArray<int32_t>> out);
  virtual void drawInstance(VMPtr<Graphics> g, VMPtr<VMArray<Gob>> images, int32_t instance, int32_t x, int32_t y,
                            int32_t transform);
  virtual void drawSpriteFrame(VMPtr<Graphics> g, VMPtr<VMArray<Gob>> images, int32_t spriteId, int32_t frame,
                               int32_t x, int32_t y, int32_t transform);

  // --- Scene sprite lists (tq_TqCanvas.spritelists.cpp) ---------------
  // The dynamic list, rebuilt by the game; no growth past the capacity
  // (ArrayIndexOutOfBoundsException).
  virtual void initSprites(int32_t capacity);
  virtual void addSprite(VMPtr<Gob> gob, int32_t x, int32_t y, int32_t transform);
  // The static list: sorted along the map's longer side once, at its first
  // draw, and searched by its sorted keys; filled before it is drawn. At
  // most 65536 (IllegalArgumentException): a key holds the index in 16 bits.
  virtual void initStaticSprites(int32_t capacity);
  virtual void addStaticSprite(VMPtr<Gob> gob, int32_t x, int32_t y, int32_t transform);
  int32_t staticSpriteLeft(int32_t i);
  int32_t staticSpriteTop(int32_t i);

  // Scene sprite lists.
  VMField<VMArray<Gob>> spriteGobs;
  VMField<VMArray<int16_t>> spriteX;
  VMField<VMArray<int16_t>> spriteY;
  VMField<VMArray<int8_t>> spriteTransforms;
  int32_t spriteCount;
  VMField<VMArray<Gob>> staticGobs;
  VMField<VMArray<int16_t>> staticX;
  VMField<VMArray<int16_t>> staticY;
  VMField<VMArray<int8_t>> staticTransforms;
  VMField<VMArray<int32_t>> staticKeys;
  VMField<VMArray<int32_t>> staticVisible;
  int32_t staticCount;
  uint8_t staticSortByY;
  int32_t staticMaxExtent;
  uint8_t staticUnsorted;

  // Sprite tables: per row, one word per animation (frame count bits 0-9,
  // loops bits 10-15 signed, first animation frame bits 16-31); per
  // animation frame a byte (duration index bits 0-5, mark level 6-7) and a
  // word (smooth flag 0-1, y 2-11, x 12-21, frame 22-31); per frame its
  // first rectangle and a word (pieces 0-7, rectangles 8-15, first piece
  // 16-31); per piece a word (transform 0-1, y 2-11, x 12-21, image
  // 22-31); per rectangle a word (x 21-31, y 10-20, width 0-9) and a short
  // (height 6-15, type 0-5); the durations.
  VMField<VMArray<int16_t>> spriteIds;
  VMField<VMArray<int32_t, 2>> animHeaders;
  VMField<VMArray<int8_t, 2>> animFrameBytes;
  VMField<VMArray<int32_t, 2>> animFrameWords;
  VMField<VMArray<int16_t, 2>> frameRectStarts;
  VMField<VMArray<int32_t, 2>> frameHeaders;
  VMField<VMArray<int32_t, 2>> framePieces;
  VMField<VMArray<int32_t, 2>> rectWords;
  VMField<VMArray<int16_t, 2>> rectShorts;
  VMField<VMArray<int16_t, 2>> frameDurations;
  VMField<VMArray<int32_t>> handleValues;
  VMField<java::io::DataInputStream> spriteStream;
  VMField<VMArray<int16_t>> spriteInstances;
  int32_t motionX;
  int32_t motionY;
  int32_t currentSpriteRow;
  // Tile map and scene.
  VMField<VMArray<int16_t>> mapCells;
  int32_t mapColumns;
  int32_t mapRows;
  int32_t tileWidth;
  int32_t tileHeight;
  VMField<javax::microedition::lcdui::Image> tileImage;
  VMField<VMArray<int32_t>> tileSourceX;
  VMField<VMArray<int32_t>> tileSourceY;
  int32_t cameraX;
  int32_t cameraY;
  int32_t sceneViewWidth;
  int32_t sceneViewHeight;
  VMField<Graphics> sceneGraphics;
  void markDrawingReferences(int colour);

  // --- Drawables and their resources (tq_TqCanvas.drawables.cpp) ------
  // The one platform extension, made on first use.
  static VMPtr<tq::platform::PlatformExtension> getPlatformExtension();
  // Image::createRGBImage of the same arguments.
  static VMPtr<javax::microedition::lcdui::Image> createRGBImage(VMPtr<VMArray<int32_t>> argb, int32_t w,
                                                                 int32_t h, uint8_t processAlpha);
  virtual VMPtr<javax::microedition::lcdui::Image> newRGBImage(VMPtr<VMArray<int32_t>> argb, int32_t w, int32_t h,
                                                               uint8_t processAlpha);
  // ResourcesExt::getGobs and Resources::getAnimSet of the same arguments.
  virtual VMPtr<VMArray<Gob>> getGobs(int32_t id);
  virtual VMPtr<VMArray<Gob>> getGobs(int32_t id, VMPtr<VMArray<int8_t>> palette);
  virtual VMPtr<AnimSet> getAnimSet(int32_t id);
  static VMStatic<tq::platform::PlatformExtension> platformExtension;

  // --- Text: the canvas font and the text table (tq_TqCanvas.text.cpp) -
  // The canvas's font, made on first use (system font, medium plain) and
  // kept for the canvas's life; the operations below forward to it. The
  // tight heights measure from the highest ink of the text.
  virtual VMPtr<util::text::RichFont> getRichFont();
  virtual void setFontGlyphs(VMPtr<VMArray<Gob>> set);
  virtual VMPtr<VMArray<Gob>> getFontGlyphs();
  virtual void setFontUnusedProperty(int32_t v);
  virtual int32_t getFontUnusedProperty();
  virtual void setSystemFont(int32_t index);
  virtual int32_t getSystemFontIndex();
  virtual int32_t getFontBaseline();
  virtual int32_t getFontHeight();
  virtual int32_t charTightHeight(char16_t c);
  virtual int32_t stringTightHeight(VMPtr<java::lang::String> s);
  virtual int32_t substringTightHeight(VMPtr<java::lang::String> s, int32_t off, int32_t len);
  virtual int32_t stringBufferTightHeight(VMPtr<java::lang::StringBuffer> sb);
  virtual int32_t charsTightHeight(VMPtr<VMArray<char16_t>> ch, int32_t off, int32_t len);
  virtual int32_t stringBufferWidth(VMPtr<java::lang::StringBuffer> sb);
  virtual int32_t stringWidth(VMPtr<java::lang::String> s);
  virtual int32_t substringWidth(VMPtr<java::lang::String> s, int32_t off, int32_t len);
  virtual int32_t charWidth(char16_t c);
  virtual int32_t charsWidth(VMPtr<VMArray<char16_t>> ch, int32_t off, int32_t len);
  virtual VMPtr<Gob> getGlyph(int32_t code);
  virtual void getStringBounds(VMPtr<java::lang::String> s, int32_t x, int32_t y, VMPtr<VMArray<int32_t>> box,
                               int32_t anchor);
  virtual void getStringBufferBounds(VMPtr<java::lang::StringBuffer> sb, int32_t x, int32_t y,
                                     VMPtr<VMArray<int32_t>> box, int32_t anchor);
  virtual void drawString(VMPtr<Graphics> g, VMPtr<java::lang::String> s, int32_t x, int32_t y, int32_t anchor);
  virtual void drawSubstring(VMPtr<Graphics> g, VMPtr<java::lang::String> s, int32_t off, int32_t len, int32_t x,
                             int32_t y, int32_t anchor);
  virtual void drawStringBuffer(VMPtr<Graphics> g, VMPtr<java::lang::StringBuffer> sb, int32_t x, int32_t y,
                                int32_t anchor);
  virtual void drawChar(VMPtr<Graphics> g, char16_t c, int32_t x, int32_t y, int32_t anchor);
  virtual void drawChars(VMPtr<Graphics> g, VMPtr<VMArray<char16_t>> ch, int32_t off, int32_t len, int32_t x,
                         int32_t y, int32_t anchor);
  virtual void drawNumber(VMPtr<Graphics> g, int32_t value, int32_t minDigits, int32_t x, int32_t y,
                          int32_t anchor);
  // The text table: an i16 count n, then per entry an i16 byte length and
  // its UTF-8 bytes, all decoded into Strings at once. -1 only clears the
  // table; a negative count gives an empty one; a table cut short keeps
  // the entries read whole (the others are empty or null).
  virtual void loadTexts(int32_t resourceId);
  // The entry, or null when it could not be decoded.
  virtual VMPtr<java::lang::String> getText(int32_t index);
  void decodeTexts();
  // 1- to 3-byte sequences, continuation bytes unchecked; a byte that
  // starts none (80-BF, F0-FF) is skipped, and a sequence cut off by the
  // end of the range ends the text.
  static VMPtr<java::lang::String> decodeUtf8(VMPtr<VMArray<int8_t>> b, int32_t offset, int32_t length);
  VMField<util::text::RichFont> richFont;
  VMField<VMArray<java::lang::String>> textStrings;
  VMField<VMArray<int8_t>> textBytes;
  VMField<VMArray<char16_t>> textOffsets;
  // --- Off-screen images and region copies (tq_TqCanvas.images.cpp) ---
  // A mutable image of w x h: opaque and filled with `colour`, or fully
  // transparent. A side below 1 throws IllegalArgumentException.
  virtual VMPtr<javax::microedition::lcdui::Image> createImage(int32_t w, int32_t h, uint8_t transparent,
                                                               int32_t colour);
  // Copies the region (sx, sy, w, h) of img to (dx, dy) of g, untransformed,
  // anchored at its top-left corner.
  // The image and the Graphics are the caller's references: no scoped
  // reference is made on the way.
  static void drawRegion(const VMPtr<javax::microedition::lcdui::Image>& img, int32_t sx, int32_t sy, int32_t w,
                         int32_t h, const VMPtr<Graphics>& g, int32_t dx, int32_t dy);
  virtual void paintRegion(VMPtr<javax::microedition::lcdui::Image> img, int32_t sx, int32_t sy, int32_t w,
                           int32_t h, VMPtr<Graphics> g, int32_t dx, int32_t dy);

  // Level reader state; `levelStream` is set only inside loadLevel.
  VMField<java::io::DataInputStream> levelStream;
  int32_t levelBitsLeft;
  int32_t levelByte;
  // Capabilities, switched on by the first initDeviceFeatures; the sound
  // switch is read by the media manager.
  uint8_t featuresInitialised;
  uint8_t vibrationEnabled;
  uint8_t secondaryVibrationEnabled;
  uint8_t soundEnabled;

  // --- Spine fields -------------------------------------------------------
  VMField<MIDlet> midlet;
  // Set by the media manager when it is made; stepped once per frame.
  VMField<MediaManager> mediaManager;
  VMField<java::lang::Object> inputLock;
  VMField<VMArray<int8_t>> liveKeys;
  VMField<VMArray<int8_t>> frameKeys;
  uint8_t anyKeyPressed;
  uint8_t anyKeyThisFrame;
  int32_t pressedKeysCache;
  int32_t heldKeysCache;
  int32_t releasedKeysCache;
  // A stylus press that no latch has seen yet, and a release of it held
  // back at (heldReleaseX, heldReleaseY) until a frame has seen the press
  // (under `inputLock`).
  uint8_t pressUnseen;
  uint8_t releaseHeld;
  int32_t heldReleaseX;
  int32_t heldReleaseY;
  int32_t pendingRequest;
  int64_t requestTime;
  int32_t pauseState;
  int32_t frameTime;
  int32_t maxFrameTime;
  int32_t framePeriod;
  int32_t frameCap;
  int32_t frameDuration;
  int32_t sleepDebt;
  int64_t lastFrameTime;
  uint8_t resetTiming;
  uint8_t repaintPending;
  uint8_t repaintThisFrame;
  uint8_t sizeChangedFlag;
  int32_t requestedViewWidth;
  int32_t requestedViewHeight;
  int32_t viewWidth;
  int32_t viewHeight;
  int32_t viewX;
  int32_t viewY;
  // Job queue and network result.
  VMField<java::util::Vector> jobQueue;
  VMField<java::lang::Object> jobLock;
  uint8_t jobsPending;
  uint8_t resultPending;
  int32_t resultStatus;
  VMField<VMArray<int8_t>> resultData;

  // --- Statics --------------------------------------------------------
  static VMStatic<TqCanvas> instance;
  // 0 constructed, 3 running, 4 exiting.
  static int8_t runState;
  static uint8_t started;
  // Also the monitor of the pause hand-over; null after quit.
  static VMStatic<java::lang::Thread> canvasThread;
  static int32_t screenWidth;
  static int32_t screenHeight;
  static VMStatic<VMArray<int32_t>> keyCodes;
  static int32_t nextKeyNumber;
  static VMStatic<VMArray<int8_t>> writeBuffer;
  static int32_t writePosition;
  static VMStatic<VMArray<int8_t>> readBuffer;
  static int32_t readPosition;

 private:
  // Marks the fields of the text block.
  void markText(int colour);
  // The run loop's passes until the exiting state; false when it returned
  // early (a quit right after the tick or the media step).
  bool runPasses();
  bool runOnePass();
  // The end of a normal run: the pointer managers forget everything.
  void stopInput();
  // An exception escaped a pass: print it, let the game release, end the
  // application with a failure.
  void failRun(VMPtr<java::lang::Throwable> thrown);
  bool resumePending();
  void completeResume();
  void fillBands(VMPtr<Graphics> g);
  int32_t keyMask(int32_t mask);
  int8_t firstKeyWith(int32_t mask);
  void pointerFeed(int32_t x, int32_t y, uint8_t down, uint8_t edge, int32_t type);
  // Feeds the release held back for a short tap, if any; `seenOnly`: only
  // once a frame has seen its press.
  void feedHeldRelease(bool seenOnly);
  static void writeBytes(int64_t value, int32_t count, bool littleEndian);
  // The sprite loader's steps (tq_TqCanvas.sprites.cpp).
  struct SpriteRows;
  void readSpriteRows(SpriteRows& rows);
  void readRectangles(SpriteRows& rows);
  void appendSpriteRows(int32_t resourceId, SpriteRows& rows);
  void clearSpriteTables();
  // The scene painter's steps (tq_TqCanvas.tilemap.cpp).
  void paintSceneRegion(VMPtr<Graphics> g);
  void paintTiles(VMPtr<Graphics> g, int32_t mapX, int32_t mapY, int32_t screenX, int32_t screenY, int32_t w,
                  int32_t h);
  void paintStaticSprites(VMPtr<Graphics> g, int32_t mapX, int32_t mapY, int32_t screenX, int32_t screenY,
                          int32_t w, int32_t h);
  void paintDynamicSprites(VMPtr<Graphics> g, int32_t mapX, int32_t mapY, int32_t screenX, int32_t screenY,
                           int32_t w, int32_t h);
  int32_t findVisibleStatics(int32_t mapX, int32_t mapY, int32_t w, int32_t h);
};

template <class Body>
void TqCanvas::writeInto(VMPtr<VMArray<int8_t>> target, Body&& body) {
  _VM_clinitCheck();
  VMPtr<VMArray<int8_t>> savedBuffer = writeBuffer;
  const int32_t savedPosition = writePosition;
  writeBuffer = target;
  writePosition = 0;
  VMScopeExit restore([&] {
    writeBuffer = savedBuffer;
    writePosition = savedPosition;
  });
  body();
}

}  // namespace tq
