// Placeholder until the launcher is built: choosing a plant does nothing yet.
#include "trainer/launcher/launcher.h"

void LaunchSimulator(Trainer&, platform::Machine&, int) {}
