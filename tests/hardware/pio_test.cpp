#include "hardware/Pio.h"

#include "support/Diag.h"
#include "tests/fakes/BusRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A tick passes after every write to a board port and before every read from
// one.
void ExpectATickAroundAccesses(const BusRecorder& bus)
{
    const Lines trace = bus.Trace();
    auto isWrite = [](const std::string& line) { return line.rfind("out", 0) == 0; };
    for (size_t i = 1; i < trace.size(); ++i) {
        if (isWrite(trace[i - 1]) || !isWrite(trace[i])) {
            EXPECT_GE(bus.TicksBetween(i - 1, i), 1u) << trace[i];
        }
    }
    if (isWrite(trace.back())) {
        EXPECT_GE(bus.TicksSinceLast(), 1u);
    }
}

TEST(PortTable, MapsNumbersAndBasesBothWays)
{
    EXPECT_EQ(PortBase(0), 0x1F0);
    EXPECT_EQ(PortBase(1), 0x170);
    EXPECT_EQ(PortBase(2), 0x3F0);
    EXPECT_EQ(PortBase(3), 0x370);
    EXPECT_EQ(PortBase(4), 0);
    EXPECT_EQ(PortBase(-1), 0);
    EXPECT_EQ(PortNumber(0x370), 3);
    EXPECT_EQ(PortNumber(0x1234), 0);
}

TEST(ProbeBoard, WritesThePatternAndReadsItBack)
{
    BusRecorder bus;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ProbeBoard(0x170));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(bus.Trace(), (Lines{"in  177 00", "out 173 80", "out 170 4e", "out 171 37", "out 172 f0", "in  170 4e",
                                  "in  171 37", "in  172 f0"}));
    ExpectATickAroundAccesses(bus);
}

TEST(ProbeBoard, LeavesABoardAloneWhereADriveAnswers)
{
    for (uint8_t status : {0x50, 0x58}) {
        BusRecorder bus;
        bus.latched[0x3F7] = status;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(ProbeBoard(0x3F0));
        char expected[80];
        std::snprintf(expected, sizeof expected, "IDE-PORT2 ist bereits belegt (0x%02x). Hardware nicht gefunden.\n",
                      status);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);
        std::snprintf(expected, sizeof expected, "in  3f7 %02x", status);
        EXPECT_EQ(bus.Trace(), (Lines{expected}));
    }
}

TEST(ProbeBoard, OtherStatusBytesGoOnToThePatternTest)
{
    for (uint8_t status : {0xD0, 0x00}) {
        BusRecorder bus;
        bus.latched[0x1F7] = status;
        EXPECT_TRUE(ProbeBoard(0x1F0));
    }
}

TEST(ProbeBoard, NamesPatternWrittenAndReadWhenTheBoardDoesNotAnswer)
{
    BusRecorder bus;
    bus.reader = [&bus](uint16_t port) -> uint8_t { return port == 0x372 ? 0xF1 : bus.latched[port]; };
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ProbeBoard(0x370));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "IDE-PORT3 ist frei. PIO-Hardware nicht gefunden.\n"
                                                      "- Kabel überprüfen\n"
                                                      "- Ist die Orientierung Kabels korrekt?\n"
                                                      "- Ist die Hardware angeschlossen?\n"
                                                      "Fehler: 4e37f0 4e37f1\n");
}

TEST(InitPio, SetsAllPortsToOutputsAndClearsThem)
{
    BusRecorder bus;
    InitPio(0x1F0);
    EXPECT_EQ(bus.Trace(), (Lines{"out 1f3 80", "out 1f0 00", "out 1f1 00", "out 1f2 00"}));
    ExpectATickAroundAccesses(bus);
}

TEST(SetReadAdr, PutsTheAddressOnPortsCBAAndReadsPortABack)
{
    BusRecorder bus;
    SetReadAdr(0x1F0, kRevE, kSocketDip32, 0x12345);
    EXPECT_EQ(bus.Trace(), (Lines{"out 1f2 45", "out 1f1 23", "out 1f0 01", "in  1f0 01"}));
    ExpectATickAroundAccesses(bus);
}

TEST(SetReadAdr, DropsAddressBitsAbove19)
{
    BusRecorder bus;
    SetReadAdr(0x1F0, kRevD, kSocketDip32, 0xFFFABCDE);
    EXPECT_EQ(bus.latched[0x1F0], 0x0A);
    EXPECT_EQ(bus.latched[0x1F1], 0xBC);
    EXPECT_EQ(bus.latched[0x1F2], 0xDE);
}

TEST(SetReadAdr, TracesAPortAThatDoesNotReadBack)
{
    BusRecorder bus;
    bus.reader = [](uint16_t) -> uint8_t { return 0x81; };
    int16_t level = debugLevel;
    debugLevel = 1;
    testing::internal::CaptureStderr();
    SetReadAdr(0x170, kRevF, kSocketDip32, 0x30000);
    debugLevel = level;
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "t PIO-Error:set(PIOA) - im BIOS-PIO-MODE0 einschalten b(schreiben)=0x03 a(gelesen)=0x81\n");
}

TEST(WriteChipByte, SetsTheAddressWaitsFiveTicksAndWritesTheData)
{
    BusRecorder bus;
    WriteChipByte(0x170, kRevE, kSocketDip32, 0x2ABCD, 0x5A);
    EXPECT_EQ(bus.Trace(), (Lines{"out 172 cd", "out 171 ab", "out 170 02", "in  170 02", "out 174 5a"}));
    ExpectATickAroundAccesses(bus);
    EXPECT_GE(bus.TicksBetween(2, 4), 5u) << "from the address to the data";
}

TEST(ReadChipByte, SetsTheAddressWaits24TicksAndReadsTheData)
{
    BusRecorder bus;
    bus.latched[0x1F5] = 0xC3;
    EXPECT_EQ(ReadChipByte(0x1F0, kRevD, kSocketPlcc32, 0x00010), 0xC3);
    EXPECT_EQ(bus.Trace(), (Lines{"out 1f2 10", "out 1f1 00", "out 1f0 00", "in  1f0 00", "in  1f5 c3"}));
    ExpectATickAroundAccesses(bus);
    EXPECT_GE(bus.TicksBetween(2, 4), 24u) << "from the address to the data";
}

TEST(ChipData, GoesThroughTheSocketRegisterForEveryRevision)
{
    for (int16_t revision : {kRevD, kRevE, kRevF})
        for (int16_t socket : {kSocketDip32, kSocketPlcc32}) {
            BusRecorder bus;
            WriteChipByte(0x1F0, revision, socket, 0, 0x11);
            ReadChipByte(0x1F0, revision, socket, 0);
            uint16_t data = static_cast<uint16_t>(0x1F4 + socket);
            EXPECT_EQ(bus.events[4].port, data);
            EXPECT_EQ(bus.events.back().port, data);
        }
}

TEST(WriteCommandCycle, WritesPortBThenPortCThenDataAndLeavesPortAAlone)
{
    BusRecorder bus;
    WriteCommandCycle(BoardAccess{0x170, kRevE, kSocketPlcc32}, 0x2AAA, 0x55);
    EXPECT_EQ(bus.Trace(), (Lines{"out 171 2a", "out 172 aa", "out 175 55"}));
    ExpectATickAroundAccesses(bus);
}

} // namespace
