#pragma once
// Names for the cases of a parameterised test: the case's `what`, with every
// character GoogleTest does not allow in a name turned into "_".

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace df::test {

struct CaseName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    }
};

} // namespace df::test
