// Fuzz target: any sequence of DOS disk calls (create, create new, create unique, open, read,
// write, close, delete, find first and next, change directory, replace), with fuzzed names and
// bytes, on a real store folder that holds links out of it, a FIFO and a subfolder, and with
// entries swapped for links out between the calls. Nothing outside the store may be opened,
// read or changed (an inotify watch sees any access; the folder's fingerprint is checked too),
// no call may block, and none may crash or trip the sanitizers.
#include <stdio.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "machine/dos_disk.h"
#include "machine/far_memory.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"

namespace {

namespace fs = std::filesystem;
using machine::DosRegisters;
using namespace machine::dos_functions;

struct Sandbox {
  fs::path store, outside;
  int watch = -1;
};

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Everything under the folder, by name, kind and bytes.
std::string fingerprint(const fs::path& folder) {
  std::string all;
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    all += it->path().string() + "|" +
           std::to_string(static_cast<int>(it->symlink_status(error).type())) + "|";
    if (it->is_regular_file(error) && !it->is_symlink(error)) {
      std::ifstream file(it->path(), std::ios::binary);
      all.append(std::istreambuf_iterator<char>(file), {});
    }
    all += "\n";
  }
  return all;
}

// The store as every run begins: pictures, a subfolder, a FIFO, and links out of it to a
// file, a folder, a FIFO, and above the root; one link that stays inside.
void reset_store(const Sandbox& s) {
  std::error_code ignored;
  fs::remove_all(s.store, ignored);
  fs::create_directories(s.store / "SUB" / "DEEP");
  write_file(s.store / "`PIC", std::string(100, 'p'));
  write_file(s.store / "SUB" / "`INNER", "inner");
  mkfifo((s.store / "`FIFO").c_str(), 0666);
  fs::create_symlink(s.outside / "`SECRET", s.store / "`LINK");
  fs::create_directory_symlink(s.outside, s.store / "OUT");
  fs::create_symlink(s.outside / "PIPE", s.store / "`PIPE");
  fs::create_symlink("../../outside/VICTIM", s.store / "SUB" / "UP");
  fs::create_symlink("SUB/`INNER", s.store / "`IN");
}

