/*
 * Runs every Google Test in the program after switching the environment to the Japanese texts.
 */
#include "JapaneseTexts.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing_support::useJapaneseTexts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
