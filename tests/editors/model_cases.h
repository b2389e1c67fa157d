// Table-driven cases for editor models: a row addressed by its machine name,
// bytes put into the data set first, one input (typed text, a spin step or
// a list choice), and the bytes and text expected afterwards. Every case
// also checks that nothing else in the data set changed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/image.h"
#include "editors/editor_model.h"

namespace zrp::test {

struct Poke {
  int address;
  std::vector<std::uint8_t> bytes;
};

struct Input {
  enum Kind { Type, Step, Choose, Check } kind;
  std::string text;
  int n = 0;
};
inline Input Typed(std::string text) { return {Input::Type, std::move(text), 0}; }
inline Input Stepped(int direction) { return {Input::Step, {}, direction}; }
inline Input Chosen(int value) { return {Input::Choose, {}, value}; }
inline Input Ticked(bool on) { return {Input::Check, {}, on ? 1 : 0}; }

struct ModelCase {
  const char* row;
  std::vector<Poke> before;
  Input input;
  int address;                      // where the expected bytes are
  std::vector<std::uint8_t> stored;
  std::string shown;
};

struct RowAt {
  int tab = -1;
  int row = -1;
};

inline RowAt FindRow(const EditorModel& model, std::string_view name) {
  for (int tab = 0; tab < model.TabCount(); ++tab)
    for (int row = 0; row < model.RowCount(tab); ++row)
      if (model.Row(tab, row).name == name) return {tab, row};
  ADD_FAILURE() << "no row named " << name;
  return {};
}

inline void Put(const Poke& p) {
  for (std::size_t i = 0; i < p.bytes.size(); ++i) Image()[p.address + static_cast<int>(i)] = p.bytes[i];
}

// Applies the input; true when the model reported a change.
inline bool Apply(EditorModel& model, RowAt at, const Input& input) {
  switch (input.kind) {
    case Input::Type: return model.StoreText(at.tab, at.row, input.text);
    case Input::Step: return model.Step(at.tab, at.row, input.n);
    case Input::Choose: return model.StoreValue(at.tab, at.row, input.n);
    case Input::Check: return model.StoreChecked(at.tab, at.row, input.n != 0);
  }
  return false;
}

inline std::string Describe(const Input& input) {
  switch (input.kind) {
    case Input::Type: return "typed \"" + input.text + "\"";
    case Input::Step: return "step " + std::to_string(input.n);
    case Input::Choose: return "chose " + std::to_string(input.n);
    case Input::Check: return input.n ? "ticked" : "cleared";
  }
  return {};
}

inline void RunCases(EditorModel& model, const std::vector<ModelCase>& cases) {
  const ImageBytes start = Data().ImageArray();
  for (const ModelCase& c : cases) {
    SCOPED_TRACE(std::string(c.row) + ", " + Describe(c.input));
    Data().ImageArray() = start;
    for (const Poke& p : c.before) Put(p);
    const ImageBytes before = Data().ImageArray();
    const RowAt at = FindRow(model, c.row);
    if (at.tab < 0) continue;
    const bool changed = Apply(model, at, c.input);
    const std::uint8_t* image = Image();
    for (std::size_t i = 0; i < c.stored.size(); ++i)
      EXPECT_EQ(image[c.address + static_cast<int>(i)], c.stored[i]) << "byte " << i;
    EXPECT_EQ(model.Text(at.tab, at.row), c.shown);
    bool differs = false;
    for (int a = 0; a < kImageSize; ++a) {
      if (a >= c.address && a < c.address + static_cast<int>(c.stored.size())) continue;
      if (image[a] != before[a]) {
        ADD_FAILURE() << "byte at " << a << " changed outside the setting";
        break;
      }
    }
    for (std::size_t i = 0; i < c.stored.size(); ++i)
      differs |= before[static_cast<std::size_t>(c.address) + i] != c.stored[i];
    EXPECT_EQ(changed, differs) << "the model's change report";
  }
  Data().ImageArray() = start;
}

}  // namespace zrp::test
