// The image-file backend on Windows, against real files (under Wine in CI).
#include "core/device/image_file_device_win32.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "core/device/image_file_device.h"
#include "core/device/open_medium.h"
#include "core/device/win32_api.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

using std::chrono::milliseconds;

// Creates (replaces) the file by its UTF-8 name through the wide-character
// call, so that names beyond the ANSI code page arrive unchanged.
bool CreateWideFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  // A name that is not valid UTF-8 has no wide form, and no file is created for it.
  std::optional<std::wstring> wide = WidePath(path);
  if (!wide) return false;
  // The share mode of 0 keeps every other open out until the handle is closed, so the file must be
  // closed before a test opens it.
  HANDLE handle = CreateFileW(wide->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // The leading :: selects the Win32 call and not the fixtures' helper of the same name. A short
  // write counts as a failure, hence the comparison of written with the full size.
  bool ok = ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                        nullptr) &&
            written == bytes.size();
  // CloseHandle stands first so that the handle is closed even when the write failed.
  return CloseHandle(handle) && ok;
}

// Asks for the size by name, without opening the file for its data. The path must be one that
// WidePath can convert; a file that cannot be queried gives nullopt.
std::optional<uint64_t> WideFileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(WidePath(path)->c_str(), GetFileExInfoStandard, &data)) {
    return std::nullopt;
  }
  // Windows returns the size in two 32-bit halves. The high one is widened before the shift: high
  // 1 and low 0 make 4294967296, while high 0 and low 4196 make 4196.
  return (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

// Gives each test a fresh image of 4196 bytes: eight full sectors and a tail of 100 bytes.
// contents_ is the expected content, which a test updates when it writes.
class ImageFileDeviceWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TempDir();
    path_ = dir_ + "\\medium.img";
    contents_ = PatternBytes(4096 + 100);  // not a whole number of sectors
    ASSERT_TRUE(CreateWideFile(path_, contents_));
  }

  std::string dir_;
  std::string path_;
  std::vector<uint8_t> contents_;
};

TEST_F(ImageFileDeviceWin32Test, ReadsAreShortAtTheEndAndWritesNeverGrowTheFile) {
  {
    auto opened = ImageFileDevice::Open(path_, false);
    ASSERT_TRUE(opened.device) << opened.error;
    ImageFileDevice& device = *opened.device;
    EXPECT_EQ(device.Length(), contents_.size());
    EXPECT_FALSE(device.ReadOnly());
    EXPECT_EQ(device.Geometry()->media_type, kMediaImageFile);

    std::vector<uint8_t> buffer(512);
    ASSERT_EQ(device.Read(512, buffer.data(), 512).bytes, 512u);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), contents_.begin() + 512));
    // 4096 + 100 is the end of the file, so a sector read here brings just the 100 bytes of the
    // tail.
    IoResult tail = device.Read(4096, buffer.data(), 512);
    EXPECT_TRUE(tail.ok());
    EXPECT_EQ(tail.bytes, 100u);
    // The end and offsets far beyond it read as empty without an error, up to the largest 64-bit
    // value.
    for (uint64_t offset : {uint64_t{4196}, uint64_t{1} << 62, UINT64_MAX}) {
      IoResult end = device.Read(offset, buffer.data(), 512);
      EXPECT_TRUE(end.ok()) << offset;
      EXPECT_EQ(end.bytes, 0u) << offset;
    }

    std::vector<uint8_t> sector = PatternBytes(512, 9);
    EXPECT_EQ(device.Write(1024, sector.data(), 512).bytes, 512u);
    // 4196 - 4000 leaves room for 196 bytes; the rest is cut off and the file does not grow.
    IoResult crossing = device.Write(4000, sector.data(), 512);
    EXPECT_TRUE(crossing.ok());
    EXPECT_EQ(crossing.bytes, 196u);
    EXPECT_EQ(device.Write(4196, sector.data(), 512).error, ENOSPC);
    // Offset plus length wraps around to 510 here, so the bounds must hold without relying on that
    // sum.
    EXPECT_EQ(device.Write(UINT64_MAX - 1, sector.data(), 512).error, ENOSPC);
    EXPECT_EQ(device.Flush(), 0);
    device.DropCache(0, 4196);
    std::copy(sector.begin(), sector.end(), contents_.begin() + 1024);
    std::copy(sector.begin(), sector.begin() + 196, contents_.begin() + 4000);
  }
  // The size is checked apart from the content, after the device has been closed by the end of the
  // block.
  EXPECT_EQ(WideFileSize(path_), contents_.size());
  EXPECT_EQ(ReadFile(path_), contents_);
}

