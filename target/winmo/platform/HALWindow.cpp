/*
 * Creates the application's single main window, routes its messages and serves the canvas calls
 * that act through it. HAL_createMainWindow takes the name from HAL_getMIDletName and holds a
 * named mutex "Local\<name>". When another instance already holds it, that instance's window is
 * raised and creation fails. HAL_classWindowProc hands the main window's messages to the window
 * object kept in its GWL_USERDATA slot, or to HAL_mainWindowProc when none is set. The window
 * handle, the mutex and two registry notification handles are file state, released at shutdown by
 * HAL_closeRegistryNotifications and HAL_closeInstanceLock.
 */
#include "HALWindow.h"

#include "HALDisplayable.h"

#include <cstdio>
#include <string>

#include "CeText.h"
#include "HALCallbacks.h"
#include "HALEvents.h"
#include "HALOrientation.h"
#include "HALPower.h"
#include "HALProperties.h"
#include "HALShell.h"
#include "HALString.h"
#include "HALDevice.h"
#include "HALWindowObject.h"

using namespace ce;

namespace {

// Null until CreateWindowW returns. Posting, HAL_setWindowObject and HAL_getWindowObject do
// nothing or return null while it is null.
HWND mainWindow = nullptr;
HANDLE instanceLock = nullptr;
HREGNOTIFY phoneStatusNotification = nullptr;
HREGNOTIFY unreadSmsNotification = nullptr;

constexpr uint32_t kAlreadyExists = 183;
constexpr int kShowRestore = 13;
constexpr uintptr_t kSettingChangeOrientation = 0x3002;
constexpr uintptr_t kKeepAwakeTimer = 1;

// Another instance of the same name runs: bring it to the front, and say
// on standard error why this one ends.
void raiseOtherInstance(const char16_t* name) {
  HWND other = FindWindowW(name, nullptr);
  // False when no window of that class exists or the foreground call fails; the message then
  // leaves out the "raised" clause.
  const bool raised =
      other && SetForegroundWindow(reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(other) | 1)) != FALSE;
  if (other && IsWindowEnabled(other)) ShowWindow(other, kShowRestore);
  std::fprintf(stderr, "jme: %s is already running%s.\n", CeText::toUTF8(name).c_str(),
               raised ? "; its window was raised" : "");
}

void registerNotifications(HWND window) {
  // Both notifications post messages that HAL_mainWindowProc accepts and ignores. The handles are
  // kept only so HAL_closeRegistryNotifications can close them.
  RegistryNotifyWindow(HKEY_LOCAL_MACHINE, u"System\\State\\Phone", u"Status", window, HAL_MSG_PHONE_STATUS, 0,
                       nullptr, &phoneStatusNotification);
  RegistryNotifyWindow(HKEY_CURRENT_USER, u"System\\State\\Messages\\SMS\\Unread", u"Count", window,
                       HAL_MSG_UNREAD_SMS, 0, nullptr, &unreadSmsNotification);
}

void activate(HWND window, WPARAM wParam, LPARAM lParam) {
  // For WM_ACTIVATE the low word is the activation state and the high word is nonzero when
  // minimized. For example, wParam 0x00010001 gives state 1 with minimized 1, so the window counts
  // as inactive.
  const uint32_t state = wParam & 0xFFFF;
  const uint32_t minimized = (wParam >> 16) & 0xFFFF;
  if ((state == 1 || state == 2) && minimized == 0) {
    HAL_setWindowActive(true);
    // Re-applies the object's own full-screen setting each time the window becomes active.
    if (HALWindowObject* object = HAL_getWindowObject()) object->setFullScreen(object->isFullScreen());
  } else {
    HAL_setWindowActive(false);
  }
  // Runs for activation and deactivation alike, after the running state is updated.
  SHHandleWMActivate(window, wParam, lParam, nullptr, 0);
}

void reorient() {
  HAL_reapplyOrientation();
  // Orientation is re-applied first, so the object measures the size that orientation gives.
  if (HALWindowObject* object = HAL_getWindowObject()) object->updateSize();
}

}  // namespace

