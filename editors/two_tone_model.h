// The 2-tone editor: the encode page (two tones or one long single tone,
// their durations, gap and delay) and three decode pages, each with four
// tones A-D, the grid of its two decode slots (a tone sequence with its
// response, LED and alert tone), two flags and the auto reset timer. Every
// stored decode tone rewrites the decoder's two period counts beside it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "editors/field_grid.h"
#include "editors/table_editor.h"

namespace zrp {

namespace two_tone {
// Encode page.
inline constexpr int kFirstToneDelay = 0x1A80;  // u16 ms
inline constexpr int kFirstDuration = 0x1A82;   // u16 ms
inline constexpr int kSecondDuration = 0x1A84;  // u16 ms
inline constexpr int kSingleDuration = 0x1A86;  // u16 ms
inline constexpr int kGapTime = 0x1A88;         // u16 ms
inline constexpr int kFirstTone = 0x1A8A;       // u16 Hz × 10
inline constexpr int kSecondTone = 0x1A8C;      // u16 Hz × 10
inline constexpr int kSingleTone = 0x1A8E;      // 0: single tone, 0xFF: two tones
inline constexpr int kEncodeFlags = 0x1A8F;     // bit 0 sidetone

// Decode entries: offsets from EntryBase(k).
inline constexpr int kEntryCount = 3;
inline constexpr int kToneCount = 4;  // A, B, C, D
constexpr int EntryBase(int entry) { return 0x1A80 + 48 * entry; }
inline constexpr int kTone = 16;        // tone A; then its counts at 0.98 and 1.02
inline constexpr int kToneStride = 6;   // B, C, D follow
inline constexpr int kSlotCode = 40;    // slot 1; slot 2 at +3
inline constexpr int kSlotResponse = 41;
inline constexpr int kSlotAlertTone = 42;
inline constexpr int kSlotStride = 3;
inline constexpr int kAutoReset = 46;   // u16 s, 0xFFFF off
inline constexpr int kDecodeFlags = 49; // bit 0 clear to transpond, bit 5 short decode
inline constexpr int kSlotLed = 50;     // slot 1; slot 2 at +1
inline constexpr std::uint8_t kNoSequence = 0xFF;

// The decoder's bounds: single-precision 0.98 and 1.02.
inline constexpr double kLowFactor = static_cast<double>(0.98f);
inline constexpr double kHighFactor = static_cast<double>(1.02f);

// A tone sequence code: '0'-';' two tones (3 × first + place of the second
// among the other three), '<'-'?' one tone alone.
bool IsSequenceCode(std::uint8_t code);
// Whether a sequence code contains tone 0-3 (A-D).
bool SequenceHasTone(std::uint8_t code, int tone);
// Whether either slot of a decode entry holds a sequence with the tone.
bool ToneUsed(int entry, int tone);
// Stores a decode tone (Hz × 10) with its two period counts.
void PutDecodeTone(int entry, int tone, std::uint16_t value);
}  // namespace two_tone

class TwoToneModel final : public TableEditor {
 public:
  TwoToneModel();
  // The slot grid of a decode entry (0..2).
  FieldGrid& Slots(int entry) { return *slots_[static_cast<std::size_t>(entry)]; }

 private:
  TwoToneModel(std::array<std::unique_ptr<FieldGrid>, two_tone::kEntryCount> slots);
  std::array<std::unique_ptr<FieldGrid>, two_tone::kEntryCount> slots_;
};

}  // namespace zrp
