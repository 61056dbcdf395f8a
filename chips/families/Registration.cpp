// Builds the drivers and their chip types before the program starts, all in
// this one file so that the registry order is the order of the table.
#include "chips/catalogue/Catalogue.h"
#include "chips/catalogue/DriverNames.h"
#include "chips/families/AMD_Module.h"
#include "chips/families/AT_Module.h"
#include "chips/families/I28F0x0_Module.h"
#include "chips/families/I28_Module.h"

#include <new>

namespace {

struct DriverEntry {
    Family family;
    FlashModule* (*create)(const char* name);
};

template <typename Driver>
FlashModule* Create(const char* name)
{
    return new (std::nothrow) Driver(name);
}

constexpr DriverEntry kDrivers[] = {
    {Family::I28F001, Create<I28_Module>}, {Family::I28Fxxx, Create<I28F0x0_Module>},
    {Family::Amd, Create<AMIC_Module>},    {Family::Eon, Create<EON_Module>},
    {Family::Tms29, Create<TMS29_Module>}, {Family::At, Create<Atmel_Module>},
    {Family::Sst, Create<SST_Module>},
};

void RegisterRows(FlashModule& driver, Family family)
{
    for (const CatalogueRow& row : kCatalogue)
        if (row.driver == family)
            driver.RegisterFlash(new (std::nothrow) FlashInfo{row, {}});
}

struct Registration {
    Registration()
    {
        for (const DriverEntry& entry : kDrivers)
            if (FlashModule* driver = entry.create(DriverName(entry.family)))
                RegisterRows(*driver, entry.family);
    }
} registration;

} // namespace
