// Reads what the X server shows with Xlib, after the game's connection (see screen_pixel.h).
#include "tests/draw/screen_pixel.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <unistd.h>

namespace {

// Waits until the X server has carried out what the game's own connection sent (a present):
// the server takes requests of different connections in no set order.
void SyncGameConnection() {
  // SDL_GL_GetCurrentWindow gives the window of the current GL context. Where there is none, or
  // the system is not X11, nothing is synced, and a read may see an older picture.
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    XSync(info.info.x11.display, False);
}

}  // namespace

// Each call opens and closes its own connection. Syncing the game's connection first makes the
// read follow the game's latest present.
uint32_t ScreenPixel(int x, int y) {
  SyncGameConnection();
  Display* display = XOpenDisplay(nullptr);
  // Both failures (no display here, no image below) return the same value.
  if (!display) return 0xDEADBEEFu;
  uint32_t pixel = 0xDEADBEEFu;
  if (XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap)) {
    // The mask keeps only the low 24 bits, so a pixel value of 0xFF102030 reads as 0x102030.
    pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFFu;
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return pixel;
}

namespace {

// True only for a viewable window whose _NET_WM_PID holds exactly one 32-bit CARDINAL equal to
// this process's id. Unmapped windows and windows without the property are skipped.
bool OursAndShown(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // With only_if_exists set to True, the call gives None where no client has ever made the atom,
  // and then no window counts as ours.
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
  if (pid_atom == None || XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                                             &count, &after, &data) != Success)
    return false;
  // Xlib hands back format-32 property items as longs, hence the unsigned long read.
  const bool ours = data && count == 1 && format == 32 && *reinterpret_cast<unsigned long*>(data) ==
                                                                static_cast<unsigned long>(getpid());
  if (data) XFree(data);
  return ours;
}

}  // namespace

namespace {

// This process's mapped top-level window, 0 where there is none.
Window OurWindow(Display* display) {
  Window root = 0, parent = 0, *children = nullptr, ours = 0;
  unsigned count = 0;
  // Only the root's direct children are checked. XQueryTree lists them bottom to top, and the loop
  // stops at the first match, so the lowest matching window wins.
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && ours == 0; ++i) {
      if (OursAndShown(display, children[i])) ours = children[i];
    }
    if (children) XFree(children);
  }
  return ours;
}

}  // namespace

WindowCover::WindowCover(int x, int y, int width, int height) {
  SyncGameConnection();
  Display* display = XOpenDisplay(nullptr);
  if (!display) return;
  // display_ is set before the lookup, so the destructor closes the connection even when no window
  // is found and window_ stays 0.
  display_ = display;
  const Window ours = OurWindow(display);
  int root_x = 0, root_y = 0;
  Window child = 0;
  // The rectangle's corner is mapped from our window's coordinates to the root's: (10, 20) in a
  // window whose origin is at (100, 50) becomes (110, 70).
  if (ours == 0 ||
      !XTranslateCoordinates(display, ours, DefaultRootWindow(display), x, y, &root_x, &root_y, &child))
    return;
  XSetWindowAttributes attributes;
  attributes.override_redirect = True;  // placed as asked, whatever manages windows
  attributes.background_pixel = BlackPixel(display, DefaultScreen(display));
  window_ = XCreateWindow(display, DefaultRootWindow(display), root_x, root_y, static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWOverrideRedirect | CWBackPixel, &attributes);
  // XSync waits until the server has carried out the map and the raise, so a read right after
  // construction finds the cover on top.
  XMapRaised(display, window_);
  XSync(display, False);
}

WindowCover::~WindowCover() {
  // display_ is declared as void* in the header, so it is cast back here.
  auto* display = static_cast<Display*>(display_);
  if (!display) return;
  if (window_ != 0) XDestroyWindow(display, window_);
  XCloseDisplay(display);
}

std::vector<uint32_t> ShownWindowPixels() {
  SyncGameConnection();
  std::vector<uint32_t> pixels;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return pixels;
  XWindowAttributes attributes;
  const Window ours = OurWindow(display);
  // The image spans the whole window from its origin. attributes is read only when
  // XGetWindowAttributes succeeded, because otherwise the image is null and the block is skipped.
  XImage* image = ours != 0 && XGetWindowAttributes(display, ours, &attributes)
                      ? XGetImage(display, ours, 0, 0, static_cast<unsigned>(attributes.width),
                                  static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap)
                      : nullptr;
  if (image) {
    // One value per pixel, row by row: a 3x2 window gives 6 values, pixel (x, y) at index
    // y*width+x.
    pixels.reserve(static_cast<size_t>(attributes.width) * attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
      if (image->bits_per_pixel == 32) {  // read straight from the rows: XGetPixel is slow
        // Rows lie bytes_per_line apart, which can exceed width*4, so each row starts at its own
        // offset.
        const auto* row = reinterpret_cast<const uint32_t*>(image->data + static_cast<long>(y) * image->bytes_per_line);
        for (int x = 0; x < attributes.width; ++x) pixels.push_back(row[x] & 0xFFFFFFu);
      } else {
        for (int x = 0; x < attributes.width; ++x)
          pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu);
      }
    }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return pixels;
}
