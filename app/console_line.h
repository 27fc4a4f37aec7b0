#pragma once

namespace korvalen {

// Exactly "A", case and all, as the first argument; "a" or "AA" open the
// window, and further arguments are ignored.
bool WantsConsoleLine(int argc, const char* const* argv);

// Prints one random line for scripts and returns. Every failure is silent:
// a script that gets no line must not also get noise.
void RunConsoleMode();

}  // namespace korvalen
