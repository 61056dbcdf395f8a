// Builds the drivers and their chip types before the program starts, all in
// this one file so that the registry order is the order of the table.
#include "chips/catalogue/Catalogue.h"
#include "chips/catalogue/DriverNames.h"
#include "chips/families/AMD_Module.h"
#include "chips/families/AT_Module.h"
#include "chips/families/I28F0x0_Module.h"
#include "chips/families/I28_Module.h"

#include <cstring>
#include <new>

namespace {

struct DriverEntry {
    const char* name;
    FlashModule* (*create)(const char* name);
};

template <typename Driver>
FlashModule* Create(const char* name)
{
    return new (std::nothrow) Driver(name);
}

constexpr DriverEntry kDrivers[] = {
    {kDriverI28F001, Create<I28_Module>}, {kDriverI28Fxxx, Create<I28F0x0_Module>}, {kDriverAmd, Create<AMIC_Module>},
    {kDriverEon, Create<EON_Module>},     {kDriverTms29, Create<TMS29_Module>},     {kDriverAt, Create<Atmel_Module>},
    {kDriverSst, Create<SST_Module>},
};

void RegisterRows(FlashModule& driver)
{
    for (const CatalogueRow& row : kCatalogue) {
        if (std::strcmp(row.driver, driver.name) != 0)
            continue;
        FlashInfo* info = new (std::nothrow) FlashInfo;
        if (info) {
            info->id = row.id;
            info->size = row.size;
            info->vendor = row.vendor;
            info->name = row.name;
            info->jumpers = row.jumpers;
            info->unlock = row.unlock;
            info->pageBytes = row.pageBytes;
        }
        driver.RegisterFlash(info);
    }
}

struct Registration {
    Registration()
    {
        for (const DriverEntry& entry : kDrivers)
            if (FlashModule* driver = entry.create(entry.name))
                RegisterRows(*driver);
    }
} registration;

} // namespace
