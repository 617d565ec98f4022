// Script text for the headless host: the presses, holds and clicks a child makes, built from
// screen places and panel buttons so a test reads as the steps it takes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/panels.h"

// Names each case of a table after its name field.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& c) const {
    return c.param.name;
  }
};

inline std::string xy(int x, int y) {
  return std::to_string(x) + " " + std::to_string(y);
}

// The middle of button n (from 1) of a panel, where a child would click it.
inline std::string button_middle(core::PanelId panel, int n) {
  const core::ButtonDef& b = core::PANEL_DIRECTORY[panel].buttons[n - 1];
  return xy((b.column * 2 + b.width + 2) * 4, b.row * 10 + 5);
}

// Clicks the middle of button n of a panel.
inline std::string press(core::PanelId panel, int n) {
  return "click " + button_middle(panel, n) + "\n";
}

// Puts the left button down at (x, y) and gives the press time to be seen.
inline std::string press_at(int x, int y) {
  return "move " + xy(x, y) + "\ndown left\nwait 60\n";
}
// Moves with the button held and stays long enough for the tool's loop to see the place.
inline std::string hold_at(int x, int y) {
  return "move " + xy(x, y) + "\nwait 120\n";
}
inline std::string release() {
  return "up left\nwait 120\n";
}
// A press at one corner, held to the other, let go there.
inline std::string drag(int x0, int y0, int x1, int y1) {
  return press_at(x0, y0) + hold_at(x1, y1) + release();
}

// Palette bar clicks on the starting colours.
inline std::string colour_2() {
  return "click 312 92\nwait 60\n";
}
inline std::string colour_4() {
  return "click 312 107\nwait 60\n";
}
