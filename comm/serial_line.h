// The operating system's serial device, as the link needs it. The desktop
// program and the command line use the POSIX implementation in platform/;
// tests may script one. Nothing here depends on a platform header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zrp {

enum class LineStatus {
  Ok,
  Timeout,  // fewer bytes than asked for within the time-out
  HungUp,   // the device went away (cable pulled, adapter unplugged)
  Interrupted,  // the program was asked to stop while the call waited
  Error,    // any other failure of the call
};

enum class OpenError {
  None,
  NotFound,      // no such device
  NoPermission,  // the user may not open it (detail: the owning group)
  Busy,          // another program holds it
  NotSerial,     // the path is not a terminal device
  Other,         // detail: the system's text
};

struct OpenResult {
  OpenError error = OpenError::None;
  std::string detail;
  bool Ok() const { return error == OpenError::None; }
};

struct LineParameters {
  int baud = 9600;
  char parity = 'N';
  int dataBits = 8;
  int stopBits = 2;
};

class SerialLine {
 public:
  virtual ~SerialLine() = default;

  // Opens the device exclusively for reading and writing.
  virtual OpenResult Open(const std::string& device) = 0;
  virtual bool Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual bool SetQueueSizes(int inBytes, int outBytes) = 0;
  // Rate and framing, DTR held asserted, RTS off, no flow control.
  virtual bool Apply(const LineParameters& parameters) = 0;
  virtual bool DropRts() = 0;
  virtual bool PurgeReceive() = 0;
  virtual LineStatus Write(const std::uint8_t* data, std::size_t length) = 0;
  // Reads exactly `length` bytes or fails when `timeoutMs` has passed since
  // the call. `received` tells how many came.
  virtual LineStatus Read(std::uint8_t* data, std::size_t length, unsigned timeoutMs,
                          std::size_t& received) = 0;
  virtual bool IsRs232() = 0;
  // False when a framing error or a break was flagged since the last query.
  virtual bool LineErrorFree() = 0;
};

}  // namespace zrp
