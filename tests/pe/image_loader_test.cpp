/*
 * Maps small test libraries, and images damaged or built byte by byte, through ImageLoader and
 * checks what is then mapped, exported, protected and released. FakeImports stands between the
 * loader and the system: it hands out function addresses and counts holds and releases, so a test
 * can see what the loader asked for. Code inside a mapped library is called through Export, which
 * turns an address found by name into a function pointer. ImageEdit damages a real library and
 * CraftedImage builds one whose stated size far exceeds its bytes; the refusal tests then expect
 * no base address to remain.
 */
#include "pe/image_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pe/page_access_at.h"
#include "pe/pe_headers.h"
#include "pe/windows_calls.h"
#include "support/test_image.h"

namespace hangar {
namespace {

using testing::TestImage;

using IntFunction = int(HANGAR_WINAPI*)(int);
using CountFunction = int(HANGAR_WINAPI*)();
using CounterSetter = void(HANGAR_WINAPI*)(int*);
using ProcessIdFunction = unsigned long(HANGAR_WINAPI*)();

// Stand-ins for the functions the test libraries import, called from their code.
std::vector<std::string> environment_writes;
unsigned long HANGAR_WINAPI FakeProcessId() { return 4242; }
int HANGAR_WINAPI FakeTriple(int value) { return 3 * value + 1; }
// Records the call in a global, since a plain function pointer carries no object to record it in.
// A nonzero result means success, as with the Windows function.
int HANGAR_WINAPI FakeSetEnvironment(const char* name, const char* value) {
  environment_writes.push_back(std::string(name) + "=" + value);
  return 1;
}

// Serves KERNEL32.dll and host.dll; counts the holds on them and what is asked of them.
class FakeImports : public ImportResolver {
 public:
  // The handle is the address of the stored name. Holding the same library twice gives two handles
  // and counts twice; a library not served gives null and is not counted.
  Library Hold(std::string_view library) override {
    if (library != "KERNEL32.dll" && library != "host.dll") return nullptr;
    ++holds;
    return &libraries_.emplace_back(library);
  }
  std::uintptr_t ByName(Library library, std::string_view function) override {
    const std::string& name = NameOf(library);
    asked.push_back(name + "!" + std::string(function));
    if (name != "KERNEL32.dll") return 0;
    if (function == "GetCurrentProcessId" && serve_process_id) {
      return reinterpret_cast<std::uintptr_t>(&FakeProcessId);
    }
    if (function == "SetEnvironmentVariableA") {
      return reinterpret_cast<std::uintptr_t>(&FakeSetEnvironment);
    }
    return 0;
  }
  std::uintptr_t ByOrdinal(Library library, std::uint16_t ordinal) override {
    const std::string& name = NameOf(library);
    asked.push_back(name + "#" + std::to_string(ordinal));
    if (name != "host.dll" || ordinal != 5) return 0;
    return reinterpret_cast<std::uintptr_t>(&FakeTriple);
  }
  void LetGo(Library library) override {
    NameOf(library);
    ++let_go;
  }

  bool serve_process_id = true;
  std::vector<std::string> asked;
  int holds = 0;
  int let_go = 0;

 private:
  const std::string& NameOf(Library library) const {
    for (const std::string& name : libraries_) {
      if (&name == library) return name;
    }
    ADD_FAILURE() << "a library that was never held";
    return libraries_.front();
  }

  // A deque, because emplace_back leaves the addresses of earlier elements valid; in a vector,
  // growth would move the names and break handles already given out.
  std::deque<std::string> libraries_;
};

// An unknown name gives address 0, so call the result only when the export is known to exist.
// Nothing checks that Function matches the library's signature.
template <typename Function>
Function Export(const ImageLoader& loader, std::string_view name) {
  return reinterpret_cast<Function>(loader.FindExport(name));
}

class ImageLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { environment_writes.clear(); }

