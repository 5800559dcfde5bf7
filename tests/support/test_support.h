// Shared test fixtures: printable forms of our values for gtest, and the reset
// of every piece of process-wide state between tests.
#pragma once

#include "app/broadcast_settings.h"
#include "keys/key_spec.h"
#include "platform/sim/sim_desktop.h"

#include <gtest/gtest.h>
#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const KeySpec& spec) { return out << describeKeySpec(spec); }

// A fresh simulated desktop and default (all off, empty) shared settings.
void resetWorld();

// Hold or release a side-specific modifier together with its generic key, as
// GetKeyState reports them.
void holdKey(int virtualKey, bool down = true);

class SimTest : public ::testing::Test {
protected:
    void SetUp() override { resetWorld(); }
};
