// The monitors as the player numbers them: the primary is number 1, the
// others follow from left to right, then top to bottom, whatever order
// Windows lists them in, so a number means the same monitor from run to run.
#pragma once

#include "platform/platform.h"

#include <vector>

std::vector<platform::Monitor> orderedMonitors();
// Monitor `number` (1-based); the primary one when there is no such number.
platform::Monitor chosenMonitor(int number);
