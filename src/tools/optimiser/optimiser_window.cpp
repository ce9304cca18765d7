#include "optimiser_window.h"

#include <string>

#include "game_folder.h"
#include "game_processes.h"
#include "optimiser_controls.h"

namespace hangar::optimiser {

namespace {

constexpr UINT_PTR kMemoryTimer = 1;
constexpr UINT kMemoryIntervalMs = 2000;
constexpr UINT_PTR kTrimTimer = 2;
constexpr UINT kTrimIntervalMs = 60000;

constexpr int kClientWidth = 340;
constexpr int kClientHeight = 118;

// The dialog font of the system, made once for every control.
HFONT MessageFont() {
  static const HFONT font = [] {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
      return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
    return CreateFontIndirectW(&metrics.lfMessageFont);
  }();
  return font;
}

void AddControl(HWND window, const wchar_t* kind, const wchar_t* text, DWORD style, RECT place,
                ControlId id) {
  const HWND control =
      CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                      place.right - place.left, place.bottom - place.top, window,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(MessageFont()), TRUE);
}

std::wstring TwoDigits(WORD value) {
  return std::wstring(value < 10 ? L"0" : L"") + std::to_wstring(value);
}

std::wstring MemoryText() {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof(status);
  if (!GlobalMemoryStatusEx(&status)) return L"内存使用：--";
  const ULONGLONG total_mb = status.ullTotalPhys >> 20;
  const ULONGLONG used_mb = total_mb - (status.ullAvailPhys >> 20);
  return L"内存使用：" + std::to_wstring(used_mb) + L" MB / " + std::to_wstring(total_mb) +
         L" MB（" + std::to_wstring(status.dwMemoryLoad) + L"%）";
}

std::wstring TrimText() {
  const std::wstring game_folder = StoredGameFolder();
  if (game_folder.empty()) return L"未设置游戏路径，没有可整理的游戏进程";
  const int trimmed = TrimGameProcesses(game_folder);
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return L"已整理 " + std::to_wstring(trimmed) + L" 个游戏进程（" + TwoDigits(now.wHour) + L":" +
         TwoDigits(now.wMinute) + L":" + TwoDigits(now.wSecond) + L"）";
}

void ShowMemory(HWND window) { SetDlgItemTextW(window, kMemoryLabel, MemoryText().c_str()); }

void Trim(HWND window) { SetDlgItemTextW(window, kStatusLabel, TrimText().c_str()); }

void AddControls(HWND window) {
  AddControl(window, L"STATIC", L"", SS_LEFT, {12, 12, 328, 32}, kMemoryLabel);
  AddControl(window, L"STATIC", L"每 60 秒整理一次游戏进程的内存", SS_LEFT, {12, 40, 328, 60},
             kStatusLabel);
  AddControl(window, L"BUTTON", L"立即整理", BS_PUSHBUTTON | WS_TABSTOP, {12, 74, 112, 104},
             kTrimButton);
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE:
      AddControls(window);
      ShowMemory(window);
      SetTimer(window, kMemoryTimer, kMemoryIntervalMs, nullptr);
      SetTimer(window, kTrimTimer, kTrimIntervalMs, nullptr);
      return 0;
    case WM_TIMER:
      if (wparam == kMemoryTimer) ShowMemory(window);
      if (wparam == kTrimTimer) Trim(window);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wparam) == kTrimButton && HIWORD(wparam) == BN_CLICKED) Trim(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

// The outer size of a window whose inside is kClientWidth × kClientHeight.
SIZE WindowSize(DWORD style) {
  RECT rect{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRect(&rect, style, FALSE);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

HWND OpenOptimiserWindow(HINSTANCE instance, int show) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = WindowProcedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kWindowClass;
  if (!RegisterClassExW(&window_class)) return nullptr;
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  const SIZE size = WindowSize(style);
  const HWND window =
      CreateWindowExW(0, kWindowClass, L"坦克世界内存优化", style, CW_USEDEFAULT, CW_USEDEFAULT,
                      size.cx, size.cy, nullptr, nullptr, instance, nullptr);
  if (window != nullptr) ShowWindow(window, show);
  return window;
}

}  // namespace hangar::optimiser