int HAL_createWindow(void* instance, const char16_t* name, WNDPROC procedure) {
  WNDCLASSW windowClass{};
  windowClass.style = CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = static_cast<HINSTANCE>(instance);
  windowClass.lpszClassName = name;
  RegisterClassW(&windowClass);
  mainWindow = CreateWindowW(name, name, WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             nullptr, nullptr, static_cast<HINSTANCE>(instance), nullptr);
  if (!mainWindow) return 0;
  registerNotifications(mainWindow);
  return 1;
}

int HAL_createMainWindow(void* instance, int showCommand) {
  HALString* name = HAL_getMIDletName();
  if (!name) return 0;
  // The text is copied out before the string is released, because it is used afterwards as the
  // class, title and mutex name.
  const std::u16string text(name->chars(), static_cast<size_t>(name->length()));
  HALString::release(name);
  const std::u16string lockName = u"Local\\" + text;
  instanceLock = CreateMutexW(nullptr, FALSE, lockName.c_str());
  // CreateMutexW returns a handle even when the name already exists. The duplicate is told apart
  // only by GetLastError, so that check must come right after the call.
  if (instanceLock && GetLastError() == kAlreadyExists) {
    CloseHandle(instanceLock);
    instanceLock = nullptr;
    raiseOtherInstance(text.c_str());
    return 0;
  }
  if (!HAL_createWindow(instance, text.c_str(), HAL_classWindowProc)) return 0;
  // From here on, code that holds only the poster can wake the main loop through
  // HAL_postToMainWindow.
  HAL_setMainWindowPoster(HAL_postToMainWindow);
  ShowWindow(mainWindow, showCommand);
  return 1;
}

void HAL_closeRegistryNotifications() {
  if (phoneStatusNotification) RegistryCloseNotification(phoneStatusNotification);
  if (unreadSmsNotification) RegistryCloseNotification(unreadSmsNotification);
  // Both handles are cleared, so a second call closes nothing.
  phoneStatusNotification = unreadSmsNotification = nullptr;
}

void HAL_closeInstanceLock() {
  if (instanceLock) CloseHandle(instanceLock);
  instanceLock = nullptr;
}

HWND HAL_getMainWindow() { return mainWindow; }

bool HAL_postToMainWindow(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // False when the window is not made yet or PostMessageW fails.
  return mainWindow && PostMessageW(mainWindow, message, wParam, lParam);
}

void HAL_setWindowObject(HALWindowObject* object) {
  if (!mainWindow) return;
  // Invalidating and updating at once repaints the window through the newly stored object before
  // this returns.
  SetWindowLongPtrW(mainWindow, GWL_USERDATA, reinterpret_cast<intptr_t>(object));
  InvalidateRect(mainWindow, nullptr, TRUE);
  UpdateWindow(mainWindow);
}

HALWindowObject* HAL_getWindowObject() {
  return mainWindow ? reinterpret_cast<HALWindowObject*>(GetWindowLongPtrW(mainWindow, GWL_USERDATA)) : nullptr;
}

