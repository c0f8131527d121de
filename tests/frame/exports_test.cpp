// The frame as a loader sees it.
#include <gtest/gtest.h>
#include <qels.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace qels::test {
namespace {

// In strict strcmp order, which the tests below rely on: the position of a name is also that of
// its table entry and, on Windows, its ordinal less one.
constexpr const char* kNames[] = {
#include "export_names.inc"
};

const Qel8u* exported(const char* name) {
#ifdef _WIN32
  return reinterpret_cast<const Qel8u*>(GetProcAddress(GetModuleHandleA("qelst3.dll"), name));
#else
  return static_cast<const Qel8u*>(dlsym(RTLD_DEFAULT, name));
#endif
}

// The table entry that a stub, `jmp *distance(%rip)`, goes through.
const void* const* entryOf(const char* name) {
  const Qel8u* stub = exported(name);
  // FF 25 is the jump's opcode, and its distance counts from the end of the 6-byte instruction: a
  // stub at 0x1000 with distance 0x200 uses the entry at 0x1206. Anything else gives null.
  if (stub == nullptr || stub[0] != 0xFF || stub[1] != 0x25) return nullptr;
  Qel32s distance;
  std::memcpy(&distance, stub + 2, sizeof distance);
  return reinterpret_cast<const void* const*>(stub + 6 + distance);
}

TEST(Exports, EachHasItsOwnStubAndEntryInNameOrder) {
  ASSERT_NE(entryOf(kNames[0]), nullptr);
  for (std::size_t i = 1; i < std::size(kNames); ++i) {
    ASSERT_LT(std::strcmp(kNames[i - 1], kNames[i]), 0) << kNames[i];
    ASSERT_LT(exported(kNames[i - 1]), exported(kNames[i])) << kNames[i];
    // Entries lie side by side in name order, so name i must use the one i places after the first.
    ASSERT_EQ(entryOf(kNames[i]), entryOf(kNames[0]) + i) << kNames[i];
  }
}

TEST(Exports, EqualWorkSharesAnImplementation) {
  // Equal element size is not enough to share: 16sc, 32f and 32s are all 4 bytes wide, yet 32s has
  // an implementation apart.
  EXPECT_EQ(*entryOf("qelsCopy_16sc"), *entryOf("qelsCopy_32f"));
  EXPECT_NE(*entryOf("qelsCopy_16sc"), *entryOf("qelsCopy_32s"));
  EXPECT_EQ(*entryOf("qelsZero_32fc"), *entryOf("qelsZero_64s"));
  EXPECT_EQ(*entryOf("qelsMalloc_8sc_L"), *entryOf("qelsMalloc_16u_L"));
  EXPECT_NE(*entryOf("qelsSet_64s"), *entryOf("qelsSet_64f"));
}

TEST(Exports, AreComplete) {
  std::set<const void*> implementations;
  for (const char* name : kNames) implementations.insert(*entryOf(name));
  EXPECT_EQ(std::size(kNames), 1471U);
#ifdef _WIN32
  // 44 names fewer than 1471, one more than elsewhere, because qelsSet_32fc and qelsSet_32sc share
  // an implementation on Windows.
  EXPECT_EQ(implementations.size(), 1427U);
#else
  EXPECT_EQ(implementations.size(), 1428U);  // qelsSet_32sc has its own: see shared_bodies.cmake
#endif
}

TEST(Version, TextsAgreeWithTheNumbers) {
  const QelsVersionInfo* info = qelsGetLibVersion();
  EXPECT_EQ(info, qelsGetLibVersion());
  EXPECT_EQ(info->major, 2021);
  EXPECT_EQ(std::memcmp(info->targetCode, "t3\0\0", 4), 0);
  EXPECT_STREQ(info->buildDate, "Apr 25 2024");
  char text[64];
  std::snprintf(text, sizeof text, "%d.%d.%d (r0x%08x)", info->major, info->minor, info->update,
                info->build);
  EXPECT_STREQ(info->version, text);
  EXPECT_EQ(info->name, "qelSP SSE3 (" + std::string(info->targetCode) + ")");
}

#ifdef _WIN32

TEST(Exports, OrdinalsCountTheSortedNames) {
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    // MAKEINTRESOURCEA passes a number where a name is expected, and GetProcAddress then looks up
    // by ordinal; ordinals start at 1 here.
    ASSERT_EQ(exported(MAKEINTRESOURCEA(i + 1)), exported(kNames[i])) << kNames[i];
  }
  EXPECT_EQ(exported(MAKEINTRESOURCEA(std::size(kNames) + 1)), nullptr);
  EXPECT_EQ(*entryOf("qelsSet_32fc"), *entryOf("qelsSet_32sc"));
}

TEST(Version, ResourceAgreesWithTheRecord) {
  std::vector<char> resource(GetFileVersionInfoSizeA("qelst3.dll", nullptr));
  ASSERT_TRUE(GetFileVersionInfoA("qelst3.dll", 0, resource.size(), resource.data()));
  const auto query = [&](const char* path) {
    void* value = nullptr;
    UINT size = 0;
    EXPECT_TRUE(VerQueryValueA(resource.data(), path, &value, &size)) << path;
    return value;
  };
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(query("\\"));
  ASSERT_NE(fixed, nullptr);
  // The major version sits in the high 16 bits and the minor in the low.
  EXPECT_EQ(fixed->dwFileVersionMS, 2021U << 16 | 12);
  EXPECT_EQ(fixed->dwProductVersionLS, 1087U);
  // 0x40004 is the code for Windows NT with the 32-bit API, and the 2 below is that for a DLL.
  EXPECT_EQ(fixed->dwFileOS, 0x40004U);
  EXPECT_EQ(fixed->dwFileType, 2U);
  EXPECT_STREQ(static_cast<const char*>(query("\\StringFileInfo\\040904B0\\ProductVersion")),
               qelsGetLibVersion()->version);
  // Language 0x0409 and code page 0x04B0, each low byte first, the pair that names the string
  // block above.
  EXPECT_EQ(std::memcmp(query("\\VarFileInfo\\Translation"), "\x09\x04\xB0\x04", 4), 0);
}

#endif

}  // namespace
}  // namespace qels::test
