/*
 * Checks NumberText against exact strings, sign position and trailing blank included.
 */
#include "platform/text/number_text.h"

#include <gtest/gtest.h>

// The cases straddle both switches to exponent form: 9999999 and 1e7 above, 0.01 and 0.001 below.
TEST(NumberText, OldBasicForms) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, " 0 "},          {5, " 5 "},       {-5, "-5 "},           {21, " 21 "},
      {1523, " 1523 "},    {0.5, " .5 "},    {-0.25, "-.25 "},      {2.5, " 2.5 "},
      {0.0196 * 255, " 4.998 "},             {1.0 / 3, " .3333333 "},
      {9999999, " 9999999 "},                {12345678, " 1.234568E+07 "},
      {1e7, " 1E+07 "},    {0.01, " .01 "},  {0.001, " 1E-03 "},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}
