#pragma once

// Names each case of a parametrised suite after the `name` field of its case struct, so a
// failure reads "Tabs/FlyInTest.OnlyAMergeOntoAnotherPageFliesToItsTab/MergeOntoThePageOnScreen"
// instead of a bare index.
// Usage: INSTANTIATE_TEST_SUITE_P(Tabs, FlyInTest, ::testing::Values(...), mubtest::CaseName());

#include <gtest/gtest.h>

#include <string>

namespace mubtest {

struct CaseName {
    // Returns the case's `name` (letters, digits and underscores only, as gtest requires).
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return std::string(info.param.name);
    }
};

}  // namespace mubtest
