#include "platform/RealPorts.h"

#include "platform/ExitStatus.h"
#include "platform/PortClaims.h"
#include "platform/TimeUnits.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <grp.h>
#include <sched.h>
#include <sstream>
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

int64_t MonotonicNs()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * int64_t{kNanosPerSecond} + now.tv_nsec;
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
    if (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(std::strtoul(gid, nullptr, 10))) != 0 ||
        setuid(static_cast<uid_t>(std::strtoul(uid, nullptr, 10))) != 0)
        Fail(std::string("Rückkehr zum Benutzer SUDO_UID ") + uid + " nicht möglich: " + std::strerror(errno) + "\n");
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

uint8_t MachineIn(uint16_t port)
{
#if BRENNER_PORT_IO
    return inb(port);
#else
    (void)port;
    return 0xFF;
#endif
}

void MachineOut(uint16_t port, uint8_t value)
{
#if BRENNER_PORT_IO
    outb(value, port);
#else
    (void)port;
    (void)value;
#endif
}

std::string ReadIoports()
{
    std::ifstream file("/proc/ioports");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Sets `held` when the scheduler lets the process run at real-time priority.
std::string TryRealtime(bool& held)
{
    std::string report = "Echtzeit-Priorität (SCHED_FIFO): ";
    sched_param param{};
    // The middle of the range 1 to 99: above every normal process, not above
    // the kernel's interrupt threads (also 50).
    param.sched_priority = 50;
    held = sched_setscheduler(0, SCHED_FIFO, &param) == 0;
    report += held ? "ja" : std::strerror(errno);
    report += ", Speicher gesperrt (mlockall): ";
    report += mlockall(MCL_CURRENT | MCL_FUTURE) == 0 ? "ja" : std::strerror(errno);
    return report + "\n";
}

} // namespace

std::string PortPermissionMessage(uint16_t from, int error, bool root)
{
    char ports[64];
    std::snprintf(ports, sizeof ports, "0x%03x-0x%03x", from, from + 7);
    if (error == ENOSYS)
        return std::string("Kein Zugriff auf die Ports ") + ports +
               ": direkter Portzugriff ist auf diesem System nicht möglich (kein ioperm).\n";
    std::string message = std::string("Kein Zugriff auf die Ports ") + ports + ": " + std::strerror(error) +
                          ".\nDer Portzugriff braucht root-Rechte oder die Fähigkeit CAP_SYS_RAWIO.\n";
    if (error == EPERM && root)
        message += "Als root abgelehnt: vermutlich sperrt der Kernel-Lockdown (Secure Boot) den Portzugriff.\n";
    return message;
}

RealPorts::RealPorts() : RealPorts(MonotonicNs, GrantPortBlock, MachineIn, MachineOut, ReadIoports)
{
    wantsRealtime = true;
    const char* tracePath = std::getenv("BRENNER_TRACE");
    if (tracePath != nullptr && *tracePath != '\0')
        TraceTo(tracePath);
}

RealPorts::RealPorts(Clock clock, Grant grant, Reader in, Writer out, Claims claims)
    : clock(clock), grant(grant), reader(in ? in : MachineIn), writer(out ? out : MachineOut), claims(claims),
      start(clock()), timerSeen(start)
{
}

void RealPorts::TraceTo(const std::string& path) { trace = std::make_unique<PortTrace>(path); }

void RealPorts::Open(uint16_t port)
{
    uint16_t from = port & ~7u;
    if (opened[from / 8])
        return;
    if (claims) {
        std::string warning = PortClaimWarning(claims(), from);
        std::fflush(stdout);
        std::fputs(warning.c_str(), stderr);
    }
    // Real-time priority is taken with the first port, while still root.
    if (wantsRealtime) {
        wantsRealtime = false;
        std::string report = TryRealtime(realtime);
        if (note)
            note(report.c_str());
    }
    int error = grant(from);
    if (error != 0)
        Fail(PortPermissionMessage(from, error, geteuid() == 0));
    opened[from / 8] = true;
    // Created only now, after a run through sudo went back to the user.
    std::string traceError;
    if (trace && !traceOpen && !(traceOpen = trace->Open(from, traceError)))
        Fail(traceError + "\n");
}

void RealPorts::AdvanceTimer()
{
    int64_t now = clock();
    timer.Advance(static_cast<uint64_t>(now - timerSeen));
    timerSeen = now;
}

uint8_t RealPorts::In(uint16_t port)
{
    if (port == kTimerPort) {
        AdvanceTimer();
        return timer.Read();
    }
    Open(port);
    if (!trace)
        return reader(port);
    int64_t at = clock();
    uint8_t value = reader(port);
    trace->Record(BusEvent::In, at - start, port, value);
    return value;
}

void RealPorts::Out(uint16_t port, uint8_t value)
{
    if (port == kTimerPort) {
        AdvanceTimer();
        timer.Load(value);
        return;
    }
    Open(port);
    Trace(BusEvent::Out, port, value);
    writer(port, value);
}

// Interrupts cannot be disabled from user space; real-time priority stands
// in. A command sequence gets its trace memory before it starts.
void RealPorts::DisableInterrupts()
{
    if (!trace)
        return;
    trace->MakeRoom();
    Trace(BusEvent::InterruptsOff, 0, 0);
}

void RealPorts::EnableInterrupts() { Trace(BusEvent::InterruptsOn, 0, 0); }

void RealPorts::SleepMs(unsigned ms)
{
    Trace(BusEvent::Sleep, 0, ms);
    timespec wait{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000 * kNanosPerMilli)};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &wait, &wait) == EINTR) {
    }
}

long RealPorts::Seconds() { return static_cast<long>(clock() / int64_t{kNanosPerSecond}); }
int64_t RealPorts::Milliseconds() { return clock() / int64_t{kNanosPerMilli}; }

bool RealPorts::Finish()
{
    if (trace)
        trace->Write();
    return true;
}
