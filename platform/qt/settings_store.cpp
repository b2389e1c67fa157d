/*
 * Wraps one INI-format QSettings, either the per-user file or a given path, and addresses each
 * value as section/key. Integers are read back as text and parsed. The destructor syncs, so
 * pending changes reach the file when the store goes away.
 */
#include "platform/qt/settings_store.h"

#include <QSettings>

namespace zrp::qt {

namespace {
// Joins section and key with '/', the group separator of QSettings: section 'Port' and key
// 'Number' give 'Port/Number', stored under [Port].
QString KeyOf(std::string_view section, std::string_view key) {
  return QString::fromUtf8(section.data(), static_cast<qsizetype>(section.size())) + u'/' +
         QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}
}  // namespace

SettingsStore::SettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kSettingsVendor,
                                            kSettingsApplication)) {}

SettingsStore::SettingsStore(const std::string& iniPath)
    : settings_(std::make_unique<QSettings>(QString::fromStdString(iniPath), QSettings::IniFormat)) {}

SettingsStore::~SettingsStore() { settings_->sync(); }

std::optional<std::string> SettingsStore::ReadString(std::string_view section, std::string_view key) const {
  const QVariant v = settings_->value(KeyOf(section, key));
  if (!v.isValid()) return std::nullopt;
  // An INI value with commas reads back as a list; join it again.
  if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(u',').toStdString();
  return v.toString().toStdString();
}

std::optional<long long> SettingsStore::ReadInteger(std::string_view section, std::string_view key) const {
  const auto text = ReadString(section, key);
  if (!text) return std::nullopt;
  bool ok = false;
  // Going through ReadString lets a value written as text or as a number parse alike: ' 42 ' gives
  // 42, while '4.2' or an empty value give none.
  const long long value = QString::fromStdString(*text).trimmed().toLongLong(&ok, 10);
  if (!ok) return std::nullopt;
  return value;
}

void SettingsStore::WriteString(std::string_view section, std::string_view key, const std::string& value) {
  settings_->setValue(KeyOf(section, key), QString::fromStdString(value));
}

void SettingsStore::WriteInteger(std::string_view section, std::string_view key, long long value) {
  settings_->setValue(KeyOf(section, key), value);
}

void SettingsStore::Remove(std::string_view section, std::string_view key) { settings_->remove(KeyOf(section, key)); }

void SettingsStore::Sync() { settings_->sync(); }

std::string SettingsStore::FileName() const { return settings_->fileName().toStdString(); }

}  // namespace zrp::qt