  FakeImports imports_;
  ImageLoader loader_{imports_};
};

TEST_F(ImageLoaderTest, MapsALibraryAndCallsItsExportsByNameAndOrdinal) {
  ASSERT_TRUE(loader_.MapLibraryImage(TestImage("plain.dll")));
  EXPECT_NE(loader_.BaseAddress(), 0u);
  EXPECT_GT(loader_.EntryPoint(), loader_.BaseAddress());
  EXPECT_EQ(Export<CountFunction>(loader_, "AttachCount")(), 1);
  EXPECT_EQ(Export<IntFunction>(loader_, "Twice")(21), 42);
  // The library numbers its exports from 7.
  EXPECT_EQ(loader_.FindExport("7"), loader_.FindExport("Twice"));
  EXPECT_EQ(loader_.FindExport("10"), loader_.FindExport("NextCount"));
}

TEST_F(ImageLoaderTest, FindsNothingForNamesItDoesNotExport) {
  ASSERT_TRUE(loader_.MapLibraryImage(TestImage("plain.dll")));
  // Lookups are exact: case and trailing blanks count. 6 and 11 lie just outside the ordinals 7 to
  // 10, and 99999999999 does not fit in 32 bits, so a number that wrapped around could hit a wrong
  // export.
  for (const char* name : {"twice", "Twice ", "Missing", "", "6", "11", "0", "99999999999"}) {
    EXPECT_EQ(loader_.FindExport(name), 0u) << name;
  }
}

TEST_F(ImageLoaderTest, RelocatesAnImageWhosePreferredBaseIsTaken) {
  FakeImports other_imports;
  ImageLoader other(other_imports);
  ASSERT_TRUE(loader_.MapLibraryImage(TestImage("plain.dll")));
  ASSERT_TRUE(other.MapLibraryImage(TestImage("plain.dll")));
  // Both images are mapped at the same time, so the second cannot have the first one's base; at
  // equal bases the counts below would prove nothing about relocation.
  ASSERT_NE(other.BaseAddress(), loader_.BaseAddress());
  // NextCount goes through a pointer that the linker wrote for the preferred base: each copy
  // counts in its own data only when the pointer was moved with it.
  EXPECT_EQ(Export<CountFunction>(loader_, "NextCount")(), 42);
  EXPECT_EQ(Export<CountFunction>(loader_, "NextCount")(), 43);
  // If the second copy counted in the first one's data, this would be 44.
  EXPECT_EQ(Export<CountFunction>(other, "NextCount")(), 42);
}

TEST_F(ImageLoaderTest, UnmapDetachesAndForgetsTheImage) {
  int detaches = 0;
  ASSERT_TRUE(loader_.MapLibraryImage(TestImage("plain.dll")));
  // The library counts through this address when it is detached, so the variable has to outlive
  // the image.
  Export<CounterSetter>(loader_, "SetDetachCounter")(&detaches);
  EXPECT_TRUE(loader_.UnmapLibraryImage());
  EXPECT_EQ(detaches, 1);
  EXPECT_EQ(loader_.BaseAddress(), 0u);
  EXPECT_EQ(loader_.EntryPoint(), 0u);
  EXPECT_EQ(loader_.FindExport("Twice"), 0u);
  // With nothing mapped, unmapping succeeds and does not run the detach code a second time.
  EXPECT_TRUE(loader_.UnmapLibraryImage());
  EXPECT_EQ(detaches, 1);
}

TEST_F(ImageLoaderTest, ASecondMapReleasesTheFirstImage) {
  int detaches = 0;
  ASSERT_TRUE(loader_.MapLibraryImage(TestImage("plain.dll")));
  Export<CounterSetter>(loader_, "SetDetachCounter")(&detaches);
  ASSERT_TRUE(loader_.MapLibraryImage(TestImage("plain.dll")));
  EXPECT_EQ(detaches, 1);
  EXPECT_EQ(Export<CountFunction>(loader_, "AttachCount")(), 1);

  Export<CounterSetter>(loader_, "SetDetachCounter")(&detaches);
  // Ten bytes cannot hold the headers, yet the earlier image is gone afterwards: a refused map
  // also releases what was mapped before it.
  EXPECT_FALSE(loader_.MapLibraryImage(std::vector<std::uint8_t>(10, 0)));
  EXPECT_EQ(detaches, 2);
  EXPECT_EQ(loader_.BaseAddress(), 0u);
}

TEST_F(ImageLoaderTest, ResolvesImportsByNameAndByOrdinal) {
  ASSERT_TRUE(loader_.MapLibraryImage(TestImage("importing.dll")));
  EXPECT_EQ(Export<ProcessIdFunction>(loader_, "ProcessId")(), 4242u);
  EXPECT_EQ(Export<IntFunction>(loader_, "TripleThroughHost")(5), 16);
  EXPECT_THAT(imports_.asked,
              ::testing::UnorderedElementsAre("host.dll#5", "KERNEL32.dll!GetCurrentProcessId"));
  EXPECT_EQ(imports_.holds, 2);
  // The holds last as long as the image, whose code calls into those libraries; unmapping gives
  // both back.
  EXPECT_EQ(imports_.let_go, 0);
  loader_.UnmapLibraryImage();
  EXPECT_EQ(imports_.let_go, 2);
}

TEST_F(ImageLoaderTest, AnUnresolvedImportLeavesNothingMapped) {
  imports_.serve_process_id = false;
  EXPECT_FALSE(loader_.MapLibraryImage(TestImage("importing.dll")));
  EXPECT_EQ(loader_.BaseAddress(), 0u);
  EXPECT_EQ(loader_.FindExport("ProcessId"), 0u);
  // Without a hold the comparison below would pass as 0 equal to 0.
  EXPECT_GT(imports_.holds, 0);
  EXPECT_EQ(imports_.let_go, imports_.holds);
}

// Code can run and not be written, data can be written and not run, the headers only read.
TEST_F(ImageLoaderTest, EachSectionGetsTheAccessItsFlagsAskFor) {
  const std::vector<std::uint8_t> bytes = TestImage("importing.dll");
  // The expected access comes from the section flags in the file, the actual access from the
  // system, so the loader is not asked about its own result.
  const std::optional<PeHeaders> headers = ReadPeHeaders(bytes);
  ASSERT_TRUE(headers);
  ASSERT_TRUE(loader_.MapLibraryImage(bytes));
  EXPECT_EQ(testing::PageAccessAt(loader_.BaseAddress()), PageAccess{.read = true});
  int code_sections = 0;
  for (const PeSection& section : headers->sections) {
    const PageAccess asked{.read = true,
                           .write = (section.characteristics & kSectionWrites) != 0,
                           .execute = (section.characteristics & kSectionExecutes) != 0};
    code_sections += asked.execute ? 1 : 0;
    EXPECT_FALSE(asked.write && asked.execute);
    EXPECT_EQ(testing::PageAccessAt(loader_.BaseAddress() + section.virtual_address), asked)
        << std::hex << section.virtual_address;
  }
  EXPECT_GT(code_sections, 0);
}

TEST_F(ImageLoaderTest, AnEntryPointThatRefusesIsDetachedAndReleased) {
  EXPECT_FALSE(loader_.MapLibraryImage(TestImage("refusing.dll")));
  // The library's own data is gone after release, so it reports through the imported
  // SetEnvironmentVariableA, whose fake writes here. A single entry also shows that detach ran
  // once.
  EXPECT_EQ(environment_writes, std::vector<std::string>{"IMAGE_LOADER_REFUSED=detached"});
  EXPECT_EQ(loader_.BaseAddress(), 0u);
  EXPECT_EQ(loader_.EntryPoint(), 0u);
}

// Edits of plain.dll at places that the test finds with its own reading of the headers.
class ImageEdit {
 public:
  ImageEdit() : bytes_(TestImage("plain.dll")) {}

