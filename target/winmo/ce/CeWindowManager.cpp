/*
 * Emulates the phone's window system in one process: a registry of window classes, window records,
 * one shared message queue, timers, the active window and paint invalidation, all kept in a single
 * State under one mutex. Posting or changing state notifies a condition variable and wakes the
 * current backend, so a thread blocked in GetMessageW sees the change. GetMessageW and
 * PeekMessageW pump the backend, then draw posted messages first, then a WM_PAINT for an invalid
 * window, then a due timer tick. Window procedures are always called with the mutex released, so
 * they may call back into these functions. Windows of other processes appear as remote records
 * whose work CeProcess does.
 */
#include "CeWindowManager.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>

#include "CeBackend.h"
#include "CeDisplay.h"
#include "CeGdi.h"
#include "CeProcess.h"
#include "DeviceProfile.h"

namespace ce {

// A window. Records are never freed, so a handle stays safe to look at
// after its window is destroyed.
struct CeWindow {
  std::u16string className;
  std::u16string title;
  WNDPROC procedure = nullptr;
  intptr_t userData = 0;
  // Position and size in screen coordinates; client rectangles are derived from its width and
  // height with the origin at 0,0.
  RECT rect{};
  bool topLevel = true;
  bool alive = true;
  bool visible = false;
  // invalid and erase say a WM_PAINT is owed; invalidRect is the union of the invalidated client
  // areas, and is meaningful only while invalid is set.
  bool invalid = false;
  bool erase = false;
  RECT invalidRect{};
  // A window of another process, found by FindWindowW.
  bool remote = false;
};

}  // namespace ce

using namespace ce;

