// Cost of reading and saving Settings.ini against its size: a load and a
// save of files of short lines of 1 MB and 16 MB, per megabyte, with a plain
// count of the file's line breaks as the floor, all measured in this run.
// Goal: the 16 MB file costs at most 1.3 times per megabyte what the 1 MB
// file does (linear growth; splitting the file once per key grows faster).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/settings.h"

namespace {

using Clock = std::chrono::steady_clock;

// The program's keys at the end, behind a mass of short foreign lines, so
// every lookup has to pass all of them. At most bytes long: 16 MB is the
// largest file the program reads.
std::string File(std::size_t bytes) {
    const std::string keys =
        "[Position]\r\nLeft=10\r\nTop=20\r\n[Model]\r\nLastModel=5\r\n[String]\r\nString=x\r\n";
    std::string file = "[Foreign]\r\n";
    for (std::size_t i = 0;; ++i) {
        const std::string line = "k" + std::to_string(i % 1000) + "=v\r\n";
        if (file.size() + line.size() + keys.size() > bytes) break;
        file += line;
    }
    return file + keys;
}

template <typename Work>
double BestSeconds(int runs, Work work) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

volatile std::size_t sink;

}  // namespace

int main() {
    using namespace korvalen;
    struct Case {
        std::size_t megabytes;
        double loadSave, floor;
    } cases[] = {{1, 0, 0}, {16, 0, 0}};
    for (Case& c : cases) {
        const std::string file = File(c.megabytes << 20);
        const int runs = c.megabytes == 1 ? 15 : 5;
        c.loadSave = BestSeconds(runs, [&] {
            const LoadedSettings loaded = LoadSettings(file, SelectionState{});
            sink = SaveSettings(file, loaded.State, loaded.Place).size();
        });
        c.floor = BestSeconds(
            runs, [&] { sink = static_cast<std::size_t>(std::count(file.begin(), file.end(), '\n')); });
    }
    for (const Case& c : cases) {
        std::printf("%2zu MB: load + save %.2f ms per MB, line count floor %.3f ms per MB, %.1f x floor\n",
                    c.megabytes, 1e3 * c.loadSave / double(c.megabytes), 1e3 * c.floor / double(c.megabytes),
                    c.loadSave / c.floor);
    }
    const double perMb1 = cases[0].loadSave / 1, perMb16 = cases[1].loadSave / 16;
    std::printf("growth: 16 MB costs %.2f times per MB what 1 MB does (goal at most 1.3)\n",
                perMb16 / perMb1);
    return 0;
}
