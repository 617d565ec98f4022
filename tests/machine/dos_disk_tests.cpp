// The DOS disk on real temporary folders, through the DOS interrupt as the program raises it:
// names, paths that try to leave the drive, links, case, search order, drives and their
// directories, read-only files, the one-step replace, and the full-disk hooks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "fake_host.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using machine::DosRegisters;
using machine::DosResult;
using namespace machine::dos_functions;

using test_support::TempFolder;

// The stream is a temporary, so it is flushed and closed at the end of the statement, and the text
// is on the disk before the next DOS call looks. A file already there is emptied first.
void write_host_file(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}
// Binary mode on both sides keeps CR, LF and control bytes as they are. A file that can't be
// opened reads as "", so a match with non-empty text also shows that the file exists.
std::string read_host_file(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Every entry under a folder, as paths relative to it.
std::set<std::string> tree(const fs::path& folder) {
  // A set, because the host lists a folder in no promised order. Two trees can then be compared
  // directly, before and after a call.
  std::set<std::string> out;
  // Folders are entries as well as files, and links to folders are not entered. fs::relative
  // resolves links, so a link is listed by where it points and not by its own name.
  for (const auto& e : fs::recursive_directory_iterator(folder))
    out.insert(fs::relative(e.path(), folder).string());
  return out;
}

// Each test gets its own temporary drive C and its own machine. The helpers fill registers as a
// DOS program would and go through m.dos, while the test looks at the same files from the host
// side. The helpers share the buffers below, so a result must be read before the next call that
// uses the same buffer.
class DosDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store sits inside an outer folder, so a test can see that nothing lands beside it.
    store = outer.path() / "store";
    fs::create_directory(store);
    ASSERT_TRUE(m.disk().mount('C', store));
    // The buffers are mapped once for the whole test. The calls then pass these far addresses in
    // their segment and offset registers, while the test reads and writes the arrays directly.
    text_at = m.memory().map(std::as_writable_bytes(std::span(text_buffer)));
    other_text_at = m.memory().map(std::as_writable_bytes(std::span(other_text_buffer)));
    data_at = m.memory().map(std::as_writable_bytes(std::span(data)));
    find_at = m.memory().map(std::as_writable_bytes(std::span(find_data)));
  }

  // The zero fill ends the string and clears the tail of a longer earlier name: "AB" over "ABCDEF"
  // would otherwise read as "ABCDEF". The text must be shorter than the 160 bytes to keep a zero
  // after it. Anything an earlier call left in the buffer is lost.
  machine::FarAddress put_text(const std::string& text) {
    std::fill(text_buffer.begin(), text_buffer.end(), '\0');
    std::copy(text.begin(), text.end(), text_buffer.begin());
    return text_at;
  }
  // For calls that need no pointer. The function number goes in AH and the argument in AL, so
  // function 0x12 with al 0x34 gives ax 0x1234.
  DosResult call(uint8_t function, uint8_t al = 0, uint16_t bx = 0, uint16_t cx = 0,
                 uint16_t dx = 0) {
    DosRegisters in;
    in.ax = static_cast<uint16_t>((function << 8) | al);
    in.bx = bx;
    in.cx = cx;
    in.dx = dx;
    return m.dos(in);
  }
  // A call with DS:DX at the text.
  DosResult call_named(uint8_t function, const std::string& name, uint8_t al = 0, uint16_t cx = 0) {
    const machine::FarAddress at = put_text(name);
    DosRegisters in;
    in.ax = static_cast<uint16_t>((function << 8) | al);
    in.cx = cx;
    in.dx = at.offset;
    in.ds = at.segment;
    return m.dos(in);
  }
  DosResult create(const std::string& name) { return call_named(CREATE_FILE, name); }
  // The access mode goes in AL as DOS has it: 0 reads, 1 writes, 2 does both.
  DosResult open(const std::string& name, uint8_t mode) {
    return call_named(OPEN_FILE, name, mode);
  }
  // Sends the first count bytes of the shared data buffer, whatever they hold. The answer's ax is
  // the number written, which can be below count without carry being set.
  DosResult write(uint16_t handle, uint16_t count) {
    DosRegisters in;
    in.ax = WRITE_FILE << 8;
    in.bx = handle;
    in.cx = count;
    in.dx = data_at.offset;
    in.ds = data_at.segment;
    return m.dos(in);
  }
  // Reads into the same buffer that write sends from, so it replaces text put there earlier. Only
  // the first ax bytes are new; a test must not compare beyond them.
  DosResult read(uint16_t handle, uint16_t count) {
    DosRegisters in;
    in.ax = READ_FILE << 8;
    in.bx = handle;
    in.cx = count;
    in.dx = data_at.offset;
    in.ds = data_at.segment;
    return m.dos(in);
  }
  DosResult close(uint16_t handle) { return call(CLOSE_FILE, 0, handle); }
  // Creates a DOS file holding the text; true if every step succeeded.
  bool make_file(const std::string& name, const std::string& text) {
    if (text.size() > data.size()) return false;
    const DosResult c = create(name);
    // With carry set, ax is an error code; without it, ax is the new handle. This is why carry is
    // looked at before ax is used.
    if (c.carry) return false;
    std::copy(text.begin(), text.end(), reinterpret_cast<char*>(data.data()));
    const DosResult w = write(c.ax, static_cast<uint16_t>(text.size()));
    // The count is compared as well as carry, since a full disk gives a short count and no error.
    return !w.carry && w.ax == text.size() && !close(c.ax).carry;
  }
  // The call needs two names at once, the source at DS:DX and the target at ES:DI. The second name
  // therefore has a buffer of its own; put_text for both would overwrite the first.
  DosResult replace(const std::string& from, const std::string& to) {
    const machine::FarAddress a = put_text(from);
    std::fill(other_text_buffer.begin(), other_text_buffer.end(), '\0');
    std::copy(to.begin(), to.end(), other_text_buffer.begin());
    DosRegisters in;
    in.ax = REPLACE_FILE << 8;
    in.dx = a.offset;
    in.ds = a.segment;
    in.di = other_text_at.offset;
    in.es = other_text_at.segment;
    return m.dos(in);
  }
  // Here dl counts from 1 for A:, and 0 means the current drive, so C: is 3. The answer lands in
  // text_buffer, over any name put there.
  std::string current_directory(uint8_t dl = 0) {
    DosRegisters in;
    in.ax = CURRENT_DIRECTORY << 8;
    in.dx = dl;
    in.si = text_at.offset;
    in.ds = text_at.segment;
    const DosResult out = m.dos(in);
    // The root directory is reported as "", so a failure needs a text of its own to be told apart
    // from it.
    if (out.carry) return "(error)";
    return std::string(text_buffer.data());
  }

  // Every name a search finds, with its attribute byte, in the order found.
  std::vector<std::pair<std::string, uint8_t>> search(const std::string& pattern, uint16_t cx) {
    // The search writes its record into the find area, so the area has to be set before the first
    // search call.
    DosRegisters in;
    in.ax = SET_FIND_AREA << 8;
    in.dx = find_at.offset;
    in.ds = find_at.segment;
    m.dos(in);
    std::vector<std::pair<std::string, uint8_t>> found;
    // Ends at the first carry, whatever its cause. A pattern with no match and a missing directory
    // both give an empty list, so tests that care about the error code make the FIND_FIRST call
    // themselves.
    for (DosResult r = call_named(FIND_FIRST, pattern, 0, cx); !r.carry; r = call(FIND_NEXT)) {
      // In the DOS find record the attribute byte is at 21 and the zero-ended name at 30. The name
      // field has 13 bytes, so the record is 30 + 13 = 43 bytes, the size of find_data.
      found.emplace_back(reinterpret_cast<const char*>(find_data.data() + 30),
                         static_cast<uint8_t>(find_data[21]));
    }
    return found;
  }
  // The default 0x10 is the directory attribute, so directories are listed along with files unless
  // a test passes 0.
  std::vector<std::string> names(const std::string& pattern, uint16_t cx = 0x10) {
    std::vector<std::string> out;
    for (const auto& [name, attribute] : search(pattern, cx)) out.push_back(name);
    return out;
  }

  TempFolder outer;
  fs::path store;
  // Declared before the machine, which is built with it: members are built in this order and
  // destroyed in reverse, so the host is there for the machine's whole life.
  machine_test::FakeHost host;
  machine::Machine m{host};
  std::array<char, 160> text_buffer{};
  std::array<char, 160> other_text_buffer{};
  std::array<std::byte, 40000> data{};
  std::array<std::byte, 43> find_data{};
  machine::FarAddress text_at, other_text_at, data_at, find_at;
};

