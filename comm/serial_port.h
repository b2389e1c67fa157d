// The serial line object of every transceiver command: port naming and
// opening, line settings, time-outs, the write and read primitives, and the
// byte-scrambling layer the protocol switches on after identification.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "comm/serial_line.h"

namespace zrp {

inline constexpr int kFirstPort = 1;
inline constexpr int kLastPort = 20;

// Maps a port number (1-20) to the device that stands for it.
class PortNamer {
 public:
  virtual ~PortNamer() = default;
  virtual std::string DeviceForPort(int number) = 0;
};
void SetPortNamer(PortNamer* namer);
PortNamer& CurrentPortNamer();

class SerialPort {
 public:
  explicit SerialPort(SerialLine& line);
  virtual ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // 0 keeps the number; an open port is reopened on the new number.
  bool SetPortNumber(int number);
  int PortNumber() const { return portNumber_; }
  // An explicit device path takes the place of the port number; empty goes
  // back to the number.
  void SetDevicePath(std::string path) { devicePath_ = std::move(path); }
  const std::string& DevicePath() const { return devicePath_; }
  std::string DeviceName() const;

  bool SetInQueueSize(int bytes);
  bool SetOutQueueSize(int bytes);
  // Stored without blanks, applied when open.
  bool SetLineSettings(std::string_view text);
  const std::string& LineSettings() const { return lineSettings_; }
  // Puts a new rate in front of the framing part of the line settings.
  bool SetBaud(int baud);
  int Baud() const;
  bool SetReadTimeout(unsigned ms);
  unsigned ReadTimeout() const { return readTimeoutMs_; }

  bool SetOpen(bool open);
  bool IsOpen() const { return isOpen_; }
  // Why the last open failed.
  const OpenResult& LastOpen() const { return lastOpen_; }
  bool IsRs232();
  bool LineErrorFree();
  // True once the device went away since it was opened: every later write
  // and read fails at once instead of waiting out its time-out.
  bool LineLost() const { return lineLost_; }

  virtual bool WriteByte(std::uint8_t b);
  virtual bool WriteString(std::string_view text);
  virtual bool WriteBuffer(const std::uint8_t* data, std::size_t length);
  virtual bool Read(std::uint8_t* data, std::size_t length);

 protected:
  bool Open();
  bool Close();
  bool ApplyLineSettings();
  bool RawWrite(const std::uint8_t* data, std::size_t length);
  // True (once) when a stop was requested: the write or read fails at once.
  bool StopRequested();
  // A wait ended by a stop: the next write first lets the line go quiet.
  void Stopped();
  void Settle();

  SerialLine& line_;

 private:
  bool isOpen_ = false;
  bool lineLost_ = false;
  bool settle_ = false;
  int portNumber_ = 1;
  std::string devicePath_;
  int inQueueSize_ = 512;
  int outQueueSize_ = 512;
  std::string lineSettings_ = "9600,N,8,2";
  unsigned readTimeoutMs_ = 1000;
  OpenResult lastOpen_;
};

class ScrambledSerialPort : public SerialPort {
 public:
  explicit ScrambledSerialPort(SerialLine& line) : SerialPort(line) {}

  bool WriteByte(std::uint8_t b) override;
  bool WriteString(std::string_view text) override;
  bool WriteBuffer(const std::uint8_t* data, std::size_t length) override;
  bool Read(std::uint8_t* data, std::size_t length) override;

  void ResetScrambleKey() { scrambleKey_ = 0; }
  void SetScrambleKey(std::uint8_t key) { scrambleKey_ = key; }
  std::uint8_t ScrambleKey() const { return scrambleKey_; }

 private:
  std::uint8_t scrambleKey_ = 0;
};

// Parses "9600,N,8,2" (blanks ignored).
LineParameters ParseLineSettings(std::string_view text);

}  // namespace zrp
