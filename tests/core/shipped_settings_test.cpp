#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/settings.h"

namespace korvalen {
namespace {

// Every install ships this file as the first values; a default changed in
// the code and not here would give a new user other choices than a user
// without the file.
TEST(ShippedSettings, HoldTheDefaultsAsTheProgramWritesThem) {
    std::ifstream in(KORVALEN_SHIPPED_SETTINGS, std::ios::binary);
    ASSERT_TRUE(in) << KORVALEN_SHIPPED_SETTINGS;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), SaveSettings("", SelectionState{}, WindowPlace{}));
    const LoadedSettings loaded = LoadSettings(bytes.str(), SelectionState{});
    EXPECT_EQ(loaded.State, SelectionState{});
    EXPECT_EQ(loaded.Place, WindowPlace{});
}

}  // namespace
}  // namespace korvalen