  std::uint32_t U32(std::size_t at) const {
    std::uint32_t value;
    std::memcpy(&value, &bytes_[at], 4);
    return value;
  }
  void Put16(std::size_t at, std::uint16_t value) { std::memcpy(&bytes_[at], &value, 2); }
  void Put32(std::size_t at, std::uint32_t value) { std::memcpy(&bytes_[at], &value, 4); }
  void Put64(std::size_t at, std::uint64_t value) { std::memcpy(&bytes_[at], &value, 8); }

  std::size_t Pe() const { return U32(0x3C); }
  std::size_t Optional() const { return Pe() + 24; }
  // In the 64-bit form the directory table starts 112 bytes into the optional header, with 8 bytes
  // an entry, address then size. Directory(5), the relocations, is at 112 + 40 = 152.
  std::size_t Directory(int index) const { return Optional() + 112 + 8 * index; }
  std::size_t Sections() const {
    std::uint16_t optional_size;
    std::memcpy(&optional_size, &bytes_[Pe() + 20], 2);
    return Optional() + optional_size;
  }
  // The file offset of an image address.
  std::size_t FileOffset(std::uint32_t rva) const {
    // Finds the section whose file bytes hold the address and swaps its start in memory for its
    // start in the file. With a section at 0x1000 stored from 0x400, address 0x1010 becomes 0x410.
    // Memory past the stored size has no file offset and fails the test.
    std::uint16_t count;
    std::memcpy(&count, &bytes_[Pe() + 6], 2);
    for (std::size_t index = 0; index < count; ++index) {
      const std::size_t section = Sections() + 40 * index;
      const std::uint32_t start = U32(section + 12);
      if (rva >= start && rva < start + U32(section + 16)) return rva - start + U32(section + 20);
    }
    ADD_FAILURE() << "no section holds " << rva;
    return 0;
  }
  // Makes the image want a base that it never gets, so that its relocations are applied.
  void NeverAtPreferredBase() { Put64(Optional() + 24, 0); }

