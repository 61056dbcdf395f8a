#include "platform/PortClaims.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// /proc/ioports of a PC with the IDE controller in legacy mode, read by root.
const char kIoports[] = "0000-0cf7 : PCI Bus 0000:00\n"
                        "  0000-001f : dma1\n"
                        "  0070-0077 : rtc0\n"
                        "  0170-0177 : 0000:00:01.1\n"
                        "    0170-0177 : ata_piix\n"
                        "  01f0-01f7 : 0000:00:01.1\n"
                        "    01f0-01f7 : ata_piix\n"
                        "  0376-0376 : 0000:00:01.1\n"
                        "    0376-0376 : ata_piix\n"
                        "  03c0-03df : vga+\n"
                        "  03f2-03f2 : floppy\n"
                        "  03f4-03f5 : floppy\n"
                        "  03f6-03f6 : 0000:00:01.1\n"
                        "    03f6-03f6 : ata_piix\n"
                        "  03f7-03f7 : floppy\n"
                        "0cf8-0cff : PCI conf1\n"
                        "0d00-ffff : PCI Bus 0000:00\n";

TEST(PortClaimWarning, NamesTheDriverAndTheControllerToUnbind)
{
    EXPECT_EQ(PortClaimWarning(kIoports, 0x1F0),
              "Warnung: Der Kernel-Treiber ata_piix belegt Ports im Bereich 0x1f0-0x1f7 (/proc/ioports) und kann "
              "dazwischenfunken.\n"
              "Freigeben: echo 0000:00:01.1 > /sys/bus/pci/drivers/ata_piix/unbind (als root), oder mit dem "
              "Kernel-Parameter modprobe.blacklist=ata_piix booten.\n");
}

TEST(PortClaimWarning, NamesEveryDriverInTheBlockOnce)
{
    std::string warning = PortClaimWarning(kIoports, 0x3F0);
    size_t floppy = warning.find("Kernel-Treiber floppy belegt");
    size_t ide = warning.find("Kernel-Treiber ata_piix belegt");
    ASSERT_NE(floppy, std::string::npos);
    ASSERT_NE(ide, std::string::npos);
    EXPECT_LT(floppy, ide);
    EXPECT_EQ(warning.find("Kernel-Treiber floppy", floppy + 1), std::string::npos);
    EXPECT_NE(warning.find("Freigeben: modprobe -r floppy (als root)"), std::string::npos);
    // Only the control register of the second channel lies in port 3.
    EXPECT_NE(PortClaimWarning(kIoports, 0x370).find("ata_piix belegt Ports im Bereich 0x370-0x377"),
              std::string::npos);
}

TEST(PortClaimWarning, SilentWithoutADriver)
{
    // Ports reserved for a device without a driver bound to it.
    EXPECT_EQ(PortClaimWarning("0000-0cf7 : PCI Bus 0000:00\n  01f0-01f7 : 0000:00:01.1\n", 0x1F0), "");
    EXPECT_EQ(PortClaimWarning(kIoports, 0x270), "");
    // Read without privileges the kernel shows every range as 0000-0000.
    EXPECT_EQ(PortClaimWarning("0000-0000 : PCI Bus 0000:00\n  0000-0000 : ata_piix\n", 0x1F0), "");
    EXPECT_EQ(PortClaimWarning("", 0x1F0), "");
    EXPECT_EQ(PortClaimWarning("garbage\n - : \n", 0x1F0), "");
}

} // namespace