namespace {

using Clock = std::chrono::steady_clock;

// A null window marks a timer set without a window, whose id SetTimer chose.
struct Timer {
  HWND window;
  uintptr_t id;
  std::chrono::milliseconds period;
  Clock::time_point due;
  TIMERPROC procedure;
};

struct WindowClass {
  std::u16string name;
  WNDPROC procedure;
};

// windows keeps every record ever created, dead and remote ones included, in creation order;
// messages is the one queue shared by all windows and the quit request.
struct State {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<WindowClass> classes;
  std::vector<CeWindow*> windows;
  std::deque<MSG> messages;
  std::vector<Timer> timers;
  HWND active = nullptr;
  // Ids for window-less timers are taken by pre-increment, so the first one handed out is 0x7F01.
  uintptr_t nextTimerId = 0x7F00;
};

// Never destroyed: threads still running at exit may post.
State& state() {
  static State* s = new State();
  return *s;
}

// Looks a handle up (with the lock held); null for unknown handles.
CeWindow* find(HWND handle) {
  // A handle is the record's own pointer; it is compared against the list before use, so an
  // unknown pointer is never dereferenced.
  if (!handle) return nullptr;
  auto& windows = state().windows;
  return std::find(windows.begin(), windows.end(), handle) != windows.end() ? handle : nullptr;
}

// Only live local windows are valid targets for most calls; dead and remote records give null
// here.
CeWindow* live(HWND handle) {
  CeWindow* window = find(handle);
  return window && window->alive && !window->remote ? window : nullptr;
}

// The main window is the first live local top-level window in creation order, so when it dies the
// next one takes its place.
HWND mainLocked() {
  for (CeWindow* w : state().windows) {
    if (w->alive && !w->remote && w->topLevel) return w;
  }
  return nullptr;
}

// A zero first and last means no message filter; WM_QUIT passes any window filter because it is
// posted without a window.
bool passes(const MSG& msg, HWND window, UINT first, UINT last) {
  if (window && msg.hwnd != window && msg.message != WM_QUIT) return false;
  return (first == 0 && last == 0) || (msg.message >= first && msg.message <= last);
}

bool inRange(UINT message, UINT first, UINT last) {
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

// The fields follow MSG's order: window, message, wParam, lParam, time; the point is left zero.
MSG makeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{window, message, wParam, lParam, GetTickCount(), {}};
}

void notifyLocked() {
  state().changed.notify_all();
}

// Finds the next message that passes the filters (the lock held): posted
// messages first, then paint, then a due timer.
bool nextMessage(MSG* msg, HWND window, UINT first, UINT last, bool remove) {
  State& s = state();
  for (auto it = s.messages.begin(); it != s.messages.end(); ++it) {
    if (passes(*it, window, first, last)) {
      *msg = *it;
      if (remove) s.messages.erase(it);
      return true;
    }
  }
  // WM_PAINT is synthesised rather than queued and not removed here: it is offered again until
  // BeginPaint or ValidateRect clears the window's invalid flag.
  if (inRange(WM_PAINT, first, last)) {
    for (CeWindow* w : s.windows) {
      if (w->alive && !w->remote && w->invalid && (!window || window == w)) {
        *msg = makeMessage(w, WM_PAINT, 0, 0);
        return true;
      }
    }
  }
  // Among timers already due, the earliest wins; a peek without removal leaves it due.
  if (inRange(WM_TIMER, first, last)) {
    const auto now = Clock::now();
    Timer* earliest = nullptr;
    for (Timer& t : s.timers) {
      if (t.due <= now && (!window || t.window == window) && (!earliest || t.due < earliest->due)) earliest = &t;
    }
    if (earliest) {
      *msg = makeMessage(earliest->window, WM_TIMER, earliest->id, reinterpret_cast<LPARAM>(earliest->procedure));
      // The next tick is counted from now rather than from the missed due time, so a late loop
      // gets one tick per timer, not a backlog.
      if (remove) earliest->due = now + earliest->period;
      return true;
    }
  }
  return false;
}

// When the next timer that passes the filters is due.
std::optional<Clock::time_point> nextDue(HWND window, UINT first, UINT last) {
  // Timers not yet due are included, giving the deadline a blocked GetMessageW waits for; a due
  // time in the past is returned as is.
  std::optional<Clock::time_point> due;
  if (!inRange(WM_TIMER, first, last)) return due;
  for (const Timer& t : state().timers) {
    if ((!window || t.window == window) && (!due || t.due < *due)) due = t.due;
  }
  return due;
}

// Changes the active window (the lock held) and posts the activation
// messages; nothing when it does not change.
void activateLocked(HWND window, WPARAM inactiveState) {
  State& s = state();
  // The old active window gets inactiveState (its high word set means minimised, as in
  // WM_ACTIVATE) and the new one WA_ACTIVE, both as queued messages.
  if (s.active == window) return;
  if (s.active && live(s.active)) s.messages.push_back(makeMessage(s.active, WM_ACTIVATE, inactiveState, 0));
  s.active = window;
  if (window) s.messages.push_back(makeMessage(window, WM_ACTIVATE, WA_ACTIVE, 0));
  notifyLocked();
}

// A null rect means the whole client area. Example: invalid at (0,0,10,10), then (5,5,20,20) gives
// (0,0,20,20); erase stays set once any call asked for it.
void invalidateLocked(CeWindow* window, const RECT* rect, bool erase) {
  const RECT whole{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
  const RECT r = rect ? *rect : whole;
  if (!window->invalid) {
    window->invalidRect = r;
  } else {
    window->invalidRect = RECT{std::min(window->invalidRect.left, r.left), std::min(window->invalidRect.top, r.top),
                               std::max(window->invalidRect.right, r.right),
                               std::max(window->invalidRect.bottom, r.bottom)};
  }
  window->invalid = true;
  window->erase = window->erase || erase;
  notifyLocked();
}

void wakeAll() {
  CeBackend::current().wake();
}

}  // namespace

namespace ce {

// Fails on a null class, name or procedure, and on a name already registered; names compare
// exactly.
BOOL RegisterClassW(const WNDCLASSW* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return FALSE;
  std::lock_guard<std::mutex> lock(state().mutex);
  for (const WindowClass& c : state().classes) {
    if (c.name == windowClass->lpszClassName) return FALSE;
  }
  state().classes.push_back(WindowClass{windowClass->lpszClassName, windowClass->lpfnWndProc});
  return TRUE;
}

// CW_USEDEFAULT fields take the work area's corner or size; negative sizes become zero. The record
// joins the list before WM_CREATE, so calls made from WM_CREATE can find it.
HWND CreateWindowW(const char16_t* className, const char16_t* title, DWORD style, int32_t x, int32_t y,
                   int32_t width, int32_t height, HWND parent, void*, HINSTANCE, void*) {
  if (!className) return nullptr;
  auto* window = new CeWindow();
  bool first = false;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    const auto c = std::find_if(state().classes.begin(), state().classes.end(),
                                [&](const WindowClass& wc) { return wc.name == className; });
    if (c == state().classes.end() || (parent && !live(parent))) {
      delete window;
      return nullptr;
    }
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    if (x == CW_USEDEFAULT) x = area.left;
    if (y == CW_USEDEFAULT) y = area.top;
    if (width == CW_USEDEFAULT) width = area.right - area.left;
    if (height == CW_USEDEFAULT) height = area.bottom - area.top;
    window->className = className;
    window->title = title ? title : u"";
    window->procedure = c->procedure;
    window->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    window->topLevel = parent == nullptr;
    // Decided before the push, so mainLocked() sees only earlier windows: true only for the
    // process's first live top-level window.
    first = window->topLevel && !mainLocked();
    state().windows.push_back(window);
  }
  // The first main window announces itself to other processes, installs the process's signal
  // handling and opens the backend's screen at the phone's screen size.
  if (first) {
    CeProcess::publishMainWindow(window->className);
    CeProcess::closeOnSignals();
    CeProcess::ignoreBrokenPipes();
    CeBackend::current().openScreen(window->title, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  }
  // A WM_CREATE result of -1 cancels creation; the record is destroyed and stays in the list as a
  // dead window.
  if (window->procedure(window, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  if (style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
  if (first) SetForegroundWindow(window);
  return window;
}

// WM_DESTROY is sent with the lock released, since the procedure may call back into functions that
// take the non-recursive mutex.
BOOL DestroyWindow(HWND handle) {
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (!live(handle)) return FALSE;
  }
  handle->procedure(handle, WM_DESTROY, 0, 0);
  std::lock_guard<std::mutex> lock(state().mutex);
  State& s = state();
  handle->alive = false;
  handle->invalid = false;
  // Queued messages and timers of the dead window are dropped, so none is dispatched to it later.
  std::erase_if(s.messages, [handle](const MSG& m) { return m.hwnd == handle; });
  std::erase_if(s.timers, [handle](const Timer& t) { return t.window == handle; });
  if (s.active == handle) s.active = nullptr;
  notifyLocked();
  return TRUE;
}

// WM_PAINT validates the window through BeginPaint and EndPaint, so an unhandled paint does not
// repeat; WM_ERASEBKGND returning 1 reports the background erased.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    default:
      return 0;
  }
}

// A null window is allowed (thread messages such as WM_QUIT); a dead or unknown window fails.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (window && !live(window)) return FALSE;
    auto& messages = state().messages;
    // Consecutive mouse moves for the same window and button state are merged: the queued one
    // takes the newest position and time.
    if (message == WM_MOUSEMOVE && !messages.empty() && messages.back().message == WM_MOUSEMOVE &&
        messages.back().hwnd == window && messages.back().wParam == wParam) {
      messages.back().lParam = lParam;
      messages.back().time = GetTickCount();
    } else {
      messages.push_back(makeMessage(window, message, wParam, lParam));
    }
    notifyLocked();
  }
  wakeAll();
  return TRUE;
}