  std::vector<std::uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

struct BrokenImage {
  const char* what;
  std::function<void(ImageEdit&)> edit;
};

class BrokenImageTest : public ImageLoaderTest,
                        public ::testing::WithParamInterface<BrokenImage> {};

TEST_P(BrokenImageTest, IsRefusedAndLeavesNothingMapped) {
  ImageEdit image;
  GetParam().edit(image);
  EXPECT_FALSE(loader_.MapLibraryImage(image.bytes()));
  EXPECT_EQ(loader_.BaseAddress(), 0u);
  EXPECT_TRUE(environment_writes.empty());
}

constexpr std::uint32_t kFar = 0x7FFFFFF0;

// Each entry starts from the whole library and breaks one thing in it. Among the plain numbers,
// 0x2000 marks a DLL but lacks the executable bit, 0x014C is the 32-bit x86 machine, and 0x0107 is
// neither 0x10B nor 0x20B, the two forms of optional header.
INSTANTIATE_TEST_SUITE_P(
    Malformed, BrokenImageTest,
    ::testing::Values(
        BrokenImage{"shorter than 64 bytes", [](ImageEdit& i) { i.bytes().resize(63); }},
        BrokenImage{"no MZ", [](ImageEdit& i) { i.bytes()[0] = 'X'; }},
        BrokenImage{"PE header outside the data", [](ImageEdit& i) { i.Put32(0x3C, kFar); }},
        BrokenImage{"PE header cut off", [](ImageEdit& i) { i.bytes().resize(i.Pe() + 10); }},
        BrokenImage{"no PE signature", [](ImageEdit& i) { i.bytes()[i.Pe() + 1] = 'F'; }},
        BrokenImage{"not an executable image", [](ImageEdit& i) { i.Put16(i.Pe() + 22, 0x2000); }},
        BrokenImage{"section table outside the data",
                    [](ImageEdit& i) { i.Put16(i.Pe() + 6, 0xFFFF); }},
        BrokenImage{"optional header of neither form",
                    [](ImageEdit& i) { i.Put16(i.Optional(), 0x0107); }},
        BrokenImage{"section alignment 0", [](ImageEdit& i) { i.Put32(i.Optional() + 32, 0); }},
        BrokenImage{"image of another machine", [](ImageEdit& i) { i.Put16(i.Pe() + 4, 0x014C); }},
        BrokenImage{"section data outside the file",
                    [](ImageEdit& i) { i.Put32(i.Sections() + 20, kFar); }},
        BrokenImage{"section data longer than the file",
                    [](ImageEdit& i) { i.Put32(i.Sections() + 16, kFar); }},
        BrokenImage{"entry point outside the image",
                    [](ImageEdit& i) { i.Put32(i.Optional() + 16, kFar); }},
        BrokenImage{"relocation directory outside the image",
                    [](ImageEdit& i) {
                      // Relocations matter only when the image moves; at its preferred base the
                      // broken directory could go unread and the image be accepted.
                      i.NeverAtPreferredBase();
                      i.Put32(i.Directory(5), kFar);
                    }},
        BrokenImage{"relocation block shorter than its header",
                    [](ImageEdit& i) {
                      i.NeverAtPreferredBase();
                      // A block opens with its page address and, 4 bytes in, its own size, header
                      // included. A size of 4 is less than that 8-byte header.
                      i.Put32(i.FileOffset(i.U32(i.Directory(5))) + 4, 4);
                    }},
        BrokenImage{"relocation block longer than its directory",
                    [](ImageEdit& i) {
                      i.NeverAtPreferredBase();
                      i.Put32(i.FileOffset(i.U32(i.Directory(5))) + 4, 0x10000);
                    }},
        BrokenImage{"relocated place outside the image",
                    [](ImageEdit& i) {
                      i.NeverAtPreferredBase();
                      i.Put32(i.FileOffset(i.U32(i.Directory(5))), kFar);
                    }},
        BrokenImage{"import directory outside the image",
                    [](ImageEdit& i) {
                      i.Put32(i.Directory(1), kFar);
                      // One descriptor's length, so the directory is not passed over as empty.
                      i.Put32(i.Directory(1) + 4, 20);
                    }}),
    [](const ::testing::TestParamInfo<BrokenImage>& info) {
      std::string name = info.param.what;
      for (char& c : name) {
        if (c == ' ') c = '_';
      }
      return name;
    });

TEST_F(ImageLoaderTest, ImportNamesAndTablesOutsideTheImageAreRefused) {
  const std::vector<std::uint8_t> original = TestImage("importing.dll");
  ImageEdit probe;
  // importing.dll's first descriptor: lookup table, name, address table.
  for (const std::size_t field : {0u, 12u, 16u}) {
    ImageEdit image;
    // Replaces plain.dll's bytes before the headers are read, so the offsets below belong to
    // importing.dll.
    image.bytes() = original;
    const std::size_t descriptor = image.FileOffset(image.U32(image.Directory(1)));
    image.Put32(descriptor + field, kFar);
    EXPECT_FALSE(loader_.MapLibraryImage(image.bytes())) << field;
    EXPECT_EQ(loader_.BaseAddress(), 0u);
  }
}

TEST_F(ImageLoaderTest, ABrokenExportDirectoryFindsNothing) {
  const auto export_field = [](ImageEdit& image, std::size_t field) {
    return image.FileOffset(image.U32(image.Directory(0))) + field;
  };
  // Names, name ordinals and addresses far outside; an ordinal index past the addresses; more
  // names than the image has room for, of which the table's first ones are the real ones.
  for (const std::size_t field : {32u, 36u, 28u, 24u}) {
    ImageEdit image;
    image.Put32(export_field(image, field), kFar);
    // Mapping still succeeds: broken exports make lookups fail, not the load.
    ASSERT_TRUE(loader_.MapLibraryImage(image.bytes()));
    EXPECT_EQ(loader_.FindExport("Twice"), 0u) << field;
  }
  ImageEdit directory_outside;
  directory_outside.Put32(directory_outside.Directory(0), kFar);
  ASSERT_TRUE(loader_.MapLibraryImage(directory_outside.bytes()));
  EXPECT_EQ(loader_.FindExport("Twice"), 0u);
}

// A PE32+ image for this machine made byte by byte, far smaller than the memory it asks for: its
// headers, then one section that maps the rest of the file at kSectionRva. It has no entry point,
// and it wants a base that it never gets, so that its relocations are applied.
class CraftedImage {
 public:
  static constexpr std::uint32_t kSectionRva = 0x1000;

