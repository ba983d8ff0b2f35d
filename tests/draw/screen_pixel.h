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
