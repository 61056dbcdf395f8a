#include "RunBrenner.h"

#include "tests/support/TempFolder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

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
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        if (entry.rfind("BRENNER_BOARD=", 0) != 0)
            env.push_back(entry);
    }
    if (!options.board.empty())
        env.push_back("BRENNER_BOARD=" + options.board);
    env.insert(env.end(), options.env.begin(), options.env.end());
    return env;
}

} // namespace

RunResult RunBrenner(const RunOptions& options)
{
    TempFolder io;
    io.Write("in", options.input);
    std::vector<std::string> env = ChildEnvironment(options);
    std::vector<std::string> args = options.args;
    args.insert(args.begin(), BRENNER_EXE);
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = fork();
    if (pid == 0) {
        Redirect(io.File("in"), 0, O_RDONLY);
        Redirect(io.File("out"), 1, O_WRONLY | O_CREAT | O_TRUNC);
        Redirect(io.File("err"), 2, O_WRONLY | O_CREAT | O_TRUNC);
        if (!options.workDir.empty() && chdir(options.workDir.c_str()) != 0)
            _exit(121);
        execve(argv[0], argv.data(), envp.data());
        _exit(122);
    }
    RunResult result;
    int raw = 0;
    waitpid(pid, &raw, 0);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    result.out = io.Read("out");
    result.err = io.Read("err");
    return result;
}
