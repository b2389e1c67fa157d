// Building, rebuilding and re-identifying the data set: a new data set with
// every block's defaults, the rebuild of a data set this system never wrote,
// the data-revision check, the model change, and the test-frequency and
// tuning-point accessors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/catalogue.h"

namespace zrp {

inline constexpr std::string_view kProductTag = "ZRP417E";
inline constexpr std::string_view kFormatVersion = "V1.10";
inline constexpr std::string_view kDataRevision = "100";

namespace header_block {
inline constexpr int kTag = 0;        // 7 bytes
inline constexpr int kVersion = 7;    // 5 bytes
inline constexpr int kRevision = 13;  // 3 bytes
}  // namespace header_block

// What the desktop program does around a replacement of the data set. The
// default does nothing (command line, tests).
class DataSetHost {
 public:
  virtual ~DataSetHost() = default;
  // Every editor window closes before the data set is replaced.
  virtual void CloseAllEditors() {}
  // After the replacement: menus rebuilt for the model, title updated, the
  // channel information editor reopened.
  virtual void DataSetReplaced() {}
  // The current file names return to their defaults.
  virtual void ResetFileNames() {}
};
DataSetHost& CurrentHost();
void SetHost(DataSetHost* host);

// The current file names return to their defaults (new data set, model
// change).
void ResetFileNames();

// Sets the frequency limits from the current model identity.
void ApplyFrequencyLimits();

// Writes the default model identity (catalogue entry 0) into the image.
void WriteDefaultModelIdentity(std::uint8_t* image);
void InitialiseDefaults(bool resetModelIdentity);
// The same for any image (the model block of that image decides).
void InitialiseDefaultsOf(std::uint8_t* image, bool resetModelIdentity);
void NewDataSet();
void RebuildIfForeign(bool fromFile);
enum class DataSource { File, Transceiver };
// True when the revision is accepted; otherwise the user is told and a new
// data set replaces the data.
bool CheckRevision(DataSource source);

// Makes the scratch copy the data set, with every consequence of a load or
// a read: editors closed, a foreign data set rebuilt, limits set, the
// revision checked, the snapshot taken, the views told. False when the
// revision was newer and a new data set took the scratch copy's place.
bool InstallScratchAsDataSet(DataSource source);

void WriteDefaultTestFrequencies(std::uint8_t* image);
void WriteDefaultTuningPoints(std::uint8_t* image);

// ---- Model change -------------------------------------------------------
struct ModelSelection {
  int modelIndex = 0;  // catalogue entry
  int bandIndex = 0;   // band entry of that catalogue entry
  std::uint8_t variant = kVariantPlain;
  bool optionA = false;
  bool optionB = false;
};
// The selection that describes the current data set.
ModelSelection CurrentSelection();

enum ChangeMask : int {
  kChangeRebuild = 2,     // whole data set rebuilt
  kChangeBand = 4,        // band only: zones and channels cleared
  kChangeVariant = 16,    // variant adjustments
  kChangeOptionFlags = 32 // option-flag adjustments
};
struct ModelChange {
  int mask = 0;
  int messageId = 0;  // question to ask first, 0 for none
};
ModelChange WorkOutModelChange(const ModelSelection& selection);
// Asks the change's question (OK/Cancel); false when the user cancels, and
// then nothing has changed. Otherwise applies the change and returns true.
bool ApplyModelChange(const ModelSelection& selection);
// Applies a worked-out change without asking.
void ApplyModelChangeMask(const ModelSelection& selection, int mask);

// ---- Test frequencies and tuning points ---------------------------------
inline constexpr int kTestFrequencyCount = 16;
inline constexpr int kTuningPointCount = 5;
enum class Direction { Receive, Transmit };

void SetTestFrequency(int record, Direction dir, std::string_view text);
std::string GetTestFrequency(int record, Direction dir);
bool TestFrequencyIsSet(int record, Direction dir);
void SetTuningPoint(int record, Direction dir, std::string_view text);
std::string GetTuningPoint(int record, Direction dir);
bool TuningPointIsSet(int record, Direction dir);

}  // namespace zrp
