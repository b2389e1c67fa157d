// The 5-tone encode/decode editor and the decode configuration editor.
//
// The encode/decode editor has two tabs: the common encode timing with the
// list of 32 encode codes (three frames and four option bits each), and the
// common decode settings with the list of 8 decode codes and their
// reactions. The decode configuration editor shows one decode code at a
// time, chosen by its number, with the same fields as a row of the decode
// list plus its emergency and remote settings.
//
// While a decode code's remote setting is "Stun" ('0') or "Kill" ('2') the
// code only stuns or kills the transceiver: its alert tones, monitor, LED
// and emergency reactions are disabled.
#pragma once

#include <cstdint>
#include <memory>

#include "editors/record_grid.h"
#include "editors/table_editor.h"

namespace zrp {

namespace five_tone {
inline constexpr int kEncodeTiming = 0x1400;
inline constexpr int kEncodeCodes = 0x1410;
inline constexpr int kEncodeCodeCount = 32;
inline constexpr int kDecodeCommon = 0x1810;
inline constexpr int kDecodeCodes = 0x1820;
inline constexpr int kDecodeCodeCount = 8;
inline constexpr int kCodeSize = 32;

// Encode code n and decode code n put into their cleared state.
void ClearEncodeCode(std::uint8_t* record);
void ClearDecodeCode(std::uint8_t* record);
// The list of encode codes 0..31 ("Encode 1".."Encode 32") after the entry
// for none (0xFF) with the given text.
ValueList EncodeCodeList(int noneTextId);
// Whether a decode code (0..7) is a stun or kill code ('0' or '2' remote).
bool DecodeIsStunOrKill(int decode);
}  // namespace five_tone

namespace five_tone_text {
inline constexpr int kEncodeDecodeTitle = 10317000;
inline constexpr int kDecodeConfigurationTitle = 18600020;
inline constexpr int kDecodeConfigurationButton = 10317114;
}  // namespace five_tone_text

// The grids and cursors of the encode/decode editor, built before its
// tables (which point at them).
struct FiveToneCodesParts {
  FiveToneCodesParts();
  std::unique_ptr<RecordGrid> encodeGrid;
  std::unique_ptr<RecordGrid> decodeGrid;
};

class FiveToneCodesModel : private FiveToneCodesParts, public TableEditor {
 public:
  FiveToneCodesModel();
  RecordGrid& EncodeGrid() { return *encodeGrid; }
  RecordGrid& DecodeGrid() { return *decodeGrid; }
  // The decode configuration button: the window opens that view on the
  // decode code of the decode list's current row.
  std::function<void()> openDecodeConfiguration;
};

struct DecodeConfigurationParts {
  int decode = 0;  // 0..7
};

class DecodeConfigurationModel : private DecodeConfigurationParts, public TableEditor {
 public:
  DecodeConfigurationModel();
  int Decode() const { return decode; }
  void SelectDecode(int index);
};

}  // namespace zrp
