// Command ids of the main window's menus, tool bar and tree bar.
#pragma once

namespace zrp::app::cmd {

// File
inline constexpr int kNew = 200;
inline constexpr int kOpen = 201;
inline constexpr int kSave = 202;
inline constexpr int kSaveAs = 203;
inline constexpr int kImport = 32913;
inline constexpr int kExport = 32914;
// Our own: the comparison with another data file.
inline constexpr int kCompareWith = 33100;
inline constexpr int kComputerInformation = 33101;
// Our own: a backup of a read opened as the data set.
inline constexpr int kRestoreFromBackup = 33110;
inline constexpr int kPrint = 32794;
inline constexpr int kPrintPreview = 57609;
inline constexpr int kExit = 207;
// Model
inline constexpr int kModelInformation = 32771;
// Edit: the history of changes
inline constexpr int kUndo = 33120;
inline constexpr int kRedo = 33121;
// Edit: the clipboard
inline constexpr int kCut = 57635;
inline constexpr int kCopy = 57634;
inline constexpr int kPaste = 57637;
inline constexpr bool IsClipboardCommand(int command) {
  return command == kCut || command == kCopy || command == kPaste;
}
// The Edit menu's commands that open no editor.
inline constexpr bool IsEditingCommand(int command) {
  return IsClipboardCommand(command) || command == kUndo || command == kRedo;
}
// Edit (editors)
inline constexpr int kChannelInformation = 32904;
inline constexpr int kChannelEdit = 32905;
inline constexpr int kOptionalFeatures = 32896;
inline constexpr int kKeyAssignment = 32897;
inline constexpr int kKeyImage = 32917;
inline constexpr int kScanInformation = 32898;
inline constexpr int kFiveToneSystem = 32906;
inline constexpr int kFiveToneEncodeDecode = 32907;
inline constexpr int kDecodeConfiguration = 32910;
inline constexpr int kFiveToneMakerTone = 32908;
inline constexpr int kDtmf = 32899;
inline constexpr int kTwoTone = 32900;
inline constexpr int kUnitRelay = 32901;
inline constexpr int kMdc1200 = 32902;
inline constexpr int kSpecialAlertTone = 32821;
inline constexpr int kEmergency = 32903;
inline constexpr int kTestFrequency = 32787;
inline constexpr int kEmbeddedMessage = 32788;
inline constexpr int kEmbeddedMessagePassword = 32819;
inline constexpr int kAdvancedSettings = 32895;
// Program
inline constexpr int kReadFromRadio = 40060;
inline constexpr int kWriteToRadio = 40061;
inline constexpr int kTestMode = 40064;
inline constexpr int kTuningData = 32882;
inline constexpr int kMemoryMap = 40006;
// Tool
inline constexpr int kKeypad = 32883;
inline constexpr int kRadioInformation = 32816;
inline constexpr int kAnnouncementData = 32916;
inline constexpr int kRomCorrection = 32915;
inline constexpr int kSupportUtility = 32856;
// Setup
inline constexpr int kCommunicationPort = 40011;
inline constexpr int kLanguageFileSetup = 32815;
inline constexpr int kSecurity = 32891;
// View
inline constexpr int kTreeView = 40008;
inline constexpr int kToolBar = 59392;
inline constexpr int kStatusBar = 59393;
// Window
inline constexpr int kCascade = 57650;
inline constexpr int kTileHorizontally = 57651;
inline constexpr int kTileVertically = 57652;
inline constexpr int kArrange = 57649;
inline constexpr int kCloseAllWindows = 40012;
// Help
inline constexpr int kHelpTopics = 40069;
inline constexpr int kHelpTopicsAdvanced = 32890;
inline constexpr int kAbout = 40096;

}  // namespace zrp::app::cmd