// --- names and paths -------------------------------------------------------------------------

TEST_F(DosDiskTest, DosNamesAreCreatedInUpperCase) {
  struct Case {
    std::string typed, host;
  };
  // Besides the change of case, these cover a trailing dot that is dropped, punctuation that DOS
  // allows, a path from the root and a drive letter typed in lower case.
  const Case cases[] = {
      {"`Doodles", "`DOODLES"},
      {"`ABCDEFG.HIJ", "`ABCDEFG.HIJ"},
      {"a.b", "A.B"},
      {"`seven77.", "`SEVEN77"},
      {"$~!#%&'(.)@^", "$~!#%&'(.)@^"},
      {"\\ROOT.TXT", "ROOT.TXT"},
      {"c:x", "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(make_file(c.typed, "hello"));
    EXPECT_EQ(read_host_file(store / c.host), "hello");
  }
  // One entry for each case shows that nothing extra was made beside the expected files. A new
  // case must therefore have a host name that no other case has.
  EXPECT_EQ(tree(store).size(), std::size(cases));
}

TEST_F(DosDiskTest, NamesDosWouldRefuseTouchNothing) {
  // With SUB present, "SUB\" and "SUB/X" are refused for their form and not because the folder is
  // missing.
  fs::create_directory(store / "SUB");
  const std::set<std::string> store_before = tree(store);
  // The outer folder is compared too, since a name such as "../store2" would land beside the store
  // and not in it.
  const std::set<std::string> outer_before = tree(outer.path());
  const std::string refused[] = {
      "`A/B",  "A*",    "A?B",    "A\"B",      "A<B",       "A>B",       "A|B",
      "A\x01", "A\x7f", "A B",    "ABCDEFGHI", "A.ABCD",    "A.B.C",     ".",
      "..",    "",      "/etc/x", "SUB\\",     "NOSUCH\\X", "SUB/X",     "B:X",
      "A+B",   "A=B",   "A;B",    "A,B",       "A[B",       "../store2", "`ABCDEFG/HIJ",
  };
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    const DosResult out = create(name);
    EXPECT_TRUE(out.carry);
    EXPECT_NE(out.ax, 0);
    // Most of these names have no file, so failing to open or delete them says little alone. The
    // trees compared after the loop show that no call made or removed anything.
    EXPECT_TRUE(open(name, 1).carry);
    EXPECT_TRUE(call_named(DELETE_FILE, name).carry);
  }
  EXPECT_EQ(tree(store), store_before);
  EXPECT_EQ(tree(outer.path()), outer_before);
}

