// The DOS disk: drive letters mounted on host folders, served through the DOS interrupt.
//
// Each drive is a host folder; a path can never leave it ("..", absolute host paths and
// symbolic links that lead outside are refused, at the moment each entry is opened). Names are
// DOS names: 8.3, stored in upper case, found whatever their case on the host; a host file
// whose name is no DOS name is not seen at all. Each drive keeps its own current directory. A
// directory search lists the folder once, sorted by name, and find-next walks that list.
//
// The folders may be shared by other copies and written by others: every file the disk makes
// is new and exclusive in its folder, never reached through a link; only regular files are
// opened, and nothing waits on a FIFO or device. Files written are flushed when closed.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/dos_beneath.h"
#include "machine/far_memory.h"
#include "machine/firmware_functions.h"

namespace machine {

struct DosRegisters;
class Host;

inline constexpr uint8_t DRIVE_COUNT = 26;

// DOS error codes.
namespace dos_errors {
inline constexpr uint16_t INVALID_FUNCTION = 1;
inline constexpr uint16_t FILE_NOT_FOUND = 2;
inline constexpr uint16_t PATH_NOT_FOUND = 3;
inline constexpr uint16_t TOO_MANY_OPEN_FILES = 4;
inline constexpr uint16_t ACCESS_DENIED = 5;
inline constexpr uint16_t INVALID_HANDLE = 6;
inline constexpr uint16_t INVALID_ACCESS = 0x0C;
inline constexpr uint16_t INVALID_DRIVE = 0x0F;
inline constexpr uint16_t NOT_SAME_DEVICE = 0x11;
inline constexpr uint16_t NO_MORE_FILES = 0x12;
inline constexpr uint16_t WRITE_FAULT = 0x1D;
inline constexpr uint16_t FILE_EXISTS = 0x50;
}  // namespace dos_errors

class DosDisk {
 public:
  DosDisk() = default;
  ~DosDisk();
  DosDisk(const DosDisk&) = delete;
  DosDisk& operator=(const DosDisk&) = delete;

  // Mounts a host folder as a drive ('A'..'Z'); false if it is not a folder. The drive's
  // current directory is its root.
  bool mount(char letter, const std::filesystem::path& folder);
  bool mounted(uint8_t drive) const { return drive < DRIVE_COUNT && drives_[drive].has_value(); }

  // The host told of each file the one-step replace puts in place (Host::file_replaced);
  // none at first.
  void report_replacements_to(Host* host) { host_ = host; }

  // Serves one disk function (AH); false if it is not a disk function.
  bool call(uint8_t function, DosRegisters& regs, FarMemory& memory);

  // --- for tests: a full disk without filling a real one ------------------------------------
  // The drive holds at most this many bytes of files (free space and writes both obey it).
  void set_size_limit(char letter, std::optional<uint64_t> bytes);
  // Writes to files stop short once this many bytes have been written in all.
  void set_write_budget(std::optional<uint64_t> bytes) { write_budget_ = bytes; }
#ifdef DAUBSTER_TEST_HOOKS
  // The process stops itself (SIGSTOP) once this many bytes have been written to files in
  // all, so a test can kill it at a known point of a write. Test builds only.
  void set_stop_after(std::optional<uint64_t> bytes) {
    stop_after_ = bytes;
  }
#endif
  // Runs before every disk function with its number (AH), so a test can change the folder
  // between the program's checks of a file and its reading of it.
  void set_before_call(std::function<void(uint8_t function)> hook) {
    before_call_ = std::move(hook);
  }
#ifdef DAUBSTER_TEST_HOOKS
  // The same three from text, as the DAUBSTER_TEST_DISK environment variable gives them:
  // "limit=C:40000,write_budget=100,stop_after=15000". False if the text is not understood.
  // Test builds only.
  bool apply_test_settings(std::string_view text);
#endif

 private:
  static constexpr uint16_t FIRST_FILE_HANDLE = 5;  // 0..4 are DOS's standard devices

