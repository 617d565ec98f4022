// Talking to the X server as a window manager would, for the window tests: the window's name,
// state, icon and class, a close request, the focus and grabs.
#include "x_window_tools.h"

#ifdef DAUBSTER_HAVE_SDL
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <string>

namespace test_support {

namespace {

// Lets DisplayHandle close the connection on every return path. Each function here opens its own
// connection, so nothing carries over from one call to the next.
struct CloseDisplay {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayHandle = std::unique_ptr<Display, CloseDisplay>;

// The handle is empty when the display cannot be opened, so callers test it before any Xlib call.
DisplayHandle open(const std::string& display) {
  return DisplayHandle(XOpenDisplay(display.c_str()));
}

// The window's title: the UTF-8 one modern toolkits set, else the old WM_NAME.
std::string window_name(Display* d, Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::string name;
  // The length is counted in 32-bit units, so 256 reads at most 1024 bytes of title. A property of
  // another type still returns Success, but with no items; the name then stays empty and WM_NAME
  // is tried.
  if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_NAME", False), 0, 256, False,
                         XInternAtom(d, "UTF8_STRING", False), &type, &format, &items, &after,
                         &data) == Success &&
      data != nullptr && format == 8) {
    name.assign(reinterpret_cast<const char*>(data), items);
  }
  // Freed outside the test above, because Xlib can hand back a buffer even when the format or item
  // count is not the wanted one.
  if (data != nullptr) XFree(data);
  if (!name.empty()) return name;
  char* old_name = nullptr;
  if (XFetchName(d, window, &old_name) != 0 && old_name != nullptr) {
    name = old_name;
    XFree(old_name);
  }
  return name;
}

}  // namespace

bool request_window_close(const std::string& display, unsigned long window) {
  DisplayHandle d = open(display);
  if (!d) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(d.get(), "WM_PROTOCOLS", False);
  // Format 32 makes the server treat the data as the five longs of data.l: the protocol atom
  // first, then the timestamp.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d.get(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events that client selected.
  const bool sent = XSendEvent(d.get(), window, False, NoEventMask, &event) != 0;
  XSync(d.get(), False);
  return sent;
}

std::optional<unsigned long> find_other_window(const std::string& display, const std::string& name,
                                               unsigned long except) {
  DisplayHandle d = open(display);
  if (!d) return std::nullopt;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  // Lists only the direct children of the root, in stacking order from the bottom up, so of
  // several windows with the name the lowest one is found.
  if (XQueryTree(d.get(), DefaultRootWindow(d.get()), &root, &parent, &children, &count) == 0)
    return std::nullopt;
  std::optional<unsigned long> found;
  for (unsigned int i = 0; i < count && !found; ++i) {
    if (children[i] == except) continue;
    XWindowAttributes attributes{};
    // A window that vanished since the list was made fails here and is passed over, as is one that
    // is unmapped.
    if (XGetWindowAttributes(d.get(), children[i], &attributes) == 0 ||
        attributes.map_state != IsViewable)
      continue;
    if (window_name(d.get(), children[i]) == name) found = children[i];
  }
  if (children != nullptr) XFree(children);
  return found;
}

std::optional<bool> pointer_grabbed_elsewhere(const std::string& display) {
  DisplayHandle d = open(display);
  if (!d) return std::nullopt;
  // The connection is new and holds no grab of its own, so AlreadyGrabbed can only mean another
  // client.
  const int result = XGrabPointer(d.get(), DefaultRootWindow(d.get()), False, 0, GrabModeAsync,
                                  GrabModeAsync, None, None, CurrentTime);
  if (result == GrabSuccess) {
    // The probe must not keep the pointer; the sync waits until the server has handled the
    // release.
    XUngrabPointer(d.get(), CurrentTime);
    XSync(d.get(), False);
    return false;
  }
  if (result == AlreadyGrabbed) return true;
  // Other refusals, such as a frozen pointer, do not settle the question, so there is no answer.
  return std::nullopt;
}

bool focus_root(const std::string& display) {
  DisplayHandle d = open(display);
  if (!d) return false;
  // RevertToNone matters only if the focus window stops being viewable, which the root does not.
  XSetInputFocus(d.get(), DefaultRootWindow(d.get()), RevertToNone, CurrentTime);
  XSync(d.get(), False);
  return true;
}

