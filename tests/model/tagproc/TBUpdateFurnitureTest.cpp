// Furniture frames show the first or last product of their page, spread or document.

#include "../PaginationModuleDouble.h"
#include "../text/TextProjectFixture.h"

#include "ITBCommands.h"
#include "ITBPlaceFieldCmdData.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBTagUtils.h"
#include "TBFrameProcessorManager.h"
#include "TBPreferences.h"
#include "TBProject.h"
#include "TBTextUtils.h"
#include "TBUpdateFurnitureTagProcessor.h"
#include "TBUpdateFurnitureTagProcessorWrapper.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/ILayerList.h"
#include "layout/IDocument.h"
#include "layout/ISpread.h"
#include "layout/ISpreadList.h"
#include "layout/LayerCommandUtils.h"

#include <gtest/gtest.h>

using A = ITBPaginationPageItemAttributes;

// Three pages, each with a frame of its own story: K1 and K2 on the first page (K1 to the
// left), nothing on the second, K3 on the third.
class TBUpdateFurnitureTest : public TextProjectFixture {
protected:
    TBUpdateFurnitureTest() : TextProjectFixture("furniture") {}
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    void HostStarted() override
    {
        MakeProject({"Name"}, {{"K1", "Lamp"}, {"K2", "Desk"}, {"K3", "Rug"}});
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();
        fTagging = TBPreferences::fIsTagging;
        fTracking = TBPreferences::fIsTracking;
        TBPreferences::fIsTagging = kTrue;
        TBPreferences::fIsTracking = kFalse;
        DocumentBuilder builder;
        builder.Pages(3);
        for (int32 page = 0; page < 3; ++page) builder.TextFrame(page, PMRect(36, 72, 336, 372), "ab");
        // A running head on each page.
        for (int32 page = 0; page < 3; ++page) builder.TextFrame(page, PMRect(36, 20, 336, 50), "");
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        for (int32 page = 0; page < 3; ++page) fStories.push_back(builder.GetStory(page));
        for (int32 page = 0; page < 3; ++page) {
            fHeads.push_back(builder.GetFrame(3 + page));
            fHeadStories.push_back(builder.GetStory(3 + page));
        }
    }
    void TearDown() override
    {
        TBPreferences::fIsTagging = fTagging;
        TBPreferences::fIsTracking = fTracking;
        fStories.clear();
        TextProjectFixture::TearDown();
    }
    void PlaceProducts()
    {
        Place(0, 1);
        Place(0, 0);
        Place(2, 2);
    }
    void Place(int32 page, int32 record)
    {
        InterfacePtr<ITextModel> story(fStories[static_cast<size_t>(page)], IID_ITEXTMODEL);
        InterfacePtr<ICommand> command(Utils<ITBCommands>()->QueryTBPlaceFieldCmd(
            story, 0, fProject.get(), Record(record), Record(record)->GetFieldByName(PMString("Name")),
            ITBPlaceFieldCmdData::kPlacedFlagNone));
        ASSERT_EQ(CmdUtils::ProcessCommand(command), kSuccess);
    }
    UIDRef Layer(int32 page, bool locked = false)
    {
        InterfacePtr<ISpreadList> spreads(fDocument, IID_ISPREADLIST);
        InterfacePtr<ISpread> spread(DB(), spreads->GetNthSpreadUID(page), IID_ISPREAD);
        if (!locked) {
            InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
            return UIDRef(DB(), spread->GetSpreadLayerUID(layers->GetNthLayerUID(0)));
        }
        InterfacePtr<ICommand> newLayer(
            LayerCommandUtils::CreateNewLayerCmd(fDocument, PMString("Locked", PMString::kDontTranslateDuringCall)));
        EXPECT_EQ(CmdUtils::ProcessCommand(newLayer), kSuccess);
        const UIDRef layer = newLayer->GetItemList()->GetRef(0);
        InterfacePtr<ICommand> lock(LayerCommandUtils::CreateLockLayerCmd(UIDList(layer), kTrue));
        EXPECT_EQ(CmdUtils::ProcessCommand(lock), kSuccess);
        return UIDRef(DB(), spread->GetSpreadLayerUID(layer.GetUID()));
    }
    UIDRef Furniture(int32 page, const char* kind, bool locked = false)
    {
        const UIDRef frame = FrameUtils::CreateSpline(Layer(page, locked), PMRect(36, 20, 336, 50));
        PaginationModuleDouble* module = PaginationModuleDouble::Of(frame);
        module->fStrings[A::kItemType] = A::kTypeValueFurniture;
        module->fStrings[A::kFurnitureKind] = kind;
        return frame;
    }
    // The record keys of the positions a kind chooses on the page.
    std::string Chosen(TBUpdateFurnitureTagProcessor& processor, int32 page, const char* kind)
    {
        std::string keys;
        for (const PositionInfo* position : processor.RelationalGetFurnitureValue(page, page, PMString(kind)))
            keys += (keys.empty() ? "" : ",") + position->fUniqueIdentifier.GetUTF8String();
        return keys;
    }
    bool Exists(const UIDRef& item) const { return item.GetDataBase()->IsValidUID(item.GetUID()); }

