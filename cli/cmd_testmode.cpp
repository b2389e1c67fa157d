// The test-mode command: opens test mode on a transceiver with the test
// channels of a data file, then takes bench commands line by line from
// standard input (test channel, signalling, squelch, transmitter, and the
// alignment pages) and prints each reply, so that a bench session can be
// typed or scripted.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/radio_session.h"
#include "cli/wording.h"
#include "comm/alignment.h"
#include "comm/interrupt.h"
#include "comm/radio_link.h"
#include "comm/test_mode.h"
#include "comm/tuning_transfer.h"
#include "core/catalogue.h"
#include "core/datafile.h"
#include "core/dataset.h"
#include "core/language.h"
#include "core/prompt.h"
#include "core/safe_text.h"
#include "core/switches.h"
#include "platform/posix_serial_line.h"

namespace zrp::cli {

namespace {

namespace id {
inline constexpr int kHelp = 18400001;
inline constexpr int kChannelNotSet = 18400003;
inline constexpr int kSignallingRefused = 18400004;
inline constexpr int kSpacingRefused = 18400005;
inline constexpr int kUnknownLine = 18400006;
inline constexpr int kBadValue = 18400007;
inline constexpr int kNoPage = 18400008;
inline constexpr int kNoItem = 18400009;
inline constexpr int kNoPoint = 18400010;
inline constexpr int kNoAutomatic = 18400011;
inline constexpr int kPageOpen = 18400012;
inline constexpr int kClosedByCancel = 18400013;
inline constexpr int kLabelled = 18400014;  // "%s: %s"
inline constexpr int kItemLine = 18400015;
inline constexpr int kPageClosed = 18400016;
inline constexpr int kLeft = 18400017;
inline constexpr int kAutomaticEnded = 18400018;
inline constexpr int kLines = 18400019;
inline constexpr int kPrompt = 18400020;
}  // namespace id

// Labels of the test-mode dialog and the adjustment page.
using namespace test_mode_text;
constexpr int kReport = 10407050;
constexpr int kModel = 10407051;
constexpr int kSerialNumber = 10407052;
constexpr int kTestInformation = 10407053;
constexpr int kDate = 10407054;
constexpr int kBand = 10407056;
constexpr int kFirmware = 10407057;
constexpr int kOn = 10407532;
constexpr int kOff = 10407531;
constexpr int kAdjustment = 10408001;
constexpr int kAdjustmentPoint = 10408002;
constexpr int kCurrentValue = 10408003;
constexpr int kAppliedValue = 10408004;
constexpr int kSineWave = 10408012;
constexpr int kAutomaticAdjustment = 10408015;
constexpr int kMeasuredValue = 10408016;
constexpr int kTransmitting = 10408019;
constexpr int kReceiving = 10408020;
constexpr int kAutomaticRunningText = 10408021;

// The number of Retry answers allowed for one command line when --yes is given.
constexpr int kRetriesWithYes = 3;

// With --yes every Retry/Cancel question would be answered Retry for ever;
// there it gives up after a few retries of one command line.
class BoundedRetryPrompt final : public Prompt {
 public:
  BoundedRetryPrompt(Prompt& inner, bool bounded) : inner_(inner), bounded_(bounded) {}
  // Resets the retry budget. TestModeCommand calls this before each input line, so the limit
  // counts per line and not per session.
  void NewLine() { retriesLeft_ = kRetriesWithYes; }
  Answer Ask(const Message& m) override {
    // Only Retry/Cancel questions are counted; every other question goes straight to the wrapped
    // prompt.
    if (!bounded_ || m.buttons != Buttons::RetryCancel) return inner_.Ask(m);
    // Once the budget is spent, the message text is printed and Cancel is returned without asking
    // the wrapped prompt. With a budget of 3, three Retry answers bring it to 0, and the fourth
    // question is cancelled.
    if (retriesLeft_ == 0) {
      SayText(m.Resolved());
      return Answer::Cancel;
    }
    const Answer a = inner_.Ask(m);
    // Only Retry answers use up the budget.
    if (a == Answer::Retry) --retriesLeft_;
    return a;
  }

