// Data-file commands: new, info, dump, copy.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/cli.h"
#include "cli/json_output.h"
#include "core/atomic_file.h"
#include "core/catalogue.h"
#include "core/convert.h"
#include "core/datafile.h"
#include "core/dataset.h"
#include "core/file_checks.h"
#include "core/language.h"
#include "core/prompt.h"
#include "core/safe_text.h"
#include "core/zones.h"

namespace zrp::cli {

// Implements the data-file commands new, info, dump and copy, and lists them with hex-info in the
// table that FileCommands returns. new builds a 16-byte model block from --model, --band and
// --variant, places it in a cleared image and saves it. info and dump load a file through
// LoadForReading and then read the scratch image that loading fills. copy opens a file as the
// current data set and saves it under -o. SaveOutput, LoadForReading, TakeDataPassword and
// NoteDataPassword sit outside the anonymous namespace, and the listing and radio commands call
// the first two.
int HexInfo(const Args& args);  // cmd_hex.cpp

namespace {

namespace fs = std::filesystem;

// Upper case without blanks: how model and band names are compared.
std::string Squash(std::string_view s) {
  // Each byte goes through unsigned char before isspace and toupper, because a negative char value
  // is undefined for them. For example, " ab 1 " becomes "AB1".
  std::string out;
  for (char c : s)
    if (!std::isspace(static_cast<unsigned char>(c)))
      out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
  return out;
}

// Drops a trailing "MHZ" after squashing, so "450 MHz" and "450" both give "450". The size check
// keeps a bare "MHz" as "MHZ".
std::string BandKey(std::string_view s) {
  std::string k = Squash(s);
  if (k.size() > 3 && k.compare(k.size() - 3, 3, "MHZ") == 0) k.resize(k.size() - 3);
  return k;
}

// Accepts "name:letter": the squashed input is compared with the display name or the key, joined
// to the market letter by a colon. If a display name were "Ab 12" with letter "c", then "ab12 : C"
// would match. Returns the first matching index, or -1.
int FindModel(std::string_view text) {
  const std::string wanted = Squash(text);
  for (int i = 0; i < kModelCount; ++i) {
    const ModelInfo& m = kModels[i];
    const std::string letter = Squash(m.marketLetter);
    if (wanted == Squash(m.displayName) + ":" + letter || wanted == Squash(m.key) + ":" + letter) return i;
  }
  return -1;
}

// Joins the texts of the bands from bandFirst up to but not including bandEnd with ", " for the
// usage messages. An empty range gives an empty string.
std::string BandChoices(int model) {
  std::string s;
  for (int b = kModels[model].bandFirst; b < kModels[model].bandEnd; ++b) {
    if (!s.empty()) s += ", ";
    s += BandText(b);
  }
  return s;
}

// One positional argument (the file) and nothing else.
std::optional<std::string> OnlyFile(const Args& args, int& status) {
  // With no file the missing name is "FILE". With extra arguments the second one is named, and
  // status holds the usage result for the caller to return.
  if (args.positional.empty()) {
    status = Usage(text::kMissingArgument, {"FILE"});
    return std::nullopt;
  }
  if (args.positional.size() > 1) {
    status = Usage(text::kTooManyArguments, {args.positional[1]});
    return std::nullopt;
  }
  return args.positional.front();
}

// Checks the output path and asks before replacing, then saves.
int CheckAndSave(const fs::path& out) {
  // Nothing is written when PrepareSave refuses the path.
  if (!PrepareSave(out)) return kExitFailed;
  return SaveOutput(out);
}

int New(const Args& args) {
  if (!args.positional.empty()) return Usage(text::kTooManyArguments, {args.positional.front()});
  const auto modelText = args.Value("--model");
  const auto out = args.Value("-o");
  if (!modelText) return Usage(text::kMissingArgument, {"--model"});
  if (!out) return Usage(text::kMissingArgument, {"-o FILE"});
  const int model = FindModel(*modelText);
  if (model < 0) return Usage(text::kUnknownModel, {*modelText});
  const ModelInfo& m = kModels[model];

  // bandFirst is kept only for a model with a single band, since the else branch below refuses a
  // missing --band otherwise.
  int band = m.bandFirst;
  if (const auto bandText = args.Value("--band")) {
    band = -1;
    // Both sides go through BandKey, so case, blanks and a trailing MHz are ignored. When several
    // bands match, the last one wins.
    for (int b = m.bandFirst; b < m.bandEnd; ++b)
      if (BandKey(BandText(b)) == BandKey(*bandText)) band = b;
    if (band < 0) return Usage(text::kUnknownBand, {*bandText, ModelShortCaption(model), BandChoices(model)});
  } else if (m.bandEnd - m.bandFirst > 1) {
    return Usage(text::kBandRequired, {ModelShortCaption(model), BandChoices(model)});
  }

  // Without --variant the plain variant is used. "15" names it explicitly, and any other text is
  // refused.
  std::uint8_t variant = kVariantPlain;
  if (const auto v = args.Value("--variant")) {
    if (*v == "0") variant = kVariant0;
    else if (*v == "2") variant = kVariant2;
    else if (*v == "15") variant = kVariantPlain;
    else return Usage(text::kBadVariant);
  }

  std::uint8_t block[16];
  // Bytes that the identity and variant writes leave alone stay at kErased.
  std::fill(std::begin(block), std::end(block), kErased);
  WriteModelIdentity(block, model, band);
  // The upper four bits are always set; a variant value of 2 would give 0xF2.
  block[model_block::kVariant] = static_cast<std::uint8_t>(0xF0 | variant);
  // Validation runs on the local block, so a refused combination leaves the current image
  // untouched. The message gives the market letter without its first character.
  if (!ValidateModelBlock(block)) return Usage(text::kVariantNotForMarket, {std::string(m.marketLetter.substr(1))});

  // The image is cleared before the block is copied to kModelBase, so nothing of an earlier data
  // set is kept. NewDataSet runs only after the block is in place.
  Data().ClearImage();
  std::copy(std::begin(block), std::end(block), Image() + kModelBase);
  NewDataSet();
  return CheckAndSave(*out);
}

struct Summary {
  int zones = 0;
  int channels = 0;
};

Summary Count(const std::uint8_t* image) {
  Summary s;
  // A zone counts when ZoneStart gives a non-negative position. Channels are counted by visiting
  // each one.
  for (int z = 0; z < zones::kZoneCount; ++z)
    if (zones::ZoneStart(image, z) >= 0) ++s.zones;
  zones::ForEachChannel(image, [&](int, const std::uint8_t*) { ++s.channels; });
  return s;
}

// Exactly n bytes from p go through SafeText, so fixed-width fields need no terminator.
std::string Field(const std::uint8_t* p, int n) { return SafeText(std::span<const std::uint8_t>(p, static_cast<std::size_t>(n))); }

void Line(int labelId, const std::string& value) {
  // The label gets a colon and is padded to 18 columns, which lines up the values.
  std::printf("%-18s %s\n", (Text(labelId) + ":").c_str(), value.c_str());
}

}  // namespace

std::optional<DataFileLoadResult> LoadForReading(const fs::path& path) {
  // On any code other than kDataLoaded the failure is reported and nullopt is returned. On
  // success, callers read the image from Data().Scratch().
  const DataFileLoadResult r = LoadDataFile(path);
  if (r.code != kDataLoaded) {
    ReportLoadFailure(r);
    return std::nullopt;
  }
  ReportSizeNotice(r);
  return r;
}

namespace {

int Info(const Args& args) {
  int status = kExitOk;
  const auto file = OnlyFile(args, status);
  if (!file) return status;
  const auto loaded = LoadForReading(*file);
  if (!loaded) return kExitFailed;
  // The image comes from the scratch buffer that LoadForReading filled. Caption, band, version and
  // preview are read separately from the file and print empty when those reads give nothing.
  const std::uint8_t* image = Data().Scratch();
  const auto info = ReadDataFileInfo(*file);
  const auto preview = ReadDataFilePreview(*file);
  const Summary s = Count(image);
  Line(10103001, info ? info->modelCaption : "");
  Line(10103002, info ? info->bandText : "");
  Line(10103003, info ? info->formatVersion : "");
  Line(text::kDataRevision, Field(image + kHeaderBase + header_block::kRevision, 3));
  // Tells only whether the loaded file carried a password, never its value.
  Line(text::kDataPassword, Text(loaded->filePassword.empty() ? text::kNo : text::kYes));
  Line(text::kZones, std::to_string(s.zones));
  Line(text::kChannels, std::to_string(s.channels));
  Line(10103004, preview ? (*preview)[0] : "");
  // The preview's second line goes under a blank label so it lines up with the first.
  if (preview) std::printf("%-18s %s\n", "", (*preview)[1].c_str());
  return kExitOk;
}

struct ChannelRow {
  int zone;
  int channel;
  std::string receive, transmit, decode, encode;
};

// With offAsEmpty a kSignalOff code becomes an empty string, which the JSON output turns into
// null. The text table passes false and formats every code.
std::vector<ChannelRow> Channels(const std::uint8_t* image, bool offAsEmpty) {
  std::vector<ChannelRow> rows;
  zones::ForEachChannel(image, [&](int zone, const std::uint8_t* rec) {
    auto signal = [&](int at) {
      const std::uint16_t w = GetU16(rec + at);
      return (offAsEmpty && w == kSignalOff) ? std::string() : FormatSignal(w);
    };
    // Zones are numbered from 1 here, while the channel number is the record's own byte.
    rows.push_back({zone + 1, rec[zones::record::kNumber], FormatFrequency(rec + zones::record::kReceive),
                    FormatFrequency(rec + zones::record::kTransmit), signal(zones::record::kDecode),
                    signal(zones::record::kEncode)});
  });
  return rows;
}

int Dump(const Args& args) {
  int status = kExitOk;
  const auto file = OnlyFile(args, status);
  if (!file) return status;
  if (!LoadForReading(*file)) return kExitFailed;
  const std::uint8_t* image = Data().Scratch();
  const std::uint8_t* m = image + kModelBase;
  const ModelView model(image);
  const int index = model.Index();
  // BandIndexInRange picks the band from the model index and from the band and market codes read
  // out of the model block.
  const int band = BandIndexInRange(index, model.BandCode(), model.MarketCode());
  const std::uint8_t* h = image + kHeaderBase;

  if (args.Has("--json")) {
    // Machine-readable: '.' as decimal separator whatever the locale.
    const char separator = DecimalSeparator();
    // The previous separator is saved and put back at the end of this branch.
    SetDecimalSeparator('.');
    // Empty values become JSON null rather than "".
    auto orNull = [](const std::string& v) { return v.empty() ? Json(nullptr) : Json(v); };
    Json channels = Json::array();
    for (const ChannelRow& r : Channels(image, true))
      channels.push_back({{"zone", r.zone}, {"channel", r.channel}, {"receive", orNull(r.receive)},
                          {"transmit", orNull(r.transmit)}, {"decode", orNull(r.decode)}, {"encode", orNull(r.encode)}});
    PrintJson({{"file", fs::path(*file).string()},
               {"model",
                {{"caption", ModelCaption(index)}, {"identifier", Field(m, 8)}, {"market_code", model.MarketCode()},
                 {"band_code", model.BandCode()}, {"band", std::string(BandText(band))}, {"variant", model.Variant()},
                 {"option_a", model.OptionA()}, {"option_b", model.OptionB()}}},
               {"header",
                {{"product_tag", Field(h, 7)}, {"format_version", Field(h + header_block::kVersion, 5)},
                 {"data_revision", Field(h + header_block::kRevision, 3)}}},
               {"channels", std::move(channels)}});
    SetDecimalSeparator(separator);
    return kExitOk;
  }

  Line(10103001, ModelCaption(index));
  Line(10103002, std::string(BandText(band)));
  Line(text::kMarketCode, std::to_string(model.MarketCode()));
  Line(text::kBandCode, std::to_string(model.BandCode()));
  Line(text::kVariant, std::to_string(model.Variant()));
  Line(text::kOptionA, Text(model.OptionA() ? text::kYes : text::kNo));
  Line(text::kOptionB, Text(model.OptionB() ? text::kYes : text::kNo));
  Line(text::kProductTag, Field(h, 7));
  Line(10103003, Field(h + header_block::kVersion, 5));
  Line(text::kDataRevision, Field(h + header_block::kRevision, 3));
  std::printf("\n");
  const auto rows = Channels(image, false);
  // Without channels a note replaces the whole table, header included.
  if (rows.empty()) {
    std::printf("%s\n", Text(text::kNoChannels).c_str());
    return kExitOk;
  }
  std::printf("%-6s %-8s %-11s %-11s %-8s %-8s\n", Text(text::kZone).c_str(), Text(text::kChannel).c_str(),
              Text(text::kReceive).c_str(), Text(text::kTransmit).c_str(), Text(text::kDecode).c_str(),
              Text(text::kEncode).c_str());
  for (const ChannelRow& r : rows)
    std::printf("%-6d %-8d %-11s %-11s %-8s %-8s\n", r.zone, r.channel, r.receive.c_str(), r.transmit.c_str(),
                r.decode.c_str(), r.encode.c_str());
  return kExitOk;
}

int Copy(const Args& args) {
  int status = kExitOk;
  const auto file = OnlyFile(args, status);
  if (!file) return status;
  const auto out = args.Value("-o");
  if (!out) return Usage(text::kMissingArgument, {"-o FILE"});
  // The password option is checked and the destination prepared before the source file is opened,
  // so a bad option or a refused path loads nothing.
  if (!TakeDataPassword(args, status)) return status;
  if (!PrepareSave(*out)) return kExitFailed;
  DataFileLoadResult loaded;
  switch (OpenDataFile(*file, &loaded)) {
    case OpenOutcome::Failed: return kExitFailed;
    // The file's data set could not be taken over; a copy of the new data set
    // that replaced it is not what was asked for.
    case OpenOutcome::Replaced: return kExitFailed;
    case OpenOutcome::Opened: break;
  }
  // Warns when the source carried a password and no data password is set now.
  NoteDataPassword(loaded);
  return SaveOutput(*out);
}

}  // namespace

int SaveOutput(const fs::path& out) {
  // TakeSnapshot runs only after a successful save. A failure prints the cause with the path and
  // returns kExitFailed.
  const DataFileSaveResult r = SaveDataFile(out);
  if (r.code != 0) {
    SayText(CannotSaveText(out, r.error));
    return kExitFailed;
  }
  Data().TakeSnapshot();
  Say(text::kSaved, {out.string()});
  return kExitOk;
}

bool TakeDataPassword(const Args& args, int& status) {
  // "--password" is the older name of the option.
  auto password = args.Value("--data-password");
  // --data-password wins when both options are given.
  if (!password) password = args.Value("--password");
  // With neither option, true is returned and status is not touched.
  if (!password) return true;
  // One to six ASCII digits are accepted. "123456" passes, while "", "1234567" and "12a" are
  // refused with a usage status.
  const bool digits = !password->empty() && password->size() <= 6 &&
                      std::all_of(password->begin(), password->end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) {
    status = Usage(text::kBadPassword);
    return false;
  }
  SetDataPassword(*password);
  return true;
}

void NoteDataPassword(const DataFileLoadResult& source) {
  // Reports only a file password that is dropped because none is set now, naming the source path.
  if (DataPassword().empty() && !source.filePassword.empty()) Say(text::kPasswordDropped, {source.path.string()});
}

std::vector<Command> FileCommands() {
  // Each entry gives the command name, its help text id, its options and its handler. Options
  // marked true are read with Value and those marked false with Has.
  return {
      {"new", text::kHelpNew, {{"--model", true}, {"--band", true}, {"--variant", true}, {"-o", true}}, New},
      {"info", text::kHelpInfo, {}, Info},
      {"dump", text::kHelpDump, {{"--json", false}}, Dump},
      {"copy", text::kHelpCopy, {{"-o", true}, {"--data-password", true}, {"--password", true}}, Copy},
      {"hex-info", text::kHelpHexInfo, {}, HexInfo},
  };
}

}  // namespace zrp::cli
