// Checks a logged sequence of calls against the expected one, step by step, so that a failure names the
// case and the first step that differed instead of printing two long lists.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// EXPECT_TRUE(SequenceIs("case", expected, actual));
inline ::testing::AssertionResult SequenceIs(const std::string& name,
                                             const std::vector<std::string>& expected,
                                             const std::vector<std::string>& actual) {
    size_t common = std::min(expected.size(), actual.size());
    size_t step = 0;
    while (step < common && expected[step] == actual[step]) ++step;
    if (step == expected.size() && step == actual.size()) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << name << ": step " << step << ": ";
    if (step == expected.size())
        failure << "unexpected \"" << actual[step] << "\"";
    else if (step == actual.size())
        failure << "missing \"" << expected[step] << "\"";
    else
        failure << "got \"" << actual[step] << "\", expected \"" << expected[step] << "\"";
    failure << "\n  whole sequence:";
    for (const std::string& call : actual) failure << "\n    " << call;
    return failure;
}
