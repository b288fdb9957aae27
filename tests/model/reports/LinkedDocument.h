#pragma once
// A two-page document linked to the data source "Catalogue" (records A1 "Lamp", B2 "Desk")
// for the report walks: on page 1 a story with the pairs A1 "Lamp" and B2 "Ωμέγα, it's",
// a frame anchored after them tagged A1, then a frame break before the pair C3 "Oak" that
// has no frame left (overset); a tagged frame on the pasteboard of the second spread.

#include "../text/MarkerData.h"
#include "../text/TextProjectFixture.h"

#include "ITBPageItemData.h"
#include "TBProject.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "layout/FrameUtils.h"
#include "layout/IHierarchy.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IRangeData.h"
#include "objectmodel/IUIDData.h"
#include "text/IItemStrand.h"
#include "text/TextIDs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

class LinkedDocumentFixture : public TextProjectFixture {
protected:
    explicit LinkedDocumentFixture(const char* folder) : TextProjectFixture(folder) {}

    static PMString Text(const char* utf8) { return PMString(utf8, PMString::kDontTranslateDuringCall); }

    void HostStarted() override
    {
        MakeProject({"Name"}, {{"A1", "Lamp"}, {"B2", "Desk"}});
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();
    }

    // Appends a pair of `key` around `content` to the text; its start index.
    int32 Pair(const char* key, const char16_t* content)
    {
        const int32 start = static_cast<int32>(fUnits.size());
        fMarkers.emplace_back(
            start, MakeMarkerData(ITBTagBoundsAttrData::eFieldStart, Text("Name"), Text(key), Text("Catalogue")));
        fUnits.push_back(kMarker);
        fUnits += content;
        fMarkers.emplace_back(
            static_cast<int32>(fUnits.size()),
            MakeMarkerData(ITBTagBoundsAttrData::eFieldEnd, Text("Name"), Text(key), Text("Catalogue")));
        fUnits.push_back(kMarker);
        return start;
    }

    void BuildLinkedDocument()
    {
        fLamp = Pair("A1", u"Lamp");
        fUnits += u" and ";
        fOmega = Pair("B2", u"\u03A9\u03BC\u03AD\u03B3\u03B1, it's");
        fAnchorAt = static_cast<int32>(fUnits.size());
        fUnits += u"\uFFFC\u001D";
        fOak = Pair("C3", u"Oak");
        DocumentBuilder builder;
        builder.Pages(2).TextFrame(0, PMRect(36, 36, 576, 756), WideString(std::u16string_view(fUnits)));
        // Runs go to the story made last.
        for (const auto& [at, marker] : fMarkers) builder.Run(at, 1, {marker});
        builder.TextFrame(1, PMRect(36, 36, 300, 300), "ab");
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fSpline = builder.GetFrame(0);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        ASSERT_TRUE(fStory);

        fAnchored = TaggedFrame(LayerOf(fSpline), PMRect(0, 0, 20, 20), "A1");
        InterfacePtr<ICommand> anchor(CmdUtils::CreateCommand(kChangeILGCmdBoss));
        InterfacePtr<IRangeData> range(anchor, IID_IRANGEDATA);
        InterfacePtr<IUIDData> target(anchor, IID_IUIDDATA);
        range->Set(fAnchorAt, fAnchorAt, 0);
        target->Set(fAnchored);
        anchor->SetItemList(UIDList(::GetUIDRef(fStory)));
        ASSERT_EQ(CmdUtils::ProcessCommand(anchor), kSuccess);

        fPasteboard = TaggedFrame(LayerOf(builder.GetFrame(1)), PMRect(-3000, -3000, -2900, -2900), "B2");
        ASSERT_NE(fAnchored, UIDRef::gNull);
        ASSERT_NE(fPasteboard, UIDRef::gNull);
    }

    static UIDRef LayerOf(const UIDRef& item)
    {
        InterfacePtr<IHierarchy> hierarchy(item, IID_IHIERARCHY);
        return UIDRef(item.GetDataBase(), hierarchy ? hierarchy->GetParentUID() : kInvalidUID);
    }

    // A frame tagged as the field Name of `key`.
    static UIDRef TaggedFrame(const UIDRef& layer, const PMRect& bounds, const char* key,
                              const char* project = "Catalogue")
    {
        const UIDRef frame = FrameUtils::CreateSpline(layer, bounds);
        InterfacePtr<ITBPageItemData> data(frame, IID_ITBPAGEITEMDATA);
        if (!data) return UIDRef::gNull;
        ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
        data->SetProjectName(Text(project));
        data->SetUniqueIdentifier(Text(key));
        data->SetFieldName(Text("Name"));
        data->SetType(ITBPageItemData::kFieldFrame);
        CmdUtils::EndCommandSequence(sequence);
        return frame;
    }

    std::u16string fUnits;
    std::vector<std::pair<int32, InterfacePtr<IPMUnknown>>> fMarkers;
    int32 fLamp = 0, fOmega = 0, fOak = 0, fAnchorAt = 0;
    UIDRef fSpline, fAnchored, fPasteboard;
};
