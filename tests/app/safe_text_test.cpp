// Texts from files reach the desktop's message boxes escaped, and a message
// box never reads its text as markup.
#include <QMessageBox>
#include <fstream>

#include "app_fixture.h"
#include "platform/qt/qt_prompt.h"

namespace zrp::test {
namespace {

class SafeTextTest : public AppTest {};

TEST_F(SafeTextTest, ForeignTagInTheOpenMessageIsEscaped) {
  ASSERT_TRUE(Start());
  const fs::path evil = work / "evil.dat";
  // Ten header bytes ("ZRP", then control bytes and a lone high byte) plus 7687 bytes of 0xFF make
  // a 7697-byte file. That is the size a saved data file has in the encryption test of the service
  // files.
  std::ofstream(evil, std::ios::binary) << std::string("ZRP\x1b[2J\xc2\x9b\x80", 10) + std::string(7687, '\xFF');
  prompt.shown.clear();
  dialogs.openAnswers = {evil};
  Frame().RunCommand(app::cmd::kOpen);
  ASSERT_EQ(prompt.Ids(), std::vector<int>{10007025});
  const std::string text = prompt.shown[0].Resolved();
  EXPECT_NE(text.find("ZRP\\x1B[2J\\u009B\\x80"), std::string::npos) << text;
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

TEST_F(SafeTextTest, MessageBoxShowsMarkupAsPlainText) {
  qt::QtPrompt real;
  const std::string shown = "ZRP<b>bold</b><img src=x>";
  // Starts as rich text, so a box that never appeared fails the first check.
  Qt::TextFormat format = Qt::RichText;
  QString text;
  WhenModal<QMessageBox>([&](QMessageBox* box) {
    format = box->textFormat();
    text = box->text();
    box->accept();
  });
  Message m;
  m.text = shown;
  real.Ask(m);
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(text.toStdString(), shown);
}

}  // namespace
}  // namespace zrp::test
