// Which texts tell that a field's thousands separator is not the data's: one after a digit and
// before one, two or more than three digits.

#include "TBNumberSeparatorMisfits.h"

#include <gtest/gtest.h>

namespace {

TEST(TBNumberSeparatorMisfits, AThousandsSeparatorBeforeOtherThanThreeDigitsMisfits)
{
    const struct {
        const char* fText;
        const char* fThousands;
        bool fMisfits;
    } cases[] = {
        {"173.44", ".", true},     {"1299.5", ".", true},     {"1.299,50", ".", false}, {"12.995", ".", false},
        {"1.234.567", ".", false}, {"1.2345", ".", true},     {"1,5", ",", true},       {"$1,299.50", ",", false},
        {"12 cm", " ", false},     {"1 234,5", " ", false},   {"1 23", " ", true},      {"v.2", ".", false},
        {".50", ".", false},       {"173.44", "", false},     {"1''299.5", "''", false}, {"1''29", "''", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fText) + " under \"" + c.fThousands + "\"");
        EXPECT_EQ(TBNumberSeparatorMisfits::Misfits(PMString(c.fText), PMString(c.fThousands)), c.fMisfits);
    }
}

}  // namespace
