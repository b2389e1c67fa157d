/*
 * Reads and rewrites fields of one channel record in place. Option-bit fields go through the
 * 16-bit word at record::kOptionBits, and both rules build on those accessors. In the
 * plain-variant case, NormaliseForVariant clears the option signal before running the
 * speaker-unmute rule, so the rule sees the record as it is after that change.
 */
#include "core/channel_rules.h"

#include <algorithm>
#include <array>

#include "core/catalogue.h"
#include "core/zones.h"

namespace zrp::channel_rules {

namespace {

using zones::kNone;
namespace record = zones::record;
namespace bit = zones::option_bit;

}  // namespace

int OptionField(const std::uint8_t* rec, int shift, int width) {
  const int mask = (1 << width) - 1;
  return (GetU16(rec + record::kOptionBits) >> shift) & mask;
}

void SetOptionField(std::uint8_t* rec, int shift, int width, int value) {
  // Bits of value beyond width are dropped: shift 3, width 2, value 5 writes 1 into bits 3-4 and
  // keeps the others.
  const int mask = ((1 << width) - 1) << shift;
  const int bits = (GetU16(rec + record::kOptionBits) & ~mask) | ((value << shift) & mask);
  PutU16(rec + record::kOptionBits, static_cast<std::uint16_t>(bits));
}

bool HasDecodeTone(const std::uint8_t* rec) { return GetU16(rec + record::kDecode) != 0xFFFF; }
bool HasOptionSignal(const std::uint8_t* rec) { return rec[record::kOptionSignal] != kNone; }

int SpeakerUnmute(const std::uint8_t* rec) { return OptionField(rec, bit::kUnmute, bit::kUnmuteWidth); }
void SetSpeakerUnmute(std::uint8_t* rec, int value) {
  SetOptionField(rec, bit::kUnmute, bit::kUnmuteWidth, value);
}

// The data function is stored active-low.
void SetDataFunction(std::uint8_t* rec, bool on) { SetOptionField(rec, bit::kData, 1, on ? 0 : 1); }

bool ApplySpeakerUnmuteRule(std::uint8_t* rec) {
  const int before = SpeakerUnmute(rec);
  const bool qt = HasDecodeTone(rec);
  const bool os = HasOptionSignal(rec);
  int v = before;
  // Values above 5 are left alone. A value of 2 with no option signal but a decode tone ends at 1,
  // and 4 with an option signal but no decode tone ends at 0.
  if (v > 5) return false;
  if (v == 0 && qt) {
    v = 1;
  } else if (v == 1 && !qt) {
    v = 0;
  } else if (v == 2 || v == 3) {
    if (!os) v = 0;
    if (qt) v = 1;
  } else if (v == 4 || v == 5) {
    if (!os) v = 1;
    if (!qt) v = 0;
  }
  SetSpeakerUnmute(rec, v);
  return v != before;
}

bool NormaliseForVariant(std::uint8_t* rec, std::uint8_t variant) {
  std::array<std::uint8_t, zones::kRecordSize> before;
  // Comparing the whole record against this copy reports a change in any byte, not only in the
  // option signal.
  std::copy_n(rec, before.size(), before.begin());
  std::uint8_t& os = rec[record::kOptionSignal];
  switch (variant) {
    case kVariantPlain:
      // MDC-1200 and the 5-tone system reference are not available.
      if (os == '4' || os < 16) {
        os = kNone;
        // As when the user clears the option signaling.
        ApplySpeakerUnmuteRule(rec);
      }
      break;
    case kVariant0:
      // UnitRelay, the system reference, the unmute choices that need option
      // signaling and the data function are not available.
      if (os == '5' || os < 16) os = kNone;
      SetSpeakerUnmute(rec, HasDecodeTone(rec) ? 1 : 0);
      SetDataFunction(rec, false);
      break;
    case kVariant2:
      os = 0;  // system 1
      break;
    default:
      break;
  }
  return !std::equal(before.begin(), before.end(), rec);
}

bool ScramblerCodeUsable(const std::uint8_t* image, int code) {
  if (code < 1 || code > kScramblerCodes) return false;
  // The entry for code c sits 2*(c-1) bytes into the table, so code 3 reads 0x1D44.
  return GetU16(image + kScramblerTable + 2 * (code - 1)) != 0xFFFF;
}

}  // namespace zrp::channel_rules
