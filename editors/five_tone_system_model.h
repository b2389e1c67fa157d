// The 5-tone system parameter editor and the maker tone editor.
//
// The system parameter editor shows one of the sixteen 5-tone systems at a
// time (chosen with the system selector) on four pages: the tone standard
// and timing with the per-digit automatic close and receive group digits,
// the decode code digits, the encode behaviour on pressing and releasing
// PTT, and a grid of the encode code and monitor settings of the function
// keys, power-on and channel change.
//
// The maker tone editor sets the fifteen tones of the maker's own 5-tone
// standard; each stored tone also rewrites the decoder's two period counts
// of that tone, and a typed tone close to another tone of the table is
// stored with a warning.
#pragma once

#include <memory>

#include "editors/field_grid.h"
#include "editors/table_editor.h"

namespace zrp {

namespace five_tone {
inline constexpr int kSystems = 0x1200;
inline constexpr int kSystemCount = 16;
inline constexpr int kSystemSize = 32;
inline constexpr int kMakerTones = 0x1920;      // 15 tone words, 0.1 Hz
inline constexpr int kMakerCounts = 0x193E;     // per tone: counts at -2.5 % and +2.5 %
inline constexpr int kMakerToneCount = 15;
inline constexpr int kMakerMinHz = 300;
inline constexpr int kMakerMaxHz = 3000;
inline constexpr int kCloseToneWarning = 10007051;

// Whether tone j (stored, 0.1 Hz) lies within 6 % of another tone of the
// maker tone table.
bool MakerToneNearAnother(int j);
}  // namespace five_tone

struct FiveToneSystemParts {
  FiveToneSystemParts();
  int system = 0;  // 0..15
  std::unique_ptr<FieldGrid> keys;
};

class FiveToneSystemModel : private FiveToneSystemParts, public TableEditor {
 public:
  FiveToneSystemModel();
  int System() const { return system; }
  void SelectSystem(int index);
  // The selector's entries: "System 1".."System 16" with values 0..15.
  static ValueList Systems();
  FieldGrid& KeysGrid() { return *keys; }
};

class MakerToneModel : public TableEditor {
 public:
  MakerToneModel();
};

}  // namespace zrp
