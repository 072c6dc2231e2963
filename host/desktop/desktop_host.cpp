// Placeholder until the desktop host lands.
namespace zt::host {}
