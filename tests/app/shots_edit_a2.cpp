// Pictures of the 5-tone, DTMF and embedded message editors and of the
// message password dialogs.
#include <QCoreApplication>
#include <QMdiSubWindow>

#include "app/commands.h"
#include "app/dialogs/message_password_dialogs.h"
#include "app/editor_form.h"
#include "app/main_frame.h"
#include "app/startup.h"
#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/image.h"
#include "screenshot_registry.h"

namespace {

using zrp::app::EditorForm;
using zrp::app::MainFrame;
namespace cmd = zrp::app::cmd;

// Selects the first model, its first band and the given variant with a rebuild, then processes
// pending events ten times so the work the change posts is done before any editor is opened.
void UseVariant(std::uint8_t variant) {
  zrp::ModelSelection s;
  s.modelIndex = 0;
  s.bandIndex = zrp::kModels[0].bandFirst;
  s.variant = variant;
  zrp::ApplyModelChangeMask(s, zrp::kChangeRebuild);
  for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

// Opens an editor and saves its window, one picture per page.
bool ShootEditor(MainFrame* frame, const QString& folder, int command, const char* name, int pages = 1,
                 QSize size = {}) {
  zrp::app::EditorView* view = frame->OpenEditor(command);
  QMdiSubWindow* window = frame->EditorWindow(command);
  if (!view || !window) return false;
  // The default QSize() is invalid, so without a size argument the window keeps whatever size it
  // opened with.
  if (size.isValid()) window->resize(size);
  // The form is either the view itself or the first descendant widget that is one; once found,
  // later children no longer replace it.
  auto* form = dynamic_cast<EditorForm*>(view);
  for (QWidget* w : view->findChildren<QWidget*>())
    if (!form) form = dynamic_cast<EditorForm*>(w);
  bool ok = true;
  for (int page = 0; page < pages; ++page) {
    // Without a form, every picture shows the page the view opened on.
    if (form) form->SetCurrentTab(page);
    // With pages = 2 this yields NAME-1.png and NAME-2.png; with one page, just NAME.png.
    const std::string file = pages > 1 ? std::string(name) + "-" + std::to_string(page + 1) + ".png"
                                       : std::string(name) + ".png";
    // A failed save makes the result false, but the remaining pages are still saved.
    ok &= zrp::shots::SaveShot(window, folder, file.c_str());
  }
  return ok;
}

}  // namespace

ZRP_SCREENSHOT("60-five-tone") {
  // The five-tone editors are shot with variant 2 applied.
  UseVariant(zrp::kVariant2);
  // Some codes so that the lists show their texts.
  std::uint8_t* encode = zrp::Image() + 0x1410;
  const std::uint8_t frame1[] = {1, 2, 3, 4, 5, 0xFF};
  // The same six bytes are written at both the encode and the decode offsets.
  std::copy(std::begin(frame1), std::end(frame1), encode);
  std::uint8_t* decode = zrp::Image() + 0x1820;
  std::copy(std::begin(frame1), std::end(frame1), decode);
  decode[24] = 1, decode[25] = 2, decode[26] = '0', decode[27] = '1', decode[28] = 3, decode[30] = 0xFF;
  bool ok = ShootEditor(context.frame, context.folder, cmd::kFiveToneEncodeDecode, "five-tone-encode-decode", 2,
                        QSize(760, 720));
  ok &= ShootEditor(context.frame, context.folder, cmd::kDecodeConfiguration, "five-tone-decode-configuration");
  ok &= ShootEditor(context.frame, context.folder, cmd::kFiveToneSystem, "five-tone-system-parameter", 4,
                    QSize(560, 900));
  ok &= ShootEditor(context.frame, context.folder, cmd::kFiveToneMakerTone, "five-tone-maker-tone");
  return ok;
}

ZRP_SCREENSHOT("61-dtmf-and-messages") {
  // The DTMF and message editors are shot with the plain variant applied.
  UseVariant(zrp::kVariantPlain);
  bool ok = ShootEditor(context.frame, context.folder, cmd::kDtmf, "dtmf", 3, QSize(520, 640));
  ok &= ShootEditor(context.frame, context.folder, cmd::kEmbeddedMessage, "embedded-message");
  ok &= ShootEditor(context.frame, context.folder, cmd::kEmbeddedMessagePassword, "embedded-message-with-password");
  {
    // Each dialog is in its own scope, so it is destroyed before the next one is built.
    zrp::app::MessagePasswordDialog dialog(context.frame);
    ok &= zrp::shots::SaveShot(&dialog, context.folder, "message-password-dialog.png");
  }
  {
    zrp::app::PasswordChangeDialog dialog(context.app->Link(), context.frame);
    ok &= zrp::shots::SaveShot(&dialog, context.folder, "message-password-change-dialog.png");
  }
  return ok;
}
