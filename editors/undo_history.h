// The edit history of the data set: every committed change is one step that
// keeps only the byte runs it changed, their old and their new bytes. Undo
// writes a step's old bytes back, Redo its new ones; a change recorded after
// an undo drops the steps that could have been redone. There is no limit on
// the number of steps.
//
// The history keeps a copy of the image as its last step left it (the
// baseline). A change that reached the image without being recorded is
// recorded under the general name before the next undo or redo, so that the
// history never goes out of step with the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/image.h"

namespace zrp {

namespace undo_text {
inline constexpr int kUndo = 18270001;         // "&Undo"
inline constexpr int kRedo = 18270002;         // "&Redo"
inline constexpr int kUndoNamed = 18270003;    // "&Undo %s"
inline constexpr int kRedoNamed = 18270004;    // "&Redo %s"
inline constexpr int kChange = 18270005;       // the general name of a step
inline constexpr int kPaste = 18270006;
inline constexpr int kDeleteRows = 18270007;
inline constexpr int kImport = 18270008;
inline constexpr int kModelChange = 18270009;
inline constexpr int kUndone = 18270010;       // "Undone: %s"
inline constexpr int kRedone = 18270011;       // "Redone: %s"
}  // namespace undo_text

// What a step is called: a language text (a row's or a column's label, a
// command's name) or a text of its own when textId is 0.
struct StepName {
  int textId = 0;
  std::string text;
  bool Empty() const { return textId == 0 && text.empty(); }
};

// The name as menus show it: without mnemonic marks, line breaks, a
// trailing "..." or ":" and a trailing unit in brackets ("Receive Frequency
// [MHz]" becomes "Receive Frequency"). An empty name is the general one.
std::string ShownStepName(const StepName& name);

class UndoHistory {
 public:
  // Starts over from `image`: nothing to undo or redo.
  void Reset(const ImageBytes& image);

  // Records what differs between `image` and the baseline as one step
  // named `name`; the steps that could be redone are dropped. False when
  // nothing differs (nothing is recorded then).
  bool Record(const ImageBytes& image, StepName name);
  // True when `image` holds a change no step has recorded.
  bool HasUnrecordedChange(const ImageBytes& image) const { return image != baseline_; }

  // Writes the last step's old bytes (Undo) or the next step's new bytes
  // (Redo) into `image`. An unrecorded change is recorded first under the
  // general name (for a redo this drops what could have been redone).
  // False when there was nothing to undo or redo.
  bool Undo(ImageBytes& image);
  bool Redo(ImageBytes& image);

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  std::size_t UndoCount() const { return done_; }
  std::size_t RedoCount() const { return steps_.size() - done_; }
  // The name of the step Undo or Redo would apply; nullptr when none.
  const StepName* UndoName() const { return CanUndo() ? &steps_[done_ - 1].name : nullptr; }
  const StepName* RedoName() const { return CanRedo() ? &steps_[done_].name : nullptr; }
  // Whether the step Undo or Redo would apply writes a byte in [from, to).
  bool UndoTouches(int from, int to) const { return CanUndo() && Touches(steps_[done_ - 1], from, to); }
  bool RedoTouches(int from, int to) const { return CanRedo() && Touches(steps_[done_], from, to); }

  // Bytes held for the steps (objects and their heap blocks; the baseline
  // copy not counted).
  std::size_t MemoryBytes() const;

 private:
  // A step's runs, packed one after the other: offset and length (two
  // little-endian 16-bit words), the old bytes, then the new bytes.
  struct Step {
    StepName name;
    std::vector<std::uint8_t> runs;
  };
  static bool Touches(const Step& step, int from, int to);
  // Writes the old or the new bytes of every run into the image and the
  // baseline.
  void Apply(const Step& step, bool newBytes, ImageBytes& image);

  ImageBytes baseline_{};
  std::vector<Step> steps_;
  std::size_t done_ = 0;  // steps_[0, done_) can be undone
};

// The history of the one data set. A data set replaced as a whole since the
// history last looked (New, Open, Read: RadioData::Replacements) starts it
// over from the new data set's snapshot, so that a change made before the
// history looked again is still a step of its own.
class DataSetHistory {
 public:
  static DataSetHistory& Instance();

  // Starts over from the live image.
  void Reset();
  // Records the live image's change as one step; an empty name is the
  // general one. False when nothing changed.
  bool Record(const StepName& name = {});
  bool Undo();
  bool Redo();
  // The steps, after catching up with a replacement.
  const UndoHistory& Steps();

 private:
  DataSetHistory() = default;
  void CatchUp();

  UndoHistory history_;
  std::uint64_t replacements_ = 0;
  bool started_ = false;  // false until the history first looks
};

inline DataSetHistory& History() { return DataSetHistory::Instance(); }

}  // namespace zrp
