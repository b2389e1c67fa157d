// Listing and comparison benchmark: a data set with 48 channels listed with
// every section to HTML and to PDF (Qt's layout on the offscreen platform),
// and two such data sets compared. Prints the figures; the goals are under
// 300 ms for a listing and under 20 ms for a comparison.
//
//   zrp417e-listing-bench [--runs N]
#include <stdlib.h>

#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "bench/full_data_set.h"
#include "bench/measure.h"
#include "core/catalogue.h"
#include "core/dataset.h"
#include "core/image.h"
#include "core/language.h"
#include "editors/channel_store.h"
#include "editors/data_set_compare.h"
#include "editors/listing_document.h"
#include "platform/qt/document_output.h"

using zrp::bench::Measure;

int main(int argc, char** argv) {
  int runs = 10;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  const std::filesystem::path language =
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "zrp417e.lng";
  if (!zrp::Language::Instance().LoadFile(language.string(), "English")) {
    std::fprintf(stderr, "cannot load %s\n", language.string().c_str());
    return 1;
  }
  if (!zrp::bench::FortyEightChannels()) {
    std::fprintf(stderr, "could not make 48 channels\n");
    return 1;
  }
  const std::filesystem::path pdf = std::filesystem::temp_directory_path() / "zrp417e-listing-bench.pdf";
  std::string html;
  Measure("listing, every section, to HTML", runs, 300, [&] {
    html = zrp::ListingHtml(zrp::CurrentListingHead("bench.dat", "today"), zrp::ListSections({}));
  });
  int pages = 0;
  Measure("listing, every section, to PDF", runs, 300, [&] {
    const std::string document =
        zrp::ListingHtml(zrp::CurrentListingHead("bench.dat", "today"), zrp::ListSections({}));
    if (zrp::qt::WriteHtmlAsPdf(document, pdf, &pages)) std::fprintf(stderr, "cannot write %s\n", pdf.c_str());
  });
  std::printf("  (%zu bytes of HTML, %d pages)\n", html.size(), pages);
  std::filesystem::remove(pdf);

  const zrp::ImageBytes ours = zrp::Data().ImageArray();
  zrp::ImageBytes theirs = ours;
  for (int i = zrp::BlockBase(zrp::Block::ZoneArea); i < zrp::BlockBase(zrp::Block::ZoneArea) + 400; i += 7)
    theirs[i] ^= 1;
  std::size_t found = 0;
  Measure("comparison of two full data sets", runs, 20,
          [&] { found = zrp::CompareImages(ours, theirs).settings.size(); });
  std::printf("  (%zu settings differ)\n", found);
  return 0;
}