TEST_F(DosDiskTest, DotDotStopsAtTheDriveRoot) {
  fs::create_directory(store / "PICS");
  // Going up from the root is no error; the directory simply stays the root.
  EXPECT_FALSE(call_named(CHANGE_DIRECTORY, "..\\..\\..").carry);
  EXPECT_EQ(current_directory(), "");
  ASSERT_TRUE(make_file("..\\..\\UP", "x"));  // lands at the root, never above it
  EXPECT_TRUE(fs::exists(store / "UP"));
  EXPECT_FALSE(call_named(CHANGE_DIRECTORY, "pics").carry);
  EXPECT_EQ(current_directory(), "PICS");
  // From PICS the first ".." reaches the root and the other three stay there, so the file is UP2
  // in the store.
  ASSERT_TRUE(make_file("..\\..\\..\\..\\UP2", "x"));
  EXPECT_TRUE(fs::exists(store / "UP2"));
  EXPECT_EQ(tree(outer.path()),
            (std::set<std::string>{"store", "store/PICS", "store/UP", "store/UP2"}));
}

TEST_F(DosDiskTest, LinksOutOfTheDriveAreNotFollowed) {
  const fs::path outside = outer.path() / "outside";
  fs::create_directory(outside);
  write_host_file(outside / "SECRET", "outside");
  // OUT leads to a folder and `LINK to a file, both outside the drive but inside the outer folder,
  // where the test can check them afterwards.
  fs::create_directory_symlink(outside, store / "OUT");
  fs::create_symlink(outside / "SECRET", store / "`LINK");
  fs::create_directory(store / "REAL");
  fs::create_directory_symlink(store / "REAL", store / "INSIDE");  // stays in: followed

  EXPECT_TRUE(call_named(CHANGE_DIRECTORY, "OUT").carry);
  EXPECT_TRUE(create("OUT\\NEW").carry);
  EXPECT_TRUE(open("`LINK", 0).carry);
  EXPECT_TRUE(create("`LINK").carry);
  EXPECT_TRUE(call_named(DELETE_FILE, "`LINK").carry);
  // The search leaves out the two links that lead outside but lists INSIDE, whose target is in the
  // drive.
  EXPECT_EQ(names("*.*"), (std::vector<std::string>{"INSIDE", "REAL"}));
  // Creating a file that exists empties it, so the old text shows that create did not reach
  // through `LINK.
  EXPECT_EQ(read_host_file(outside / "SECRET"), "outside");
  EXPECT_EQ(tree(outside), (std::set<std::string>{"SECRET"}));

  EXPECT_FALSE(call_named(CHANGE_DIRECTORY, "INSIDE").carry);
  ASSERT_TRUE(make_file("IN", "x"));
  EXPECT_TRUE(fs::exists(store / "REAL" / "IN"));
}

TEST_F(DosDiskTest, LowerCaseHostFilesAreFoundListedAndReplacedInPlace) {
  write_host_file(store / "`doodles", "copied in");
  // The part before the dot is 16 characters, past the DOS limit of 8, so the file stays on the
  // host but is in no listing.
  write_host_file(store / "a-very-long-name.txt", "not a DOS name");
  EXPECT_EQ(names("`*.*"), (std::vector<std::string>{"`DOODLES"}));
  EXPECT_EQ(names("*.*"), (std::vector<std::string>{"`DOODLES"}));
  const DosResult o = open("`Doodles", 0);
  ASSERT_FALSE(o.carry);
  const DosResult r = read(o.ax, 100);
  // 100 bytes were asked for and the file has 9: the end of the file gives a short count and no
  // error.
  EXPECT_EQ(r.ax, 9);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data()), 9), "copied in");
  close(o.ax);

  ASSERT_TRUE(make_file("NEW.TMP", "new"));
  EXPECT_FALSE(replace("NEW.TMP", "`DOODLES").carry);
  // The new content went in under the host's lower-case name. A second file `DOODLES beside it
  // would be two host files for one DOS name.
  EXPECT_EQ(read_host_file(store / "`doodles"), "new");
  EXPECT_EQ(tree(store), (std::set<std::string>{"`doodles", "a-very-long-name.txt"}));
}

TEST_F(DosDiskTest, NamesInCaseOnlyAreOneEntryAndNamesOutsideAsciiAreNone) {
  // This needs a host file system that tells case apart, as the three names are one and the same
  // to DOS. The three texts are all five bytes long, so the text and not the length tells which
  // file was read.
  write_host_file(store / "`abc", "lower");
  write_host_file(store / "`ABC", "upper");
  write_host_file(store / "`aBc", "mixed");
  write_host_file(store / "`caf\xC3\xA9", "utf-8");
  write_host_file(store / "`\xE9T\xE9", "latin-1");
  EXPECT_EQ(names("*.*"), (std::vector<std::string>{"`ABC"}));
  // Found, opened and replaced: the one listed, the name as DOS stores it.
  for (const char* name : {"`abc", "`ABC", "`Abc"}) {
    const DosResult o = open(name, 0);
    ASSERT_FALSE(o.carry) << name;
    EXPECT_EQ(read(o.ax, 100).ax, 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data()), 5), "upper") << name;
    close(o.ax);
  }
  ASSERT_TRUE(make_file("NEW", "new"));
  EXPECT_FALSE(replace("NEW", "`abc").carry);
  // The replace picks the same file as the listing and the open, the one whose host name is
  // already in upper case, and leaves the other spellings alone.
  EXPECT_EQ(read_host_file(store / "`ABC"), "new");
  EXPECT_EQ(read_host_file(store / "`abc"), "lower");
  // Bytes past ASCII: no DOS name, so not made either.
  for (const std::string name : {"`caf\xC3\xA9", "`\xE9T\xE9"}) {
    // The open fails although the host file is there. The create uses a name with "2" added, so it
    // is refused for its bytes and not because the name is taken.
    EXPECT_TRUE(open(name, 0).carry);
    EXPECT_TRUE(create(name + "2").carry);
  }
}

