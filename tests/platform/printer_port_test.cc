#include "platform/printer_port.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace tribolex::platform {
namespace {

TEST(PrinterPortTest, FileModeAppendsEveryRun) {
  testing::TempFolder dir;
  const std::string path = (dir / "impresora.prn").string();
  for (const char* text : {"HOJA 1\f", "HOJA 2\f"}) {
    Result<std::unique_ptr<PrinterPort>> port = OpenPrinterPort(path);
    ASSERT_TRUE(port.ok());
    EXPECT_TRUE((*port)->Ready());
    ASSERT_TRUE((*port)->Write(text).ok());
    ASSERT_TRUE((*port)->Close().ok());
  }
  EXPECT_EQ(dir.Read("impresora.prn"), "HOJA 1\fHOJA 2\f");
}

TEST(PrinterPortTest, FileInAMissingFolderIsNotReady) {
  testing::TempFolder dir;
  Result<std::unique_ptr<PrinterPort>> port = OpenPrinterPort((dir / "no/such/lp").string());
  ASSERT_TRUE(port.ok());
  EXPECT_FALSE((*port)->Ready());
  EXPECT_TRUE((*port)->Write("x").IsIOError());
}

TEST(PrinterPortTest, SpoolCommandGetsTheBytesWithoutAShell) {
  testing::TempFolder dir;
  // Under a shell the ";" would end the command and dd would write
  // "spool.out"; here it is part of dd's output file name.
  Result<std::unique_ptr<PrinterPort>> port =
      OpenPrinterPort("|dd status=none of=" + (dir / "spool.out").string() + ";");
  ASSERT_TRUE(port.ok());
  EXPECT_TRUE((*port)->Ready());
  ASSERT_TRUE((*port)->Write("LISTADO\r\n").ok());
  ASSERT_TRUE((*port)->Close().ok());
  EXPECT_EQ(dir.Read("spool.out;"), "LISTADO\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "spool.out"));
}

TEST(PrinterPortTest, MissingSpoolProgramIsNotReadyAndFailingOneIsReported) {
  Result<std::unique_ptr<PrinterPort>> missing = OpenPrinterPort("|no-such-spooler-xyz");
  ASSERT_TRUE(missing.ok());
  EXPECT_FALSE((*missing)->Ready());

  Result<std::unique_ptr<PrinterPort>> failing = OpenPrinterPort("|false");
  ASSERT_TRUE(failing.ok());
  (void)(*failing)->Write("x");
  EXPECT_TRUE((*failing)->Close().IsIOError());

  EXPECT_TRUE(OpenPrinterPort("   ").status().IsInvalidArgument());
}

}  // namespace
}  // namespace tribolex::platform
