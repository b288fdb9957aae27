#pragma once
// Table-driven command runs: each row a text and what running it for the first record of
// the catalogue gives ("error: message" for a failure).

#include "CatalogueFixture.h"

struct CommandCase {
    const char* fText;
    const char* fExpected;
};

class CommandCasesTest : public CatalogueFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CatalogueFixture::SetUp());
        MakeCatalogue({"Description", "Number"}, {{"Oak writing desk", "2.345"}});
    }

    template <size_t N>
    void Check(const CommandCase (&cases)[N])
    {
        for (const CommandCase& c : cases) EXPECT_EQ(RunFor(0, c.fText), c.fExpected) << c.fText;
    }
};
