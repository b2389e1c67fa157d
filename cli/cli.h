// Shared pieces of the command-line program: argument parsing, output of
// language texts, exit statuses and the command table.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/backups.h"
#include "core/datafile.h"

namespace zrp::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;      // failure, already reported
inline constexpr int kExitAtEnd = 2;       // failure at the very end (mode or port)
inline constexpr int kExitUsage = 64;      // wrong usage

// One option a command accepts.
struct OptionSpec {
  std::string_view name;  // "--model", "-o"
  bool takesValue;
  bool emptyAllowed = false;  // an empty value means something ("--new ''")
};

struct Args {
  std::vector<std::string> positional;
  std::map<std::string, std::string> values;  // options with a value
  std::vector<std::string> flags;             // options without one
  bool Has(std::string_view flag) const;
  std::optional<std::string> Value(std::string_view name) const;
};

// Options every command accepts.
inline constexpr OptionSpec kCommonOptions[] = {{"--help", false}, {"--yes", false}, {"--encrypt", false}};

// Parses argv after the command name; on error reports it and returns nullopt.
// "--" ends the options; an option with a value may be given once, and its
// value may be empty only where the option says so.
std::optional<Args> Parse(const std::vector<std::string>& argv, const std::vector<OptionSpec>& accepted,
                          std::string_view command);

struct Command {
  std::string_view name;
  int helpTextId;  // language text with the command's usage
  std::vector<OptionSpec> options;
  int (*run)(const Args& args);
};

// The commands, in the order --help lists them.
const std::vector<Command>& Commands();
// Command tables of the separate command files.
std::vector<Command> FileCommands();
std::vector<Command> RadioCommands();
std::vector<Command> ChannelCommands();
std::vector<Command> ServiceCommands();
std::vector<Command> TestModeCommands();
std::vector<Command> ListingCommands();
std::vector<Command> PortCommands();
std::vector<Command> SettingsCommands();
std::vector<Command> AlertCommands();
std::vector<Command> BackupCommands();

// Where the command line keeps the backups of what it reads: the backups
// folder of the data folder, as many as the desktop program's setting says.
BackupPlace CommandLineBackupPlace();

// Every model as --model takes it, with each of its bands as --band takes it.
struct ModelAndBand {
  std::string model;  // "XR-4470:K"
  std::string band;   // "400-470"
};
std::vector<ModelAndBand> ModelsAndBands();

// The hidden --completion-data for the shell's completion script (see
// completion.cpp); `args` are the arguments after it.
int PrintCompletionData(const std::vector<std::string>& args);

// Writes a language text (and an optional formatted argument list) as one
// line on standard error.
void Say(int textId, std::initializer_list<std::string> args = {});
void SayText(const std::string& text);
// Reports wrong usage and returns kExitUsage.
int Usage(int textId, std::initializer_list<std::string> args = {});

// Saves the current data set to a path already checked and agreed (see
// PrepareSave); says "Saved" or why not. Returns an exit status.
int SaveOutput(const std::filesystem::path& out);
// Takes --data-password (or its older name --password) as the data password
// of the files saved; false after a usage error.
bool TakeDataPassword(const Args& args, int& status);
// Tells the user when the source of a copy carried a data password that the
// copy will not carry.
void NoteDataPassword(const DataFileLoadResult& source);

// Loads a data file into the scratch copy for reading; reports failures and
// a file of the wrong size.
std::optional<DataFileLoadResult> LoadForReading(const std::filesystem::path& path);