  // Starts from zeros, so only fields with a value are set. The optional header at 0x58 and its
  // 240 bytes put the one section header at 0x148; it ends at 0x170, inside the 0x200 bytes of
  // headers. file_size must be above those 0x200, or the section's size wraps around; a file of
  // 0x400 bytes leaves 0x200 for it.
  CraftedImage(std::size_t file_size, std::uint32_t image_size) : bytes_(file_size, 0) {
    bytes_[0] = 'M';
    bytes_[1] = 'Z';
    Put32(0x3C, kPe);
    Put32(kPe, 0x00004550);
    Put16(kPe + 4, kMachineAmd64);
    Put16(kPe + 6, 1);
    Put16(kPe + 20, kOptionalSize);
    Put16(kPe + 22, 0x0022);  // executable, large addresses
    Put16(kOptional, 0x20B);
    Put32(kOptional + 32, 0x1000);
    Put32(kOptional + 56, image_size);
    Put32(kOptional + 60, kHeadersSize);
    Put32(kOptional + 108, 16);
    const std::size_t section = kOptional + kOptionalSize;
    Put32(section + 8, static_cast<std::uint32_t>(file_size - kHeadersSize));
    Put32(section + 12, kSectionRva);
    Put32(section + 16, static_cast<std::uint32_t>(file_size - kHeadersSize));
    Put32(section + 20, kHeadersSize);
  }

