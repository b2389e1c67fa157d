/*
 * Finds the channels whose receive or transmit frequency lies outside the model's band, turns them
 * into display text and asks before a write. OutOfBandFrequencies walks every channel record
 * through zones::ForEachChannel and compares each non-empty frequency, in whole hertz, with the
 * model's limits. OutOfBandListText formats those entries one per line. ConfirmOutOfBandWrite puts
 * a band heading, that list and the question into one Yes/No message for the current prompt.
 */
#include "core/out_of_band.h"

#include <cmath>

#include "core/catalogue.h"
#include "core/convert.h"
#include "core/image.h"
#include "core/language.h"
#include "core/prompt.h"
#include "core/zones.h"

namespace zrp {

namespace {

// Rounds to the nearest hertz so that MHz limits compare exactly with stored frequencies, e.g.
// 136.0125 gives 136012500 rather than a truncated 136012499.
std::uint32_t Hz(double mhz) { return static_cast<std::uint32_t>(std::llround(mhz * 1e6)); }

}  // namespace

std::vector<OutOfBandFrequency> OutOfBandFrequencies(const std::uint8_t* image) {
  const FrequencyLimits limits = ModelView(image).Limits();
  const std::uint32_t low = Hz(limits.low);
  const std::uint32_t high = Hz(limits.high);
  std::vector<OutOfBandFrequency> list;
  zones::ForEachChannel(image, [&](int zone, const std::uint8_t* rec) {
    // Receive is checked before transmit, which gives receive-before-transmit order within a
    // channel.
    for (const bool transmit : {false, true}) {
      const std::uint8_t* field = rec + (transmit ? zones::record::kTransmit : zones::record::kReceive);
      // An empty field, such as a receive-only channel's transmit frequency, is never reported.
      if (FrequencyIsEmpty(field)) continue;
      const std::uint32_t hz = FrequencyHz(field);
      // Both limits are inclusive, so a frequency exactly at the band edge counts as in band.
      if (hz >= low && hz <= high) continue;
      list.push_back({zone + 1, rec[zones::record::kNumber], transmit, FormatFrequency(field)});
    }
  });
  return list;
}

std::string OutOfBandListText(const std::vector<OutOfBandFrequency>& list) {
  std::string text;
  for (const OutOfBandFrequency& f : list) {
    if (!text.empty()) text += "\n";
    text += FormatText(Text(out_of_band_text::kLine),
                       {std::to_string(f.zone), std::to_string(f.channel),
                        Text(f.transmit ? out_of_band_text::kTransmit : out_of_band_text::kReceive), f.frequency});
  }
  return text;
}

bool ConfirmOutOfBandWrite(const std::uint8_t* image) {
  // With a null argument the current data set is checked.
  if (!image) image = Image();
  const std::vector<OutOfBandFrequency> list = OutOfBandFrequencies(image);
  // Nothing is shown when no frequency is out of band.
  if (list.empty()) return true;
  const ModelView model(image);
  // A negative band gives an empty heading argument.
  const std::string band = model.Band() >= 0 ? std::string(BandText(model.Band())) : std::string();
  Message m;
  m.textId = out_of_band_text::kQuestion;
  m.text = TextWithArgument(out_of_band_text::kHeading, band) + "\n" + OutOfBandListText(list) + "\n\n" +
           Text(out_of_band_text::kQuestion);
  m.buttons = Buttons::YesNo;
  m.icon = Icon::Exclamation;
  m.captionId = kCaptionWarning;
  // The second button, No, is the default, so just confirming the box does not write. With no
  // prompt installed the answer is No and the result is false.
  m.defaultButton = 1;
  return CurrentPrompt().Ask(m) == Answer::Yes;
}

}  // namespace zrp
