/*
 * Holds the one shared settings record, built on first use.
 */
#include "framework/guidesettings.h"

namespace framework {

CGuideSettings& GuideSettings() {
  static CGuideSettings settings;
  return settings;
}

}  // namespace framework