  void SetDirectory(int index, std::uint32_t rva, std::uint32_t size) {
    Put32(kOptional + 112 + 8 * index, rva);
    Put32(kOptional + 112 + 8 * index + 4, size);
  }
  // Values and texts at an address of the image, which the section maps from the file.
  void Put32At(std::uint32_t rva, std::uint32_t value) { Put32(FileOffset(rva), value); }
  void Put64At(std::uint32_t rva, std::uint64_t value) {
    std::memcpy(&bytes_[FileOffset(rva)], &value, 8);
  }
  // Writes no terminator; the zeros already in the file end the text, so nothing may be placed
  // directly behind it.
  void PutTextAt(std::uint32_t rva, std::string_view text) {
    std::memcpy(&bytes_[FileOffset(rva)], text.data(), text.size());
  }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  static constexpr std::size_t kPe = 0x40;
  static constexpr std::size_t kOptional = kPe + 24;
  static constexpr std::uint16_t kOptionalSize = 240;
  static constexpr std::uint32_t kHeadersSize = 0x200;

  // For example, 0x1400 lies at 0x600 in the file. The address has to be inside the section's file
  // bytes, as nothing checks it.
  std::size_t FileOffset(std::uint32_t rva) const { return rva - kSectionRva + kHeadersSize; }
  void Put16(std::size_t at, std::uint16_t value) { std::memcpy(&bytes_[at], &value, 2); }
  void Put32(std::size_t at, std::uint32_t value) { std::memcpy(&bytes_[at], &value, 4); }

