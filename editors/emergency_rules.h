// The emergency block's layout and the detection rules that other editors
// share with the emergency editor: which activity detection functions are
// offered and switched on. A channel's activity detection field is usable
// only while one of them is in use.
#pragma once

#include <cstdint>

#include "core/image.h"

namespace zrp::emergency {

inline constexpr int kBase = BlockBase(Block::Emergency);  // 0x600
constexpr int At(int offset) { return kBase + offset; }

// Offsets inside the emergency block.
inline constexpr int kChannel = 0x01;         // 1..16, 255 none
inline constexpr int kCycle = 0x02;           // 1..200, 255 continuous
inline constexpr int kLocatorTone1 = 0x03;    // u16 0..255 s
inline constexpr int kTransmitTime = 0x05;    // u16 1..60 s
inline constexpr int kLocatorTone2 = 0x07;    // u16 0..255 s
inline constexpr int kReceiveTime = 0x09;     // u16 1..180 s
inline constexpr int kManDownDelay = 0x0D;    // 1..70, 255 off
inline constexpr int kManDownPreAlert = 0x0E; // 1..delay-1, 255 off
inline constexpr int kDetector = 0x0F;        // 255 none, '0' tilt switch, '1' acceleration sensor
inline constexpr int kMicSense = 0x10;
inline constexpr int kCallFleet = 0x11;       // 1..250 (shown +99), 0 all
inline constexpr int kCallId = 0x12;          // u16 1..4000 (shown +999), 0 all
inline constexpr int kIdType = 0x14;          // 255, '0' DTMF, '1' 5-tone, '2' UnitRelay, '3' MDC-1200
inline constexpr int kDtmfKey = 0x15;         // count byte, 8 digit bytes behind it
inline constexpr int kDtmfManDown = 0x1E;
inline constexpr int kDtmfLoneWorker = 0x27;
inline constexpr int kFiveToneKey = 0x30;
inline constexpr int kFiveToneManDown = 0x31;
inline constexpr int kFiveToneLoneWorker = 0x32;
inline constexpr int kFiveToneMotion = 0x33;
inline constexpr int kFiveToneStationary = 0x34;
inline constexpr int kManDownAngle = 0x37;
inline constexpr int kLoneWorkerInterval = 0x39;  // 1..60 min
inline constexpr int kLoneWorkerTone = 0x3A;      // 1..255 s, 0 off
inline constexpr int kFlags = 0x3B;
inline constexpr int kMotionDelay = 0x3C;         // 1..70, 255 off
inline constexpr int kMotionPreAlert = 0x3D;
inline constexpr int kStationaryDelay = 0x3E;     // 1..240, 255 off
inline constexpr int kStationaryPreAlert = 0x3F;
inline constexpr int kDtmfMotion = 0x40;
inline constexpr int kDtmfStationary = 0x49;

// Bits of the flag byte; the detection bits are 0 = on.
namespace flag {
inline constexpr unsigned kChannelType = 0x01;
inline constexpr unsigned kModeType = 0x02;
inline constexpr unsigned kLed = 0x04;
inline constexpr unsigned kBackground = 0x08;
inline constexpr unsigned kManDownLogic = 0x10;
inline constexpr unsigned kManDownDetect = 0x20;
inline constexpr unsigned kStationaryDetect = 0x40;
inline constexpr unsigned kMotionDetect = 0x80;
}  // namespace flag

inline constexpr std::uint8_t kNone = 0xFF;
inline constexpr std::uint8_t kTiltSwitch = '0';
inline constexpr std::uint8_t kAccelerationSensor = '1';

// The activity detection functions, numbered by their rows on the
// detection page.
enum class Activity { ManDown = 2, Stationary = 7, Motion = 10 };

// Whether a detection function can be switched on with the fitted detector
// and the model's options; whether it is switched on; both.
bool ActivityOffered(const std::uint8_t* image, Activity activity);
bool ActivitySwitchedOn(const std::uint8_t* image, Activity activity);
bool ActivityInUse(const std::uint8_t* image, Activity activity);
// Any of the three in use: the channel field activity detection is usable.
bool AnyActivityInUse(const std::uint8_t* image);

}  // namespace zrp::emergency
