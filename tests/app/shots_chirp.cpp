// Pictures of the channel export with the CHIRP-layout CSV kind chosen, and
// of the report after importing a CSV file with rows the radio cannot hold.
#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <cstring>
#include <vector>

#include "app/dialogs/import_report_dialog.h"
#include "app/main_frame.h"
#include "core/image.h"
#include "core/language.h"
#include "editors/chirp_csv.h"
#include "platform/qt/qt_file_dialogs.h"
#include "screenshot_registry.h"

ZRP_SCREENSHOT("73-chirp-export-dialog") {
  // The Export dialog as the command opens it, with the CSV kind chosen.
  bool ok = false;
  auto* timer = new QTimer;
  timer->setInterval(10);
  int tries = 0;
  const QString folder = context.folder;
  QObject::connect(timer, &QTimer::timeout, [timer, folder, &ok, tries]() mutable {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog && ++tries < 500) return;
    timer->stop();
    timer->deleteLater();
    if (!dialog) return;
    const QString csv = dialog->nameFilters().value(1);
    dialog->selectNameFilter(csv);
    emit dialog->filterSelected(csv);
    ok = zrp::shots::SaveShot(dialog, folder, "export-dialog-csv.png");
    dialog->reject();
  });
  timer->start();
  zrp::qt::QtFileDialogs dialogs;
  dialogs.AskSavePathOf({{zrp::Text(10101002), "itm"}, {zrp::Text(zrp::chirp_text::kFileKind), zrp::kChirpExtension}},
                        context.folder.toStdString(), "zrp417e.itm");
  return ok;
}

ZRP_SCREENSHOT("74-chirp-import-report") {
  // A CSV file with an airband row, a frequency outside the band, a reverse
  // tone mode and a comma left unquoted, read through the real import; the
  // data set is put back afterwards for the pictures that follow.
  const std::vector<std::uint8_t> before(zrp::Image(), zrp::Image() + zrp::kImageSize);
  zrp::ImportReport report;
  report.file = "club.csv";
  zrp::ImportChirpText(
      "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,RxDtcsCode,CrossMode,"
      "Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE\r\n"
      "1,Repeater,146.940000,-,0.600000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,,50W,,,,,\r\n"
      "2,Tower,127.500000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,AM,25.00,,50W,,,,,\r\n"
      "3,Marine,156.800000,,0.000000,TSQL-R,88.5,88.5,023,NN,023,Tone->Tone,FM,25.00,,50W,,,,,\r\n"
      "4,UHF,446.006250,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,6.25,,5W,,,,,\r\n"
      "5,Net,147.000000,,0.000000,,88.5,88.5,023,NN,023,Tone->Tone,FM,5.00,P,5W,Club, net,,,,\r\n"
      "6,Simplex,146.520000,off,0.000000,Tone,100.0,88.5,023,NN,023,Tone->Tone,FM,5.00,S,Low,,,,,\r\n",
      {}, &report);
  std::memcpy(zrp::Image(), before.data(), before.size());
  zrp::app::ImportReportDialog dialog(report, context.frame);
  return zrp::shots::SaveShot(&dialog, context.folder, "import-report-csv.png");
}
