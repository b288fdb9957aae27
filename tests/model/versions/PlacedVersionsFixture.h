#pragma once
// The records fixture under field-based versioning (slots from Page and Position), with the
// layers DE and FR and helpers that place a record's field as a marker pair in a new text
// frame on a chosen layer.

#include "VersionRecordsFixture.h"

#include "ITBLayoutUtils.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "TBVersionFamilies.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/IDocumentLayer.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IMultiColumnTextFrame.h"
#include "text/ITextModel.h"
#include "text/ITextModelCmds.h"
#include "text/StoryUtils.h"

#include <boost/make_shared.hpp>

class PlacedVersionsTest : public VersionRecordsTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VersionRecordsTest::SetUp());
        Data()->SetVersioningMethod(ITBVersionData::kFieldBased);
        Data()->SetCommonFieldNames({PMString("Page"), PMString("Position")});
        for (const char* layer : {"DE", "FR"}) ASSERT_TRUE(Layer(layer));
    }

    static Utils<ITBLayoutUtils> Layout() { return Utils<ITBLayoutUtils>(); }

    // The layer of that name, made when missing.
    bool Layer(const char* name) const
    {
        if (Layout()->DoesLayerExist(fDocument, PMString(name))) return true;
        return Layout()->CreateNewLayer(fDocument, PMString(name), nullptr);
    }
    void Lock(const char* name) const
    {
        UIDRef layer;
        ASSERT_TRUE(Layout()->LayerDoesExist(fDocument, PMString(name), layer));
        InterfacePtr<IDocumentLayer>(layer, IID_IDOCUMENTLAYER)->SetLocked(kTrue);
    }

    // A new text frame on the layer showing "x" between the marker characters of the
    // record's field; `n` places frames side by side.
    UIDRef PlaceMarker(const char* layer, const char* key, const char* field = "Name", const char* source = "Markets",
                       int32 n = 0)
    {
        EXPECT_TRUE(Layer(layer));
        EXPECT_TRUE(Layout()->SetActiveLayer(fDocument, PMString(layer)));
        InterfacePtr<IPageList> pages(fDocument, IID_IPAGELIST);
        const UIDRef page(fDocument.GetDataBase(), pages->GetNthPageUID(0));
        const UIDRef frame = StoryUtils::CreateTextFrame(page, PMRect(36 + 60 * n, 36, 90 + 60 * n, 90));
        InterfacePtr<ITextModel> story(Story(frame));
        EXPECT_TRUE(story);
        if (!story) return frame;
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        InterfacePtr<ICommand> insert(
            commands->InsertCmd(0, boost::make_shared<WideString>(std::u16string(u"\uFEFFx\uFEFF"))));
        EXPECT_EQ(CmdUtils::ProcessCommand(insert), kSuccess);
        for (const auto& [at, type] :
             {std::pair{0, ITBTagBoundsAttrData::eFieldStart}, {2, ITBTagBoundsAttrData::eFieldEnd}})
            EXPECT_TRUE(Utils<ITBTextMarkers>()->ApplyCharAttribute(story, at, type, PMString(source), PMString(key),
                                                                    PMString(field), 0, 1));
        return frame;
    }

    // The key the start marker of a frame made by PlaceMarker names.
    static std::string MarkerKey(const UIDRef& frame)
    {
        InterfacePtr<ITextModel> story(Story(frame));
        InterfacePtr<ITBTagBoundsAttrData> marker(story ? Utils<ITBTextMarkers>()->QueryMarkerDataAt(story, 0)
                                                        : nullptr);
        return marker ? marker->GetUniqueIdentifier().GetUTF8String() : "none";
    }

    // "layer:key" of every instance of the record's field, in member order.
    std::string Instances(const char* key, const char* field = "Name")
    {
        VersionedFieldFamilyMember* member = fVersions->Find(PMString(key), PMString(field), kFalse);
        if (!member) return "no member";
        std::string text;
        for (VersionedFieldFamilyMember* each : member->fFamily->fMembers)
            for (TBVersionedInstance* instance : each->fInstances)
                text += instance->fLayerName.GetUTF8String() + ":" + each->GetKey().GetUTF8String() + " ";
        return text;
    }
};
