// Language texts as Qt strings.
#pragma once

#include <QString>
#include <string>

namespace zrp::qt {

// The text of a language id.
QString Tr(int id);
// The text of a language id without its mnemonic marks ("&Open..." -> "Open...").
QString TrPlain(int id);
inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline std::string S(const QString& s) { return s.toStdString(); }
// A menu text as a window title: without mnemonic marks and without the
// "..." that says the command opens a window ("Save &As..." -> "Save As").
QString TrTitle(int id);
// A menu text without '&' marks (a doubled "&&" stays one '&').
QString WithoutMnemonic(QString text);

}  // namespace zrp::qt
