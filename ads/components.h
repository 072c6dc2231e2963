// Registers the ad templates of ads/ with the registry, each under "ads/" + its MD5.
#pragma once

namespace zt {
void registerAdComponents();
}
