// Times whole process runs of two commands, alternating them so that load on
// the shared machine falls on both alike, and prints the ratio of the medians.
//
//   spawn_ratio RUNS -- measured args... -- floor args...
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
    double micros;
    double peakMiB;
};

Run RunOnce(const std::vector<char*>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(2);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const auto stop = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(2);
    }
    return {std::chrono::duration<double, std::micro>(stop - start).count(), usage.ru_maxrss / 1024.0};
}

// The whole command, since the program may be started through another (wine).
std::string Label(const std::vector<char*>& argv) {
    std::string label;
    for (const char* arg : argv) {
        if (arg == nullptr) break;
        if (!label.empty()) label += ' ';
        label += arg;
    }
    return label;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5 || std::strcmp(argv[2], "--") != 0) {
        std::fprintf(stderr, "usage: %s RUNS -- measured args... -- floor args...\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<char*> measured, floor;
    int i = 3;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) measured.push_back(argv[i]);
    for (++i; i < argc; ++i) floor.push_back(argv[i]);
    if (measured.empty() || floor.empty()) return 2;
    measured.push_back(nullptr);
    floor.push_back(nullptr);

    for (int warm = 0; warm < std::min(20, runs); ++warm) RunOnce(measured), RunOnce(floor);
    std::vector<double> measuredTimes, floorTimes, measuredPeaks, floorPeaks;
    for (int run = 0; run < runs; ++run) {
        const Run a = RunOnce(measured), b = RunOnce(floor);
        measuredTimes.push_back(a.micros);
        floorTimes.push_back(b.micros);
        measuredPeaks.push_back(a.peakMiB);
        floorPeaks.push_back(b.peakMiB);
    }
    const double a = Median(measuredTimes), b = Median(floorTimes);
    const double peakA = Median(measuredPeaks), peakB = Median(floorPeaks);
    std::printf("runs: %d each, alternating\n", runs);
    std::printf("median time %s: %.0f us, floor %s: %.0f us\n", Label(measured).c_str(), a, Label(floor).c_str(), b);
    std::printf("time ratio: %.3f\n", a / b);
    std::printf("median peak memory: %.1f MiB, floor: %.1f MiB, difference: %+.1f MiB\n", peakA, peakB,
                peakA - peakB);
    return 0;
}
