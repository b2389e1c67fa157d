// Settings documents: every setting an editor shows, by machine name, as a
// YAML or JSON document that scripts and people can read, keep and edit,
// and the reader that turns such a document back into settings to apply.
//
// Both formats hold one mapping of names to values, in the order `get`
// lists them. Readers also take nested mappings ("optional-features:" with
// "tot: 60" under it): the keys are joined with '.'.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editors/settings_by_name.h"
#include "editors/settings_listing.h"

namespace zrp::cli {

enum class DocumentFormat { Yaml, Json };

// The document of the listed sections, headed (YAML) with where it comes from.
std::string WriteSettingsDocument(const std::vector<ListedSection>& sections, DocumentFormat format,
                                  std::string_view source);

struct DocumentProblem {
  int line = 0;  // 0: the document as a whole
  std::string message;
};

struct SettingsDocument {
  std::vector<SettingLine> settings;  // in document order, with their lines
  std::vector<DocumentProblem> problems;
  bool Ok() const { return problems.empty(); }
};

// Reads a document; a malformed one gives problems (with their lines) and
// no settings to trust.
SettingsDocument ReadSettingsDocument(std::string_view text, DocumentFormat format);

}  // namespace zrp::cli
