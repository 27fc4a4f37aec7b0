#include "process.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/win32_windows.h"

namespace korvalen::test {
namespace {

namespace fs = std::filesystem;

using platform::win32::Handle;

fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// A pipe whose write end the child inherits.
void ChildWritePipe(Handle& read, Handle& write) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!CreatePipe(read.Out(), write.Out(), &inherit, 0)) throw std::runtime_error("CreatePipe");
    SetHandleInformation(read.Get(), HANDLE_FLAG_INHERIT, 0);
}

// Moves what the pipe holds now into the text, without waiting for more.
void ReadAvailable(const Handle& pipe, std::string& text) {
    if (!pipe.Valid()) return;
    char buffer[4096];
    DWORD available = 0;
    while (PeekNamedPipe(pipe.Get(), nullptr, 0, nullptr, &available, nullptr) && available > 0) {
        DWORD count = 0;
        if (!ReadFile(pipe.Get(), buffer, std::min<DWORD>(available, sizeof buffer), &count, nullptr) ||
            count == 0)
            return;
        text.append(buffer, count);
    }
}

ProcessResult Run(const std::string& program, const std::wstring& arguments, Output output,
                  const std::string& workingDir) {
    Handle outRead, outWrite, errRead, errWrite, readOnly;
    ChildWritePipe(errRead, errWrite);
    HANDLE childOut = nullptr;
    switch (output) {
        case Output::Pipe:
        case Output::ReaderGone:
            ChildWritePipe(outRead, outWrite);
            childOut = outWrite.Get();
            if (output == Output::ReaderGone) outRead.Close();
            break;
        case Output::Closed:
        case Output::DevFull: break;
        case Output::Handle10001: childOut = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0x10001)); break;
        case Output::ReadOnly: {
            SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
            *readOnly.Out() = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                          OPEN_EXISTING, 0, nullptr);
            childOut = readOnly.Get();
            break;
        }
    }

    const fs::path programPath = PathOf(program);
    std::wstring commandLine = L"\"" + programPath.wstring() + L"\"" + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = childOut;
    startup.hStdError = errWrite.Get();
    PROCESS_INFORMATION process{};
    const std::wstring directory = PathOf(workingDir).wstring();
    // Wine, busy with other tests' processes, now and then loses a child
    // before any of its code has run and reports ERROR_INTERNAL_ERROR; such a
    // start is tried again, since the program under test never saw it.
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(programPath.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                           nullptr, directory.c_str(), &startup, &process)) {
            break;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR || attempt == 5) {
            throw std::runtime_error("CreateProcessW " + program + ": error " + std::to_string(error));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    Handle child(process.hProcess);
    CloseHandle(process.hThread);
    // Only the child holds the write ends now.
    outWrite.Close();
    errWrite.Close();
    readOnly.Close();

    // Read while the program runs and once more when it has ended, not up to
    // the pipes' end: a process it starts may hold the handles it was given
    // long after (under Wine, the desktop process a window start brings up).
    ProcessResult result;
    const ULONGLONG deadline = GetTickCount64() + 60000;
    DWORD wait = WAIT_TIMEOUT;
    do {
        wait = WaitForSingleObject(child.Get(), 2);
        ReadAvailable(outRead, result.Out);
        ReadAvailable(errRead, result.Err);
    } while (wait == WAIT_TIMEOUT && GetTickCount64() < deadline);
    if (wait != WAIT_OBJECT_0) {
        TerminateProcess(child.Get(), 1);
        return result;
    }
    DWORD code = 0;
    GetExitCodeProcess(child.Get(), &code);
    result.Exited = true;
    result.ExitCode = static_cast<int>(code);
    return result;
}

}  // namespace

std::vector<Output> FailingOutputs() {
    return {Output::Closed, Output::Handle10001, Output::ReaderGone, Output::ReadOnly};
}

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args, Output output,
                         const std::string& workingDir) {
    std::wstring arguments;
    for (const auto& arg : args) arguments += L" \"" + PathOf(arg).wstring() + L"\"";
    return Run(program, arguments, output, workingDir);
}

ProcessResult RunWithCommandLine(const std::string& program, const std::wstring& arguments) {
    return Run(program, arguments, Output::Pipe, "/");
}

// Named with Cyrillic letters and a blank, so every run also shows that the
// program finds its folder whatever its name.
PortableFolder::PortableFolder() : folder_("korvalen тест "), dir_(folder_.Dir()) {
    fs::copy_file(KORVALEN_PROGRAM, PathOf(Program()));
}

std::string PortableFolder::Program() const {
    return dir_ + "korvalen.exe";
}

fs::path PortableFolder::Path(const std::string& name) const {
    return PathOf(dir_ + name);
}

void PortableFolder::WriteSettings(const std::string& bytes) const {
    std::ofstream(Path("Settings.ini"), std::ios::binary) << bytes;
}

}  // namespace korvalen::test