  std::vector<std::uint8_t> bytes_;
};

// One block: its page's entries, then padding. Padding beyond the file runs through memory that
// only the image's stated size made, and walking it took as long as that size is large.
TEST_F(ImageLoaderTest, ARelocationDirectoryLargerThanTheFileIsRefused) {
  // The first directory fits in the 0x200 section bytes of the file. The second ends at 0x11000,
  // inside the stated 0x100000 bytes of memory but far past the file, so a check against the image
  // size alone would let it through.
  const struct {
    std::uint32_t directory_size;
    bool mapped;
  } cases[] = {{0x100, true}, {0x10000, false}};
  for (const auto& c : cases) {
    CraftedImage image(0x400, 0x100000);
    image.SetDirectory(kRelocationDirectory, CraftedImage::kSectionRva, c.directory_size);
    image.Put32At(CraftedImage::kSectionRva, CraftedImage::kSectionRva);
    // The block is as long as the directory says, so the two agree and the file's length has to
    // decide. At 0x100 bytes it holds (0x100 - 8) / 2 = 124 entries, all zero, which is padding.
    image.Put32At(CraftedImage::kSectionRva + 4, c.directory_size);
    EXPECT_EQ(loader_.MapLibraryImage(image.bytes()), c.mapped) << c.directory_size;
    EXPECT_EQ(loader_.BaseAddress() != 0, c.mapped) << c.directory_size;
  }
}

// Libraries that share one table of a hundred names. Resolving the table once for each asked the
// resolver for more imports than the file has bytes for.
TEST_F(ImageLoaderTest, ImportTablesThatShareTheirBytesAreRefusedEarly) {
  // The tables must not overlap: 40 descriptors of 20 bytes end at 0x1320, below the library name,
  // and 100 lookup entries of 8 bytes end at 0x1820, before the section's file bytes stop at
  // 0x1E00. The address table at 0x3000 exists only in memory, inside the image's 0x10000 bytes.
  constexpr std::uint32_t kDescriptors = CraftedImage::kSectionRva;
  constexpr std::uint32_t kLibrary = 0x1400;
  constexpr std::uint32_t kHintAndName = 0x1420;
  constexpr std::uint32_t kLookup = 0x1500;
  constexpr std::uint32_t kAddresses = 0x3000;
  constexpr std::uint32_t kNames = 100;
  for (const std::uint32_t libraries : {1u, 40u}) {
    CraftedImage image(0x1000, 0x10000);
    // The size covers one descriptor in both rounds, although 40 may be written; the zeros behind
    // the last one end the list.
    image.SetDirectory(kImportDirectory, kDescriptors, 20);
    for (std::uint32_t library = 0; library < libraries; ++library) {
      const std::uint32_t descriptor = kDescriptors + 20 * library;
      image.Put32At(descriptor, kLookup);
      image.Put32At(descriptor + 12, kLibrary);
      image.Put32At(descriptor + 16, kAddresses);
    }
    image.PutTextAt(kLibrary, "KERNEL32.dll");
    image.PutTextAt(kHintAndName + 2, "SetEnvironmentVariableA");
    for (std::uint32_t entry = 0; entry < kNames; ++entry) {
      // All 100 entries name the same function. The top bit is clear, which means import by name,
      // and the zero entry behind them ends the table.
      image.Put64At(kLookup + 8 * entry, kHintAndName);
    }
    imports_.asked.clear();

    const bool mapped = loader_.MapLibraryImage(image.bytes());

    if (libraries == 1) {
      EXPECT_TRUE(mapped);
      EXPECT_EQ(imports_.asked.size(), kNames);
    } else {
      EXPECT_FALSE(mapped);
      // Resolving the table once per library would ask 40 * 100 = 4000 times; the file's 4096
      // bytes have room for fewer than 4096 / 8 = 512 entries beside its headers.
      EXPECT_LT(imports_.asked.size(), image.bytes().size() / 8);
      EXPECT_EQ(loader_.BaseAddress(), 0u);
    }
  }
}

TEST_F(ImageLoaderTest, AForwardedExportIsNotTakenForCode) {
  ImageEdit image;
  const std::uint32_t directory = image.U32(image.Directory(0));
  const std::size_t addresses = image.FileOffset(image.U32(image.FileOffset(directory) + 28));
  // Ordinal 7 (Twice) now points into the export directory, where a forwarder's text would be.
  image.Put32(addresses, directory + 4);
  ASSERT_TRUE(loader_.MapLibraryImage(image.bytes()));
  // By the PE format an address inside the export directory is a forwarder's text; returning it
  // would make callers run text as code.
  EXPECT_EQ(loader_.FindExport("Twice"), 0u);
  EXPECT_NE(loader_.FindExport("AttachCount"), 0u);
}

}  // namespace
}  // namespace hangar
