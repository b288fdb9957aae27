#pragma once
// A catalogue record behind a product wrapper, and a story whose text the logic parser runs
// over: the whole story but its final paragraph mark.

#include "CatalogueFixture.h"

#include "ITBClassFactory.h"
#include "ITBProductGroupWrapper.h"
#include "TBLogicParser.h"
#include "TBRefCountedPtr.h"

#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <string>

class LogicParserFixture : public CatalogueFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CatalogueFixture::SetUp());
        MakeCatalogue({"Name", "Price"}, {{"ABC", "12"}, {"Oak Desk", "49.90"}}, {"Price"});
        // A field without a definition: a reference to it cannot be evaluated.
        Record(0)->AddField(new TBField(PMString("Loose"), PMString("x")));
    }

    void TearDown() override
    {
        fStory.reset();
        CatalogueFixture::TearDown();
    }

    // A product wrapper of catalogue record `index`.
    TBRefCountedPtr<ITBProductGroupWrapper> Wrapper(int32 index)
    {
        return TBRefCountedPtr<ITBProductGroupWrapper>(
            Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(index), 0), kTrue);
    }

    // A new story holding `text`.
    void MakeStory(const std::string& text)
    {
        DocumentBuilder builder;
        ASSERT_NE(builder.TextFrame(0, PMRect(36, 36, 576, 756), text.c_str()).Build(), UIDRef::gNull);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        ASSERT_TRUE(fStory);
    }

    int32 TextLength() const { return fStory->TotalLength() - 1; }

    std::string StoryText() const { return PMString(fStory->GetText(0, TextLength())).GetUTF8String(); }

    InterfacePtr<ITextModel> fStory;
};
