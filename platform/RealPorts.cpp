#include "platform/RealPorts.h"

#include "platform/ExitStatus.h"
#include "support/Diag.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <sched.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

#if defined(__i386__) || defined(__x86_64__)
#include <sys/io.h>
#define BRENNER_PORT_IO 1
#else
#define BRENNER_PORT_IO 0
#endif

namespace {

constexpr int64_t kTimerHz = 1193182;
constexpr int64_t kNsPerSecond = 1000000000;

int64_t MonotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * kNsPerSecond + now.tv_nsec;
}

[[noreturn]] void Fail(const std::string& message)
{
    std::fflush(stdout);
    std::fputs(message.c_str(), stderr);
    std::exit(kStatusPlatform);
}

// After the ports are open a run started through sudo goes on as the user,
// so that image files belong to them; the port permission stays.
void DropSudoRoot()
{
    const char* uid = std::getenv("SUDO_UID");
    const char* gid = std::getenv("SUDO_GID");
    if (getuid() != 0 || uid == nullptr || gid == nullptr)
        return;
    if (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(std::strtoul(gid, nullptr, 10))) != 0
        || setuid(static_cast<uid_t>(std::strtoul(uid, nullptr, 10))) != 0)
        Fail(std::string("Rückkehr zum Benutzer SUDO_UID ") + uid + " nicht möglich: " + std::strerror(errno)
             + "\n");
}

int GrantPortBlock(uint16_t from)
{
#if BRENNER_PORT_IO
    if (ioperm(from, 8, 1) != 0)
        return errno;
    DropSudoRoot();
    return 0;
#else
    (void)from;
    return ENOSYS;
#endif
}

std::string TryRealtime()
{
    std::string report = "Echtzeit-Priorität (SCHED_FIFO): ";
    sched_param param{};
    param.sched_priority = 50;
    report += sched_setscheduler(0, SCHED_FIFO, &param) == 0 ? "ja" : std::strerror(errno);
    report += ", Speicher gesperrt (mlockall): ";
    report += mlockall(MCL_CURRENT | MCL_FUTURE) == 0 ? "ja" : std::strerror(errno);
    return report + "\n";
}

} // namespace

uint8_t TimerCountAt(int64_t elapsedNs, unsigned reload)
{
    int64_t ticks = elapsedNs / kNsPerSecond * kTimerHz + elapsedNs % kNsPerSecond * kTimerHz / kNsPerSecond;
    return static_cast<uint8_t>(reload - ticks % reload);
}

std::string PortPermissionMessage(uint16_t from, int error, bool root)
{
    char ports[64];
    std::snprintf(ports, sizeof ports, "0x%03x-0x%03x", from, from + 7);
    if (error == ENOSYS)
        return std::string("Kein Zugriff auf die Ports ") + ports
               + ": direkter Portzugriff ist auf diesem System nicht möglich (kein ioperm).\n";
    std::string message = std::string("Kein Zugriff auf die Ports ") + ports + ": " + std::strerror(error)
                          + ".\nDer Portzugriff braucht root-Rechte oder die Fähigkeit CAP_SYS_RAWIO.\n";
    if (error == EPERM && root)
        message += "Als root abgelehnt: vermutlich sperrt der Kernel-Lockdown (Secure Boot) den Portzugriff.\n";
    return message;
}

RealPorts::RealPorts() : RealPorts(MonotonicNs, GrantPortBlock) { wantsRealtime = true; }

RealPorts::RealPorts(Clock clock, Grant grant) : clock(clock), grant(grant), timerStart(clock()) {}

void RealPorts::Open(uint16_t port)
{
    uint16_t from = port & ~7u;
    if (opened[from / 8])
        return;
    // Real-time priority is taken with the first port, while still root.
    if (wantsRealtime) {
        wantsRealtime = false;
        TraceOut("%s", TryRealtime().c_str());
    }
    int error = grant(from);
    if (error != 0)
        Fail(PortPermissionMessage(from, error, geteuid() == 0));
    opened[from / 8] = true;
}

uint8_t RealPorts::TimerCount() const { return TimerCountAt(clock() - timerStart, timerReload); }

uint8_t RealPorts::In(uint16_t port)
{
    if (port == kTimerPort)
        return TimerCount();
    Open(port);
#if BRENNER_PORT_IO
    return inb(port);
#else
    return 0xFF;
#endif
}

void RealPorts::Out(uint16_t port, uint8_t value)
{
    if (port == kTimerPort) {
        timerReload = value == 0 ? 256 : value;
        timerStart = clock();
        return;
    }
    Open(port);
#if BRENNER_PORT_IO
    outb(value, port);
#endif
}

// Interrupts cannot be disabled from user space; real-time priority stands in.
void RealPorts::DisableInterrupts() {}
void RealPorts::EnableInterrupts() {}

void RealPorts::SleepMs(unsigned ms)
{
    timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &wait, &wait) == EINTR) {
    }
}

long RealPorts::Seconds() { return static_cast<long>(clock() / kNsPerSecond); }
