// Times whole process runs of a command and one or more floors, alternating
// them so that load on the shared machine falls on all alike, and prints the
// ratio of the medians against each floor.
//
//   spawn_ratio RUNS -- measured args... -- floor args... [-- floor args...]
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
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
    double cpuMicros;  // user and system time: what load on the machine adds least to
    double peakMiB;
    double pageFaults;  // minor ones: memory the kernel hands the process as it touches it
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
    const auto micros = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec);
    };
    return {std::chrono::duration<double, std::micro>(stop - start).count(),
            micros(usage.ru_utime) + micros(usage.ru_stime), static_cast<double>(usage.ru_maxrss) / 1024.0,
            static_cast<double>(usage.ru_minflt)};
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
        std::fprintf(stderr, "usage: %s RUNS -- measured args... -- floor args... [-- floor args...]\n",
                     argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    // The measured command first, then the floors.
    std::vector<std::vector<char*>> commands;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            commands.emplace_back();
        } else {
            commands.back().push_back(argv[i]);
        }
    }
    if (commands.size() < 2 ||
        std::any_of(commands.begin(), commands.end(), [](auto& c) { return c.empty(); }))
        return 2;
    for (auto& command : commands) command.push_back(nullptr);

    for (int warm = 0; warm < std::min(20, runs); ++warm) {
        for (const auto& command : commands) RunOnce(command);
    }
    std::vector<std::vector<double>> times(commands.size()), cpuTimes(commands.size()),
        peaks(commands.size()), faults(commands.size());
    for (int run = 0; run < runs; ++run) {
        for (std::size_t c = 0; c < commands.size(); ++c) {
            const Run one = RunOnce(commands[c]);
            times[c].push_back(one.micros);
            cpuTimes[c].push_back(one.cpuMicros);
            peaks[c].push_back(one.peakMiB);
            faults[c].push_back(one.pageFaults);
        }
    }
    const double time = Median(times[0]), cpu = Median(cpuTimes[0]), peak = Median(peaks[0]),
                 fault = Median(faults[0]);
    std::printf("runs: %d each, alternating; medians\n", runs);
    std::printf("%s: %.0f us (cpu %.0f us), peak memory %.1f MiB, %.0f page faults\n",
                Label(commands[0]).c_str(), time, cpu, peak, fault);
    for (std::size_t c = 1; c < commands.size(); ++c) {
        const double floorTime = Median(times[c]), floorCpu = Median(cpuTimes[c]),
                     floorPeak = Median(peaks[c]), floorFaults = Median(faults[c]);
        std::printf("floor %s: %.0f us (cpu %.0f us), peak memory %.1f MiB, %.0f page faults\n",
                    Label(commands[c]).c_str(), floorTime, floorCpu, floorPeak, floorFaults);
        std::printf(
            "  time ratio: %.3f, difference: %+.0f us (cpu ratio: %.3f, difference: %+.0f us); "
            "memory difference: %+.1f MiB\n",
            time / floorTime, time - floorTime, cpu / floorCpu, cpu - floorCpu, peak - floorPeak);
    }
    return 0;
}
