// Choosing the product of a template item by its position code, and the populate-with and
// group-label attributes an item with attributes must carry.

#include "TemplateProducts.h"

#include "TBError.h"
#include "TBID.h"
#include "TBPositionCodes.h"

#include "layout/IHierarchy.h"
#include "objectmodel/InterfacePtr.h"
#include "testing/DocumentBuilder.h"

#include <gtest/gtest.h>

namespace {

// Four records in two groups form the tree that the tests choose from. `Choose` hands a code to
// the parser with a start node and turns the outcome into text: a record's number counted from 1,
// "group", "<nil>", or the code and message of a thrown TBError. Choices that find nothing and
// choices that are errors can thus be compared the same way. The last test leaves the tree and
// reads codes and labels from the attributes of a real text frame.
class TBPositionCodesProductTest : public TemplateProductsFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TemplateProductsFixture::SetUp());
        // Price is numeric: as text "9" would sort above "10". Records 2 and 3 tie at 49.90.
        MakeCatalogue({"Brand", "Name", "Price"},
                      {{"A", "Oak", "10"}, {"A", "Elm", "49.90"}, {"B", "Ash", "49.90"}, {"B", "Yew", "9"}}, {"Price"});
        // The first group holds records 1 and 2, the second records 3 and 4, so a path such as
        // "2:1" ends at record 3.
        fTop = Groups({{0, 1}, {2, 3}});
    }

    // What the code chooses, or "error <code>: <message>".
    std::string Choose(const char* code, ITBProductGroupWrapper* product = nullptr)
    {
        // Only TBError is turned into text. An exception of another type passes through and fails
        // the test.
        try {
            return Key(TBPositionCodes::ParsePositionCodeString(PMString(code), product ? product : fTop));
        } catch (const TBError& error) {
            return "error " + std::to_string(error.GetErrorCode()) + ": " + error.GetErrorText().GetUTF8String();
        }
    }

    ITBProductGroupWrapper* fTop = nullptr;
};

TEST_F(TBPositionCodesProductTest, IndexesAndPathsChooseChildrenFromOne)
{
    EXPECT_EQ(Choose("2"), "group");
    // `Key` says "group" for either group, so the pointer is compared too. Codes count from 1 and
    // GetByIndex from 0, hence "2" against index 1.
    EXPECT_EQ(TBPositionCodes::ParsePositionCodeString(PMString("2"), fTop), fTop->GetByIndex(1));
    // Both ends of the range are tried on two children: 0 is below the first and 3 is past the
    // last. Each gives no product, and neither is an error.
    EXPECT_EQ(Choose("0"), "<nil>");
    EXPECT_EQ(Choose("3"), "<nil>");
    // Each step goes one level down: 2 picks the second group, then 1 picks its first record,
    // which is record 3 of the catalogue.
    EXPECT_EQ(Choose("2:1"), "3");
    EXPECT_EQ(Choose("1:2"), "2");
    EXPECT_EQ(Choose("2:3"), "<nil>");
    // A record has no children; a step that is no number ends the path without a product.
    EXPECT_EQ(Choose("1:1:1"), "<nil>");
    EXPECT_EQ(Choose("2:x:1"), "<nil>");
    // Only a plain number has a numeric code. Empty text and an extreme both give -1, which cannot
    // be mistaken for an index because those begin at 1.
    EXPECT_EQ(TBPositionCodes::GetPositionCode(PMString("12")), 12);
    EXPECT_EQ(TBPositionCodes::GetPositionCode(PMString("")), -1);
    EXPECT_EQ(TBPositionCodes::GetPositionCode(PMString("HIGHEST{Price}")), -1);
}

TEST_F(TBPositionCodesProductTest, ExtremesCompareByTheFieldsTypeAndKeepTheFirstOfEquals)
{
    // The prices are 10, 49.90, 49.90 and 9. The highest is shared by records 2 and 3 and the
    // earlier one stays, so a later equal must not replace it. Compared as text, "9" would win and
    // the answer would be 4.
    EXPECT_EQ(Choose("highest { Price }"), "2");
    EXPECT_EQ(Choose("LOWEST{Price}"), "4");
    // The names are Oak, Elm, Ash and Yew, so the highest is Yew in record 4 and the lowest is Ash
    // in record 3. Keyword case and spaces around the braces make no difference.
    EXPECT_EQ(Choose("HIGHEST{Name}"), "4");
    EXPECT_EQ(Choose("lowest{ Name }"), "3");
    // Within one group, and on a single record.
    EXPECT_EQ(Choose("HIGHEST{Price}", fTop->GetByIndex(0)), "2");
    // The start node is itself a record here. It has no children to compare, yet it is the answer
    // rather than nothing.
    EXPECT_EQ(Choose("LOWEST{Price}", fTop->GetByIndex(0)->GetByIndex(0)), "1");

    PMReal price;
    // The winning value comes back through the last argument along with its product. It is
    // compared with a tolerance because 49.9 has no exact binary form.
    EXPECT_EQ(Key(TBPositionCodes::FindHighestNumeric(fTop, PMString("Price"), price)), "2");
    EXPECT_NEAR(price.GetValue(), 49.9, 1e-9);
    PMString name;
    EXPECT_EQ(Key(TBPositionCodes::FindLowestAlpha(fTop, PMString("Name"), name)), "3");
    EXPECT_EQ(name.GetUTF8String(), "Ash");
}

