// Parts of tests run in a child process: what the body returns comes back,
// and the child's peak memory is what the body took, in every build (under
// AddressSanitizer too, whose quarantine keeps freed blocks resident).
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
constexpr long MiB = 1024; // in KiB

// A block of the given size in KiB, filled so that every page of it is used.
std::unique_ptr<std::vector<char>> Filled(long kib, char value)
{
    return std::make_unique<std::vector<char>>(static_cast<size_t>(kib) * 1024, value);
}
} // namespace

TEST(ChildProcess, TheBodysReportComesBackAndACrashIsNoExit)
{
    const testenv::ChildOutcome done = testenv::RunInChild([] { return std::string("two\nlines\n"); });
    EXPECT_TRUE(done.exited);
    EXPECT_EQ(done.report, "two\nlines\n");
    const testenv::ChildOutcome thrown =
        testenv::RunInChild([]() -> std::string { throw std::runtime_error("out of the body"); });
    EXPECT_FALSE(thrown.exited);
    EXPECT_EQ(thrown.report, "");
}

TEST(ChildProcess, MemoryTheBodyHoldsAtOnceCountsInItsPeak)
{
    // Three blocks of 32 MiB held together, then freed.
    const testenv::ChildOutcome outcome = testenv::RunInChild([] {
        std::vector<std::unique_ptr<std::vector<char>>> held;
        for (char value = 1; value <= 3; ++value)
            held.push_back(Filled(32 * MiB, value));
        return std::to_string((*held[0])[1] + (*held[1])[2] + (*held[2])[3]);
    });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.report, "6");
    // The resident count also holds pages of the program's files, which a
    // busy system may take back while the body runs (a few dozen KiB were
    // seen): the peak is the blocks' size, less at most a MiB of those.
    EXPECT_GE(outcome.maxResidentKiB - outcome.startResidentKiB, 3 * 32 * MiB - MiB);
    EXPECT_LT(outcome.maxResidentKiB - outcome.startResidentKiB, 4 * 32 * MiB);
}

TEST(ChildProcess, MemoryFreedBeforeMoreIsTakenDoesNotAddUp)
{
    // Half a gigabyte in all, 8 MiB at a time, each block freed before the next.
    const testenv::ChildOutcome outcome = testenv::RunInChild([] {
        int sum = 0;
        for (int i = 0; i < 64; ++i)
            sum += (*Filled(8 * MiB, 1))[static_cast<size_t>(i)];
        return std::to_string(sum);
    });
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.report, "64");
    EXPECT_GE(outcome.maxResidentKiB - outcome.startResidentKiB, 8 * MiB);
    EXPECT_LT(outcome.maxResidentKiB - outcome.startResidentKiB, 4 * 8 * MiB);
}