// Calls the procedure directly on the calling thread; returns 0 for dead, unknown or remote
// windows.
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WNDPROC procedure = nullptr;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (CeWindow* w = live(window)) procedure = w->procedure;
  }
  return procedure ? procedure(window, message, wParam, lParam) : 0;
}

// The backend is pumped first so input arriving since the last pass is queued before the lookup.
BOOL PeekMessageW(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
  if (!msg) return FALSE;
  CeBackend::current().pump();
  std::lock_guard<std::mutex> lock(state().mutex);
  return nextMessage(msg, window, first, last, (remove & PM_REMOVE) != 0) ? TRUE : FALSE;
}

// Blocks until a message passes the filters, waking for posts, invalidations and the next timer
// deadline.
BOOL GetMessageW(MSG* msg, HWND window, UINT first, UINT last) {
  if (!msg) return FALSE;
  CeBackend& backend = CeBackend::current();
  for (;;) {
    backend.pump();
    int32_t waitMillis = -1;
    {
      std::unique_lock<std::mutex> lock(state().mutex);
      if (nextMessage(msg, window, first, last, true)) break;
      const auto due = nextDue(window, first, last);
      // A backend that does not wait for input leaves the wait to the condition variable, bounded
      // by the next timer if there is one.
      if (!backend.waitsForInput()) {
        if (due) {
          state().changed.wait_until(lock, *due);
        } else {
          state().changed.wait(lock);
        }
        continue;
      }
      // Otherwise the backend waits, for milliseconds rounded up to the timer deadline, clamped to
      // 0..INT32_MAX, or with no limit (-1) when no timer passes.
      if (due) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - Clock::now()).count();
        waitMillis = static_cast<int32_t>(std::clamp<int64_t>(left, 0, INT32_MAX));
      }
    }
    backend.waitForInput(waitMillis);
  }
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

