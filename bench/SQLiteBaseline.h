#pragma once
// The yardstick the load benchmarks report beside their own figures: the same delimited file
// imported by the sqlite3 shell into an in-memory database, run as a child process so that
// its CPU time comes from the child's own resource usage. Its peak memory is not taken from
// there: a child forked from a process holding a large project reports that process's
// resident pages as its own peak.
//
// The file's path goes to the child as one argument of its own, never through a shell.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

struct SQLiteBaseline {
    bool fRan = false;
    double fCPUSeconds = 0;  // user and system time of the child
};

// Imports `file` as table p with `sqlite3 :memory: -cmd '.mode csv' '.import FILE p'`; fRan is
// false when the program is missing or fails.
inline SQLiteBaseline MeasureSQLiteImport(const std::filesystem::path& file)
{
    SQLiteBaseline result;
    const std::string import = ".import '" + file.string() + "' p";
    if (file.string().find('\'') != std::string::npos) return result;  // the dot-command quotes it
    const pid_t child = ::fork();
    if (child < 0) return result;
    if (child == 0) {
        // The shell's messages would mix with the benchmark's table.
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) {
            ::dup2(devNull, STDOUT_FILENO);
            ::dup2(devNull, STDERR_FILENO);
        }
        const char* argv[] = {"sqlite3", ":memory:", "-cmd", ".mode csv", import.c_str(), nullptr};
        ::execvp("sqlite3", const_cast<char* const*>(argv));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child) return result;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return result;
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    result.fRan = true;
    result.fCPUSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return result;
}

// The user and system time this process has used so far.
inline double ProcessCPUSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The counters every load case shows: its own CPU seconds per iteration, the import's CPU
// seconds, and how many times the import's CPU time the case took.
inline void ReportBesideSQLite(benchmark::State& state, double cpuSecondsPerIteration,
                               const std::filesystem::path& file)
{
    const SQLiteBaseline baseline = MeasureSQLiteImport(file);
    state.counters["CPU s"] = cpuSecondsPerIteration;
    if (!baseline.fRan) {
        state.SetLabel("sqlite3 did not run");
        return;
    }
    state.counters["sqlite3 CPU s"] = baseline.fCPUSeconds;
    if (baseline.fCPUSeconds > 0) state.counters["x sqlite3"] = cpuSecondsPerIteration / baseline.fCPUSeconds;
}
