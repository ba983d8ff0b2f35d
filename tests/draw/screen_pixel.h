// The screen as the X server shows it, for tests of what a window presents. Kept apart
// because Xlib's macros clash with GoogleTest.
#pragma once

#include <cstdint>
#include <vector>

// The root window's pixel at (x, y) as 0xRRGGBB; 0xDEADBEEF when it cannot be read.
uint32_t ScreenPixel(int x, int y);

// What the X server shows in this process's mapped window (the one whose _NET_WM_PID is ours),
// as 0xRRGGBB values row by row; empty when there is none or it cannot be read.
std::vector<uint32_t> ShownWindowPixels();

// A window of another client over the rectangle (x, y, width, height) of this process's window
// while it lives, as another program's window lying above the game's on a desktop that does not
// composite; nothing where there is no such window.
class WindowCover {
 public:
  WindowCover(int x, int y, int width, int height);
  ~WindowCover();
  WindowCover(const WindowCover&) = delete;
  WindowCover& operator=(const WindowCover&) = delete;

 private:
  void* display_ = nullptr;  // Xlib's Display, not named here for its macros
  unsigned long window_ = 0;
};
