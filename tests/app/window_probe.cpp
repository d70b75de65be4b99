// A helper of the window test, for use under Xvfb:
//   window_probe click TITLE X Y [CLOSE_AFTER_SECONDS]   waits for the window named TITLE, clicks
//       the left button at (X, Y) of it, and later asks it to close as a window manager would
//   window_probe hold TITLE X Y SECONDS FILE TEXT [CLOSE_AFTER_SECONDS]   waits until FILE holds
//       TEXT (a line of the game's trace), then holds the left button down at (X, Y) for SECONDS
//   window_probe wait TITLE FILE TEXT CLOSE_AFTER_SECONDS  waits for TEXT in FILE, touches nothing,
//       and closes the window CLOSE_AFTER_SECONDS later
//   window_probe lit FILE.png                            exit 0 when the picture is not all black
// It speaks plain X11 (which cairo brings), so the test needs no extra tools.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

Window FindNamed(Display* d, Window w, const char* title) {
  char* name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    const bool match = std::strcmp(name, title) == 0;
    XFree(name);
    if (match) return w;
  }
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) found = FindNamed(d, children[i], title);
    if (children) XFree(children);
  }
  return found;
}

// X errors (a window that went away between finding and using it) are noted, not fatal.
int gLastError = 0;
int NoteError(Display*, XErrorEvent* e) {
  gLastError = e->error_code;
  return 0;
}

// The window named `title` once it is mapped and viewable; 0 after `seconds`. The game may replace
// its first window while it starts, so the window is looked up again each time.
Window WaitViewable(Display* d, const char* title, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 20); ++i) {
    gLastError = 0;
    Window w = FindNamed(d, DefaultRootWindow(d), title);
    XWindowAttributes a{};
    if (w && XGetWindowAttributes(d, w, &a) && gLastError == 0 && a.map_state == IsViewable) return w;
    usleep(50000);
  }
  return 0;
}

void Button(Display* d, Window w, int x, int y, bool press) {
  XEvent e{};
  e.type = press ? ButtonPress : ButtonRelease;
  e.xbutton.window = w;
  e.xbutton.root = DefaultRootWindow(d);
  e.xbutton.x = x;
  e.xbutton.y = y;
  e.xbutton.button = Button1;
  e.xbutton.state = press ? 0 : Button1Mask;
  e.xbutton.same_screen = True;
  XSendEvent(d, w, True, press ? ButtonPressMask : ButtonReleaseMask, &e);
  XFlush(d);
}

// Waits up to `seconds` for `text` to appear in the file at `path` (the game flushes its trace
// while a window is open).
bool WaitForText(const char* path, const char* text, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    if (all.str().find(text) != std::string::npos) return true;
    usleep(100000);
  }
  return false;
}

void Close(Display* d, Window w, const char* title) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, w, False, NoEventMask, &e);
  XFlush(d);
  std::printf("window_probe: asked %s to close\n", title);
}

// Waits for the trace text, then holds the button at (x, y) for `hold` seconds (a finger resting
// on the screen).
int Hold(const char* title, int x, int y, double hold, const char* file, const char* text, double closeAfter) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return std::fprintf(stderr, "window_probe: no display\n"), 1;
  XSetErrorHandler(NoteError);
  Window w = WaitViewable(d, title, 30.0);
  if (!w) return std::fprintf(stderr, "window_probe: no window named %s\n", title), 1;
  if (!WaitForText(file, text, 90.0)) {
    Close(d, w, title);
    return std::fprintf(stderr, "window_probe: %s never showed %s\n", file, text), 1;
  }
  std::printf("window_probe: %s shows %s\n", file, text);
  usleep(1000000);  // a person takes a moment before touching
  w = WaitViewable(d, title, 2.0);
  XWarpPointer(d, None, w, 0, 0, 0, 0, x, y);
  Button(d, w, x, y, true);
  usleep(static_cast<useconds_t>(hold * 1e6));
  Button(d, w, x, y, false);
  XSync(d, False);
  std::printf("window_probe: held %s at %d, %d for %.1f s\n", title, x, y, hold);
  if (closeAfter >= 0) {
    usleep(static_cast<useconds_t>(closeAfter * 1e6));
    Close(d, w, title);
  }
  XCloseDisplay(d);
  return 0;
}

int Wait(const char* title, const char* file, const char* text, double closeAfter) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return std::fprintf(stderr, "window_probe: no display\n"), 1;
  XSetErrorHandler(NoteError);
  Window w = WaitViewable(d, title, 30.0);
  if (!w) return std::fprintf(stderr, "window_probe: no window named %s\n", title), 1;
  const bool seen = WaitForText(file, text, 90.0);
  if (seen) std::printf("window_probe: %s shows %s\n", file, text);
  usleep(static_cast<useconds_t>(closeAfter * 1e6));
  Close(d, WaitViewable(d, title, 2.0), title);
  XCloseDisplay(d);
  return seen ? 0 : 1;
}

int Click(const char* title, int x, int y, double closeAfter) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return std::fprintf(stderr, "window_probe: no display\n"), 1;
  XSetErrorHandler(NoteError);
  Window w = 0;
  bool clicked = false;
  for (int attempt = 0; attempt < 5 && !clicked; ++attempt) {
    w = WaitViewable(d, title, 10.0);  // up to 10 s for the game to open its window
    if (!w) return std::fprintf(stderr, "window_probe: no window named %s\n", title), 1;
    usleep(500000);  // let it draw its first frames
    w = WaitViewable(d, title, 2.0);
    if (!w) continue;
    gLastError = 0;
    XWarpPointer(d, None, w, 0, 0, 0, 0, x, y);
    Button(d, w, x, y, true);
    usleep(200000);
    Button(d, w, x, y, false);
    XSync(d, False);
    clicked = gLastError == 0;
  }
  if (!clicked) return std::fprintf(stderr, "window_probe: the window named %s kept going away\n", title), 1;
  std::printf("window_probe: clicked %s at %d, %d\n", title, x, y);
  if (closeAfter >= 0) {
    usleep(static_cast<useconds_t>(closeAfter * 1e6));
    Close(d, w, title);
  }
  XCloseDisplay(d);
  return 0;
}

int Lit(const char* path) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(path);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) return std::fprintf(stderr, "window_probe: cannot read %s\n", path), 1;
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  long lit = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p;
      std::memcpy(&p, data + y * stride + x * 4, 4);
      lit += (p & 0xFFFFFF) != 0;
    }
  cairo_surface_destroy(s);
  std::printf("window_probe: %s is %d x %d, %ld pixels not black\n", path, w, h, lit);
  return lit > static_cast<long>(w) * h / 2 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 5 && std::string(argv[1]) == "click")
    return Click(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argc >= 6 ? std::atof(argv[5]) : -1);
  if (argc >= 8 && std::string(argv[1]) == "hold")
    return Hold(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atof(argv[5]), argv[6], argv[7],
                argc >= 9 ? std::atof(argv[8]) : -1);
  if (argc == 6 && std::string(argv[1]) == "wait") return Wait(argv[2], argv[3], argv[4], std::atof(argv[5]));
  if (argc == 3 && std::string(argv[1]) == "lit") return Lit(argv[2]);
  std::fprintf(stderr, "usage: window_probe click TITLE X Y [CLOSE_AFTER] | hold TITLE X Y SECONDS FILE TEXT "
                       "[CLOSE_AFTER] | wait TITLE FILE TEXT CLOSE_AFTER | lit FILE.png\n");
  return 2;
}
