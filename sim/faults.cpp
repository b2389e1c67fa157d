/*
 * Turns "--fault" texts into a Faults record and tells which step faults apply to one occurrence
 * of a step. ParseFault splits a text at colons and handles the faults that cover the whole
 * session (badunit, refuse-password, stuck, hangup) directly. For silent, nak and junk it builds a
 * StepFault, which For later filters by step and occurrence while a session runs.
 */
#include "sim/faults.h"

#include "core/image.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace zrp::sim {

namespace {

// FindStep and StepName index this array by the enum's value, so the names must keep the order of
// Step.
constexpr std::array<std::string_view, static_cast<int>(Step::Count)> kStepNames{
    "program", "identify", "product", "unit", "read", "write", "leave", "password", "clock", "abort",
    "tuning", "channel", "signalling", "spacing", "msk", "squelch", "power", "beatshift", "compander", "transmit",
    "testinfo", "frequencies", "open-point", "close-point", "values", "step", "apply", "current", "sine", "auto",
    "status", "reading",
    "flash", "version", "word", "erase", "chunk", "checksum", "commit", "boot", "msgpassword"};

// Accepts only a whole non-negative decimal: "", "3x" and "-1" fail, and so does a value too large
// for int.
bool ParseCount(std::string_view text, int& out) {
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// Always yields at least one part; "junk:read:3:5" gives junk, read, 3 and 5, while an empty text
// or a doubled separator gives empty parts.
std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto pos = text.find(sep);
    parts.push_back(text.substr(0, pos));
    if (pos == std::string_view::npos) return parts;
    text.remove_prefix(pos + 1);
  }
}

bool FindStep(std::string_view name, Step& step) {
  for (int i = 0; i < static_cast<int>(Step::Count); ++i)
    if (kStepNames[i] == name) {
      step = static_cast<Step>(i);
      return true;
    }
  return false;
}

}  // namespace

std::string_view StepName(Step step) { return kStepNames[static_cast<int>(step)]; }

bool Faults::Stuck(int address) const {
  return std::find(stuckBytes.begin(), stuckBytes.end(), address) != stuckBytes.end();
}

// Only the first listed fault of each kind counts, and an index of -1 matches every occurrence;
// with nak:read and nak:read:2 both given, block 2 gets whichever was listed first.
StepFaults Faults::For(Step step, int occurrence) const {
  StepFaults found;
  for (const StepFault& f : steps) {
    if (f.step != step || (f.index >= 0 && f.index != occurrence)) continue;
    const StepFault** slot = f.kind == FaultKind::Silent ? &found.silent
                             : f.kind == FaultKind::Nak  ? &found.nak
                                                         : &found.junk;
    if (!*slot) *slot = &f;
  }
  return found;
}

// Grammar:
//   silent:STEP | nak:STEP | junk:STEP[:COUNT] | hangup:block:N | hangup:read:N | badunit | refuse-password
//   | stuck:ADDRESS (configuration memory, decimal or 0x hexadecimal)
//   STEP = read[:N] | write[:N] | NAME[@K]
//   NAME = program | identify | product | unit | leave | password | clock | abort
//        | tuning and the test-mode steps (listed in sim/README.md)
//        | flash | version | word | erase | checksum | commit | boot | msgpassword
//   chunk[:N] is the N-th chunk of a flash-mode session, like read:N and write:N
// N is the block number in the session (0-based), K the occurrence of the
// step in the session (0-based); without them every occurrence is hit.
bool ParseFault(std::string_view text, Faults& faults, std::string& error) {
  // Preset so that each later false return carries a reason; only an unknown step replaces it.
  error = "malformed fault '" + std::string(text) + "'";
  if (text == "badunit") {
    faults.badUnit = true;
    return true;
  }
  if (text == "refuse-password") {
    faults.refusePassword = true;
    return true;
  }
  const std::vector<std::string_view> parts = Split(text, ':');
  if (parts[0] == "stuck") {
    if (parts.size() != 2) return false;
    std::string_view number = parts[1];
    int base = 10;
    // A 0x prefix switches to base 16 only when digits follow it; "0x" alone is read as decimal
    // and fails.
    if (number.size() > 2 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X')) {
      number.remove_prefix(2);
      base = 16;
    }
    int address = -1;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), address, base);
    // The address must lie inside the configuration image, from 0 to kImageSize - 1.
    if (number.empty() || ec != std::errc() || end != number.data() + number.size() || address < 0 ||
        address >= kImageSize)
      return false;
    faults.stuckBytes.push_back(address);
    return true;
  }
  if (parts[0] == "hangup") {
    if (parts.size() != 3 || (parts[1] != "block" && parts[1] != "read")) return false;
    // A later hangup of the same kind replaces the earlier count.
    return ParseCount(parts[2], parts[1] == "block" ? faults.hangupAfterBlocks : faults.hangupAfterReads);
  }
  StepFault f;
  f.text = std::string(text);
  if (parts[0] == "silent") f.kind = FaultKind::Silent;
  else if (parts[0] == "nak") f.kind = FaultKind::Nak;
  else if (parts[0] == "junk") f.kind = FaultKind::Junk;
  else return false;
  if (parts.size() < 2) return false;

  std::size_t next = 2;
  std::string_view name = parts[1];
  const auto at = name.find('@');
  if (at != std::string_view::npos) {
    if (!ParseCount(name.substr(at + 1), f.index)) return false;
    name = name.substr(0, at);
  }
  if (!FindStep(name, f.step)) {
    error = "unknown step '" + std::string(name) + "' in fault '" + std::string(text) + "'";
    return false;
  }
  // For block steps the first number is the block index, so "junk:read:5" hits block 5, and a junk
  // count there needs both numbers, as in "junk:read:5:2".
  const bool block = f.step == Step::Read || f.step == Step::Write || f.step == Step::Chunk;
  if (block && at != std::string_view::npos) return false;  // blocks are numbered with ":N"
  if (block && next < parts.size()) {
    if (!ParseCount(parts[next], f.index)) return false;
    ++next;
  }
  // On other steps a trailing number is the junk count, as in "junk:identify:4"; on silent or nak
  // it is left over and rejected below.
  if (f.kind == FaultKind::Junk && next < parts.size()) {
    if (!ParseCount(parts[next], f.junkCount) || f.junkCount == 0) return false;
    ++next;
  }
  if (next != parts.size()) return false;
  faults.steps.push_back(std::move(f));
  return true;
}

}  // namespace zrp::sim