    // The running heads as furniture of `kind`, each a specifier of the Name field.
    void RunningHeads(const char* kind)
    {
        for (size_t page = 0; page < fHeads.size(); ++page) {
            PaginationModuleDouble* module = PaginationModuleDouble::Of(fHeads[page]);
            ASSERT_TRUE(module);
            module->fStrings[A::kItemType] = A::kTypeValueFurniture;
            module->fStrings[A::kFurnitureKind] = kind;
            InterfacePtr<ITextModel> story(fHeadStories[page], IID_ITEXTMODEL);
            Utils<ITBTextMarkers> markers;
            markers->InsertFieldMarker(story, 0, ITBTagBoundsAttrData::eSpecifierStart, PMString("Name"));
            markers->InsertFieldMarker(story, 1, ITBTagBoundsAttrData::eSpecifierEnd, PMString("Name"));
        }
    }
    std::string Heads() const
    {
        std::string out;
        for (const UIDRef& head : fHeadStories) {
            InterfacePtr<ITextModel> story(head, IID_ITEXTMODEL);
            if (!out.empty()) out += "|";
            // Without the field markers' characters.
            std::u16string text = story->GetText(0, story->TotalLength() - 1).Units();
            std::erase(text, u'\uFEFF');
            out += PMString(std::u16string_view(text)).GetUTF8String();
        }
        return out;
    }

    std::vector<UIDRef> fStories;
    std::vector<UIDRef> fHeads;
    std::vector<UIDRef> fHeadStories;
    bool16 fTagging = kFalse;
    bool16 fTracking = kFalse;
};

TEST_F(TBUpdateFurnitureTest, EachKindChoosesItsPositionAndAnEmptyPageTakesThePreviousLast)
{
    PlaceProducts();
    TBUpdateFurnitureTagProcessor processor(fDocument, -1, -1, nullptr);
    TBTextUtils::ProcessAllDocumentStories(fDocument, &processor);
    TBFrameProcessorManager(fDocument).ProcessFrames(&processor);
    processor.SortPositions();
    const struct {
        int32 fPage;
        const char* fKind;
        const char* fKeys;
    } cases[] = {
        {0, A::kFirstItemOnPage, "K1"},    {0, A::kLastItemOnPage, "K2"},  {1, A::kFirstItemOnPage, "K2"},
        {1, A::kLastItemOnPage, "K2"},     {2, A::kFirstItemOnPage, "K3"}, {1, A::kFirstItemOnSpread, "K2"},
        {0, A::kFirstItemOnDocument, "K1"}, {1, A::kLastItemOnDocument, "K3"}, {0, "0x92100kSomethingElse", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(Chosen(processor, c.fPage, c.fKind), c.fKeys) << c.fPage << " " << c.fKind;

    // The wrapper over the chosen positions answers with their records.
    TBUpdateFurnitureTagProcessorWrapper wrapper(processor.RelationalGetFurnitureValue(1, 1, A::kFirstItemOnPage));
    wrapper.AddRef();
    ASSERT_TRUE(wrapper.GetFieldByName(PMString("Name")));
    EXPECT_EQ(wrapper.GetFieldByName(PMString("Name"))->GetContent().GetUTF8String(), "Desk");
    EXPECT_EQ(wrapper.GetFieldByName(PMString("Colour")), nullptr);
}

TEST_F(TBUpdateFurnitureTest, AFrameWithNothingToShowGoesUnlessItsKindIsUnknownOrItsLayerLocked)
{
    // Nothing is placed: no kind has a position to show.
    const UIDRef valid = Furniture(0, A::kFirstItemOnPage);
    const UIDRef unknown = Furniture(1, "0x92100kFirstLastItemOnPageValueFirstOnPag");
    const UIDRef locked = Furniture(2, A::kLastItemOnPage, true);
    const bool16 keep = kFalse;
    Utils<ITBTagUtils>()->UpdateFurniture(fDocument, -1, -1, nullptr, &keep);
    EXPECT_FALSE(Exists(valid));
    EXPECT_TRUE(Exists(unknown));
    EXPECT_TRUE(Exists(locked));
}

TEST_F(TBUpdateFurnitureTest, OnlyThePagesInRangeAreUpdated)
{
    const UIDRef first = Furniture(0, A::kFirstItemOnPage);
    const UIDRef second = Furniture(1, A::kFirstItemOnPage);
    const UIDRef third = Furniture(2, A::kFirstItemOnPage);
    const bool16 keep = kFalse;
    Utils<ITBTagUtils>()->UpdateFurniture(fDocument, 1, -1, nullptr, &keep);
    EXPECT_TRUE(Exists(first));
    EXPECT_FALSE(Exists(second));
    EXPECT_FALSE(Exists(third));
    const K2Vector<int32> pages{0};
    Utils<ITBTagUtils>()->UpdateFurniture(fDocument, -1, -1, &pages, &keep);
    EXPECT_FALSE(Exists(first));
}

TEST_F(TBUpdateFurnitureTest, RunningHeadsShowTheirPagesFirstProductAndFollowItOnTheNextUpdate)
{
    PlaceProducts();
    RunningHeads(A::kFirstItemOnPage);
    const bool16 keep = kFalse;
    Utils<ITBTagUtils>()->UpdateFurniture(fDocument, -1, -1, nullptr, &keep);
    EXPECT_EQ(Heads(), "Lamp|Desk|Rug");

    // K3 moves to the second page: its head follows, the third page's takes over the second's last.
    InterfacePtr<ITextModel> third(fStories[2], IID_ITEXTMODEL);
    Utils<ITBTagUtils>()->DoRemoveFieldMarkers(third.get(), 0, third->TotalLength() - 1);
    Place(1, 2);
    Utils<ITBTagUtils>()->UpdateFurniture(fDocument, -1, -1, nullptr, &keep);
    EXPECT_EQ(Heads(), "Lamp|Rug|Rug");
}