// --- search ----------------------------------------------------------------------------------

TEST_F(DosDiskTest, SearchIsSortedWithTheRecordLayoutAndAttributes) {
  // Made out of order on purpose, so the sorted result comes from the search and not from the
  // order of creation.
  for (const char* name : {"`ZEBRA", "`APPLE.XYZ", "`MANGO", "PLAIN", "`B"})
    write_host_file(store / name, "x");
  fs::create_directory(store / "`DIR");
  write_host_file(store / "`LOCKED", "x");
  // Without the owner's write permission the file counts as read-only in DOS. Its attribute is
  // then 0x20 + 0x01 = 0x21, archive and read-only together.
  fs::permissions(store / "`LOCKED", fs::perms::owner_read | fs::perms::group_read);

  const auto found = search("`*.*", 0x10);
  const std::vector<std::pair<std::string, uint8_t>> want = {
      {"`APPLE.XYZ", 0x20}, {"`B", 0x20},     {"`DIR", 0x10},
      {"`LOCKED", 0x21},    {"`MANGO", 0x20}, {"`ZEBRA", 0x20},
  };
  EXPECT_EQ(found, want);
  // Without the directory bit a directory is not found; an exact name finds itself alone.
  EXPECT_EQ(names("`*.*", 0),
            (std::vector<std::string>{"`APPLE.XYZ", "`B", "`LOCKED", "`MANGO", "`ZEBRA"}));
  // 0xFFF7 is every attribute bit but 0x08, the volume label. The typed name is in lower case and
  // still matches.
  EXPECT_EQ(names("`mango", 0xFFF7), (std::vector<std::string>{"`MANGO"}));
  // As in DOS, a question mark also matches the padding of a shorter name.
  EXPECT_EQ(names("`?????.*", 0),
            (std::vector<std::string>{"`APPLE.XYZ", "`B", "`MANGO", "`ZEBRA"}));
  // One question mark covers at most one character after the backquote, so only `B fits. The five
  // in the pattern before let `APPLE, `MANGO and `ZEBRA through but not `LOCKED, which has six.
  EXPECT_EQ(names("`?.*", 0), (std::vector<std::string>{"`B"}));
  EXPECT_TRUE(names("`NONE").empty());
  // A directory that exists but holds no match gives a different error from a directory that does
  // not exist.
  EXPECT_EQ(call_named(FIND_FIRST, "`NONE", 0, 0x10).ax, machine::dos_errors::NO_MORE_FILES);
  EXPECT_EQ(call_named(FIND_FIRST, "NOSUCH\\*.*", 0, 0x10).ax, machine::dos_errors::PATH_NOT_FOUND);
}

TEST_F(DosDiskTest, FindNextWalksTheListFindFirstMade) {
  for (int i = 0; i < 30; ++i) write_host_file(store / ("`P" + std::to_string(i)), "x");
  DosRegisters in;
  in.ax = SET_FIND_AREA << 8;
  in.dx = find_at.offset;
  in.ds = find_at.segment;
  m.dos(in);
  ASSERT_FALSE(call_named(FIND_FIRST, "`*.*", 0, 0x10).carry);
  // Names added or removed after the search began do not change what it finds.
  write_host_file(store / "`P99", "x");
  fs::remove(store / "`P5");
  // Starts at 1 because FIND_FIRST has already delivered the first name.
  int found = 1;
  while (!call(FIND_NEXT).carry) ++found;
  // `P99, added late, is not counted, and `P5, removed late, still is: 30 names, as when the
  // search began.
  EXPECT_EQ(found, 30);
  EXPECT_EQ(call(FIND_NEXT).ax, machine::dos_errors::NO_MORE_FILES);
}

// --- drives and directories -----------------------------------------------------------------

