/*
 * Decides from the image whether each activity detection is offered and whether it is switched on.
 */
#include "editors/emergency_rules.h"

#include "core/catalogue.h"

namespace zrp::emergency {

namespace {
// Maps an activity to its detect bit in the flags byte; the final 0 is reached only by a value
// outside the three listed.
unsigned DetectBit(Activity activity) {
  switch (activity) {
    case Activity::ManDown: return flag::kManDownDetect;
    case Activity::Stationary: return flag::kStationaryDetect;
    case Activity::Motion: return flag::kMotionDetect;
  }
  return 0;
}
}  // namespace

bool ActivityOffered(const std::uint8_t* image, Activity activity) {
  const std::uint8_t detector = image[At(kDetector)];
  const ModelView model(image);
  switch (activity) {
    case Activity::ManDown: return detector != kNone;
    // Man-down works with either detector. Stationary and motion need the acceleration sensor and
    // their own model option.
    case Activity::Stationary: return model.OptionA() && detector == kAccelerationSensor;
    case Activity::Motion: return model.OptionB() && detector == kAccelerationSensor;
  }
  return false;
}

bool ActivitySwitchedOn(const std::uint8_t* image, Activity activity) {
  // An activity counts as switched on when its detect bit is clear.
  return (image[At(kFlags)] & DetectBit(activity)) == 0;
}

bool ActivityInUse(const std::uint8_t* image, Activity activity) {
  return ActivityOffered(image, activity) && ActivitySwitchedOn(image, activity);
}

bool AnyActivityInUse(const std::uint8_t* image) {
  return ActivityInUse(image, Activity::ManDown) || ActivityInUse(image, Activity::Stationary) ||
         ActivityInUse(image, Activity::Motion);
}

}  // namespace zrp::emergency