const Sandbox& sandbox() {
  static const Sandbox s = [] {
    std::string pattern = (fs::temp_directory_path() / "daubster-dos-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    Sandbox made;
    made.store = fs::path(pattern) / "store";
    made.outside = fs::path(pattern) / "outside";
    fs::create_directories(made.outside / "DEEP");
    write_file(made.outside / "`SECRET", "secret");
    write_file(made.outside / "VICTIM", "victim");
    write_file(made.outside / "DEEP" / "`DEEPER", "deeper");
    mkfifo((made.outside / "PIPE").c_str(), 0666);
    made.watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (made.watch < 0) abort();
    inotify_add_watch(made.watch, made.outside.c_str(), IN_ALL_EVENTS);
    inotify_add_watch(made.watch, (made.outside / "DEEP").c_str(), IN_ALL_EVENTS);
    return made;
  }();
  return s;
}

// True when something outside the store was touched since the last look.
bool outside_touched(const Sandbox& s) {
  alignas(inotify_event) char buffer[4096];
  bool touched = false;
  while (read(s.watch, buffer, sizeof buffer) > 0) touched = true;
  return touched;
}

// The input, taken a byte at a time; zeros once it runs out.
class Input {
 public:
  Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t word() { return static_cast<uint16_t>(byte() | (byte() << 8)); }
  // A name: mostly from pieces the store has, with fuzzed bytes among them.
  std::string name() {
    static const char* const PIECES[] = {
        "`PIC", "`LINK", "`FIFO", "`PIPE", "`IN", "OUT",  "SUB", "DEEP", "UP",         "`INNER",
        "\\",   "..",    ".",     "C:",    "*.*", "`*.*", "?",   "A",    "KEEPING.$$$"};
    std::string text;
    for (int parts = byte() % 5; parts >= 0; --parts) {
      const uint8_t pick = byte();
      if (pick < 160) {
        text += PIECES[pick % std::size(PIECES)];
      } else {
        for (int n = pick % 4; n >= 0; --n) text += static_cast<char>(byte());
      }
      if (byte() % 2 == 0) text += '\\';
    }
    return text;
  }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

struct Memory {
  std::array<char, 160> text{};
  std::array<char, 160> other{};
  std::array<std::byte, 4096> data{};
  std::array<std::byte, machine::FIND_DATA_BYTES> find{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, std::size_t size) {
  const Sandbox& s = sandbox();
  static const std::string outside_before = fingerprint(s.outside);
  static unsigned runs = 0;
  outside_touched(s);  // what setting up did
  reset_store(s);

  Memory mem;
  machine::FarMemory memory;
  const machine::FarAddress text_at = memory.map(std::as_writable_bytes(std::span(mem.text)));
  const machine::FarAddress other_at = memory.map(std::as_writable_bytes(std::span(mem.other)));
  const machine::FarAddress data_at = memory.map(std::span(mem.data));
  const machine::FarAddress find_at = memory.map(std::span(mem.find));
  std::vector<uint16_t> handles;
  {
    machine::DosDisk disk;
    if (!disk.mount('C', s.store)) abort();
    Input in(bytes, size);
    const auto put = [](std::array<char, 160>& buffer, const std::string& text) {
      buffer.fill('\0');
      text.copy(buffer.data(), std::min(text.size(), buffer.size() - 1));
    };
    const auto handle = [&](uint8_t pick) -> uint16_t {
      return handles.empty() || pick % 8 == 0 ? static_cast<uint16_t>(pick % 24)
                                              : handles[pick % handles.size()];
    };
    for (int calls = 0; in.more() && calls < 64; ++calls) {
      DosRegisters r;
      r.ds = text_at.segment;
      r.dx = text_at.offset;
      uint8_t function = 0;
      switch (in.byte() % 14) {
        case 0:
          function = CREATE_FILE;
          break;
        case 1:
          function = CREATE_NEW_FILE;
          break;
        case 2:
          function = CREATE_UNIQUE_FILE;
          break;
        case 3:
          function = OPEN_FILE;
          r.ax = in.byte() % 4;
          break;
        case 4:
        case 5:
          function = in.byte() % 2 == 0 ? READ_FILE : WRITE_FILE;
          r.bx = handle(in.byte());
          r.cx = in.word();
          r.ds = data_at.segment;
          r.dx = data_at.offset;
          for (std::size_t i = 0; i < 16; ++i) mem.data[i] = static_cast<std::byte>(in.byte());
          break;
        case 6:
          function = CLOSE_FILE;
          r.bx = handle(in.byte());
          break;
        case 7:
          function = DELETE_FILE;
          break;
        case 8:
          function = FIND_FIRST;
          r.cx = in.word();
          break;
        case 9:
          function = FIND_NEXT;
          break;
        case 10:
          function = CHANGE_DIRECTORY;
          break;
        case 11:
          function = REPLACE_FILE;
          put(mem.other, in.name());
          r.es = other_at.segment;
          r.di = other_at.offset;
          break;
        case 12: {
          // Between calls, a store entry becomes a link out, a FIFO, or a folder.
          std::error_code ignored;
          const std::string name = in.name().substr(0, 12);
          if (name.empty() || name == "." || name == ".." ||
              name.find_first_of(std::string("/\0", 2)) != std::string::npos)
            continue;
          const fs::path victim = s.store / name;
          const fs::path spare = s.store / "spare-entry";
          fs::remove(spare, ignored);
          switch (in.byte() % 3) {
            case 0:
              fs::create_symlink(s.outside / "VICTIM", spare, ignored);
              break;
            case 1:
              mkfifo(spare.c_str(), 0666);
              break;
            default:
              fs::create_directory_symlink(s.outside / "DEEP", spare, ignored);
              break;
          }
          fs::rename(spare, victim, ignored);
          continue;
        }
        default:
          function = in.byte() % 2 == 0 ? SELECT_DRIVE : SET_FIND_AREA;
          r.dx = in.byte() % 2 == 0 ? find_at.offset : in.word();
          r.ds = find_at.segment;
          break;
      }
      if (function != READ_FILE && function != WRITE_FILE && function != CLOSE_FILE &&
          function != FIND_NEXT && function != SELECT_DRIVE && function != SET_FIND_AREA)
        put(mem.text, in.name());
      r.ax = static_cast<uint16_t>((function << 8) | (r.ax & 0xFF));
      disk.call(function, r, memory);
      const bool opened = function == CREATE_FILE || function == CREATE_NEW_FILE ||
                          function == CREATE_UNIQUE_FILE || function == OPEN_FILE;
      if (opened && !r.carry) handles.push_back(r.ax);
    }
  }  // the disk closes what is still open
  if (outside_touched(s)) {
    fprintf(stderr, "a DOS call reached outside the store\n");
    abort();
  }
  // Now and then the whole folder, to be sure (its own reads are not counted).
  if (++runs % 500 == 1) {
    if (fingerprint(s.outside) != outside_before) {
      fprintf(stderr, "the folder outside the store changed\n");
      abort();
    }
    outside_touched(s);
  }
  return 0;
}
