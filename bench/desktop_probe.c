/* The desktop window as a person meets it, for bench/measure_desktop.sh: a program started and
 * its window watched, presses and drags made through XTest, the window's picture read back
 * from the X server.
 *
 *   desktop_probe start OUT PROGRAM [ARGS...]
 *                                      runs PROGRAM in this very process (so whoever started
 *                                      the probe waits for the program as its own child) and,
 *                                      from a watcher of its own, writes to OUT when the
 *                                      program's window was mapped and when it first showed
 *                                      a picture (drawing, through XDamage, after which the
 *                                      window is not all black), in milliseconds from just
 *                                      before the program started: "window ID", "mapped MS",
 *                                      "first_frame MS". OUT appears whole, or not at all.
 *   desktop_probe WINDOW press COUNT   press-to-frame: for each press, the time from the
 *                                      button going down until the window shows paint at
 *                                      the pressed pixel, the window image read back each
 *                                      time the server reports drawing in the window
 *                                      (XDamage), and every 1 ms besides. Draw's cross
 *                                      pointer leaves its centre pixel as the picture has
 *                                      it, so the pointer going away when the press is
 *                                      taken does not count as paint.
 *   desktop_probe WINDOW drag SECONDS RATE
 *                                      holds the button and moves over the canvas RATE
 *                                      times a second for SECONDS (for CPU measurements)
 *
 * Points are in the program's screen pixels (320 x 250, y from the bottom), mapped through the
 * window's whole-factor scale and centred letterbox, like the window does. The program must
 * show the main panel with Draw, its first tool (or be bench/floor.c, which paints wherever it
 * is pressed). Press times are printed one a line in milliseconds, then "median", "p90" and
 * "max" lines. Built with the benchmarks (CMake target desktop_probe: Xlib, XTest, XDamage). */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#define SCREEN_W 320
#define SCREEN_H 250

static Display* display;
static Window window;
static int scale, left, top;
static int watched; /* window pixels each way watched of a pressed pixel: at most 8 */

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static void sleep_ms(double ms) {
  struct timespec t = {(time_t)(ms / 1e3), (long)((ms - (time_t)(ms / 1e3) * 1e3) * 1e6)};
  nanosleep(&t, NULL);
}

static void layout(void) {
  XWindowAttributes a;
  XGetWindowAttributes(display, window, &a);
  scale = a.width / SCREEN_W < a.height / SCREEN_H ? a.width / SCREEN_W : a.height / SCREEN_H;
  if (scale < 1) scale = 1;
  left = (a.width - SCREEN_W * scale) / 2;
  top = (a.height - SCREEN_H * scale) / 2;
}

/* The window pixel at the top left of screen pixel (x, y). */
static void window_corner(int x, int y, int* wx, int* wy) {
  *wx = left + x * scale;
  *wy = top + (SCREEN_H - 1 - y) * scale;
}

/* The window pixel at the middle of screen pixel (x, y). */
static void window_point(int x, int y, int* wx, int* wy) {
  window_corner(x, y, wx, wy);
  *wx += scale / 2;
  *wy += scale / 2;
}

static void move_to(int x, int y) {
  int wx, wy, rx, ry;
  Window child;
  window_point(x, y, &wx, &wy);
  XTranslateCoordinates(display, window, DefaultRootWindow(display), wx, wy, &rx, &ry, &child);
  XTestFakeMotionEvent(display, -1, rx, ry, CurrentTime);
  XFlush(display);
}

static void button(int down) {
  XTestFakeButtonEvent(display, 1, down ? True : False, CurrentTime);
  XFlush(display);
}

/* The window pixels of one scaled screen pixel, its top left at (wx, wy). */
static int grab(int wx, int wy, unsigned long* out) {
  XImage* image =
      XGetImage(display, window, wx, wy, (unsigned)watched, (unsigned)watched, AllPlanes, ZPixmap);
  if (image == NULL) return 0;
  int n = 0;
  for (int y = 0; y < watched; ++y)
    for (int x = 0; x < watched; ++x) out[n++] = XGetPixel(image, x, y);
  XDestroyImage(image);
  return 1;
}