// Only WM_KEYDOWN produces a WM_CHAR: letters become lower case ('A' gives 'a'), digits and the
// blank pass through, keypad digits become '0'..'9' (VK_NUMPAD0 + 3 gives '3'); the character is
// posted, not sent.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return FALSE;
  const WPARAM vk = msg->wParam;
  WPARAM character = 0;
  if (vk >= 'A' && vk <= 'Z') character = vk - 'A' + 'a';
  if ((vk >= '0' && vk <= '9') || vk == VK_SPACE) character = vk;
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) character = '0' + (vk - VK_NUMPAD0);
  if (!character) return FALSE;
  return PostMessageW(msg->hwnd, WM_CHAR, character, msg->lParam);
}

// A timer message carrying a procedure in lParam calls that procedure instead of the window's;
// messages without a window, such as WM_QUIT, are not dispatched.
LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// The exit code travels in wParam; GetMessageW returns FALSE when it takes this message.
void PostQuitMessage(int code) { PostMessageW(nullptr, WM_QUIT, static_cast<WPARAM>(code), 0); }

// Returns the previous visibility. Minimising keeps the window visible but deactivates it; showing
// a hidden window invalidates it with erase.
BOOL ShowWindow(HWND handle, int command) {
  bool deactivate = false;
  BOOL wasVisible = FALSE;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    CeWindow* window = find(handle);
    if (!window || !window->alive) return FALSE;
    if (window->remote) return TRUE;  // its front request does the work
    wasVisible = window->visible ? TRUE : FALSE;
    if (command == SW_HIDE) {
      window->visible = false;
      deactivate = state().active == handle;
    } else if (command == SW_MINIMIZE) {
      deactivate = state().active == handle;
    } else if (!window->visible) {
      window->visible = true;
      invalidateLocked(window, nullptr, true);
    }
    if (deactivate) activateLocked(nullptr, command == SW_MINIMIZE ? WPARAM{1} << 16 : WA_INACTIVE);
  }
  wakeAll();
  return wasVisible;
}

// Paints synchronously only when the window is invalid; a valid window gets no WM_PAINT.
BOOL UpdateWindow(HWND handle) {
  bool paint = false;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    CeWindow* window = live(handle);
    if (!window) return FALSE;
    paint = window->invalid;
  }
  if (paint) SendMessageW(handle, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    CeWindow* window = live(handle);
    if (!window) return FALSE;
    invalidateLocked(window, rect, erase != FALSE);
  }
  wakeAll();
  return TRUE;
}

// The rectangle is ignored: the whole window is validated.
BOOL ValidateRect(HWND handle, const RECT*) {
  std::lock_guard<std::mutex> lock(state().mutex);
  CeWindow* window = live(handle);
  if (!window) return FALSE;
  window->invalid = false;
  window->erase = false;
  return TRUE;
}

// Takes the invalid area and clears the flags under the lock; a window that was not invalid gives
// an empty rcPaint.
HDC BeginPaint(HWND handle, PAINTSTRUCT* paint) {
  if (!paint) return nullptr;
  bool erase = false;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    CeWindow* window = live(handle);
    if (!window) return nullptr;
    paint->rcPaint = window->invalid ? window->invalidRect : RECT{};
    erase = window->erase;
    window->invalid = false;
    window->erase = false;
  }
  paint->hdc = GetDC(handle);
  // fErase is set only when erasing was asked for and WM_ERASEBKGND returned 0, that is, the
  // procedure did not erase.
  paint->fErase = erase && SendMessageW(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0) == 0;
  return paint->hdc;
}

BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint) {
  if (paint && paint->hdc) ReleaseDC(handle, paint->hdc);
  return TRUE;
}

BOOL GetClientRect(HWND handle, RECT* rect) {
  std::lock_guard<std::mutex> lock(state().mutex);
  CeWindow* window = live(handle);
  if (!window || !rect) return FALSE;
  *rect = RECT{0, 0, window->rect.right - window->rect.left, window->rect.bottom - window->rect.top};
  return TRUE;
}