std::vector<std::string> window_states(const std::string& display, unsigned long window) {
  std::vector<std::string> states;
  DisplayHandle d = open(display);
  if (!d) return states;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads at most 64 atoms. A missing property gives no items and so an empty list, the same
  // result as a display that cannot be opened.
  if (XGetWindowProperty(d.get(), window, XInternAtom(d.get(), "_NET_WM_STATE", False), 0, 64,
                         False, XA_ATOM, &type, &format, &items, &after, &data) == Success &&
      data != nullptr && format == 32) {
    // Xlib returns format 32 items as longs, and Atom is an unsigned long, so the buffer can be
    // read as an array of atoms.
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < items; ++i) {
      char* name = XGetAtomName(d.get(), atoms[i]);
      if (name != nullptr) {
        states.emplace_back(name);
        XFree(name);
      }
    }
  }
  if (data != nullptr) XFree(data);
  return states;
}

std::optional<WindowIcon> window_icon(const std::string& display, unsigned long window) {
  DisplayHandle d = open(display);
  if (!d) return std::nullopt;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  std::optional<WindowIcon> icon;
  // Xlib hands 32-bit items back as longs.
  if (XGetWindowProperty(d.get(), window, XInternAtom(d.get(), "_NET_WM_ICON", False), 0, 1L << 20,
                         False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
      data != nullptr && format == 32 && items >= 2) {
    const auto* words = reinterpret_cast<const unsigned long*>(data);
    const unsigned long width = words[0], height = words[1];
    // The data is width, height, then one item per pixel: a 48 x 48 icon needs 2 + 2304 = 2306
    // items. An icon cut short gives no result, and further icons after the first are ignored.
    if (width > 0 && height > 0 && items >= 2 + width * height) {
      icon.emplace();
      icon->width = static_cast<int>(width);
      icon->height = static_cast<int>(height);
      // Where a long has 64 bits, the pixel is in the low 32, which the cast keeps.
      for (unsigned long i = 0; i < width * height; ++i)
        icon->argb.push_back(static_cast<uint32_t>(words[2 + i]));
    }
  }
  if (data != nullptr) XFree(data);
  return icon;
}

std::optional<std::string> window_class(const std::string& display, unsigned long window) {
  DisplayHandle d = open(display);
  if (!d) return std::nullopt;
  XClassHint hint{};
  if (XGetClassHint(d.get(), window, &hint) == 0) return std::nullopt;
  std::optional<std::string> name;
  if (hint.res_class != nullptr) name = hint.res_class;
  // Xlib allocates the two strings separately, so each is freed by itself, and only after the
  // class has been copied into name.
  if (hint.res_name != nullptr) XFree(hint.res_name);
  if (hint.res_class != nullptr) XFree(hint.res_class);
  return name;
}

bool window_manager_running(const std::string& display) {
  DisplayHandle d = open(display);
  if (!d) return false;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  // Asks for a single window id on the root; a root without the property yields no items and
  // counts as no window manager.
  const bool found =
      XGetWindowProperty(d.get(), DefaultRootWindow(d.get()),
                         XInternAtom(d.get(), "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                         XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
      data != nullptr && items == 1;
  if (data != nullptr) XFree(data);
  return found;
}

std::optional<FramedWindow> framed_window(const std::string& display, unsigned long window) {
  DisplayHandle d = open(display);
  if (!d) return std::nullopt;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(d.get(), window, &attributes) == 0) return std::nullopt;
  FramedWindow framed;
  framed.width = attributes.width;
  framed.height = attributes.height;
  // The screen pointer belongs to the open connection, so the sizes are copied out while d is
  // alive.
  framed.screen_width = WidthOfScreen(attributes.screen);
  framed.screen_height = HeightOfScreen(attributes.screen);
  Window child = 0;
  // The x and y in the attributes are relative to the parent, which may be the window manager's
  // frame. Translating the window's own (0, 0) gives its place on the root instead.
  if (XTranslateCoordinates(d.get(), window, DefaultRootWindow(d.get()), 0, 0, &framed.x, &framed.y,
                            &child) == 0)
    return std::nullopt;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d.get(), window, XInternAtom(d.get(), "_NET_FRAME_EXTENTS", False), 0, 4,
                         False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success &&
      data != nullptr && format == 32 && items == 4) {
    // Format 32 properties come as longs.
    const auto* extents = reinterpret_cast<const long*>(data);
    // The property's order is left, right, top, bottom: 1, 1, 24, 1 means a 24 pixel title bar and
    // thin edges.
    framed.left = static_cast<int>(extents[0]);
    framed.right = static_cast<int>(extents[1]);
    framed.top = static_cast<int>(extents[2]);
    framed.bottom = static_cast<int>(extents[3]);
    // Tells a frame reported as all zeros from extents not yet set, which leave the same zeros in
    // the fields.
    framed.frame_known = true;
  }
  if (data != nullptr) XFree(data);
  return framed;
}

}  // namespace test_support
#endif