static int compare_doubles(const void* a, const void* b) {
  const double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

/* Waits until the server reports drawing in the window, or for at most ms; the report is
 * taken, so the next drawing is reported too. */
static void wait_for_drawing(int damage_event, double ms) {
  struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
  const double until = now_ms() + ms;
  for (;;) {
    while (XPending(display) > 0) {
      XEvent e;
      XNextEvent(display, &e);
      if (e.type == damage_event + XDamageNotify) {
        XDamageSubtract(display, ((const XDamageNotifyEvent*)&e)->damage, None, None);
        return;
      }
    }
    const double left_ms = until - now_ms();
    if (left_ms <= 0) return;
    poll(&connection, 1, (int)left_ms + 1);
  }
}

/* A press is seen when the window's image first shows the paint. The image is read back when
 * the server reports drawing, not polled at a fixed pace: on an idle machine a 0.1 ms sleep
 * and a read came round about every 0.17 ms, so a frame was seen up to that much after it
 * came, and press times fell in steps of that size. */
static int press_to_frame(int count) {
  int damage_event = 0, damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    fprintf(stderr, "desktop_probe: the X server has no DAMAGE\n");
    return 1;
  }
  const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
  double* times = calloc((size_t)count, sizeof(double));
  int measured = 0;
  for (int i = 0; i < count; ++i) {
    /* A fresh spot of canvas for every press, row by row over the canvas. */
    const int x = 20 + (i % 12) * 20;
    const int y = 230 - (i / 12 % 9) * 20;
    int wx, wy;
    window_corner(x, y, &wx, &wy);
    move_to(x, y);
    sleep_ms(120 + (i * 37) % 17); /* settle, at no fixed phase of the refresh */
    unsigned long before[64], after[64];
    if (!grab(wx, wy, before)) break;
    XDamageSubtract(display, damage, None, None); /* what was drawn before the press */
    wait_for_drawing(damage_event, 0);
    button(1);
    const double pressed = now_ms();
    double shown = -1;
    while (now_ms() - pressed < 1000) {
      wait_for_drawing(damage_event, 1);
      if (!grab(wx, wy, after)) break;
      if (memcmp(before, after, sizeof(unsigned long) * (size_t)(watched * watched)) != 0) {
        shown = now_ms();
        break;
      }
    }
    button(0);
    if (shown < 0) {
      fprintf(stderr, "desktop_probe: press %d at (%d, %d) never showed\n", i, x, y);
      continue;
    }
    times[measured++] = shown - pressed;
    printf("%.2f\n", shown - pressed);
  }
  move_to(300, 10);
  XDamageDestroy(display, damage);
  if (measured == 0) return 1;
  qsort(times, (size_t)measured, sizeof(double), compare_doubles);
  printf("median %.2f\np90 %.2f\nmax %.2f\n", times[measured / 2], times[measured * 9 / 10],
         times[measured - 1]);
  free(times);
  return 0;
}

static int drag(double seconds, double rate) {
  move_to(40, 100);
  sleep_ms(100);
  button(1);
  const double start = now_ms();
  for (long i = 0;; ++i) {
    const double due = start + (double)i * 1e3 / rate;
    if (due - start >= seconds * 1e3) break;
    while (now_ms() < due) sleep_ms(due - now_ms());
    /* Back and forth along a zigzag over the canvas, a few pixels a move. */
    const long along = i % 400;
    const int x = 40 + (int)(along < 200 ? along : 400 - along);
    const int y = 100 + (int)(i % 40 < 20 ? i % 40 : 40 - i % 40) * 3;
    move_to(x, y);
  }
  button(0);
  move_to(300, 10);
  return 0;
}

/* Whether the window shows anything but black, judged on three rows across it. */
static int shows_picture(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return 0;
  for (int k = 1; k <= 3; ++k) {
    XImage* row = XGetImage(d, w, 0, a.height * k / 4, (unsigned)a.width, 1, AllPlanes, ZPixmap);
    if (row == NULL) continue;
    int found = 0;
    for (int x = 0; x < a.width && !found; ++x) found = (XGetPixel(row, x, 0) & 0xFFFFFF) != 0;
    XDestroyImage(row);
    if (found) return 1;
  }
  return 0;
}

