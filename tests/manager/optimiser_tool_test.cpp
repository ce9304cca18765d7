#include "manager/about/optimiser_tool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "manager/about/optimiser_program.h"
#include "platform/file_ops.h"
#include "platform/replacing_write.h"
#include "support/recording_processes.h"
#include "support/recording_shell.h"
#include "support/temp_folder.h"

namespace hangar {
namespace {

struct OptimiserToolTest : ::testing::Test {
  std::string ProgramPath() const { return run.ansi() + "\\wot.exe"; }

  testing::TempFolder run;
  testing::RecordingShell shell;
  testing::RecordingProcesses processes;
  OptimiserTool tool{shell, processes, run.ansi()};
};

std::uint32_t Little32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  }
  return value;
}

// A 64-bit Windows program with a window of its own, not a console program.
TEST_F(OptimiserToolTest, CarriesAWindowsProgramWithAWindow) {
  const std::string program = OptimiserProgram();
  ASSERT_GT(program.size(), 0x200u);
  EXPECT_EQ(program.substr(0, 2), "MZ");
  const std::size_t header = Little32(program, 0x3C);
  ASSERT_LT(header + 0x60, program.size());
  EXPECT_EQ(program.substr(header, 4), std::string("PE\0\0", 4));
  EXPECT_EQ(Little32(program, header + 4) & 0xFFFF, 0x8664u);  // x86-64
  // The subsystem field of the optional header: 2 is a program with windows.
  EXPECT_EQ(Little32(program, header + 0x5C) & 0xFFFF, 2u);
}

// Opened as a Windows program of ours, which Wine runs in Chinese.
TEST_F(OptimiserToolTest, StartWritesTheProgramWhenMissingAndOpensIt) {
  tool.StartOptimiserTool();
  EXPECT_EQ(ReadWholeFile(ProgramPath()), OptimiserProgram());
  EXPECT_EQ(shell.windows_programs, std::vector<std::string>{ProgramPath()});
}

// A program that the user put there is started in place of the tool, each time.
TEST_F(OptimiserToolTest, StartKeepsAnExistingFileAndOpensItAgain) {
  ASSERT_TRUE(WriteFileReplacing(ProgramPath(), "MZ other program"));
  tool.StartOptimiserTool();
  tool.StartOptimiserTool();
  EXPECT_EQ(ReadWholeFile(ProgramPath()), std::optional<std::string>("MZ other program"));
  EXPECT_EQ(shell.opened, (std::vector<std::string>{ProgramPath(), ProgramPath()}));
}

TEST_F(OptimiserToolTest, StartLeavesAFolderOfThatNameAlone) {
  ASSERT_TRUE(CreateFolder(ProgramPath()));
  tool.StartOptimiserTool();
  EXPECT_TRUE(IsFolder(ProgramPath()));
  EXPECT_EQ(shell.opened, std::vector<std::string>{ProgramPath()});
}

// A folder that cannot be written is not reported; the shell is asked all the same.
TEST_F(OptimiserToolTest, StartInAFolderThatCannotBeWrittenStillOpens) {
  OptimiserTool elsewhere(shell, processes, run.ansi() + "\\missing");
  elsewhere.StartOptimiserTool();
  EXPECT_FALSE(PathExists(run.ansi() + "\\missing"));
  EXPECT_EQ(shell.opened, std::vector<std::string>{run.ansi() + "\\missing\\wot.exe"});
}

// Only the program file that the tool wrote: a wot.exe in another folder is not ours.
TEST_F(OptimiserToolTest, EndAsksForTheProcessOfTheProgramItWrote) {
  tool.EndOptimiserTool();
  EXPECT_EQ(processes.ended, std::vector<std::string>{ProgramPath()});
  EXPECT_TRUE(shell.opened.empty());
}

}  // namespace
}  // namespace hangar
