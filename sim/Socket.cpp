#include "sim/Socket.h"

#include "sim/ImageFile.h"

namespace sim {

bool Socket::Insert(const SocketConfig& config, const JumperWiring& jumperWiring, NoteSink& notes, std::string& error)
{
    wiring = jumperWiring;
    if (!config.occupied)
        return true;
    part = config.part.info;
    if (config.image.empty()) {
        memory.bytes.assign(part.bytes, 0xFF);
    } else {
        if (!LoadImage(config.image, part.bytes, memory, imageLock, error))
            return false;
        // An EPROM never changes, so its image may be read-only.
        if (!config.part.eprom && !PrepareImageTarget(config.image, target, error))
            return false;
        imagePath = config.image;
    }
    chip = CreateChip(config.part, memory, config.settings, &notes);
    return true;
}

void Socket::NoteTwelveVolts(NoteSink& notes) const
{
    if (!chip || !part.fiveVoltOnly)
        return;
    bool pin1 = wiring.pin1.fixed == Level::Volt12;
    bool pin30 = wiring.pin30.fixed == Level::Volt12;
    if (!pin1 && !pin30)
        return;
    const char* pins = pin1 && pin30 ? "Pin 1 und Pin 30" : pin1 ? "Pin 1" : "Pin 30";
    notes.Note(std::string(name) + ": 12 V an " + pins + " des 5-V-Bausteins " + part.name);
}

int Socket::Save()
{
    if (!chip || imagePath.empty())
        return 0;
    chip->Settle();
    if (!memory.changed)
        return 0;
    int failure = SaveImageAtomically(target, memory.bytes.data(), memory.bytes.size());
    if (failure == 0)
        memory.changed = false;
    return failure;
}

} // namespace sim