/* The watcher's side of start: every top-level window made from now on is watched for
 * drawing; the first one mapped is the program's, and its first frame the first drawing after
 * which it shows anything but black (a window cleared to black is not yet a picture). Returns
 * once that has come, or after 10 s. */
static int watch_start(const char* out, int ready_fd, int go_fd) {
  Display* d = XOpenDisplay(NULL);
  int damage_event = 0, damage_error = 0;
  if (d == NULL || !XDamageQueryExtension(d, &damage_event, &damage_error)) {
    fprintf(stderr, "desktop_probe: no display with the DAMAGE extension\n");
    return 1;
  }
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);
  double started = 0;
  if (write(ready_fd, "r", 1) != 1 || read(go_fd, &started, sizeof started) != sizeof started)
    return 1;
  Window shown = 0;
  double mapped = -1, drawn = -1;
  struct pollfd connection = {ConnectionNumber(d), POLLIN, 0};
  while (drawn < 0 && now_ms() - started < 10000) {
    if (XPending(d) == 0) {
      poll(&connection, 1, 100);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    const double at = now_ms() - started;
    if (e.type == CreateNotify && e.xcreatewindow.parent == root) {
      XDamageCreate(d, e.xcreatewindow.window, XDamageReportNonEmpty);
    } else if (e.type == MapNotify && shown == 0) {
      shown = e.xmap.window;
      mapped = at;
    } else if (e.type == damage_event + XDamageNotify) {
      const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&e;
      XDamageSubtract(d, damage->damage, None, None); /* report the next drawing too */
      if (damage->drawable == shown && shows_picture(d, shown)) drawn = at;
    }
  }
  char part[4096];
  snprintf(part, sizeof part, "%s.part", out);
  FILE* f = fopen(part, "w");
  if (f == NULL) return 1;
  fprintf(f, "window 0x%lx\nmapped %.2f\nfirst_frame %.2f\n", shown, mapped, drawn);
  if (fclose(f) != 0 || rename(part, out) != 0) return 1;
  return drawn < 0;
}

static int start(const char* out, char** program) {
  int ready[2], go[2];
  if (pipe(ready) != 0 || pipe(go) != 0) return 1;
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    /* The watcher is a grandchild, left to init, so the program never has a child of ours. */
    if (fork() == 0) _exit(watch_start(out, ready[1], go[0]));
    _exit(0);
  }
  waitpid(child, NULL, 0);
  close(ready[1]);
  close(go[0]);
  char byte = 0;
  if (read(ready[0], &byte, 1) != 1) return 1;
  const double started = now_ms();
  if (write(go[1], &started, sizeof started) != sizeof started) return 1;
  close(ready[0]);
  close(go[1]);
  execvp(program[0], program);
  perror("desktop_probe: cannot start the program");
  return 127;
}

int main(int argc, char** argv) {
  if (argc >= 4 && strcmp(argv[1], "start") == 0) return start(argv[2], argv + 3);
  if (argc < 4) {
    fprintf(stderr,
            "usage: %s start OUT PROGRAM [ARGS...] | WINDOW press COUNT | WINDOW drag SECONDS "
            "RATE\n",
            argv[0]);
    return 2;
  }
  display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "desktop_probe: cannot open the display\n");
    return 1;
  }
  int event_base, error_base, major, minor;
  if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
    fprintf(stderr, "desktop_probe: the X server has no XTest\n");
    return 1;
  }
  window = (Window)strtoul(argv[1], NULL, 0);
  layout();
  watched = scale < 8 ? scale : 8;
  int status = 2;
  if (strcmp(argv[2], "press") == 0) {
    status = press_to_frame(atoi(argv[3]));
  } else if (strcmp(argv[2], "drag") == 0 && argc >= 5) {
    status = drag(atof(argv[3]), atof(argv[4]));
  }
  XCloseDisplay(display);
  return status;
}
