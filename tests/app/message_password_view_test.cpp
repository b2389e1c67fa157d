// The message with password written from its window to the virtual
// transceiver: the question when the transceiver holds no password, the
// password dialog with a refusal, the accepted password kept in the data
// set, the buttons disabled while the write runs, and the password change.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "app/dialogs/message_password_dialogs.h"
#include "app/editor_form.h"
#include "app_fixture.h"
#include "comm/message_password.h"
#include "core/image.h"
#include "widget_helpers.h"

namespace zrp::test {
namespace {

using app::EditorForm;

class MessagePasswordViewTest : public AppTest {
 protected:
  // Each test starts with the program running and the main window active, with no messages
  // recorded yet.
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start());
    ShowActive(Frame());
    prompt.shown.clear();
  }
  void TearDown() override {
    // The virtual transceiver is released before the base teardown runs.
    sim_.reset();
    AppTest::TearDown();
  }
  fs::path State() const { return work.Path() / "radio"; }
  // A transceiver whose memory holds `password` as message password.
  void StartSimWith(const std::string& password) {
    // Builds an image-sized memory of 0xFF bytes with the password record at its address. It is
    // written to memory.bin before StartSim, so the transceiver starts with that password.
    fs::create_directories(State());
    std::vector<std::uint8_t> memory(kImageSize, 0xFF);
    const auto record = MessagePasswordRecord(password);
    std::copy(record.begin(), record.end(), memory.begin() + kMessagePasswordRecordAddress);
    std::ofstream(State() / "memory.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(memory.data()), static_cast<std::streamsize>(memory.size()));
    StartSim();
  }
  std::vector<std::uint8_t> Memory() {
    // The transceiver is stopped first, so the file read here holds what it last wrote.
    sim_->Stop();
    std::ifstream in(State() / "memory.bin", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  EditorForm* Open() {
    Frame().RunCommand(app::cmd::kEmbeddedMessagePassword);
    return dynamic_cast<EditorForm*>(Frame().Editor(app::cmd::kEmbeddedMessagePassword));
  }
  QPushButton* Button(EditorForm* form, const std::string& name) {
    // Looks up the row "message-with-password." plus name. The result is nullptr if there is no
    // such row or its control is not a push button.
    const auto place = FindRowByName(form->Model(), "message-with-password." + name);
    return place ? qobject_cast<QPushButton*>(form->Control(place->tab, place->row)) : nullptr;
  }
  // Answers the next password dialogs with these texts, typed.
  void AnswerPasswords(std::vector<QString> answers) {
    answers_ = std::move(answers);
    next_ = 0;
    AnswerNext();
  }
  void AnswerNext() {
    // Each dialog counts as asked and notes whether Write or Close was enabled while it was up. It
    // types its answer, then registers the handler for the next answer before pressing Return, so
    // the handler is already in place when the next dialog opens.
    WhenModal<app::MessagePasswordDialog>([this](app::MessagePasswordDialog* d) {
      ++asked_;
      buttonsEnabledWhileAsked_ = buttonsEnabledWhileAsked_ || write_->isEnabled() || close_->isEnabled();
      QTest::keyClicks(d->Field(), answers_[next_]);
      if (++next_ < answers_.size()) AnswerNext();
      QTest::keyClick(d->Field(), Qt::Key_Return);
    });
  }

  std::vector<QString> answers_;
  std::size_t next_ = 0;
  int asked_ = 0;
  bool buttonsEnabledWhileAsked_ = false;
  // Tests must set write_ and close_ before any password dialog appears, because the handler reads
  // both.
  QPushButton* write_ = nullptr;
  QPushButton* close_ = nullptr;
};

TEST_F(MessagePasswordViewTest, WritesAfterTheRightPasswordAndKeepsIt) {
  StartSimWith("x7");
  EditorForm* form = Open();
  ASSERT_NE(form, nullptr);
  write_ = Button(form, "write");
  close_ = Button(form, "close");
  ASSERT_TRUE(write_ && close_);
  const char line[] = "Property of the fire service";
  // Copies the text without its terminating zero into the image at 0x7B0. Refresh makes the form
  // show it.
  std::copy(line, line + sizeof line - 1, Image() + 0x7B0);
  form->Refresh();

  AnswerPasswords({"x8", "x7"});
  write_->click();
  EXPECT_EQ(asked_, 2);
  EXPECT_FALSE(buttonsEnabledWhileAsked_) << "the buttons wait while the write runs";
  EXPECT_TRUE(write_->isEnabled());
  // The wrong password "x8" brings 10007009. The accepted "x7" ends with 10007028, shown as
  // information under caption 10303000.
  EXPECT_EQ(prompt.Ids(), (std::vector<int>{10007009, 10007028}));
  EXPECT_EQ(prompt.shown.back().captionId, 10303000);
  EXPECT_EQ(prompt.shown.back().icon, Icon::Information);
  const auto record = MessagePasswordRecord("x7");
  EXPECT_TRUE(std::equal(record.begin(), record.end(), Image() + kMessagePasswordRecordAddress))
      << "the accepted password is kept in the data set";
  const auto memory = Memory();
  ASSERT_EQ(memory.size(), static_cast<std::size_t>(kImageSize));
  // The 64 bytes from 0x7B0 to 0x7F0 must match in the image and in the transceiver's memory after
  // the write.
  EXPECT_TRUE(std::equal(Image() + 0x7B0, Image() + 0x7F0, memory.begin() + 0x7B0));
}

TEST_F(MessagePasswordViewTest, AskFirstWithoutPasswordThenChangeIt) {
  StartSimWith("");
  EditorForm* form = Open();
  ASSERT_NE(form, nullptr);
  const auto before = Data().ImageArray();
  prompt.answers = {Answer::Cancel};
  // With no password in the transceiver, the write first asks question 10007030. Cancel stops it,
  // and the data set stays unchanged.
  Button(form, "write")->click();
  ASSERT_EQ(prompt.Ids(), std::vector<int>{10007030});
  EXPECT_EQ(Data().ImageArray(), before);

  // The change: no old password to give, the new one written to the
  // transceiver only.
  prompt.shown.clear();
  bool oldEnabled = true;
  WhenModal<app::PasswordChangeDialog>([&oldEnabled](app::PasswordChangeDialog* d) {
    oldEnabled = d->OldField()->isEnabled();
    QTest::keyClicks(d->NewField(), "ab9");
    QTest::keyClicks(d->ConfirmationField(), "ab9");
    d->WriteButton()->click();
  });
  Button(form, "change-password")->click();
  EXPECT_FALSE(oldEnabled);
  // The change shows 10007031 and then 10007029.
  EXPECT_EQ(prompt.Ids(), (std::vector<int>{10007031, 10007029}));
  EXPECT_EQ(Data().ImageArray(), before) << "the change does not touch the data set";
  const auto memory = Memory();
  const auto record = MessagePasswordRecord("ab9");
  EXPECT_TRUE(std::equal(record.begin(), record.end(), memory.begin() + kMessagePasswordRecordAddress));
}

}  // namespace
}  // namespace zrp::test