TEST_F(TBPositionCodesProductTest, MalformedExtremesAndUnknownFieldsAreErrors)
{
    const std::string badCode = "error " + std::to_string(kTBPositionCodeErr) + ": ";
    // In turn: a word that is neither extreme, no braces, no closing brace, and a
    // repeat-per-record code, which does not name a single product.
    for (const char* code : {"TOP{Price}", "HIGHEST Price", "HIGHEST{Price", " ALL(Brand) "}) {
        const std::string got = Choose(code);
        // Finding the text at position 0 with a search that may not start later is a test for a
        // prefix: the message that follows is free to vary.
        EXPECT_EQ(got.rfind(badCode, 0), 0u) << code << ": " << got;
        PMString stripped(code);
        stripped.StripWhiteSpace();
        // The message must quote the code without its outer spaces, so " ALL(Brand) " appears as
        // "ALL(Brand)" between quotes.
        EXPECT_NE(got.find("\"" + stripped.GetUTF8String() + "\""), std::string::npos) << got;
    }
    // The code is well formed but the catalogue has no such field. This has an error code of its
    // own, and the message names the field.
    const std::string missing = Choose("HIGHEST{Colour}");
    EXPECT_EQ(missing.rfind("error " + std::to_string(kTBPositionCodeFieldErr) + ": ", 0), 0u) << missing;
    EXPECT_NE(missing.find("Colour"), std::string::npos);
}

TEST_F(TBPositionCodesProductTest, GroupsAreFoundByNameLetterCaseAside)
{
    ITBProductGroupWrapper* top = Groups({{0}});
    top->GetByIndex(0)->SetGroupName(PMString("Living"));
    EXPECT_EQ(TBPositionCodes::FindKeyInProductGroupWrapperHierarchy(top, PMString("living")), top->GetByIndex(0));
    // A name that is not in the tree gives nil and no error, so the caller must test the result.
    EXPECT_EQ(TBPositionCodes::FindKeyInProductGroupWrapperHierarchy(top, PMString("Kitchen")), nullptr);
}

TEST_F(TBPositionCodesProductTest, AGroupLabelIsRequiredOnceAnItemHasAttributesAndPopulateWithIsNot)
{
    DocumentBuilder builder;
    ASSERT_NE(builder.Pages(1).TextFrame(0, PMRect(36, 36, 136, 136), "x").Build(), UIDRef::gNull);
    const UIDRef frame = builder.GetFrame(0);
    InterfacePtr<IHierarchy> item(frame, IID_IHIERARCHY);
    PaginationModuleDouble* attributes = PaginationModuleDouble::Of(frame);
    ASSERT_TRUE(item && attributes);

    try {
        TBPositionCodes::GetGroupNameAsString(item);
        // Reached only if the call above did not throw. It is not fatal, so the populate-with
        // checks further down still run.
        ADD_FAILURE() << "an item without its group label was read";
    } catch (const TBError& error) {
        EXPECT_EQ(error.GetErrorCode(), kTBAttributeMissingErr);
        EXPECT_NE(error.GetErrorText().GetUTF8String().find("\"Group label\""), std::string::npos);
    }
    // Rules placed without pagination leave the populate-with attribute unset: nothing special.
    EXPECT_TRUE(TBPositionCodes::GetPopulateWith(item).IsEmpty());
    attributes->SetAttribute(PMString(TBPositionCodes::kPopulateWithKey), PMString("0x92100kTypeValueGroup"));
    attributes->SetAttribute(PMString(TBPositionCodes::kGroupLabelKey), PMString("Living"));
    attributes->SetAttribute(PMString(TBPositionCodes::kPositionKey), PMString("2:1"));
    EXPECT_EQ(TBPositionCodes::GetPopulateWith(item).GetUTF8String(), "0x92100kTypeValueGroup");
    EXPECT_EQ(TBPositionCodes::GetGroupNameAsString(item).GetUTF8String(), "Living");
    EXPECT_EQ(TBPositionCodes::GetPositionCodeAsString(item).GetUTF8String(), "2:1");
    // The same attribute read as a number gives -1, because "2:1" is a path. A caller that gets -1
    // has to go back to the text.
    EXPECT_EQ(TBPositionCodes::GetPositionCode(item), -1);
    // An item without attributes at all (none given) reads as having none set.
    EXPECT_TRUE(TBPositionCodes::GetPopulateWith(nullptr).IsEmpty());
}

}  // namespace