BOOL GetWindowRect(HWND handle, RECT* rect) {
  std::lock_guard<std::mutex> lock(state().mutex);
  CeWindow* window = live(handle);
  if (!window || !rect) return FALSE;
  *rect = window->rect;
  return TRUE;
}

// Size is clamped at zero; repaint invalidates the whole window with erase.
BOOL MoveWindow(HWND handle, int32_t x, int32_t y, int32_t width, int32_t height, BOOL repaint) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  bool resized = false;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    CeWindow* window = live(handle);
    if (!window) return FALSE;
    resized = window->rect.right - window->rect.left != width || window->rect.bottom - window->rect.top != height;
    window->rect = RECT{x, y, x + width, y + height};
    if (repaint) invalidateLocked(window, nullptr, true);
  }
  // WM_SIZE is sent synchronously, only when the size changed; lParam packs height high and width
  // low, so 240 x 320 gives (320 << 16) | 240.
  if (resized) SendMessageW(handle, WM_SIZE, 0, (static_cast<LPARAM>(height & 0xFFFF) << 16) | (width & 0xFFFF));
  wakeAll();
  return TRUE;
}

BOOL SetForegroundWindow(HWND handle) {
  // The handle's lowest bit is cleared before lookup, so a handle with that bit set names the same
  // window.
  handle = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(handle) & ~uintptr_t{1});
  std::u16string remoteClass;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    CeWindow* window = find(handle);
    if (!window || !window->alive) return FALSE;
    if (window->remote) {
      remoteClass = window->className;
    } else {
      activateLocked(handle, WA_INACTIVE);
    }
  }
  if (!remoteClass.empty()) return CeProcess::askToFront(remoteClass) ? TRUE : FALSE;
  wakeAll();
  return TRUE;
}

HWND GetForegroundWindow() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return state().active;
}

// Local windows are matched by class and optional title; otherwise CeProcess is asked whether
// another process has a main window of that class.
HWND FindWindowW(const char16_t* className, const char16_t* title) {
  if (!className) return nullptr;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    for (CeWindow* w : state().windows) {
      if (w->alive && !w->remote && w->className == className && (!title || w->title == title)) return w;
    }
  }
  // One remote record per class is kept and reused; it holds only the class, so the title does not
  // filter remote matches.
  if (!CeProcess::mainWindowElsewhere(className)) return nullptr;
  std::lock_guard<std::mutex> lock(state().mutex);
  for (CeWindow* w : state().windows) {
    if (w->remote && w->className == className) return w;
  }
  auto* remote = new CeWindow();
  remote->className = className;
  remote->remote = true;
  state().windows.push_back(remote);
  return remote;
}

BOOL IsWindow(HWND handle) {
  std::lock_guard<std::mutex> lock(state().mutex);
  return live(handle) ? TRUE : FALSE;
}

// Local windows are always enabled; a remote one counts only while its process still has that main
// window.
BOOL IsWindowEnabled(HWND handle) {
  std::u16string remoteClass;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    CeWindow* window = find(handle);
    if (!window || !window->alive) return FALSE;
    if (!window->remote) return TRUE;
    remoteClass = window->className;
  }
  return CeProcess::mainWindowElsewhere(remoteClass) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle) {
  std::lock_guard<std::mutex> lock(state().mutex);
  CeWindow* window = live(handle);
  return window && window->visible ? TRUE : FALSE;
}

// Only GWL_USERDATA is stored; other indexes return 0 and store nothing.
intptr_t SetWindowLongPtrW(HWND handle, int index, intptr_t value) {
  std::lock_guard<std::mutex> lock(state().mutex);
  CeWindow* window = live(handle);
  if (!window || index != GWL_USERDATA) return 0;
  const intptr_t old = window->userData;
  window->userData = value;
  return old;
}

intptr_t GetWindowLongPtrW(HWND handle, int index) {
  std::lock_guard<std::mutex> lock(state().mutex);
  CeWindow* window = live(handle);
  return window && index == GWL_USERDATA ? window->userData : 0;
}

