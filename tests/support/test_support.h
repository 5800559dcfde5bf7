// Shared gtest fixtures: printable forms of our values, and a test case that
// starts from a reset world.
#pragma once

#include "keys/key_spec.h"
#include "platform/sim/sim_desktop.h"
#include "platform/window_messages.h"
#include "settings/broadcast_settings.h"
#include "support/world.h"

#include <gtest/gtest.h>
#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const KeySpec& spec) { return out << describeKeySpec(spec); }


class SimTest : public ::testing::Test {
protected:
    void SetUp() override { resetWorld(); }
};
