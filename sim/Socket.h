#pragma once

#include "sim/BoardFile.h"
#include "sim/BoardLock.h"
#include "sim/ChipModel.h"
#include "sim/ImageFile.h"
#include "sim/JumperWiring.h"

#include <memory>
#include <string>

namespace sim {

// One socket of the board with the part in it (or none), the part's
// contents and the jumper wiring of its pins 1 and 30. The board answers the
// signature set-up itself, for every part.
class Socket {
public:
    explicit Socket(const char* name) : name(name) {}
    // The chip model keeps a reference to the memory: the socket stays put.
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Puts the part of config in the socket and loads its image.
    bool Insert(const SocketConfig& config, const JumperWiring& wiring, NoteSink& notes, std::string& error);
    // Notes a 5 V-only part that the jumpers put on the 12 V rail.
    void NoteTwelveVolts(NoteSink& notes) const;

    uint8_t Read(uint32_t address, Nanos now)
    {
        if (!chip)
            return 0xFF;
        if (wiring.signature && (address & kSignatureLines) == kSignatureLines)
            return address & 1 ? part.device : part.maker;
        return chip->Read(Pins(address), now);
    }
    void Write(uint32_t address, uint8_t value, Nanos now)
    {
        if (chip)
            chip->Write(Pins(address), value, now);
    }

    ChipMemory& Memory() { return memory; }
    // Lets the chip finish its work and saves the image if it changed; only
    // async-signal-safe calls. Returns 0 or the errno of the failure.
    int Save();
    const std::string& ImagePath() const { return imagePath; }

private:
    static constexpr uint32_t kSignatureLines = 0xC000; // A14 and A15

    SocketPins Pins(uint32_t address) const
    {
        return SocketPins{address, wiring.pin1.At(address), wiring.pin30.At(address)};
    }

    const char* name;
    PartInfo part;
    JumperWiring wiring;
    ChipMemory memory;
    std::unique_ptr<ChipModel> chip;
    std::string imagePath;
    ImageTarget target;
    BoardLock imageLock; // held while the run may change the image
};

} // namespace sim
