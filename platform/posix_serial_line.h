// The serial line over a POSIX terminal device (USB adapter, built-in port or
// pseudo-terminal), and the numbering of the serial devices as ports 1-20.
#pragma once

#include <string>
#include <vector>

#include "comm/serial_line.h"
#include "comm/serial_port.h"

namespace zrp {

class PosixSerialLine final : public SerialLine {
 public:
  PosixSerialLine() = default;
  ~PosixSerialLine() override;

  OpenResult Open(const std::string& device) override;
  bool Close() override;
  bool IsOpen() const override { return fd_ >= 0; }
  bool SetQueueSizes(int inBytes, int outBytes) override;
  bool Apply(const LineParameters& parameters) override;
  bool DropRts() override;
  bool PurgeReceive() override;
  LineStatus Write(const std::uint8_t* data, std::size_t length) override;
  LineStatus Read(std::uint8_t* data, std::size_t length, unsigned timeoutMs, std::size_t& received) override;
  bool IsRs232() override;
  bool LineErrorFree() override;

 private:
  bool ModemLine(int request, int bits);
  int fd_ = -1;
  int frameErrors_ = 0;
  int breaks_ = 0;
};

// The serial devices of the system in a stable order: USB adapters first
// (ttyUSB, then ttyACM), then built-in ports that have a UART behind them.
std::vector<std::string> ListSerialDevices();

// Port n is the n-th listed device.
class PosixPortNamer final : public PortNamer {
 public:
  std::string DeviceForPort(int number) override;
};

}  // namespace zrp
