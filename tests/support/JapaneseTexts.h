#pragma once

namespace testing_support {

// Tests see the texts in Japanese, whatever language the machine running them reads:
// the language variables are set so before any test runs, and the programs the tests
// start inherit them. Tests of the English texts load the catalogue or set a program's
// language themselves.
void useJapaneseTexts();

} // namespace testing_support
