#include "app/console_line.h"

#include <string_view>

#include "core/catalogue.h"
#include "core/cp1251.h"
#include "core/random.h"
#include "core/selection.h"
#include "core/settings.h"
#include "platform/clock_seed.h"
#include "platform/files.h"
#include "platform/program_path.h"
#include "platform/settings_file.h"
#include "platform/standard_output.h"

namespace korvalen {

bool WantsConsoleLine(int argc, const char* const* argv) {
    return argc >= 2 && argv[1] != nullptr && std::string_view(argv[1]) == "A";
}

void RunConsoleMode() {
    try {
        if (!platform::StandardOutputUsable()) return;
        platform::IgnoreBrokenPipe();
        RandomGenerator random(platform::ClockSeed());

        SelectionState state;
        platform::ProfileFile file;
        if (auto dir = platform::ProgramDir()) {
            state.ProgramDir = platform::ResolveFolder(*dir, KORVALEN_FILES_FROM_PROGRAM);
            // The file the window would read, wherever the user's settings are kept.
            file = platform::ReadSettingsFile(state.ProgramDir, platform::SettingsUse::ReadOnly).File;
        }
        // A file that could not be read gives the defaults, silently.
        const bool read = file.Outcome == platform::ProfileFile::Read;
        state = LoadConsoleSettings(read ? std::optional<std::string_view>(file.Bytes) : std::nullopt,
                                    std::move(state));

        // Drawn even when it is not written, like the remap of the window's line.
        const std::int32_t remap = RandomInteger(random, 0, RemapCount - 1);
        const std::int32_t model = RandomInteger(random, 1, ModelCount);
        const std::string line =
            ComposeLine(state.Template, state.RemapEmpty ? std::nullopt : std::optional(remap),
                        state.AngleEmpty ? std::nullopt : std::optional(state.Angle), ModelName(model));
        // A failed write has nowhere to be reported.
        (void)platform::WriteStandardOutput(Utf8ToCp1251(line));
    } catch (...) {
    }
}

}  // namespace korvalen
