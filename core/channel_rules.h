// Rules on one 32-byte channel record that both the data core (model
// changes) and the channel store (editing) apply: the speaker-unmute rule,
// the variant normalisation and the option-bit fields they touch.
#pragma once

#include <cstdint>

#include "core/image.h"

namespace zrp::channel_rules {

// Scrambler code table of the advanced settings: 16 u16 entries, one per
// scrambler code 1..16; 0xFFFF = the code is not usable.
inline constexpr int kScramblerTable = 0x1D40;
inline constexpr int kScramblerCodes = 16;

// A field of the option bits word: `width` bits from bit `shift`.
int OptionField(const std::uint8_t* rec, int shift, int width = 1);
void SetOptionField(std::uint8_t* rec, int shift, int width, int value);

bool HasDecodeTone(const std::uint8_t* rec);
bool HasOptionSignal(const std::uint8_t* rec);
int SpeakerUnmute(const std::uint8_t* rec);
void SetSpeakerUnmute(std::uint8_t* rec, int value);
void SetDataFunction(std::uint8_t* rec, bool on);

// Speaker unmute 0 and 1 go with no decode tone and with one; 2 and 3 need
// option signaling and no decode tone; 4 and 5 need both. True when the
// value changed.
bool ApplySpeakerUnmuteRule(std::uint8_t* rec);

// Brings one channel in line with a variant code. True when it changed.
bool NormaliseForVariant(std::uint8_t* rec, std::uint8_t variant);

// Whether scrambler code c (1..16) is usable in an image.
bool ScramblerCodeUsable(const std::uint8_t* image, int code);

}  // namespace zrp::channel_rules
