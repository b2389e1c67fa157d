/*
 * Creates and replaces the data set held in the image: per-band defaults, rebuilds of a foreign or
 * newly chosen model, installation of a loaded or read scratch copy, model changes, and the
 * test-frequency and tuning-point records. Each path that replaces the data set closes the host's
 * editors first, and applies the frequency limits before frequencies are encoded. Each ends with a
 * snapshot or a host notification. Without SetHost, a default DataSetHost answers the host calls.
 */
#include "core/dataset.h"

#include <algorithm>
#include <cstring>

#include "core/convert.h"
#include "core/datafile.h"
#include "core/defaults.h"
#include "core/exchange_names.h"
#include "core/image.h"
#include "core/prompt.h"

namespace zrp {

namespace {

DataSetHost g_noHost;
DataSetHost* g_host = nullptr;

// Record layout: the receive field is bytes 0 to 3 and the transmit field bytes 4 to 7, with their
// step codes at 8 and 9.
constexpr int kRecordSize = 10;
constexpr int kTuningWord = 48;  // the 16-bit word behind the five tuning points
constexpr int kMessageZeroBytes = 64;
constexpr int kZoneTableUsed = 6;
constexpr int kFreeChannelBytes = 6;

// Default frequencies (receive, transmit) in MHz, per band code 4, 6, 7.
struct FrequencyPair {
  const char* rx;
  const char* tx;
};
struct BandDefaults {
  std::uint8_t bandCode;
  FrequencyPair test[6];  // rows 1-6; row 7 stays empty
  FrequencyPair tuning[5];
};
// Chosen by the image's band code. WriteRecords encodes the texts with the image's own UHF flag,
// not the current range.
constexpr BandDefaults kBandDefaults[] = {
    {4,
     {{"155.05", "155.10"}, {"136.05", "136.10"}, {"173.95", "173.90"}, {"155.00", "155.00"},
      {"155.20", "155.20"}, {"155.40", "155.40"}},
     {{"136.05", "136.10"}, {"145.55", "145.60"}, {"155.05", "155.10"}, {"164.55", "164.60"},
      {"173.95", "173.90"}}},
    {6,
     {{"485.05", "485.10"}, {"450.05", "450.10"}, {"519.95", "519.90"}, {"485.00", "485.00"},
      {"485.20", "485.20"}, {"485.40", "485.40"}},
     {{"450.05", "450.10"}, {"467.55", "467.60"}, {"485.05", "485.10"}, {"502.55", "502.60"},
      {"519.95", "519.90"}}},
    {7,
     {{"435.05", "435.10"}, {"400.05", "400.10"}, {"469.95", "469.90"}, {"435.00", "435.00"},
      {"435.20", "435.20"}, {"435.40", "435.40"}},
     {{"400.05", "400.10"}, {"417.55", "417.60"}, {"435.05", "435.10"}, {"452.55", "452.60"},
      {"469.95", "469.90"}}},
};

const BandDefaults& BandDefaultsOf(const std::uint8_t* image) {
  const std::uint8_t code = ModelView(image).BandCode();
  for (const BandDefaults& d : kBandDefaults)
    if (d.bandCode == code) return d;
  return kBandDefaults[0];  // any other code counts as VHF
}

// Frequencies in defaults and accessors are plain "ddd.dd" texts; parse them
// with a '.' whatever the locale.
void EncodeInto(std::uint8_t* record, int dir, const char* text, bool uhf) {
  std::uint8_t* field = record + (dir == 0 ? 0 : 4);
  const int step = EncodeFrequency(text, uhf, field);
  // EncodeFrequency leaves a refused field untouched, and that side is marked kNoStep. The callers
  // erase the block first, so such a side stays erased.
  record[8 + dir] = step < 0 ? kNoStep : static_cast<std::uint8_t>(step);
}

void WriteRecords(std::uint8_t* base, const FrequencyPair* pairs, int count, bool uhf) {
  for (int i = 0; i < count; ++i) {
    std::uint8_t* rec = base + kRecordSize * i;
    EncodeInto(rec, 0, pairs[i].rx, uhf);
    EncodeInto(rec, 1, pairs[i].tx, uhf);
  }
}

// Setting one side of a 10-byte frequency record from text.
void SetRecordFrequency(std::uint8_t* rec, Direction dir, std::string_view text) {
  const int side = dir == Direction::Receive ? 0 : 1;
  std::uint8_t field[4];
  const int step = EncodeFrequency(text, CurrentFrequencyRange().isUhf != 0, field);
  // Empty, zero or unfitting text erases the whole record: both sides and both step codes.
  if (step < 0) {
    std::fill(rec, rec + kRecordSize, kErased);
    return;
  }
  std::memcpy(rec + 4 * side, field, 4);
  rec[8 + side] = static_cast<std::uint8_t>(step);
  // Setting the receive side of a record with no transmit frequency copies it there too. An erased
  // record given "155.05" for receive ends with 155.05 MHz on both sides. Setting transmit never
  // touches receive.
  if (side == 0 && FrequencyIsEmpty(rec + 4)) {
    std::memcpy(rec + 4, field, 4);
    rec[9] = static_cast<std::uint8_t>(step);
  }
}

std::uint8_t* TestRecord(int record) { return Image() + kTestFreqBase + kRecordSize * record; }
std::uint8_t* TuningRecord(int record) { return Image() + kTuningBase + kRecordSize * record; }
int Side(Direction dir) { return dir == Direction::Receive ? 0 : 4; }
bool ValidTest(int r) { return r >= 0 && r < kTestFrequencyCount; }
bool ValidTuning(int r) { return r >= 0 && r < kTuningPointCount; }

void WriteHeader(std::uint8_t* image) {
  std::uint8_t* h = image + kHeaderBase;
  std::memcpy(h + header_block::kTag, kProductTag.data(), kProductTag.size());
  std::memcpy(h + header_block::kVersion, kFormatVersion.data(), kFormatVersion.size());
  std::memcpy(h + header_block::kRevision, kDataRevision.data(), kDataRevision.size());
  std::fill(h + 16, h + 28, kErased);
}

// Rebuilds the image around its model block: everything else erased, both
// state flags off, then every default.
void RebuildAroundModel() {
  std::uint8_t model[16];
  // Only the 16-byte model block survives. It is saved, the image cleared, and the block put back
  // with its state byte's two low bits set before the defaults are written.
  std::memcpy(model, Image() + kModelBase, sizeof model);
  Data().ClearImage();
  std::memcpy(Image() + kModelBase, model, sizeof model);
  Image()[kModelBase + model_block::kState] |= 0x03;
  InitialiseDefaults(false);
}

}  // namespace

DataSetHost& CurrentHost() { return g_host ? *g_host : g_noHost; }

void ResetFileNames() {
  CurrentFile().name = kDefaultDataFileName;
  CurrentFile().openedPassword.clear();
  ExchangeFiles().exportName = kDefaultExportFileName;
  CurrentHost().ResetFileNames();
}
void SetHost(DataSetHost* host) { g_host = host; }

void ApplyFrequencyLimits() {
  const ModelView model;
  const FrequencyLimits limits = model.Limits();
  // Must follow every change of the model block and come before any encoding, because
  // SetRecordFrequency reads the UHF flag of the range set here.
  SetFrequencyRange(limits.low, limits.high, model.IsUhf());
}

void WriteDefaultModelIdentity(std::uint8_t* image) {
  std::uint8_t* m = image + kModelBase;
  WriteModelIdentity(m, 0, 0);
  std::fill(m + model_block::kVariant, m + 16, kErased);
}

void WriteDefaultTestFrequencies(std::uint8_t* image) {
  std::uint8_t* base = image + kTestFreqBase;
  std::fill(base, base + BlockSize(Block::TestFrequencies), kErased);
  WriteRecords(base, BandDefaultsOf(image).test, 6, ModelView(image).IsUhf());
}

void WriteDefaultTuningPoints(std::uint8_t* image) {
  std::uint8_t* base = image + kTuningBase;
  std::fill(base, base + kTuningWord, kErased);
  PutU16(base + kTuningWord, 0xFFFF);
  WriteRecords(base, BandDefaultsOf(image).tuning, kTuningPointCount, ModelView(image).IsUhf());
}

void InitialiseDefaultsOf(std::uint8_t* image, bool resetModelIdentity) {
  if (resetModelIdentity) WriteDefaultModelIdentity(image);
  WriteHeader(image);
  WriteDefaultTestFrequencies(image);
  WriteDefaultTuningPoints(image);
  // Blocks are written in order, the A defaults before the B defaults. Then the first 64 bytes of
  // the message and message-password blocks are set to 0 rather than erased.
  for (auto defaults : {SettingsDefaultsA(), SettingsDefaultsB()})
    for (const BlockDefaults& d : defaults) d.write(image);
  std::fill_n(image + BlockBase(Block::Message), kMessageZeroBytes, std::uint8_t{0});
  std::fill_n(image + BlockBase(Block::MessagePassword), kMessageZeroBytes, std::uint8_t{0});
}

void InitialiseDefaults(bool resetModelIdentity) {
  if (resetModelIdentity) WriteDefaultModelIdentity(Image());
  // The live image gets its limits first, because InitialiseDefaultsOf never touches the current
  // range.
  ApplyFrequencyLimits();
  InitialiseDefaultsOf(Image(), false);
}

void NewDataSet() {
  CurrentHost().CloseAllEditors();
  RebuildAroundModel();
  Data().MarkReplaced();
  Data().TakeSnapshot();
  ResetFileNames();
}

void RebuildIfForeign(bool /*fromFile*/) {
  const std::uint8_t* tag = Image() + kHeaderBase + header_block::kTag;
  // Only an image whose header tag differs from the product tag is rebuilt, and then only its
  // model block is kept. The parameter is not used.
  if (std::memcmp(tag, kProductTag.data(), kProductTag.size()) == 0) return;
  RebuildAroundModel();
}

bool CheckRevision(DataSource source) {
  const char stored = static_cast<char>(Image()[kHeaderBase + header_block::kRevision]);
  const char ours = kDataRevision[0];
  // Accepts a stored revision equal to ours or a digit below it, and refuses a newer one or a
  // non-digit such as an erased 0xFF. With ours at '3', '1' passes and '5' fails. A rebuilt image
  // always passes, because WriteHeader stores our revision.
  if (stored == ours || (stored >= '0' && stored < ours)) return true;
  ShowError(source == DataSource::File ? 10007046 : 10007047);
  NewDataSet();
  return false;
}

bool InstallScratchAsDataSet(DataSource source) {
  CurrentHost().CloseAllEditors();
  Data().InstallScratch();
  // The order matters. The foreign check needs the installed header, the limits must follow any
  // rebuild, and the revision check may itself replace the set, so the snapshot comes after it.
  RebuildIfForeign(source == DataSource::File);
  ApplyFrequencyLimits();
  const bool accepted = CheckRevision(source);
  Data().TakeSnapshot();
  // A read has no file behind it; a load has set the file's name already.
  if (source == DataSource::Transceiver) ResetFileNames();
  CurrentHost().DataSetReplaced();
  return accepted;
}

// ---- Model change -------------------------------------------------------

ModelSelection CurrentSelection() {
  const ModelView model;
  ModelSelection s;
  // A negative model index reads as 0. A band code outside that model's range falls back to the
  // model's first band.
  s.modelIndex = std::max(0, model.Index());
  const int band = BandIndexInRange(s.modelIndex, model.BandCode(), model.MarketCode());
  s.bandIndex = band >= 0 ? band : kModels[s.modelIndex].bandFirst;
  s.variant = model.Variant();
  s.optionA = model.OptionA();
  s.optionB = model.OptionB();
  return s;
}

ModelChange WorkOutModelChange(const ModelSelection& sel) {
  const ModelView model;
  ModelChange change;
  const std::uint16_t oldWord = GetU16(model.Block() + model_block::kMarket);
  const std::uint16_t newWord = BandMarketWord(sel.bandIndex);
  if (oldWord != newWord) {
    // If the old and new words share the low byte, only the band changes and message 10007017 asks
    // first. Otherwise the whole set is rebuilt after message 10007013.
    if ((oldWord & 0xFF) == (newWord & 0xFF)) {
      change = {kChangeBand, 10007017};
    } else {
      change = {kChangeRebuild, 10007013};
    }
  }
  if (model.Variant() != sel.variant && change.mask != kChangeRebuild) {
    // A change to or from kVariant2 needs a rebuild. Other variant changes add their flag, so a
    // band change plus such a variant change gives kChangeBand + kChangeVariant with the band
    // message.
    if (model.Variant() == kVariant2 || sel.variant == kVariant2) {
      change = {kChangeRebuild, 10007013};
    } else {
      change.mask += kChangeVariant;
    }
  }
  if ((model.OptionA() != sel.optionA || model.OptionB() != sel.optionB) &&
      change.mask != kChangeRebuild)
    change.mask += kChangeOptionFlags;
  return change;
}

bool ApplyModelChange(const ModelSelection& sel) {
  const ModelChange change = WorkOutModelChange(sel);
  // messageId stays 0 when only the variant or option flags change, so those apply without a
  // question. Cancel changes nothing.
  if (change.messageId != 0 && !AskOkCancel(change.messageId)) return false;
  ApplyModelChangeMask(sel, change.mask);
  return true;
}

void ApplyModelChangeMask(const ModelSelection& sel, int mask) {
  CurrentHost().CloseAllEditors();
  std::uint8_t* image = Image();
  if (mask == kChangeRebuild) Data().ClearImage();
  std::uint8_t* m = image + kModelBase;
  WriteModelIdentity(m, sel.modelIndex, sel.bandIndex);
  // The top two bits are always set and the low nibble holds the variant. Bit 4 is set when option
  // A is off and bit 5 when option B is off, so variant 1 with A on and B off gives 0xC1 | 0x20 =
  // 0xE1.
  std::uint8_t b12 = static_cast<std::uint8_t>(0xC0 | (sel.variant & 0x0F));
  if (!sel.optionA) b12 |= 0x10;
  if (!sel.optionB) b12 |= 0x20;
  m[model_block::kVariant] = b12;
  ApplyFrequencyLimits();
  if (mask & kChangeRebuild) {
    InitialiseDefaults(false);
    // The old data set is gone: what is there now is a new data set.
    Data().TakeSnapshot();
  } else {
    if (mask & kChangeBand) {
      // A band change erases the zone table, the zone area and the free-channel words, and
      // rewrites the test and tuning frequencies for the new band. Everything else stays.
      std::fill_n(image + kZoneTableBase, kZoneTableUsed, kErased);
      std::fill(image + kZoneAreaBase, image + kZoneAreaEnd, kErased);
      std::fill_n(image + kFreeChannelWords, kFreeChannelBytes, kErased);
      WriteDefaultTestFrequencies(image);
      WriteDefaultTuningPoints(image);
    }
    if (mask & kChangeVariant) {
      AdjustForVariantA(image);
      AdjustForVariantB(image);
    }
    if (mask & kChangeOptionFlags) AdjustForOptionFlags(image);
  }
  ResetFileNames();
  CurrentHost().DataSetReplaced();
}

// ---- Test frequencies and tuning points ---------------------------------

void SetTestFrequency(int record, Direction dir, std::string_view text) {
  // Out-of-range records are ignored: the getters give empty text and the checks give false.
  if (ValidTest(record)) SetRecordFrequency(TestRecord(record), dir, text);
}
std::string GetTestFrequency(int record, Direction dir) {
  return ValidTest(record) ? FormatFrequency(TestRecord(record) + Side(dir)) : std::string();
}
bool TestFrequencyIsSet(int record, Direction dir) {
  return ValidTest(record) && !FrequencyIsEmpty(TestRecord(record) + Side(dir));
}
void SetTuningPoint(int record, Direction dir, std::string_view text) {
  if (ValidTuning(record)) SetRecordFrequency(TuningRecord(record), dir, text);
}
std::string GetTuningPoint(int record, Direction dir) {
  return ValidTuning(record) ? FormatFrequency(TuningRecord(record) + Side(dir)) : std::string();
}
bool TuningPointIsSet(int record, Direction dir) {
  return ValidTuning(record) && !FrequencyIsEmpty(TuningRecord(record) + Side(dir));
}

}  // namespace zrp
