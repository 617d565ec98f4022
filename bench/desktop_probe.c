/* The desktop window as a person meets it, for bench/measure_desktop.sh: presses and drags
 * made through XTest, the window's picture read back from the X server.
 *
 *   desktop_probe WINDOW press COUNT   press-to-frame: for each press, the time from the
 *                                      button going down until the window shows paint at
 *                                      the pressed pixel, polling the window image every
 *                                      0.1 ms. Draw's cross pointer leaves its centre pixel
 *                                      as the picture has it, so the pointer going away
 *                                      when the press is taken does not count as paint.
 *   desktop_probe WINDOW drag SECONDS RATE
 *                                      holds the button and moves over the canvas RATE
 *                                      times a second for SECONDS (for CPU measurements)
 *
 * Points are in the program's screen pixels (320 x 250, y from the bottom), mapped through the
 * window's whole-factor scale and centred letterbox, like the window does. The program must
 * show the main panel with Draw, its first tool. Press times are printed one a line in
 * milliseconds, then "median", "p90" and "max" lines. Build: cc -O2 desktop_probe.c -lXtst
 * -lX11 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#define SCREEN_W 320
#define SCREEN_H 250

static Display* display;
static Window window;
static int scale, left, top;
static int watched; /* window pixels each way watched of a pressed pixel: at most 8 */

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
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

static int press_to_frame(int count) {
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
    button(1);
    const double pressed = now_ms();
    double shown = -1;
    while (now_ms() - pressed < 1000) {
      if (!grab(wx, wy, after)) break;
      if (memcmp(before, after, sizeof(unsigned long) * (size_t)(watched * watched)) != 0) {
        shown = now_ms();
        break;
      }
      sleep_ms(0.1);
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
    const double due = start + i * 1e3 / rate;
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

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s WINDOW press COUNT | WINDOW drag SECONDS RATE\n", argv[0]);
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