TEST_F(DosDiskTest, DrivesKeepTheirOwnDirectories) {
  TempFolder b;
  // In lower case on the host, and still reached as B:\PICS and reported as PICS.
  fs::create_directory(b.path() / "pics");
  fs::create_directory(store / "ART");
  ASSERT_TRUE(m.disk().mount('B', b.path()));

  // Drives are numbered in two ways. CURRENT_DRIVE and SELECT_DRIVE count from 0, so C: is 2 here,
  // while CURRENT_DIRECTORY counts from 1 and its 2 is B:.
  EXPECT_EQ(call(CURRENT_DRIVE).ax & 0xFF, 2);
  EXPECT_FALSE(call_named(CHANGE_DIRECTORY, "B:\\PICS").carry);
  EXPECT_EQ(call(CURRENT_DRIVE).ax & 0xFF, 2) << "a path on B: does not select B:";
  EXPECT_EQ(current_directory(0), "");
  EXPECT_EQ(current_directory(2), "PICS");
  EXPECT_FALSE(call_named(CHANGE_DIRECTORY, "ART").carry);
  EXPECT_EQ(current_directory(3), "ART");

  call(SELECT_DRIVE, 0, 0, 0, 1);
  EXPECT_EQ(call(CURRENT_DRIVE).ax & 0xFF, 1);
  // A bare name lands in the directory that B: remembers, and "C:ON-C" below in the one that C:
  // remembers, though B: is now the current drive.
  ASSERT_TRUE(make_file("ON-B", "b"));
  EXPECT_TRUE(fs::exists(b.path() / "pics" / "ON-B"));
  EXPECT_TRUE(make_file("C:ON-C", "c"));
  EXPECT_TRUE(fs::exists(store / "ART" / "ON-C"));

  // Unmapped drives do not exist.
  const DosResult selected = call(SELECT_DRIVE, 0, 0, 0, 4);
  // Selecting E: still answers with the number of drive letters, so the answer does not show the
  // refusal. Asking for the current drive afterwards does: it is still 1, B:.
  EXPECT_EQ(selected.ax & 0xFF, 26);
  EXPECT_EQ(call(CURRENT_DRIVE).ax & 0xFF, 1);
  EXPECT_EQ(current_directory(5), "(error)");
  EXPECT_TRUE(call_named(CHANGE_DIRECTORY, "E:\\").carry);
  EXPECT_TRUE(call_named(CHANGE_DIRECTORY, "NOWHERE").carry);
  EXPECT_EQ(current_directory(2), "PICS") << "a failed change keeps the directory";
}

TEST_F(DosDiskTest, FreeSpaceIsTheDriveFoldersOwn) {
  struct statvfs fs {};
  ASSERT_EQ(statvfs(store.c_str(), &fs), 0);
  for (const uint8_t dl : {uint8_t{0}, uint8_t{3}}) {
    const DosResult out = call(FREE_SPACE, 0, 0, 0, dl);
    EXPECT_FALSE(out.carry);
    // DOS gives sectors per cluster in ax and bytes per sector in cx. Their product is the cluster
    // size, which has to be the host's block size for the free count in bx to mean the same
    // amount.
    EXPECT_EQ(static_cast<uint64_t>(out.ax) * out.cx, fs.f_frsize);
    // bx has 16 bits, so a large disk is reported as 65,535 free clusters and not as the remainder
    // of a count that wrapped round.
    EXPECT_EQ(out.bx, std::min<uint64_t>(fs.f_bavail, 0xFFFF));
  }
  // 0xFFFF in ax is how DOS reports a drive that isn't there. A:, B:, D: and Z: have no folder,
  // and 27 is past the last letter.
  for (const uint8_t dl : {uint8_t{1}, uint8_t{2}, uint8_t{4}, uint8_t{26}, uint8_t{27}})
    EXPECT_EQ(call(FREE_SPACE, 0, 0, 0, dl).ax, 0xFFFF) << int{dl};

  // The limit makes the free count independent of the real disk. The file takes 5 of the 40
  // clusters, leaving 35. Its text has to fit the 40,000-byte data buffer: with blocks of 4,096
  // bytes it is 20,480.
  m.disk().set_size_limit('C', 40 * fs.f_frsize);
  EXPECT_EQ(call(FREE_SPACE).bx, 40);
  ASSERT_TRUE(make_file("FIVE", std::string(5 * fs.f_frsize, 'x')));
  EXPECT_EQ(call(FREE_SPACE).bx, 35);
}

// --- files -----------------------------------------------------------------------------------

TEST_F(DosDiskTest, ReadOnlyFilesAreNeverWritten) {
  write_host_file(store / "`LOCKED", "keep me");
  fs::permissions(store / "`LOCKED", fs::perms::owner_read | fs::perms::group_read);
  ASSERT_TRUE(make_file("NEW", "new"));
  using machine::dos_errors::ACCESS_DENIED;
  // Opening to write, creating over it, deleting and replacing are each tried, as each could
  // change the file by a different route.
  EXPECT_EQ(open("`LOCKED", 1).ax, ACCESS_DENIED);
  EXPECT_EQ(open("`LOCKED", 2).ax, ACCESS_DENIED);
  EXPECT_EQ(create("`LOCKED").ax, ACCESS_DENIED);
  EXPECT_EQ(call_named(DELETE_FILE, "`LOCKED").ax, ACCESS_DENIED);
  EXPECT_EQ(replace("NEW", "`LOCKED").ax, ACCESS_DENIED);
  EXPECT_EQ(read_host_file(store / "`LOCKED"), "keep me");
  const DosResult o = open("`LOCKED", 0);
  ASSERT_FALSE(o.carry);
  // The handle is valid, so the refusal comes from the mode it was opened with. It can still be
  // closed normally.
  EXPECT_EQ(write(o.ax, 3).ax, ACCESS_DENIED) << "opened for reading only";
  EXPECT_FALSE(close(o.ax).carry);
}

