/*
 * Runs the built program in a child process with its standard output set up per Output, and
 * collects what it writes to both streams and how it ended. RunProgram creates the pipes, forks,
 * rewires descriptors in the child and execs; the parent closes its write ends, drains both pipes
 * with Drain, then reaps the child. PortableFolder copies the program into a fresh temporary
 * folder, where settings are written beside it.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "process.h"

namespace korvalen::test {
namespace {

// Polls both read ends together, so neither pipe fills and stalls the child; each end leaves the
// list at end of file or a read error, and twenty silent seconds end the wait.
void Drain(int outFd, int errFd, std::string& out, std::string& err) {
    std::vector<pollfd> fds;
    if (outFd >= 0) fds.push_back({outFd, POLLIN, 0});
    fds.push_back({errFd, POLLIN, 0});
    while (!fds.empty()) {
        if (poll(fds.data(), fds.size(), 20000) <= 0) break;
        for (auto it = fds.begin(); it != fds.end();) {
            if (it->revents == 0) {
                ++it;
                continue;
            }
            char buffer[4096];
            const ssize_t count = read(it->fd, buffer, sizeof buffer);
            if (count <= 0) {
                it = fds.erase(it);
                continue;
            }
            (it->fd == outFd ? out : err).append(buffer, static_cast<std::size_t>(count));
            ++it;
        }
    }
}

}  // namespace

std::vector<Output> FailingOutputs() {
    return {Output::Closed, Output::DevFull, Output::ReaderGone, Output::ReadOnly};
}

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& args, Output output,
                         const std::string& workingDir) {
    int outPipe[2] = {-1, -1};
    int errPipe[2];
    if (pipe(errPipe) != 0) throw std::runtime_error("pipe");
    // ReaderGone closes the read end before the fork, so the child's first write to standard
    // output meets a pipe with no reader.
    if (output == Output::Pipe || output == Output::ReaderGone) {
        if (pipe(outPipe) != 0) throw std::runtime_error("pipe");
        if (output == Output::ReaderGone) {
            close(outPipe[0]);
            outPipe[0] = -1;
        }
    }

    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork");
    if (child == 0) {
        // Ignored signals stay ignored across exec; the program must cope with
        // a broken pipe by itself, not by inheriting the test's setting.
        signal(SIGPIPE, SIG_DFL);
        dup2(errPipe[1], STDERR_FILENO);
        switch (output) {
            case Output::Pipe:
            case Output::ReaderGone: dup2(outPipe[1], STDOUT_FILENO); break;
            case Output::Closed:
            case Output::Handle10001: close(STDOUT_FILENO); break;
            case Output::DevFull: dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO); break;
            case Output::ReadOnly: dup2(open("/dev/null", O_RDONLY), STDOUT_FILENO); break;
        }
        // Exit codes 126 and 127 mark a failure in the child before the program ran.
        if (chdir(workingDir.c_str()) != 0) _exit(126);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(errPipe[1]);
    // The parent's copies of the write ends must go, or Drain would never see end of file.
    if (outPipe[1] >= 0) close(outPipe[1]);

    ProcessResult result;
    Drain(outPipe[0], errPipe[0], result.Out, result.Err);
    if (outPipe[0] >= 0) close(outPipe[0]);
    close(errPipe[0]);

    int status = 0;
    // Reaped only after draining: waiting first could deadlock once the child fills a pipe.
    waitpid(child, &status, 0);
    result.Exited = WIFEXITED(status);
    result.ExitCode = result.Exited ? WEXITSTATUS(status) : -1;
    result.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

PortableFolder::PortableFolder() : folder_("korvalen-test-"), dir_(folder_.Dir()) {
    std::filesystem::copy_file(KORVALEN_PROGRAM, Program());
}

std::string PortableFolder::Program() const {
    return dir_ + "korvalen";
}
std::string PortableFolder::WindowProgram() const {
    return dir_ + KORVALEN_WINDOW_PROGRAM_NAME;
}

std::filesystem::path PortableFolder::Path(const std::string& name) const {
    return dir_ + name;
}

void PortableFolder::WriteSettings(const std::string& bytes) const {
    std::ofstream(dir_ + "Settings.ini", std::ios::binary) << bytes;
}

}  // namespace korvalen::test
