/*
 * Keeps the data set's edit history as byte differences against a baseline copy of the image.
 * Record compares the image with the baseline, packs each changed run with its old and new bytes
 * into one step, drops the steps that could be redone and moves the baseline forward. Apply writes
 * one half of a step's runs into both the image and the baseline, so the two are equal again after
 * Undo or Redo. DataSetHistory wraps one UndoHistory and starts it over from the data set's
 * snapshot whenever the data set's replacement count has moved.
 */
#include "editors/undo_history.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/language.h"

namespace zrp {

namespace {

// Equal bytes between two changed runs up to this many are carried in one
// run: a run's own offset and length cost as much.
constexpr int kJoinGap = 4;
// The run header: offset, then length, each a 16-bit word written low byte first by Record and
// read back by RunOffset and RunLength.
constexpr std::size_t kRunHeader = 4;

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

void TrimRight(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

int RunOffset(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
int RunLength(const std::uint8_t* p) { return p[2] | (p[3] << 8); }

// A label as a name: mnemonic marks, line breaks, a trailing "...", ":" and
// unit in brackets go.
std::string CleanName(std::string_view raw) {
  std::string s;
  s.reserve(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '&') {
      // "&&" is one '&'; a single one marks the mnemonic.
      if (i + 1 < raw.size() && raw[i + 1] == '&') {
        s.push_back('&');
        ++i;
      }
      continue;
    }
    const bool blank = c == '\n' || c == '\r' || c == '\t' || c == ' ';
    if (blank) {
      if (!s.empty() && s.back() != ' ') s.push_back(' ');
      continue;
    }
    s.push_back(c);
  }
  // Repeats until a pass trims nothing, so stacked endings go one after another: "Power [W]:"
  // loses ":", then "[W]", and the next pass's TrimRight leaves "Power".
  for (bool trimmed = true; trimmed;) {
    trimmed = false;
    TrimRight(s);
    for (std::string_view end : {std::string_view("..."), std::string_view("\xE2\x80\xA6"), std::string_view(":")}) {
      if (EndsWith(s, end)) {
        s.resize(s.size() - end.size());
        trimmed = true;
      }
    }
    // A unit in brackets after the name.
    if (!s.empty() && s.back() == ']') {
      const std::size_t open = s.rfind('[');
      // open > 0 keeps a label that is nothing but a bracketed unit, so this step alone never
      // empties the name.
      if (open != std::string::npos && open > 0) {
        s.resize(open);
        trimmed = true;
      }
    }
  }
  return s;
}

}  // namespace

std::string ShownStepName(const StepName& name) {
  // A nonzero textId picks the language text, otherwise the step's own text; a name that cleans
  // down to nothing falls back to the cleaned general name.
  std::string s = CleanName(name.textId != 0 ? Text(name.textId) : name.text);
  return s.empty() ? CleanName(Text(undo_text::kChange)) : s;
}

// ---- UndoHistory ------------------------------------------------------------

void UndoHistory::Reset(const ImageBytes& image) {
  baseline_ = image;
  steps_.clear();
  // Releasing the step storage lets MemoryBytes fall after a reset.
  steps_.shrink_to_fit();
  done_ = 0;
}

bool UndoHistory::Record(const ImageBytes& image, StepName name) {
  // With no difference nothing is recorded, and the steps that could be redone stay.
  if (image == baseline_) return false;
  // The changed runs, joined across short gaps of equal bytes.
  struct Span {
    int from, to;
  };
  std::vector<Span> spans;
  std::size_t bytes = 0;
  for (int i = 0; i < kImageSize;) {
    if (image[static_cast<std::size_t>(i)] == baseline_[static_cast<std::size_t>(i)]) {
      ++i;
      continue;
    }
    int end = i + 1;
    while (end < kImageSize && image[static_cast<std::size_t>(end)] != baseline_[static_cast<std::size_t>(end)]) ++end;
    // Joins across a short gap: changes at 10–11 and at 15 give to = 12 and i = 15, a gap of 3, so
    // one run 10..16 carries the equal bytes 12–14 in both its old and new halves.
    if (!spans.empty() && i - spans.back().to <= kJoinGap) {
      // The joined run's earlier size comes out and its new size goes in below, so `bytes` is
      // exactly what the runs will take.
      bytes -= kRunHeader + 2 * static_cast<std::size_t>(spans.back().to - spans.back().from);
      spans.back().to = end;
    } else {
      spans.push_back({i, end});
    }
    bytes += kRunHeader + 2 * static_cast<std::size_t>(spans.back().to - spans.back().from);
    i = end;
  }
  Step step;
  step.name = std::move(name);
  step.runs.reserve(bytes);
  for (const Span& span : spans) {
    const auto length = static_cast<std::size_t>(span.to - span.from);
    step.runs.push_back(static_cast<std::uint8_t>(span.from & 0xFF));
    step.runs.push_back(static_cast<std::uint8_t>(span.from >> 8));
    step.runs.push_back(static_cast<std::uint8_t>(length & 0xFF));
    step.runs.push_back(static_cast<std::uint8_t>(length >> 8));
    const auto from = static_cast<std::ptrdiff_t>(span.from);
    step.runs.insert(step.runs.end(), baseline_.begin() + from, baseline_.begin() + from + static_cast<std::ptrdiff_t>(length));
    step.runs.insert(step.runs.end(), image.begin() + from, image.begin() + from + static_cast<std::ptrdiff_t>(length));
  }
  // A new step after an undo drops every step from done_ on.
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(done_), steps_.end());
  steps_.push_back(std::move(step));
  done_ = steps_.size();
  // The next Record then compares only against the state this step left.
  baseline_ = image;
  return true;
}

void UndoHistory::Apply(const Step& step, bool newBytes, ImageBytes& image) {
  const std::uint8_t* p = step.runs.data();
  const std::uint8_t* end = p + step.runs.size();
  while (p < end) {
    const int offset = RunOffset(p);
    const int length = RunLength(p);
    // The old bytes follow the header directly; the new bytes follow the old ones.
    const std::uint8_t* bytes = p + kRunHeader + (newBytes ? length : 0);
    std::memcpy(image.data() + offset, bytes, static_cast<std::size_t>(length));
    // Updating the baseline too means HasUnrecordedChange is false right after an undo or redo.
    std::memcpy(baseline_.data() + offset, bytes, static_cast<std::size_t>(length));
    p += kRunHeader + 2 * static_cast<std::size_t>(length);
  }
}

bool UndoHistory::Undo(ImageBytes& image) {
  // Any pending change becomes its own step first, and that step is the one this call then undoes.
  Record(image, {undo_text::kChange, {}});
  if (!CanUndo()) return false;
  --done_;
  Apply(steps_[done_], false, image);
  return true;
}

bool UndoHistory::Redo(ImageBytes& image) {
  // A pending change recorded here drops the steps that could be redone, so CanRedo turns false
  // and nothing is redone.
  Record(image, {undo_text::kChange, {}});
  if (!CanRedo()) return false;
  Apply(steps_[done_], true, image);
  ++done_;
  return true;
}

bool UndoHistory::Touches(const Step& step, int from, int to) {
  const std::uint8_t* p = step.runs.data();
  const std::uint8_t* end = p + step.runs.size();
  while (p < end) {
    const int offset = RunOffset(p);
    const int length = RunLength(p);
    // Half-open overlap test of [offset, offset + length) against [from, to).
    if (offset < to && offset + length > from) return true;
    p += kRunHeader + 2 * static_cast<std::size_t>(length);
  }
  return false;
}

std::size_t UndoHistory::MemoryBytes() const {
  // Counts the vector's capacity, unused Step slots included.
  std::size_t total = steps_.capacity() * sizeof(Step);
  for (const Step& step : steps_) {
    total += step.runs.capacity();
    // A name longer than the string's own room lives on the heap.
    const char* text = step.name.text.data();
    // A data pointer inside the string object itself means the text sits in the string's own room;
    // otherwise its heap block and terminator are counted.
    const auto* own = reinterpret_cast<const char*>(&step.name.text);
    if (text < own || text >= own + sizeof(std::string)) total += step.name.text.capacity() + 1;
  }
  return total;
}

// ---- DataSetHistory -------------------------------------------------------

DataSetHistory& DataSetHistory::Instance() {
  static DataSetHistory history;
  return history;
}

void DataSetHistory::Reset() {
  // The baseline becomes the live image, so a pending change is taken in without a step.
  started_ = true;
  replacements_ = Data().Replacements();
  history_.Reset(Data().ImageArray());
}

void DataSetHistory::CatchUp() {
  // On first use, or after the data set was replaced, the history starts over from the snapshot
  // rather than the live image, so edits already made to the live image become a step at the next
  // Record, Undo or Redo.
  if (replacements_ == Data().Replacements() && started_) return;
  started_ = true;
  replacements_ = Data().Replacements();
  ImageBytes snapshot;
  std::copy_n(Data().Snapshot(), kImageSize, snapshot.begin());
  history_.Reset(snapshot);
}

bool DataSetHistory::Record(const StepName& name) {
  CatchUp();
  return history_.Record(Data().ImageArray(), name.Empty() ? StepName{undo_text::kChange, {}} : name);
}

bool DataSetHistory::Undo() {
  CatchUp();
  return history_.Undo(Data().ImageArray());
}

bool DataSetHistory::Redo() {
  CatchUp();
  return history_.Redo(Data().ImageArray());
}

const UndoHistory& DataSetHistory::Steps() {
  CatchUp();
  return history_;
}

}  // namespace zrp