LRESULT HAL_classWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only the main window consults the stored object, and an object handles every one of its
  // messages. Messages that arrive during CreateWindowW, before mainWindow is assigned, go to
  // HAL_mainWindowProc.
  HALWindowObject* object = window == mainWindow ? HAL_getWindowObject() : nullptr;
  if (object) return object->handleMessage(window, message, wParam, lParam);
  if (window == mainWindow || !mainWindow) return HAL_mainWindowProc(window, message, wParam, lParam);
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT HAL_mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return 0;
    case WM_DESTROY:
      // The quit message ends HAL_runMessageLoop, whose result is this wParam of 0.
      PostQuitMessage(0);
      return 0;
    case WM_SIZE:
      reorient();
      return 0;
    case WM_ACTIVATE:
      activate(window, wParam, lParam);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // Validates the region so WM_PAINT is not sent again; nothing is drawn here.
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_CLOSE:
    // The exit sequence runs before DestroyWindow, whose WM_DESTROY then posts the quit message.
    case HAL_MSG_EXIT:
      HAL_exitApplication();
      DestroyWindow(window);
      return 0;
    case WM_ERASEBKGND:
      // A nonzero result tells the system the background is handled, so it does not erase it.
      return -1;
    case WM_SETTINGCHANGE:
      if (wParam == kSettingChangeOrientation) reorient();
      return 0;
    case WM_TIMER:
      if (wParam == kKeepAwakeTimer) HAL_keepAwakeTick();
      return 0;
    case HAL_MSG_COLLECT:
      HAL_collectGarbage();
      return 0;
    case HAL_SERIAL_CALLS_MESSAGE:
      HAL_runSerialCalls();
      return 0;
    case HAL_MSG_PHONE_STATUS:
    case HAL_MSG_UNREAD_SMS:
    case HAL_MSG_PRESENT:
      // These only wake the loop. The present for HAL_MSG_PRESENT happens after the dispatch pass,
      // outside the lock.
      return 0;
    case HAL_MSG_POWER:
      // Only wParam 1 means power on; every other value turns it off.
      HAL_setPowerOn(wParam == 1);
      return 0;
    case HAL_MSG_FULL_SCREEN:
      HALWindowObject::applyFullScreenRequests();
      return 0;
    case HAL_MSG_ORIENTATION:
      HAL_applySystemOrientation(static_cast<int32_t>(wParam));
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

HALStatus HAL_createCanvas(HALWindowObject** out, intptr_t identifier) {
  if (!out) return HAL_ILLEGAL_ARGUMENT_ERR;
  *out = new HALInputWindowObject(identifier);
  return HAL_OK;
}

HALStatus HAL_deleteCanvas(HALWindowObject* canvas) {
  delete canvas;
  return HAL_OK;
}

HALStatus HAL_setCurrentDisplayable(HALWindowObject* canvas) {
  HAL_setWindowObject(canvas);
  // With no canvas the event carries identifier 0.
  const intptr_t payload = canvas ? canvas->identifier() : 0;
  HAL_sendEvent(HAL_EVENT_SHOW_DISPLAYABLE, 1, &payload, false);
  return HAL_OK;
}

HALStatus HAL_setFullScreenMode(HALWindowObject* canvas, int on) {
  if (!canvas) return HAL_ILLEGAL_ARGUMENT_ERR;
  canvas->requestFullScreen(on != 0);
  return HAL_OK;
}

HALStatus HAL_getDisplayableSize(HALWindowObject* canvas, int32_t* width, int32_t* height) {
  if (!canvas) return HAL_ILLEGAL_ARGUMENT_ERR;
  canvas->screenSize(width, height);
  return HAL_OK;
}

void HAL_getClientAreaSize(int32_t* width, int32_t* height) {
  RECT client{};
  // With no window, GetClientRect fails and the zeroed rectangle gives 0 x 0.
  GetClientRect(mainWindow, &client);
  if (width) *width = client.right - client.left;
  if (height) *height = client.bottom - client.top;
}

void HAL_getInputCapabilities(uint8_t* hasPointerEvents, uint8_t* hasPointerMotionEvents, uint8_t* hasRepeatEvents) {
  if (hasPointerEvents) *hasPointerEvents = 0;
  if (hasPointerMotionEvents) *hasPointerMotionEvents = 0;
  if (hasRepeatEvents) *hasRepeatEvents = 1;
}

void HAL_getDisplayInfo(uint8_t* isColor, int32_t* numColors, int32_t* numAlphaLevels, int32_t* flag) {
  if (isColor) *isColor = 1;
  if (numColors) {
    const int bits = HAL_getScreenBitsPerPixel();
    *numColors = bits >= 31 ? INT32_MAX : int32_t{1} << bits;
  }
  if (numAlphaLevels) *numAlphaLevels = 32;
  if (flag) *flag = 1;
}