TEST_F(DosDiskTest, HandlesFailAsDosFails) {
  using namespace machine::dos_errors;
  // DOS keeps handles 0 to 4 for the standard devices. Handle 5 could belong to a file, but none
  // is open yet.
  EXPECT_EQ(close(5).ax, INVALID_HANDLE);
  EXPECT_EQ(read(99, 1).ax, INVALID_HANDLE);
  // The two errors differ in what is missing: here the file, below the directory in front of it.
  EXPECT_EQ(open("NONE", 0).ax, FILE_NOT_FOUND);
  EXPECT_EQ(open("NONE\\X", 0).ax, PATH_NOT_FOUND);
  // X does not exist either, so this also fixes the order of the checks: a mode that DOS does not
  // have is refused before the name is looked up.
  EXPECT_EQ(open("X", 3).ax, INVALID_ACCESS);
  fs::create_directory(store / "DIR");
  EXPECT_EQ(open("DIR", 0).ax, ACCESS_DENIED);
  EXPECT_EQ(create("DIR").ax, ACCESS_DENIED);
  std::vector<uint16_t> open_handles;
  for (;;) {
    std::string name = std::to_string(open_handles.size());
    // Gives F0, F1, F2 and so on, a new file each time, so only the handles can run out.
    name.insert(name.begin(), 'F');
    const DosResult c = create(name);
    if (c.carry) {
      EXPECT_EQ(c.ax, TOO_MANY_OPEN_FILES);
      break;
    }
    open_handles.push_back(c.ax);
    // Ends the test if creating never fails; the loop has no other end.
    ASSERT_LT(open_handles.size(), 100u);
  }
  EXPECT_GE(open_handles.size(), 10u);
  for (const uint16_t h : open_handles) EXPECT_FALSE(close(h).carry);
  EXPECT_EQ(close(open_handles[0]).ax, INVALID_HANDLE) << "closed twice";
}

TEST_F(DosDiskTest, ReplaceTakesThePlaceOfTheOldFileInOneStep) {
  using Replaced = std::vector<std::pair<fs::path, std::string>>;
  ASSERT_TRUE(make_file("`PIC", "old"));
  ASSERT_TRUE(make_file("TEMP.$$$", "new"));
  EXPECT_FALSE(replace("TEMP.$$$", "`PIC").carry);
  EXPECT_EQ(read_host_file(store / "`PIC"), "new");
  EXPECT_EQ(tree(store), (std::set<std::string>{"`PIC"}));
  // The host gets the file's real path and its DOS name. They look alike here but differ for the
  // lower-case file further down.
  EXPECT_EQ(host.replaced, (Replaced{{store / "`PIC", "`PIC"}})) << "the host is told";
  EXPECT_EQ(replace("GONE", "`PIC").ax, machine::dos_errors::FILE_NOT_FOUND);
  ASSERT_TRUE(make_file("T2", "t2"));
  EXPECT_FALSE(replace("T2", "`FRESH").carry) << "a new name is just a rename";
  EXPECT_EQ(read_host_file(store / "`FRESH"), "t2");

  // A file copied in under a lower-case name keeps its host name; the host hears both.
  fs::create_directory(store / "cat");
  write_host_file(store / "cat" / "`sunflow.ers", "old");
  ASSERT_TRUE(make_file("CAT\\T3", "t3"));
  EXPECT_FALSE(replace("CAT\\T3", "cat\\`sunflow.ers").carry);
  EXPECT_EQ(read_host_file(store / "cat" / "`sunflow.ers"), "t3");
  // Three successful replaces, three entries in order. The try with GONE in between has left none.
  EXPECT_EQ(host.replaced, (Replaced{{store / "`PIC", "`PIC"},
                                     {store / "`FRESH", "`FRESH"},
                                     {store / "cat" / "`sunflow.ers", "`SUNFLOW.ERS"}}))
      << "a failed replace tells nothing";
}

// --- a folder others write into -----------------------------------------------------------

TEST_F(DosDiskTest, CreateUniqueMakesANewFileOfItsOwnNameEachTime) {
  fs::create_directory(store / "SUB");
  std::set<std::string> made;
  for (const std::string path : {"", "", "SUB\\", "C:\\SUB\\", "\\"}) {
    SCOPED_TRACE(path);
    const DosResult c = call_named(CREATE_UNIQUE_FILE, path);
    ASSERT_FALSE(c.carry);
    // The call writes the name it made behind the path in the same buffer. The copy is taken at
    // once, since the next put_text clears it.
    const std::string full(text_buffer.data());
    ASSERT_EQ(full.substr(0, path.size()), path);
    const std::string name = full.substr(path.size());
    EXPECT_EQ(name.size(), 12u);
    EXPECT_EQ(name.substr(8), ".$$$");
    // The names differ from each other even across folders, as one set collects those from the
    // root and from SUB.
    EXPECT_TRUE(made.insert(name).second) << name << " made twice";
    EXPECT_FALSE(close(c.ax).carry);
    const fs::path file = (path.find("SUB") != std::string::npos ? store / "SUB" : store) / name;
    // symlink_status looks at the entry itself, so a link to a regular file would not pass.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    EXPECT_EQ(fs::file_size(file), 0u);
  }
  using namespace machine::dos_errors;
  // Without a backslash at the end, "SUB" and "C:" do not name a folder to put the file in. The
  // other two name a folder that is missing and one that DOS does not allow.
  for (const std::string path : {"SUB", "NOSUCH\\", "C:", "A*\\"})
    EXPECT_EQ(call_named(CREATE_UNIQUE_FILE, path).ax, PATH_NOT_FOUND) << path;
  // No room after the path for the name.
  std::array<char, 4> tight{'S', 'U', 'B', '\\'};
  DosRegisters in;
  // This buffer ends right after "SUB\", and the name needs 12 more bytes and a closing zero. The
  // call must fail rather than write past the region.
  const machine::FarAddress at = m.memory().map(std::as_writable_bytes(std::span(tight)));
  in.ax = CREATE_UNIQUE_FILE << 8;
  in.dx = at.offset;
  in.ds = at.segment;
  EXPECT_TRUE(m.dos(in).carry);
}