 private:
  Prompt& inner_;
  bool bounded_;
  int retriesLeft_ = kRetriesWithYes;
};

void Print(const std::string& line) {
  std::fputs(line.c_str(), stdout);
  std::fputc('\n', stdout);
  // Flushes after each line so each reply appears at once, even when standard output is a pipe
  // feeding a script.
  std::fflush(stdout);
}

void Labelled(int labelId, const std::string& value) { Print(FormatText(Text(id::kLabelled), {Text(labelId), value})); }

// Trims only spaces, not tabs: "  12 " gives "12", and a string of spaces only gives an empty
// string.
std::string Trim(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Accepts one optional leading '+', then requires from_chars to consume the whole text. "+5" gives
// 5, while "5x", "" and "+" give nullopt, as does a value out of int range.
std::optional<int> Number(const std::string& text) {
  std::string_view t = text;
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  int value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

// "on"/"off" and the list texts of the choice.
std::optional<bool> OnOff(const std::string& text) {
  // Case-insensitive, so "ON" and "On" count as on. "1" and "0" are also accepted, and anything
  // else gives nullopt.
  const std::string t = Lower(text);
  if (t == "on" || t == "1") return true;
  if (t == "off" || t == "0") return false;
  return std::nullopt;
}

// An entry of a value list by its item data, or by the first word of its
// text ("wide", "2400", "high").
template <std::size_t N>
std::optional<int> ListValue(const std::array<ListEntry, N>& list, const std::string& text) {
  // Matches on words first: each entry's text is lowercased and cut at its first space. Only when
  // no word matches is the text read as a number and compared with the entries' values.
  for (const ListEntry& e : list) {
    std::string first = Lower(Text(e.textId));
    first = first.substr(0, first.find(' '));
    if (Lower(text) == first) return e.value;
  }
  if (const auto n = Number(text))
    for (const ListEntry& e : list)
      if (e.value == *n) return e.value;
  return std::nullopt;
}

// A value not found in the list is shown as its plain decimal number.
template <std::size_t N>
std::string ListText(const std::array<ListEntry, N>& list, int value) {
  for (const ListEntry& e : list)
    if (e.value == value) return Text(e.textId);
  return std::to_string(value);
}

// A value as the page shows it, without the padding.
std::string Shown(int value) { return Trim(ShownValue(value)); }

// Takes exactly n bytes through FieldText and trims the spaces around the result.
std::string Printable(const std::uint8_t* bytes, std::size_t n) {
  return Trim(FieldText(std::span<const std::uint8_t>(bytes, n)));
}

// One bench session: the test mode, the open adjustment page and the lines.
class Bench {
 public:
  // Holds the test-mode session and at most one open alignment page, which page_ owns.
  explicit Bench(RadioLink& link) : session_(link) {}

  int Open() { return session_.Open(); }
  bool Running() const { return session_.IsRunning(); }
  // Runs one input line; false when it was refused or not understood.
  bool Line(const std::string& line);
  // Closes the page and the mode: 0, or 2 when leaving or closing failed.
  int Finish();
  bool CancelledByUser() const { return cancelled_; }

  void ShowChannel() const;
  void ShowState() const;

 private:
  bool Done(TestOutcome r);
  // Prints the message and returns false, so a handler can end with return Refused(...).
  bool Refused(int messageId, std::initializer_list<std::string> args = {}) {
    Say(messageId, args);
    return false;
  }
  bool BadValue(const std::string& command, const std::string& value) {
    return Refused(id::kBadValue, {value, command});
  }
  // The test-mode controls are refused while a page is open; the page is modal over them.
  bool NeedsNoPage() {
    if (!page_) return true;
    Say(id::kPageOpen);
    return false;
  }
  bool NeedsPage() {
    if (page_) return true;
    Say(id::kNoPage);
    return false;
  }
  void ShowPage() const;
  void ShowItems() const;
  bool PrintReport();
  bool ClosePage();

  TestModeSession session_;
  std::unique_ptr<AlignmentPage> page_;
  bool cancelled_ = false;
};

// Done for Done; false for a refusal; a Cancel ends the session.
bool Bench::Done(TestOutcome r) {
  if (r == TestOutcome::Closed) {
    cancelled_ = true;
    if (page_) page_.reset();
    Say(id::kClosedByCancel);
  }
  return r == TestOutcome::Done;
}

void Bench::ShowChannel() const {
  // The state keeps the channel zero-based; it is shown one-based, so channel 0 is shown as "1".
  const int c = session_.State().channel;
  Labelled(kTestChannel, std::to_string(c + 1));
  Labelled(kReceive, GetTestFrequency(c, Direction::Receive));
  Labelled(kTransmitFrequency, GetTestFrequency(c, Direction::Transmit));
}

void Bench::ShowState() const {
  const TestModeState& s = session_.State();
  ShowChannel();
  Labelled(kTestSignalling, std::to_string(s.signalling + 1) + " " + Text(SignallingTextId(s.signalling)));
  Labelled(kChannelSpacing, ListText(kSpacingList, s.channelSpacing));
  Labelled(kMskBaud, ListText(kMskList, s.mskBaud));
  Labelled(kSquelchLevel, std::to_string(s.squelchLevel));
  // Any non-zero power is shown as list entry 1.
  Labelled(kTransmitPower, ListText(kPowerList, s.transmitPower != 0 ? 1 : 0));
  Labelled(kBeatShift, Text(s.beatShift ? kOn : kOff));
  Labelled(kCompander, Text(s.compander ? kOn : kOff));
  Labelled(kTransmit, Text(s.transmitting ? kTransmitting : kReceiving));
}

void Bench::ShowPage() const {
  const AlignmentPage& p = *page_;
  Labelled(kAdjustment, PageCaption(p.Row(), p.Point()));
  std::string point = std::to_string(p.Point());
  if (const std::string caption = PointCaption(p.Row(), p.Point()); !caption.empty()) point += " " + caption;
  Labelled(kAdjustmentPoint, point);
  Labelled(kCurrentValue, Shown(p.Current()));
  Labelled(kAppliedValue, Shown(p.Applied()));
}

void Bench::ShowItems() const {
  for (int row : ListedRows(ModelView())) {
    // Rows come from ListedRows for the current model and index kAdjustmentRows. Each row is
    // printed with its item number, name and point count.
    const AdjustmentRow& r = kAdjustmentRows[static_cast<std::size_t>(row)];
    Print(FormatText(Text(id::kItemLine), {std::to_string(r.item), Text(r.nameId), std::to_string(r.points)}));
  }
}

bool Bench::PrintReport() {
  // The unit record is read first; if that fails, nothing of the report is printed.
  std::array<std::uint8_t, kUnitRecordSize> unit{};
  if (!Done(session_.ReadPrintData(unit))) return false;
  const ModelView model;
  const TestModeState& s = session_.State();
  char date[32];
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The date is local time when the report is made, as "%Y-%m-%d %H:%M", which fits in 32 bytes.
  std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
  Print(Text(kReport));
  Labelled(kModel, ModelCaption(model.Index()));
  Labelled(kSerialNumber, UnitRecordText(unit));
  Labelled(kBand, model.Band() >= 0 ? std::string(BandText(model.Band())) : std::string());
  // The firmware text is taken from the first 8 bytes of the product information.
  Labelled(kFirmware, Printable(session_.ProductInfo().data(), 8));
  ShowChannel();
  Labelled(kTestInformation, Printable(s.testInfo.bytes.data(), s.testInfo.bytes.size()) + " / " +
                                 std::to_string(s.testInfo.value));
  Labelled(kDate, date);
  return true;
}

bool Bench::ClosePage() {
  if (!page_) return true;
  const TestOutcome r = page_->Close();
  // The page is dropped before its outcome is checked, so even a failed close leaves the bench
  // with no page.
  page_.reset();
  if (!Done(r)) return false;
  Say(id::kPageClosed);
  return true;
}

// Splits the line on whitespace. A blank line, or one whose first word begins with '#', succeeds
// without doing anything. Only the first two words are used and any others are ignored. The
// command is matched lowercased; the argument keeps its case, though ListValue and OnOff lowercase
// it themselves.
bool Bench::Line(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty() || words[0][0] == '#') return true;
  const std::string command = Lower(words[0]);
  const std::string arg = words.size() > 1 ? words[1] : std::string();
  const auto number = Number(arg);
  const ModelView model;

  if (command == "help") {
    Print(Text(id::kHelp));
    return true;
  }
  if (command == "state") {
    ShowState();
    if (page_) ShowPage();
    return true;
  }
  if (command == "items") {
    ShowItems();
    return true;
  }
  // "print" works whether or not a page is open.
  if (command == "print") return PrintReport();

  // ---- Test-mode controls (the page is modal over them) ----
  if (command == "channel") {
    // The argument is checked before the page, so a bad value is reported even while a page is
    // open.
    if (!number) return BadValue(command, arg);
    if (!NeedsNoPage()) return false;
    const TestOutcome r = session_.SelectChannel(*number);
    if (r == TestOutcome::Refused)
      return Refused(id::kChannelNotSet, {arg, std::to_string(session_.State().channel + 1)});
    if (!Done(r)) return false;
    ShowChannel();
    return true;
  }
  if (command == "signalling") {
    if (!number) return BadValue(command, arg);
    if (!NeedsNoPage()) return false;
    const TestOutcome r = session_.SelectSignalling(*number);
    if (r == TestOutcome::Refused)
      return Refused(id::kSignallingRefused, {arg, std::to_string(session_.State().signalling + 1)});
    if (!Done(r)) return false;
    const int s = session_.State().signalling;
    Labelled(kTestSignalling, std::to_string(s + 1) + " " + Text(SignallingTextId(s)));
    return true;
  }
  if (command == "spacing") {
    const auto v = ListValue(kSpacingList, arg);
    if (!v) return BadValue(command, arg);
    if (!NeedsNoPage()) return false;
    const TestOutcome r = session_.SelectSpacing(*v);
    if (r == TestOutcome::Refused) return Refused(id::kSpacingRefused, {ListText(kSpacingList, *v)});
    if (!Done(r)) return false;
    Labelled(kChannelSpacing, ListText(kSpacingList, session_.State().channelSpacing));
    return true;
  }
  if (command == "msk") {
    const auto v = ListValue(kMskList, arg);
    if (!v) return BadValue(command, arg);
    // For msk, squelch and power, a refused outcome only returns false, with no message of its
    // own.
    if (!NeedsNoPage() || !Done(session_.SelectMskBaud(*v))) return false;
    Labelled(kMskBaud, ListText(kMskList, session_.State().mskBaud));
    return true;
  }
  if (command == "squelch") {
    if (!number) return BadValue(command, arg);
    if (!NeedsNoPage() || !Done(session_.SetSquelch(*number))) return false;
    Labelled(kSquelchLevel, std::to_string(session_.State().squelchLevel));
    return true;
  }
  if (command == "power") {
    const auto v = ListValue(kPowerList, arg);
    if (!v) return BadValue(command, arg);
    if (!NeedsNoPage() || !Done(session_.SelectTransmitPower(*v))) return false;
    Labelled(kTransmitPower, ListText(kPowerList, session_.State().transmitPower));
    return true;
  }
  if (command == "beat-shift" || command == "compander") {
    const auto on = OnOff(arg);
    if (!on) return BadValue(command, arg);
    if (!NeedsNoPage()) return false;
    const bool beat = command == "beat-shift";
    if (!Done(beat ? session_.SetBeatShift(*on) : session_.SetCompander(*on))) return false;
    Labelled(beat ? kBeatShift : kCompander, Text(*on ? kOn : kOff));
    return true;
  }
  if (command == "transmit") {
    // "transmit" toggles, as the button does; "on" and "off" press it only
    // when the state differs.
    const auto on = arg.empty() ? std::optional<bool>(!session_.State().transmitting) : OnOff(arg);
    if (!on) return BadValue(command, arg);
    if (*on != session_.State().transmitting &&
        !Done(page_ ? page_->ToggleTransmit() : session_.ToggleTransmit()))
      return false;
    Labelled(kTransmit, Text(session_.State().transmitting ? kTransmitting : kReceiving));
    return true;
  }

  // ---- Alignment pages ----
  if (command == "item") {
    if (!number) return BadValue(command, arg);
    // A negative row means the item is not listed for this model. The current page is closed
    // before the new one opens, and if that close fails, no new page is opened.
    const int row = ListedRowOfItem(*number, model);
    if (row < 0) return Refused(id::kNoItem, {arg});
    if (!ClosePage()) return false;
    page_ = std::make_unique<AlignmentPage>(session_, row);
    // A page that fails to open is discarded, so page_ never holds a page that did not open.
    if (!Done(page_->Open())) {
      page_.reset();
      return false;
    }
    ShowPage();
    return true;
  }
  if (command == "close") return NeedsPage() && ClosePage();
  if (command == "point") {
    if (!NeedsPage()) return false;
    if (!number) return BadValue(command, arg);
    const TestOutcome r = page_->ChangePoint(*number);
    if (r == TestOutcome::Refused)
      return Refused(id::kNoPoint, {arg, std::to_string(page_->Row().points - 1)});
    if (!Done(r)) return false;
    ShowPage();
    return true;
  }
  if (command == "step" || command == "value") {
    if (!NeedsPage()) return false;
    if (!number) return BadValue(command, arg);
    // "value" takes the value as the page shows it (one added).
    if (!Done(command == "step" ? page_->StepBy(*number) : page_->MoveTo(*number - 1))) return false;
    Labelled(kCurrentValue, Shown(page_->Current()));
    return true;
  }
  if (command == "apply") {
    if (!NeedsPage() || !Done(page_->Apply())) return false;
    Labelled(kAppliedValue, Shown(page_->Applied()));
    return true;
  }
  if (command == "sine") {
    if (!NeedsPage()) return false;
    const auto on = OnOff(arg);
    if (!on) return BadValue(command, arg);
    if (!Done(page_->SetSine(*on))) return false;
    Labelled(kSineWave, Text(*on ? kOn : kOff));
    return true;
  }
  if (command == "auto") {
    if (!NeedsPage()) return false;
    const std::string a = Lower(arg);
    if (a != "start" && a != "stop") return BadValue(command, arg);
    const TestOutcome r = a == "start" ? page_->StartAutomatic() : page_->StopAutomatic();
    if (r == TestOutcome::Refused) return Refused(id::kNoAutomatic);
    if (!Done(r)) return false;
    // After start or stop, shows whether the automatic adjustment is still running, then the
    // current value.
    Labelled(kAutomaticAdjustment,
             Text(page_->AutomaticStatus() == kAutomaticStatusRunning ? kAutomaticRunningText : id::kAutomaticEnded));
    Labelled(kCurrentValue, Shown(page_->Current()));
    return true;
  }
  if (command == "poll") {
    if (!NeedsPage()) return false;
    // With no argument, poll runs one tick. A non-numeric argument or a count below 1 is a bad
    // value.
    const int ticks = arg.empty() ? 1 : number.value_or(-1);
    if (ticks < 1) return BadValue(command, arg);
    for (int i = 0; i < ticks; ++i) {
      // The wait of kPollIntervalMs comes between ticks and not before the first, so "poll 3"
      // waits twice.
      if (i > 0) ::usleep(kPollIntervalMs * 1000);
      // The automatic status is read before Poll, so the tick on which the automatic run ends
      // still prints its status and reading.
      const bool automatic = page_->AutomaticStatus() == kAutomaticStatusRunning;
      if (!Done(page_->Poll())) return false;
      Labelled(kCurrentValue, Shown(page_->Current()));
      if (automatic) {
        Labelled(kAutomaticAdjustment,
                 Text(page_->AutomaticStatus() == kAutomaticStatusRunning ? kAutomaticRunningText : id::kAutomaticEnded));
        if (page_->Reading()) {
          char volts[16];
          std::snprintf(volts, sizeof volts, "%.2f", ReadingVolts(*page_->Reading()));
          Labelled(kMeasuredValue, volts);
        }
      }
    }
    return true;
  }
  // An unknown command is echoed in its original case.
  return Refused(id::kUnknownLine, {words[0]});
}

// The page is closed properly only while the session still runs; it is dropped either way. A
// running session is closed and its result returned, with a message when that result is 0.
// Otherwise the result recorded when the session ended is returned.
int Bench::Finish() {
  if (page_ && session_.IsRunning()) ClosePage();
  page_.reset();
  if (session_.IsRunning()) {
    const int r = session_.Close();
    if (r == 0) Say(id::kLeft);
    return r;
  }
  return session_.CloseResult();
}

int TestModeCommand(const Args& args) {
  if (args.positional.empty()) return Usage(text::kMissingArgument, {"FILE.dat"});
  if (args.positional.size() > 1) return Usage(text::kTooManyArguments, {args.positional[1]});
  const bool demo = args.Has("--demo");
  const auto port = args.Value("--port");
  // A port is required unless --demo is given.
  if (!port && !demo) return Usage(text::kMissingArgument, {"--port PORT"});
  // These switches are set globally before the session is built.
  Switches().ackWaitLong = args.Has("--ack-wait-long");
  Switches().demo = demo;

  Session session;
  RadioLink& link = session.link;
  // Captures the prompt that is current now and puts it back on every return, including the early
  // ones below.
  struct Restore {
    Prompt& previous = CurrentPrompt();
    ~Restore() { SetPrompt(&previous); }
  } restore;
  if (port) {
    if (const int status = UsePort(link, *port); status != kExitOk) return status;
  }
  // The bench prompt wraps the captured prompt and limits retries only when --yes is given.
  BoundedRetryPrompt prompt(restore.previous, args.Has("--yes"));
  SetPrompt(&prompt);

  if (OpenDataFile(args.positional.front()) != OpenOutcome::Opened) return kExitFailed;

  Bench bench(link);
  if (bench.Open() != 0) return kExitFailed;
  bench.ShowState();

  // The input prompt goes to standard error, and only when standard input is a terminal, so
  // standard output carries only replies.
  const bool interactive = ::isatty(STDIN_FILENO);
  int refused = 0;
  std::string input;
  // The loop also ends when the session stops running, as after a Cancel.
  while (bench.Running()) {
    if (interactive) {
      std::fputs(Text(id::kPrompt).c_str(), stderr);
      std::fflush(stderr);
    }
    const Input got = ReadInputLine(input);
    if (got == Input::Stopped) {
      // Stopped while waiting for a line: the ending below unkeys the
      // transmitter and leaves the mode with the ordinary waits.
      TakeInterrupt();
      break;
    }
    if (got == Input::End) break;
    // A trailing carriage return is removed, so scripts with CRLF line endings work.
    if (!input.empty() && input.back() == '\r') input.pop_back();
    const std::string command = Lower(Trim(input));
    // quit and exit are matched after trimming and lowercasing. They leave the loop without
    // counting as refused lines.
    if (command == "quit" || command == "exit") break;
    prompt.NewLine();
    if (!bench.Line(input)) ++refused;
  }
  const int end = bench.Finish();
  // A Cancel takes precedence over a failed close, which in turn takes precedence over refused
  // lines.
  if (bench.CancelledByUser()) return kExitFailed;
  if (end != 0) return kExitAtEnd;
  if (refused > 0) {
    Say(refused == 1 ? wording::kOneLineRefused : id::kLines, {std::to_string(refused)});
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

std::vector<Command> TestModeCommands() {
  // "--port" is marked true and is read with Value; the other options are marked false and are
  // tested with Has.
  return {
      {"test-mode",
       id::kHelp,
       {{"--port", true}, {"--ack-wait-long", false}, {"--demo", false}},
       TestModeCommand},
  };
}

}  // namespace zrp::cli