// Setting an existing window-and-id pair again replaces its period and restarts its countdown.
uintptr_t SetTimer(HWND handle, uintptr_t id, UINT milliseconds, TIMERPROC procedure) {
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    State& s = state();
    if (handle && !live(handle)) return 0;
    // Window-less timers always get a fresh id, so the id passed in is ignored for them.
    if (!handle) id = ++s.nextTimerId;
    // A period of 0 still lets other messages through between ticks.
    const std::chrono::milliseconds period(std::max<UINT>(milliseconds, 1));
    Timer timer{handle, id, period, Clock::now() + period, procedure};
    const auto same = std::find_if(s.timers.begin(), s.timers.end(),
                                   [&](const Timer& t) { return t.window == handle && t.id == id; });
    if (same != s.timers.end()) {
      *same = timer;
    } else {
      s.timers.push_back(timer);
    }
    notifyLocked();
  }
  wakeAll();
  return id;
}

// A window-less timer is killed by a null handle with the id SetTimer returned.
BOOL KillTimer(HWND handle, uintptr_t id) {
  std::lock_guard<std::mutex> lock(state().mutex);
  return std::erase_if(state().timers, [&](const Timer& t) { return t.window == handle && t.id == id; }) ? TRUE
                                                                                                         : FALSE;
}

UINT ImmGetVirtualKey(HWND) { return 0; }

// Tick milliseconds from the device profile, truncated to 32 bits, so the count wraps.
DWORD GetTickCount() { return static_cast<DWORD>(DeviceProfile::instance().tickMillis()); }

}  // namespace ce

HWND CeWindowManager::mainWindow() {
  std::lock_guard<std::mutex> lock(state().mutex);
  return mainLocked();
}

// Input goes to the active window, else to the main window; false when there is no window at all.
bool CeWindowManager::postInput(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND target = nullptr;
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    target = live(state().active) ? state().active : mainLocked();
  }
  return target && PostMessageW(target, message, wParam, lParam);
}

// Backend focus activates the main window; losing it leaves no active window, with the minimised
// flag when the backend was minimised.
void CeWindowManager::backendActivated(bool active, bool minimised) {
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (active) {
      activateLocked(mainLocked(), WA_INACTIVE);
    } else {
      activateLocked(nullptr, minimised ? WPARAM{1} << 16 : WA_INACTIVE);
    }
  }
  wakeAll();
}

std::vector<HWND> CeWindowManager::topLevelWindows() {
  std::lock_guard<std::mutex> lock(state().mutex);
  std::vector<HWND> out;
  for (CeWindow* w : state().windows) {
    if (w->alive && !w->remote && w->topLevel) out.push_back(w);
  }
  return out;
}

bool CeWindowManager::screenRect(HWND handle, RECT* rect) {
  std::lock_guard<std::mutex> lock(state().mutex);
  CeWindow* window = live(handle);
  if (!window || !rect) return false;
  *rect = window->rect;
  return true;
}

// Windows filling the old screen or the old work area are resized to the new one, with a queued
// WM_SIZE and a full invalidation.
void CeWindowManager::displayChanged(const RECT& oldScreen, const RECT& newScreen, const RECT& oldWork,
                                     const RECT& newWork) {
  const auto same = [](const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  };
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    for (CeWindow* w : state().windows) {
      if (!w->alive || w->remote || !w->topLevel) continue;
      // The screen rectangle is checked before the work area, so a window matching both follows
      // the screen.
      const RECT* target = same(w->rect, oldScreen) ? &newScreen : same(w->rect, oldWork) ? &newWork : nullptr;
      if (target && !same(w->rect, *target)) {
        w->rect = *target;
        const LPARAM size = (static_cast<LPARAM>((target->bottom - target->top) & 0xFFFF) << 16) |
                            ((target->right - target->left) & 0xFFFF);
        state().messages.push_back(makeMessage(w, WM_SIZE, 0, size));
        invalidateLocked(w, nullptr, true);
      }
      // Every live local top-level window gets WM_SETTINGCHANGE, whether or not it was resized.
      state().messages.push_back(makeMessage(w, WM_SETTINGCHANGE, SETTINGCHANGE_RESET, 0));
    }
    notifyLocked();
  }
  wakeAll();
}

void CeWindowManager::wake() {
  {
    std::lock_guard<std::mutex> lock(state().mutex);
    notifyLocked();
  }
  wakeAll();
}

// Records are kept but marked dead, so old handles fail every lookup afterwards; classes must be
// registered again.
void CeWindowManager::reset() {
  std::lock_guard<std::mutex> lock(state().mutex);
  State& s = state();
  s.messages.clear();
  s.timers.clear();
  s.classes.clear();
  for (CeWindow* w : s.windows) w->alive = false;
  s.active = nullptr;
  notifyLocked();
}