TEST_F(DosDiskTest, NothingPlantedUnderANameIsWrittenThrough) {
  const fs::path outside = outer.path() / "outside";
  fs::create_directory(outside);
  write_host_file(outside / "VICTIM", "outside");
  write_host_file(store / "`PIC", "picture");
  fs::create_symlink(outside / "VICTIM", store / "OUTLINK");
  fs::create_symlink(store / "`PIC", store / "INLINK");
  // A hard link is a regular file by type; only its link count shows that it has another name,
  // here one outside the drive.
  fs::create_hard_link(outside / "VICTIM", store / "HARD");
  ASSERT_EQ(mkfifo((store / "FIFO").c_str(), 0666), 0);
  fs::create_directory(store / "DIR");
  using namespace machine::dos_errors;
  for (const char* name : {"OUTLINK", "INLINK", "HARD", "FIFO", "DIR", "`PIC"}) {
    SCOPED_TRACE(name);
    // CREATE_NEW_FILE takes only a name that is free. Whatever already has the name, even a link
    // that stays inside the drive, gives the same error.
    EXPECT_EQ(call_named(CREATE_NEW_FILE, name).ax, FILE_EXISTS);
  }
  // Emptied in place only when it is the one name of a regular file inside the drive.
  for (const char* name : {"OUTLINK", "HARD", "FIFO", "DIR"}) {
    SCOPED_TRACE(name);
    // INLINK and `PIC are not in this list because create may empty them: both lead to a regular
    // file inside the drive. On the FIFO, coming back at all is part of the test, as a plain POSIX
    // open for writing waits for a reader.
    EXPECT_TRUE(create(name).carry);
    EXPECT_TRUE(open(name, 1).carry);
  }
  EXPECT_EQ(read_host_file(outside / "VICTIM"), "outside");
  EXPECT_EQ(read_host_file(store / "`PIC"), "picture");
  EXPECT_TRUE(fs::is_symlink(store / "OUTLINK"));
  EXPECT_TRUE(fs::is_symlink(store / "INLINK"));
  // A new name is made new.
  const DosResult n = call_named(CREATE_NEW_FILE, "FRESH");
  ASSERT_FALSE(n.carry);
  close(n.ax);
  EXPECT_TRUE(fs::is_regular_file(store / "FRESH"));
}

TEST_F(DosDiskTest, OpenRefusesFifosAndLinksOutAtTheOpenAndNeverWaits) {
  const fs::path outside = outer.path() / "outside";
  fs::create_directory(outside);
  write_host_file(outside / "SECRET", "outside");
  write_host_file(store / "`PIC", "picture");
  // Swapped just before the open, after the program looked.
  const std::vector<std::function<void()>> swaps = {
      [&] {
        fs::remove(store / "`PIC");
        fs::create_symlink(outside / "SECRET", store / "`PIC");
      },
      [&] {
        fs::remove(store / "`PIC");
        mkfifo((store / "`PIC").c_str(), 0666);
      },
      [&] {
        fs::remove(store / "`PIC");
        fs::create_directory_symlink(outside, store / "`PIC");
      },
  };
  for (std::size_t i = 0; i < swaps.size(); ++i) {
    SCOPED_TRACE(i);
    fs::remove_all(store / "`PIC");
    write_host_file(store / "`PIC", "picture");
    // The hook runs before each DOS call is carried out and gets its function number, so the swap
    // happens after the program's last look and just before the open. It holds i by reference and
    // is taken away before the loop moves on.
    m.disk().set_before_call([&](uint8_t function) {
      if (function == OPEN_FILE) swaps[i]();
    });
    for (const uint8_t mode : {uint8_t{0}, uint8_t{1}, uint8_t{2}}) {
      // The swap of the previous mode left a link or a FIFO here. remove_all removes a link itself
      // and not its target, so SECRET stays.
      fs::remove_all(store / "`PIC");
      write_host_file(store / "`PIC", "picture");
      EXPECT_TRUE(open("`PIC", mode).carry) << int{mode};
    }
    m.disk().set_before_call(nullptr);
  }
  EXPECT_EQ(read_host_file(outside / "SECRET"), "outside");
  // A link that stays inside the drive is followed, absolute or relative.
  fs::remove_all(store / "`PIC");
  write_host_file(store / "`PIC", "picture");
  fs::create_directory(store / "SUB");
  fs::create_symlink(store / "`PIC", store / "`ABS");
  fs::create_symlink("../`PIC", store / "SUB" / "`REL");
  // A relative link starts from its own folder: from store/SUB, two steps up is the outer folder,
  // so this one leaves the drive.
  fs::create_symlink("../../outside/SECRET", store / "SUB" / "`UP");
  for (const char* name : {"`ABS", "SUB\\`REL"}) {
    const DosResult o = open(name, 0);
    ASSERT_FALSE(o.carry) << name;
    EXPECT_EQ(read(o.ax, 100).ax, 7);
    close(o.ax);
  }
  EXPECT_TRUE(open("SUB\\`UP", 0).carry);
}