  struct Drive {
    std::filesystem::path root;  // canonical
    std::vector<std::string> directory;
    std::optional<uint64_t> size_limit;
  };
  struct OpenFile {
    int fd = -1;
    uint8_t drive = 0;
    bool readable = false, writable = false, written = false;
  };
  // A host folder of a drive, open, with its host names from the drive's root.
  struct Folder {
    beneath::Fd fd;
    std::vector<std::string> names;
  };
  struct Entry {
    std::string name;  // DOS name
    std::string host;  // its name in its folder
    uint8_t attributes = 0;
    uint32_t size = 0;
    uint16_t time = 0, date = 0;
  };
  struct Search {
    uint16_t id = 0;
    std::vector<Entry> matches;
    std::size_t next = 0;
  };
  // A path split into its drive, directories and last name, all as DOS names.
  struct DosPath {
    uint8_t drive = 0;
    std::vector<std::string> directories;
    std::string name;  // empty for a directory path
  };

  // A path with its host folder, open.
  struct Located {
    DosPath path;
    Folder folder;
  };

  std::optional<DosPath> parse(std::string_view text, bool with_name, bool wildcards) const;
  // The file path at a far address, taken apart (nothing when it is no DOS file path).
  std::optional<DosPath> parse_at(FarMemory& memory, FarAddress address, bool wildcards) const;
  // The same with its folder on the host (nothing when a directory of it is not there).
  std::optional<Located> locate(FarMemory& memory, FarAddress address, bool wildcards) const;
  std::optional<Folder> open_folder(uint8_t drive, const std::vector<std::string>& dirs) const;
  std::optional<Entry> find_entry(uint8_t drive, const Folder& folder, std::string_view name) const;
  std::vector<Entry> list(uint8_t drive, const Folder& folder) const;
  // The regular file an entry names, opened with flags (never blocking); nothing when it is
  // anything else by now, or, to be written in place, has other names too.
  std::optional<beneath::Fd> open_regular(uint8_t drive, const Folder& folder, const Entry& e,
                                          int flags) const;
  std::filesystem::path host_path(uint8_t drive, const Folder& folder,
                                  const std::string& name) const;
  uint64_t used_bytes(uint8_t drive) const;

  static void fail(DosRegisters& regs, uint16_t error);  // carry set, AX = the error
  void select_drive(DosRegisters& regs);
  void free_space(DosRegisters& regs);
  void change_directory(DosRegisters& regs, FarMemory& memory);
  void create_file(DosRegisters& regs, FarMemory& memory);
  void create_new_file(DosRegisters& regs, FarMemory& memory);
  void create_unique_file(DosRegisters& regs, FarMemory& memory);
  void open_file(DosRegisters& regs, FarMemory& memory);
  void close_file(DosRegisters& regs);
  void read_file(DosRegisters& regs, FarMemory& memory);
  void write_file(DosRegisters& regs, FarMemory& memory);
  void delete_file(DosRegisters& regs, FarMemory& memory);
  void current_directory(DosRegisters& regs, FarMemory& memory);
  void find_first(DosRegisters& regs, FarMemory& memory);
  void find_next(DosRegisters& regs, FarMemory& memory);
  void replace_file(DosRegisters& regs, FarMemory& memory);
  void open_handle(DosRegisters& regs, int fd, uint8_t drive, bool readable, bool writable);
  std::size_t free_slot() const;  // the first unused handle slot (may be past the last one)
  bool has_free_slot() const;
  OpenFile* open_at(uint16_t bx);  // the file of a handle; nothing when it is not open
  bool fill_find_data(Search& search, FarMemory& memory);

  std::array<std::optional<Drive>, DRIVE_COUNT> drives_{};
  uint8_t current_ = 2;                           // C:
  std::vector<std::optional<OpenFile>> handles_;  // index + FIRST_FILE_HANDLE is the handle
  FarAddress find_area_{};
  std::vector<Search> searches_;
  uint16_t next_search_id_ = 1;
  uint32_t unique_names_made_ = 0;
  Host* host_ = nullptr;
  std::optional<uint64_t> write_budget_;
#ifdef DAUBSTER_TEST_HOOKS
  std::optional<uint64_t> stop_after_;
#endif
  uint64_t bytes_written_ = 0;
  std::function<void(uint8_t)> before_call_;
};

// The picture store folder when none is given: "Daubster" in the user's pictures folder
// (XDG_PICTURES_DIR of the user-dirs configuration), else ~/Pictures/Daubster.
std::filesystem::path default_store_folder();

}  // namespace machine
