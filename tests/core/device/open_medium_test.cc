/*
 * Checks how a path becomes an open medium: which errno each kind of unusable file gives, and when
 * a refused read-write open is tried again read-only. The first test uses real files. The
 * parameterized one replaces the opener with a lambda, so that each errno can be produced without
 * a matching drive or file system.
 */
#include "core/device/open_medium.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

// The error of a drive without a medium (Windows has no ENOMEDIUM).
#ifdef ENOMEDIUM
constexpr int kNoMedium = ENOMEDIUM;
#else
// Stands for a missing medium in the NoMedium case below, where it must not lead to a second
// attempt.
constexpr int kNoMedium = ENXIO;
#endif

TEST(OpenMediumTest, ChoosesTheBackendByFileKind) {
  const std::string dir = TempDir();
  const std::string path = dir + "/medium.img";
  ASSERT_TRUE(WriteFile(path, PatternBytes(4096)));
  OpenedMedium image = OpenMedium(path);
  ASSERT_TRUE(image.device) << image.error;
  EXPECT_FALSE(image.read_only);
  EXPECT_EQ(image.device->Geometry()->media_type, kMediaImageFile);
  image.device.reset();  // its exclusive lock would keep the next open out

  OpenedMedium read_only = OpenMediumReadOnly(path);
  ASSERT_TRUE(read_only.device);
  EXPECT_TRUE(read_only.read_only);
  EXPECT_FALSE(read_only.write_refused);
  EXPECT_TRUE(read_only.device->ReadOnly());

  const std::string special = SpecialFile(dir);
  struct Case {
    std::string path;
    int error;
  };
  // Both ways of opening must agree on the errno for each of these paths.
  for (const Case& c : {Case{dir, EISDIR}, Case{special, EINVAL},
                        Case{dir + "/missing", ENOENT}, Case{"", ENOENT}}) {
    OpenedMedium failed = OpenMedium(c.path);
    EXPECT_FALSE(failed.device) << c.path;
    EXPECT_EQ(failed.error, c.error) << c.path;
    EXPECT_EQ(OpenMediumReadOnly(c.path).error, c.error) << c.path;
  }
}

// One scripted run of the fallback: what the two opens return, then the expected number of calls
// and result. read_only doubles as the expected write_refused, since the fallback sets both
// together.
struct FallbackCase {
  const char* name;
  int first_error;   // 0 = the read-write open succeeds
  int second_error;  // 0 = the read-only open succeeds
  int calls;
  bool device;
  bool read_only;
  int error;
};

class FallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(FallbackTest, RetriesReadOnlyOnlyAfterAWriteRefusal) {
  const FallbackCase& c = GetParam();
  std::vector<bool> modes;
  OpenedMedium result = OpenWithReadOnlyFallback([&](bool read_only) {
    modes.push_back(read_only);
    // The mode asked for picks the scripted error, so a wrong order of attempts shows up in the
    // result as well as in modes.
    int error = read_only ? c.second_error : c.first_error;
    if (error != 0) return OpenResult<SectorDevice>{nullptr, error};
    return OpenResult<SectorDevice>{MakeMemoryDevice(512, read_only), 0};
  });
  // Has to be an ASSERT, because the lines below index into modes.
  ASSERT_EQ(static_cast<int>(modes.size()), c.calls);
  EXPECT_FALSE(modes[0]);
  if (c.calls == 2) {
    EXPECT_TRUE(modes[1]);
  }
  EXPECT_EQ(result.device != nullptr, c.device);
  EXPECT_EQ(result.read_only, c.read_only);
  EXPECT_EQ(result.write_refused, c.read_only);
  EXPECT_EQ(result.error, c.error);
}

// EACCES, EPERM and EROFS lead to a second call. Busy, Missing and NoMedium have a second_error of
// 0, so a read-only open would succeed, yet calls is 1: it must not be tried.
INSTANTIATE_TEST_SUITE_P(
    Errors, FallbackTest,
    ::testing::Values(FallbackCase{"ReadWrite", 0, 0, 1, true, false, 0},
                      FallbackCase{"Eacces", EACCES, 0, 2, true, true, 0},
                      FallbackCase{"Eperm", EPERM, 0, 2, true, true, 0},
                      FallbackCase{"Erofs", EROFS, 0, 2, true, true, 0},
                      FallbackCase{"BothRefused", EACCES, EACCES, 2, false, false,
                                   EACCES},
                      FallbackCase{"Busy", EBUSY, 0, 1, false, false, EBUSY},
                      FallbackCase{"Missing", ENOENT, 0, 1, false, false, ENOENT},
                      FallbackCase{"NoMedium", kNoMedium, 0, 1, false, false, kNoMedium}),
    [](const ::testing::TestParamInfo<FallbackCase>& param_info) {
      // GoogleTest accepts only letters, digits and underscores in these names, and they must be
      // unique.
      return std::string(param_info.param.name);
    });

}  // namespace
}  // namespace sektorix
