// Work that a benchmark measures in a fresh process: the benchmark program
// starts itself again with "--bench-child <name> [argument]", the child runs
// the named task once, before the toolkit starts, and prints the nanoseconds
// the measured part took; the parent reports that as the iteration's time.
// Whole processes (the child's or another program's, start to exit) can be
// timed too, to compare with tools that do the same work.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

namespace benchchild
{
// A task returns the nanoseconds of the part it measures (negative on
// failure).
using Task = long long (*)();

inline std::map<std::string, Task>& Tasks()
{
    static std::map<std::string, Task> tasks;
    return tasks;
}

// The argument given after the task's name ("" when there is none).
inline std::string& Argument()
{
    static std::string argument;
    return argument;
}

// Registers a task at start-up: static const bool r = benchchild::Register(...).
inline bool Register(const char* name, Task task)
{
    Tasks()[name] = task;
    return true;
}

// Nanoseconds taken by f().
template <class F> long long Time(F f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
}

// In a child process (argv[1] is "--bench-child"): runs the task, prints its
// time and returns true; the program then ends with exitCode.
inline bool RunIfChild(int argc, char** argv, int& exitCode)
{
    if (argc < 3 || std::string(argv[1]) != "--bench-child")
        return false;
    if (argc > 3)
        Argument() = argv[3];
    const auto found = Tasks().find(argv[2]);
    const long long ns = (found == Tasks().end()) ? -1 : found->second();
    std::printf("%lld\n", ns);
    exitCode = ns < 0 ? 1 : 0;
    return true;
}

// The shell command that runs the task in a child process; empty when this
// program's own file is unknown.
inline std::string ChildCommand(const char* task, const std::string& argument = std::string())
{
    // This program's own file (popen runs a shell, whose /proc/self differs).
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
        return std::string();
    std::string command = "'" + std::string(self) + "' --bench-child " + task;
    if (!argument.empty())
        command += " '" + argument + "'";
    return command;
}

// One benchmark iteration per run of the shell command, which prints the
// nanoseconds of the part it measures; manual time. Fails the benchmark when
// the command fails or prints no time.
inline void MeasureReportedTimes(benchmark::State& state, const std::string& command)
{
    for (auto _ : state)
    {
        FILE* child = popen(command.c_str(), "r");
        long long ns = -1;
        if (child)
        {
            if (std::fscanf(child, "%lld", &ns) != 1)
                ns = -1;
            if (pclose(child) != 0)
                ns = -1;
        }
        if (ns < 0)
        {
            state.SkipWithError("the child process failed");
            return;
        }
        state.SetIterationTime(static_cast<double>(ns) * 1e-9);
    }
}

// One benchmark iteration per fresh process running the task; manual time.
inline void MeasureInFreshProcesses(benchmark::State& state, const char* task,
                                    const std::string& argument = std::string())
{
    const std::string command = ChildCommand(task, argument);
    if (command.empty())
    {
        state.SkipWithError("the program's own path is unknown");
        return;
    }
    MeasureReportedTimes(state, command);
}

// One benchmark iteration per run of the shell command, timed from its start
// to its exit (manual time); its output is read and dropped. Fails the
// benchmark when the command does not end with status 0.
inline void MeasureWholeProcesses(benchmark::State& state, const std::string& command)
{
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        FILE* child = popen(command.c_str(), "r");
        int status = -1;
        if (child)
        {
            char drop[4096];
            while (std::fread(drop, 1, sizeof drop, child) > 0)
            {
            }
            status = pclose(child);
        }
        const auto end = std::chrono::steady_clock::now();
        if (status != 0)
        {
            state.SkipWithError("the process failed");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}
} // namespace benchchild
