// The graphics firmware's functions as one table: for each function number, the words its
// parameter block must hold, whether it draws, and the code that serves it. The dispatch
// checks the block's size against the table before any code sees it, and hands that code
// exactly its words, so a function cannot be added without its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace machine {

class Machine;

struct GraphicsFunctionEntry {
  uint16_t function;  // graphics_functions
  // A shorter block does nothing; the handler is given exactly these words.
  std::size_t words;
  // Drawing takes time on the original machine: the scan moves on before it.
  bool draws;
  void (*handler)(Machine& machine, std::span<uint16_t> block);
};

// Every function the graphics firmware serves, in number order; any other does nothing.
std::span<const GraphicsFunctionEntry> graphics_function_table();

}  // namespace machine
