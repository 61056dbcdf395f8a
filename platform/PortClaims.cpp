#include "platform/PortClaims.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace {

// One line of /proc/ioports: "  01f0-01f7 : ata_piix", nested by indentation.
struct Claim {
    size_t depth;
    unsigned long first;
    unsigned long last;
    std::string name;
};

std::vector<Claim> ParseClaims(const std::string& ioports)
{
    std::vector<Claim> claims;
    std::istringstream lines(ioports);
    std::string line;
    while (std::getline(lines, line)) {
        size_t depth = line.find_first_not_of(' ');
        size_t dash = line.find('-', depth);
        size_t colon = line.find(" : ", depth);
        if (depth == std::string::npos || dash == std::string::npos || colon == std::string::npos || dash > colon)
            continue;
        Claim claim{depth, std::strtoul(line.c_str() + depth, nullptr, 16),
                    std::strtoul(line.c_str() + dash + 1, nullptr, 16), line.substr(colon + 3)};
        claims.push_back(claim);
    }
    return claims;
}

// A PCI device address such as "0000:00:01.1".
bool IsDeviceAddress(const std::string& name)
{
    unsigned domain, bus, slot, function;
    char end;
    return std::sscanf(name.c_str(), "%x:%x:%x.%x%c", &domain, &bus, &slot, &function, &end) == 4;
}

// Resources that only reserve ports, without a driver behind them.
bool IsReservation(const std::string& name)
{
    return IsDeviceAddress(name) || name.compare(0, 8, "PCI Bus ") == 0 || name.compare(0, 4, "pnp ") == 0 ||
           name == "reserved";
}

std::string ReleaseHint(const std::string& driver, const std::string& device)
{
    std::string hint = "Freigeben: ";
    if (!device.empty())
        hint += "echo " + device + " > /sys/bus/pci/drivers/" + driver + "/unbind";
    else
        hint += "modprobe -r " + driver;
    return hint + " (als root), oder mit dem Kernel-Parameter modprobe.blacklist=" + driver + " booten.\n";
}

} // namespace

std::string PortClaimWarning(const std::string& ioports, uint16_t from)
{
    std::vector<Claim> claims = ParseClaims(ioports);
    std::string warning;
    std::vector<std::string> named;
    for (size_t i = 0; i < claims.size(); ++i) {
        const Claim& claim = claims[i];
        bool overlaps = claim.first <= from + 7u && claim.last >= from;
        bool hasChild = i + 1 < claims.size() && claims[i + 1].depth > claim.depth;
        if (!overlaps || hasChild || IsReservation(claim.name))
            continue;
        bool seen = false;
        for (const std::string& name : named)
            seen = seen || name == claim.name;
        if (seen)
            continue;
        named.push_back(claim.name);
        // The nearest enclosing PCI device names the controller to unbind.
        std::string device;
        size_t depth = claim.depth;
        for (size_t j = i; j-- > 0 && device.empty();) {
            if (claims[j].depth < depth) {
                depth = claims[j].depth;
                if (IsDeviceAddress(claims[j].name))
                    device = claims[j].name;
            }
        }
        char ports[32];
        std::snprintf(ports, sizeof ports, "0x%03x-0x%03x", from, from + 7);
        warning += std::string("Warnung: Der Kernel-Treiber ") + claim.name + " belegt Ports im Bereich " + ports +
                   " (/proc/ioports) und kann dazwischenfunken.\n" + ReleaseHint(claim.name, device);
    }
    return warning;
}
