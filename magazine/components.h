// Registers the components of magazine/ with the registry by path.
#pragma once

namespace zt {
void registerMagazineComponents();
}