TEST_F(ImageFileDeviceWin32Test, ReadOnlyOpenRefusesWrites) {
  auto opened = ImageFileDevice::Open(path_, true);
  ASSERT_TRUE(opened.device) << opened.error;
  EXPECT_TRUE(opened.device->ReadOnly());
  std::vector<uint8_t> sector(512, 0x11);
  EXPECT_EQ(opened.device->Write(0, sector.data(), 512).error, EBADF);
  // FlushFileBuffers needs a handle with write access, yet flushing a read-only device has to
  // count as success.
  EXPECT_EQ(opened.device->Flush(), 0);
  opened.device.reset();
  EXPECT_EQ(ReadFile(path_), contents_);
}

// The literals are split before the "e" because a hex escape takes in every hex digit that
// follows: \x9Fe would be read as one character code.
TEST_F(ImageFileDeviceWin32Test, NamesWithUmlautsOpen) {
  // "Grüße – Öl.img": the UTF-8 name must reach Windows as UTF-16.
  const std::string name = dir_ +
                           "\\Gr\xC3\xBC\xC3\x9F"
                           "e \xE2\x80\x93 \xC3\x96l.img";
  std::vector<uint8_t> bytes = PatternBytes(2048, 3);
  ASSERT_TRUE(CreateWideFile(name, bytes));
  // Goes through OpenMedium, so the name must survive the check of the file's kind as well as the
  // open itself.
  OpenedMedium opened = OpenMedium(name);
  ASSERT_TRUE(opened.device) << opened.error;
  EXPECT_FALSE(opened.read_only);
  std::vector<uint8_t> back(2048);
  ASSERT_EQ(opened.device->Read(0, back.data(), back.size()).bytes, 2048u);
  EXPECT_EQ(back, bytes);
  // The same name in another encoding is another, missing file.
  EXPECT_EQ(ImageFileDevice::Open(dir_ + "\\Gr\xFC\xDF"
                                         "e.img",
                                  true)
                .error,
            EINVAL);
  // Valid UTF-8 for a name that does not exist. It converts, and the open reports ENOENT, which
  // shows that the EINVAL above stems from the encoding.
  EXPECT_EQ(ImageFileDevice::Open(dir_ + "\\Gr\xC3\xBC\xC3\x9F"
                                         "e.img",
                                  true)
                .error,
            ENOENT);
}

// Runs one table through both open modes and then through the two OpenMedium functions, which must
// all report the same errno for a path.
TEST_F(ImageFileDeviceWin32Test, OpenFailuresCarryTheirErrno) {
  struct Case {
    std::string path;
    int error;
  };
  const Case cases[] = {
      {dir_ + "\\missing.img", ENOENT},
      {dir_ + "\\missing\\medium.img", ENOENT},
      {"", ENOENT},
      {dir_, EISDIR},
      {"NUL", EINVAL},  // a device, not a file
      // A device path is refused before anything is opened; a missing device
      // shows it (a wrong answer would be ENOENT).
      {"\\\\.\\SektorixNoSuchDevice", EINVAL},
      {std::string("a\0b", 3), EINVAL},
  };
  for (const Case& c : cases) {
    for (bool read_only : {false, true}) {
      // Neither mode may change the answer. A directory in particular is EISDIR for readers and
      // writers alike.
      auto opened = ImageFileDevice::Open(c.path, read_only);
      EXPECT_FALSE(opened.device) << c.path;
      EXPECT_EQ(opened.error, c.error) << c.path << " " << read_only;
    }
  }
  for (const Case& c : cases) {
    if (c.path == "NUL") continue;  // OpenMedium asks the file's kind first
    EXPECT_EQ(OpenMedium(c.path).error, c.error) << c.path;
    EXPECT_EQ(OpenMediumReadOnly(c.path).error, c.error) << c.path;
  }
}