TEST_F(DosDiskTest, ReplaceMovesOnlyARegularFileAndChecksItArrived) {
  write_host_file(store / "`PIC", "old");
  write_host_file(store / "NEW", "new");
  fs::create_symlink(store / "NEW", store / "LINK");
  EXPECT_EQ(replace("LINK", "`PIC").ax, machine::dos_errors::ACCESS_DENIED)
      << "a link is not moved";
  EXPECT_EQ(read_host_file(store / "`PIC"), "old");
  // Two names of one file: the rename alone would do nothing and leave both.
  fs::create_hard_link(store / "NEW", store / "TWIN");
  // POSIX rename does nothing and reports success when both names are the same file. The source
  // name must be gone all the same, as after any other replace.
  EXPECT_FALSE(replace("TWIN", "NEW").carry);
  EXPECT_FALSE(fs::exists(fs::symlink_status(store / "TWIN")));
  EXPECT_TRUE(fs::is_symlink(store / "LINK"));
  // One link left shows that TWIN was removed and NEW is still the same file.
  EXPECT_EQ(fs::hard_link_count(store / "NEW"), 1u);
  // Source and target are the same name here, so removing the source, as for TWIN, would lose the
  // only copy.
  EXPECT_FALSE(replace("NEW", "NEW").carry) << "a file in its own place stays";
  EXPECT_EQ(read_host_file(store / "NEW"), "new");
}

// --- a full disk, reproduced -------------------------------------------------------------------

TEST_F(DosDiskTest, WritesStopShortAtTheLimitAndTheBudget) {
  m.disk().set_size_limit('C', 1000);
  const DosResult c = create("BIG");
  ASSERT_FALSE(c.carry);
  // 1,500 bytes are asked for with room for 1,000, so 1,000 are written. The write after it gets
  // 0, again without an error.
  const DosResult w = write(c.ax, 1500);
  EXPECT_FALSE(w.carry) << "a full disk is a short count, not an error";
  EXPECT_EQ(w.ax, 1000);
  EXPECT_EQ(write(c.ax, 10).ax, 0);
  close(c.ax);
  EXPECT_EQ(fs::file_size(store / "BIG"), 1000u);
  EXPECT_EQ(call(FREE_SPACE).bx, 0);

  // The size limit is lifted first, so that only the budget can stop the next writes.
  m.disk().set_size_limit('C', std::nullopt);
  m.disk().set_write_budget(700);
  const DosResult c2 = create("SMALL");
  EXPECT_EQ(write(c2.ax, 500).ax, 500);
  // The budget runs across calls: 700 - 500 leaves 200 for this write and nothing for the next
  // one.
  EXPECT_EQ(write(c2.ax, 500).ax, 200);
  EXPECT_EQ(write(c2.ax, 500).ax, 0);
  close(c2.ax);
  EXPECT_EQ(fs::file_size(store / "SMALL"), 700u);
}

TEST(DosDiskSettings, TestSettingsFromText) {
  TempFolder folder;
  machine::DosDisk disk;
  ASSERT_TRUE(disk.mount('C', folder.path()));
#ifdef DAUBSTER_TEST_HOOKS
  EXPECT_TRUE(disk.apply_test_settings("limit=C:40000,write_budget=100,stop_after=5"));
  // An empty text is accepted as no settings at all.
  EXPECT_TRUE(disk.apply_test_settings(""));
  // In turn: no drive letter, a size that is no number, an unknown setting, a setting without a
  // value and a negative count.
  for (const char* bad : {"limit=40000", "limit=C:x", "budget=4", "write_budget", "stop_after=-1"})
    EXPECT_FALSE(disk.apply_test_settings(bad)) << bad;
#endif
  // Mounting does not create the folder: it has to exist already, and a file in its place is
  // refused too.
  EXPECT_FALSE(disk.mount('C', folder.path() / "missing"));
  write_host_file(folder.path() / "file", "x");
  EXPECT_FALSE(disk.mount('D', folder.path() / "file"));
}

TEST(DefaultStoreFolder, ComesFromTheUserDirsOrPictures) {
  TempFolder home;
  const char* old_home = std::getenv("HOME");
  const char* old_config = std::getenv("XDG_CONFIG_HOME");
  // Copied before the first setenv, since changing the environment may invalidate the pointers
  // from getenv. After that the pointers only tell whether the variable was set.
  const std::string saved_home = old_home ? old_home : "";
  const std::string saved_config = old_config ? old_config : "";
  setenv("HOME", home.path().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  // With no user-dirs file to read, the folder is the one below Pictures in the home folder.
  EXPECT_EQ(machine::default_store_folder(), home.path() / "Pictures" / "Daubster");
  fs::create_directories(home.path() / ".config");
  write_host_file(home.path() / ".config" / "user-dirs.dirs",
                  "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  EXPECT_EQ(machine::default_store_folder(), home.path() / "Bilder" / "Daubster");
  // XDG_CONFIG_HOME now takes the place of .config, so the file written there before no longer
  // counts.
  setenv("XDG_CONFIG_HOME", (home.path() / "elsewhere").c_str(), 1);
  fs::create_directories(home.path() / "elsewhere");
  write_host_file(home.path() / "elsewhere" / "user-dirs.dirs",
                  "XDG_PICTURES_DIR=\"/srv/pictures\"\n");
  // An absolute path is used as it stands, without the home folder in front. It is not created or
  // checked here; only the name is worked out.
  EXPECT_EQ(machine::default_store_folder(), fs::path("/srv/pictures") / "Daubster");
  if (old_home) setenv("HOME", saved_home.c_str(), 1);
  // A variable that was not set is removed again and not set to "", since later tests in the same
  // process share this environment.
  if (old_config)
    setenv("XDG_CONFIG_HOME", saved_config.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
