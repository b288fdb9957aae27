#pragma once
// Documents holding the other vendor's catalogue data, as its plug-in wrote them: its
// text-link and record attributes applied to text through the story's commands.

#include "SelectionSuiteFixture.h"

#include "IWWCatalogLinkData.h"
#include "IWWCatalogRecordAttrData.h"

#include "text/ITextAttributeUtils.h"

class TBWWCatalogTest : public TBSelectionSuiteTest {
protected:
    static WideString W(const char16_t* text) { return WideString(std::u16string_view(text)); }
    static WWLinkData Link(const char16_t* key, const char16_t* field)
    {
        WWLinkData link;
        link.fKey = W(key);
        link.fFieldName = W(field);
        return link;
    }

    // An attribute of `cls` over [start, start + length) of `story`, its data set by `fill`.
    template <class I, class Fill>
    static void ApplyForeign(const UIDRef& story, ClassID cls, int32 start, int32 length, const Fill& fill)
    {
        InterfacePtr<I> attribute(
            static_cast<I*>(Utils<ITextAttributeUtils>()->CreateTextAttribute(cls, I::kDefaultIID)));
        ASSERT_TRUE(attribute);
        fill(attribute.get());
        auto list = boost::make_shared<AttributeBossList>();
        list->ApplyAttribute(attribute.get());
        InterfacePtr<ITextModelCmds> edit(story, IID_ITEXTMODELCMDS);
        InterfacePtr<ICommand> apply(edit->ApplyCmd(start, length, list, kCharAttrStrandBoss));
        ASSERT_EQ(CmdUtils::ProcessCommand(apply), kSuccess);
    }
    static void ApplyLink(const UIDRef& story, int32 start, int32 length, const WWLinkData& link)
    {
        ApplyForeign<IWWCatalogLinkData>(story, kWWCatalogTextLinkAttrBoss, start, length,
                                         [&](IWWCatalogLinkData* data) { data->SetDefinition(link); });
    }
    static void ApplyRecord(const UIDRef& story, int32 start, int32 length, const WWRecordAttrData& record)
    {
        ApplyForeign<IWWCatalogRecordAttrData>(story, kWWCatalogRecordAttrBoss, start, length,
                                               [&](IWWCatalogRecordAttrData* data) { data->SetData(record); });
    }
};
