#include "RunBrenner.h"

#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

void Redirect(const std::string& path, int fd, int flags)
{
    int file = open(path.c_str(), flags, 0600);
    if (file < 0)
        _exit(120);
    dup2(file, fd);
    close(file);
}

std::vector<std::string> ChildEnvironment(const RunOptions& options)
{
    std::vector<std::string> env;
    // Only what a test names decides the board and the display.
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool settingOfATest = false;
        for (const char* name : {"BRENNER_BOARD=", "BRENNER_PROGRESS=", "COLUMNS="})
            settingOfATest = settingOfATest || entry.rfind(name, 0) == 0;
        if (!settingOfATest)
            env.push_back(entry);
    }
    if (!options.board.empty())
        env.push_back("BRENNER_BOARD=" + options.board);
    env.insert(env.end(), options.env.begin(), options.env.end());
    return env;
}

// The program's argument vector and environment, kept alive for execve.
struct ChildCommand {
    explicit ChildCommand(const RunOptions& options) : args(options.args), env(ChildEnvironment(options))
    {
        args.insert(args.begin(), options.program.empty() ? BRENNER_EXE : options.program);
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
    }

    [[noreturn]] void Exec(const RunOptions& options)
    {
        if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0)
            _exit(121);
        // A program that hangs ends the test with SIGALRM instead of stalling it.
        alarm(120);
        execve(argv[0], argv.data(), envp.data());
        _exit(122);
    }

    std::vector<std::string> args;
    std::vector<std::string> env;
    std::vector<char*> argv, envp;
};

int ExitStatus(pid_t pid)
{
    int raw = 0;
    waitpid(pid, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
}

// Reads up to limit bytes from the pipe, then closes it as "head -c" does.
std::string ReadAndClose(int pipe, size_t limit)
{
    std::string out;
    char buffer[4096];
    for (ssize_t got;
         out.size() < limit && (got = read(pipe, buffer, std::min(sizeof buffer, limit - out.size()))) > 0;)
        out.append(buffer, static_cast<size_t>(got));
    close(pipe);
    return out;
}

} // namespace

RunResult RunBrenner(const RunOptions& options)
{
    TempFolder io;
    io.Write("in", options.input);
    ChildCommand command(options);
    int pipeEnds[2] = {-1, -1};
    if (options.outLimit > 0 && pipe(pipeEnds) != 0)
        return RunResult();
    pid_t pid = fork();
    if (pid == 0) {
        Redirect(io.File("in"), 0, O_RDONLY);
        if (options.outLimit > 0) {
            dup2(pipeEnds[1], 1);
            close(pipeEnds[0]);
            close(pipeEnds[1]);
        } else {
            Redirect(io.File("out"), 1, O_WRONLY | O_CREAT | O_TRUNC);
        }
        if (options.oneLog)
            dup2(1, 2);
        else
            Redirect(io.File("err"), 2, O_WRONLY | O_CREAT | O_TRUNC);
        for (char fd : options.closed)
            close(fd - '0');
        command.Exec(options);
    }
    RunResult result;
    if (options.outLimit > 0) {
        close(pipeEnds[1]);
        result.out = ReadAndClose(pipeEnds[0], options.outLimit);
    }
    result.status = ExitStatus(pid);
    if (options.outLimit == 0)
        result.out = io.Read("out");
    result.err = io.Read("err");
    return result;
}

namespace {

// Starts the program with standard input on a pipe, waits until standard
// output shows the marker, then calls atMarker with the child's id and the
// pipe's writing end.
RunResult RunToMarker(const RunOptions& options, const std::string& marker,
                      const std::function<void(pid_t, int)>& atMarker)
{
    TempFolder io;
    ChildCommand command(options);
    int input[2];
    if (pipe(input) != 0)
        return RunResult{};
    pid_t pid = fork();
    if (pid == 0) {
        dup2(input[0], 0);
        close(input[0]);
        close(input[1]);
        Redirect(io.File("out"), 1, O_WRONLY | O_CREAT | O_TRUNC);
        Redirect(io.File("err"), 2, O_WRONLY | O_CREAT | O_TRUNC);
        command.Exec(options);
    }
    close(input[0]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (io.Read("out").find(marker) == std::string::npos && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    atMarker(pid, input[1]);
    RunResult result;
    result.status = ExitStatus(pid);
    close(input[1]);
    result.out = io.Read("out");
    result.err = io.Read("err");
    return result;
}

} // namespace

RunResult RunAndSignal(const RunOptions& options, const std::string& marker, int signal)
{
    return RunToMarker(options, marker, [signal](pid_t pid, int) { kill(pid, signal); });
}

RunResult RunAndAnswer(const RunOptions& options, const std::string& marker, const std::function<void()>& meanwhile)
{
    return RunToMarker(options, marker, [&meanwhile](pid_t, int input) {
        meanwhile();
        ssize_t written = write(input, "\n", 1);
        (void)written;
    });
}

RunResult RunOnTerminal(const RunOptions& options, const std::string& marker, int signal)
{
    TempFolder io;
    io.Write("in", options.input);
    ChildCommand command(options);
    termios raw{};
    cfmakeraw(&raw);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = options.columns;
    int terminal = -1;
    pid_t pid = forkpty(&terminal, nullptr, &raw, options.columns ? &size : nullptr);
    if (pid == 0) {
        if (!options.input.empty())
            Redirect(io.File("in"), 0, O_RDONLY);
        command.Exec(options);
    }
    RunResult result;
    bool signalled = marker.empty();
    char buffer[4096];
    for (ssize_t got; (got = read(terminal, buffer, sizeof buffer)) > 0;) {
        result.out.append(buffer, static_cast<size_t>(got));
        if (!signalled && result.out.find(marker) != std::string::npos) {
            kill(pid, signal);
            signalled = true;
        }
    }
    close(terminal);
    result.status = ExitStatus(pid);
    return result;
}