TEST_F(ImageFileDeviceWin32Test, WriteProtectedFileOpensReadOnly) {
  const std::wstring wide = *WidePath(path_);
  ASSERT_TRUE(SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
  // The plain open reports the refusal as it is; falling back to read-only is the work of
  // OpenMedium below.
  EXPECT_EQ(ImageFileDevice::Open(path_, false).error, EACCES);
  OpenedMedium opened = OpenMedium(path_);
  ASSERT_TRUE(opened.device) << opened.error;
  EXPECT_TRUE(opened.read_only);
  EXPECT_TRUE(opened.write_refused);
  opened.device.reset();
  // Windows does not delete a file that carries the read-only attribute, so it is taken off again
  // once the device is closed.
  SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The count in waits runs through the whole test: 0 after the shared readers, 1 after the refused
// writer, 3 after two more refusals, and 4 after the open that waits successfully. It rises once
// for an open that has to wait, however long that takes.
TEST_F(ImageFileDeviceWin32Test, LocksBetweenTwoOpens) {
  Win32Api& api = RealWin32Api();
  int waits = 0;
  auto count_wait = [&] { ++waits; };
  auto try_open = [&](bool read_only) {
    OpenedImageFile file =
        OpenImageFile(api, path_, read_only, milliseconds(150), count_wait);
    // A successful open is closed at once, or its own lock would get in the way of the next
    // attempt.
    if (file.handle != INVALID_HANDLE_VALUE) CloseImageFile(api, file.handle);
    return file.error;
  };
  {
    // Readers share the image.
    auto reader = ImageFileDevice::Open(path_, true);
    ASSERT_TRUE(reader.device) << reader.error;
    EXPECT_EQ(try_open(true), 0);
    EXPECT_EQ(waits, 0);
    // A writer waits, then gives up with EWOULDBLOCK.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(try_open(false), EWOULDBLOCK);
    // Allows 10 ms less than the timeout of 150 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(140));
    EXPECT_EQ(waits, 1);
  }
  {
    // A writer keeps out readers and writers; its data stay readable to
    // other programs, which the lock does not concern (Wine would not
    // enforce a lock over the data either; Windows would).
    auto writer = ImageFileDevice::Open(path_, false);
    ASSERT_TRUE(writer.device) << writer.error;
    EXPECT_EQ(try_open(true), EWOULDBLOCK);
    EXPECT_EQ(try_open(false), EWOULDBLOCK);
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(ReadFile(path_), contents_);
    // No wait at all with a timeout of 0.
    OpenedImageFile now = OpenImageFile(api, path_, true, milliseconds(0), count_wait);
    EXPECT_EQ(now.error, EWOULDBLOCK);
    EXPECT_EQ(waits, 3);
  }
  // Released with the device.
  EXPECT_EQ(try_open(false), 0);

  // A waiting open gets the lock as soon as the holder lets it go.
  auto holder = ImageFileDevice::Open(path_, false);
  ASSERT_TRUE(holder.device);
  // Lets go after 200 ms, well within the 5000 ms that the open below may wait. The thread uses
  // holder by reference and must be joined before the test can return, which is why join() comes
  // ahead of the ASSERT.
  std::thread release([&] {
    std::this_thread::sleep_for(milliseconds(200));
    holder.device.reset();
  });
  OpenedImageFile waited =
      OpenImageFile(api, path_, false, milliseconds(5000), count_wait);
  release.join();
  EXPECT_EQ(waited.error, 0);
  ASSERT_NE(waited.handle, INVALID_HANDLE_VALUE);
  CloseImageFile(api, waited.handle);
  EXPECT_EQ(waits, 4);
}

// Write access on demand: a reader until AcquireWrite, the writer until
// ReleaseWrite; the lock goes from shared to exclusive through its gate.
TEST_F(ImageFileDeviceWin32Test, WriteAccessOnDemandIsTakenAndGivenBack) {
  const LockWait now{milliseconds(0), {}};
  auto shown = ImageFileDevice::Open(path_, MediumAccess::kOnDemand, now);
  ASSERT_TRUE(shown.device) << shown.error;
  SectorDevice& device = *shown.device;
  auto others = [&](bool read_only) {
    return ImageFileDevice::Open(path_, read_only, now).device != nullptr;
  };
  const uint8_t byte = 0x5A;
  EXPECT_EQ(device.Write(0, &byte, 1).error, EBADF);
  EXPECT_TRUE(others(true));
  EXPECT_FALSE(others(false));
  {
    auto reader = ImageFileDevice::Open(path_, true, now);
    ASSERT_TRUE(reader.device);
    EXPECT_EQ(device.AcquireWrite(now), EWOULDBLOCK);
    EXPECT_FALSE(others(false));  // the shared lock stayed
  }
  ASSERT_EQ(device.AcquireWrite(now), 0);
  EXPECT_EQ(device.Write(0, &byte, 1).bytes, 1u);
  EXPECT_FALSE(others(true));
  device.ReleaseWrite();
  EXPECT_EQ(device.Write(0, &byte, 1).error, EBADF);
  EXPECT_TRUE(others(true));
  EXPECT_FALSE(others(false));
  EXPECT_EQ(ReadFile(path_)[0], byte);
}

// Several Win32 codes may share one errno, such as the two "not found" codes. The choice matters
// to callers: after EACCES or EROFS a read-write open is retried read-only, after EBUSY it is not.
TEST(Win32ApiTest, ErrorsMapToTheErrnoValuesTheAppKnows) {
  struct Case {
    DWORD win32;
    int error;
  };
  const Case cases[] = {
      {ERROR_SUCCESS, 0},
      {ERROR_FILE_NOT_FOUND, ENOENT},
      {ERROR_PATH_NOT_FOUND, ENOENT},
      {ERROR_ACCESS_DENIED, EACCES},
      {ERROR_SHARING_VIOLATION, EBUSY},
      {ERROR_LOCK_VIOLATION, EWOULDBLOCK},
      {ERROR_WRITE_PROTECT, EROFS},
      {ERROR_NOT_READY, ENXIO},
      {ERROR_DISK_FULL, ENOSPC},
      {ERROR_INVALID_PARAMETER, EINVAL},
      {ERROR_CRC, EIO},
      {ERROR_SECTOR_NOT_FOUND, EIO},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrnoFromWin32(c.win32), c.error) << c.win32;
}

TEST(Win32ApiTest, PathsAndNamesConvert) {
  EXPECT_EQ(WidePath("C:\\Gr\xC3\xBC\xC3\x9F"
                     "e.img"),
            std::wstring(L"C:\\Gr\u00FC\u00DFe.img"));
  EXPECT_FALSE(
      WidePath("Gr\xFC\xDF"
               "e.img"));  // Latin-1, not UTF-8
  // A wide path handed over as a C string would end at the NUL, and "a" would be opened in place
  // of the name given.
  EXPECT_FALSE(WidePath(std::string("a\0b", 3)));
  // The way back: U+00C4 becomes two UTF-8 bytes, U+20AC three.
  EXPECT_EQ(Utf8FromWide(L"\u00C4rger \u20AC"), "\xC3\x84rger \xE2\x82\xAC");
}

}  // namespace
}  // namespace sektorix