// Texts of the command line.
namespace text {
inline constexpr int kHelp = 18800001;
inline constexpr int kHelpNew = 18800002;
inline constexpr int kHelpInfo = 18800003;
inline constexpr int kHelpDump = 18800004;
inline constexpr int kHelpCopy = 18800005;
inline constexpr int kHelpHexInfo = 18800006;
inline constexpr int kHelpModels = 18800007;
inline constexpr int kHelpRead = 18800008;
inline constexpr int kHelpWrite = 18800009;
inline constexpr int kUnknownCommand = 18800010;
inline constexpr int kUnknownOption = 18800011;
inline constexpr int kOptionNeedsValue = 18800012;
inline constexpr int kMissingArgument = 18800013;
inline constexpr int kUnknownModel = 18800014;
inline constexpr int kBandRequired = 18800015;
inline constexpr int kUnknownBand = 18800016;
inline constexpr int kBadVariant = 18800017;
inline constexpr int kVariantNotForMarket = 18800018;
inline constexpr int kNoTerminal = 18800019;
inline constexpr int kAnswerPrompt = 18800020;
inline constexpr int kBadPassword = 18800021;
inline constexpr int kSaved = 18800022;
inline constexpr int kTooManyArguments = 18800023;
inline constexpr int kBadPort = 18800024;
inline constexpr int kPasswordNeeded = 18800025;
inline constexpr int kDataRevision = 18800030;
inline constexpr int kDataPassword = 18800031;
inline constexpr int kZones = 18800032;
inline constexpr int kChannels = 18800033;
inline constexpr int kYes = 18800034;
inline constexpr int kNo = 18800035;
inline constexpr int kZone = 18800040;
inline constexpr int kChannel = 18800041;
inline constexpr int kReceive = 18800042;
inline constexpr int kTransmit = 18800043;
inline constexpr int kDecode = 18800044;
inline constexpr int kEncode = 18800045;
inline constexpr int kVariant = 18800046;
inline constexpr int kOptionA = 18800047;
inline constexpr int kOptionB = 18800048;
inline constexpr int kMarketCode = 18800049;
inline constexpr int kBandCode = 18800050;
inline constexpr int kProductTag = 18800051;
inline constexpr int kNoChannels = 18800052;
inline constexpr int kHexLoads = 18800060;
inline constexpr int kHexAreas = 18800061;
inline constexpr int kHexVersion = 18800062;
inline constexpr int kHexChunks = 18800063;
inline constexpr int kHexChecksum = 18800064;
inline constexpr int kHexRejected = 18800065;
inline constexpr int kHexNoVersion = 18800066;
inline constexpr int kHelpExport = 18800100;
inline constexpr int kHelpImport = 18800101;
inline constexpr int kExported = 18800102;
inline constexpr int kImported = 18800103;
inline constexpr int kNothingImported = 18800104;
inline constexpr int kHelpImportCsv = 18280050;
inline constexpr int kHelpExportCsv = 18280051;
inline constexpr int kBadZone = 18280052;
inline constexpr int kPasswordDropped = 18110030;
inline constexpr int kHelpDiff = 18240001;
inline constexpr int kDiffBytes = 18240002;
inline constexpr int kDiffEqual = 18240003;
inline constexpr int kDiffCount = 18240004;
inline constexpr int kDiffNotShown = 18240005;
inline constexpr int kHelpPrint = 18240006;
inline constexpr int kUnknownSection = 18240007;
inline constexpr int kHelpPorts = 18240020;
inline constexpr int kNoPorts = 18240021;
inline constexpr int kPortColumn = 18240022;
inline constexpr int kDeviceColumn = 18240023;
inline constexpr int kDriverColumn = 18240024;
inline constexpr int kGroupColumn = 18240025;
inline constexpr int kAccessColumn = 18240026;
inline constexpr int kHelpGet = 18240050;
inline constexpr int kHelpSet = 18240051;
inline constexpr int kNoSettingsUnder = 18240052;
inline constexpr int kNotAnAssignment = 18240053;
inline constexpr int kSettingRefused = 18240054;
inline constexpr int kSettingAdjusted = 18240055;
inline constexpr int kSettingsNotWritten = 18240056;
inline constexpr int kHelpSettings = 18300030;
inline constexpr int kHelpApply = 18300031;
inline constexpr int kOneDocumentFormat = 18300032;
inline constexpr int kDocumentTooLarge = 18300033;
inline constexpr int kDocumentProblemAt = 18300034;
inline constexpr int kDocumentProblem = 18300035;
inline constexpr int kNothingWritten = 18300036;
inline constexpr int kLineAdjusted = 18300037;
inline constexpr int kLineRefused = 18300038;
}  // namespace text

}  // namespace zrp::cli
