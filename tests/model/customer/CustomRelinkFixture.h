#pragma once
// Three placed fields and a tagged frame for the custom relink: "A: |Lamp| B: |Cushion|
// C: |9.00|" (TB-100/Name, TB-200/Name, TB-100/Price) and a frame of TB-300/Name, with
// placed counts tracked and a further product K9.

#include "../tagproc/TrackedSelectionFixture.h"

#include "TBCustomRelinkTagData.h"
#include "TBRefCountedList.h"

#include <string>
#include <vector>

class TBCustomRelinkTest : public TBTrackedSelectionTest {
protected:
    using Links = TBRefCountedList<TBCustomRelinkTagData>;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TBTrackedSelectionTest::SetUp());
        AddProduct("K9", "Ninth");
    }

    void BuildFields()
    {
        BuildDocument(u"A:  B:  C: ");
        Place(fStory, 11, "TB-100", "Price");
        Place(fStory, 7, "TB-200", "Name");
        Place(fStory, 3, "TB-100", "Name");
        ASSERT_EQ(Shown(fStory), "A: |Lamp| B: |Cushion| C: |9.00|");
        fFrame = TaggedFrame("TB-300", "Name");
    }

    // "datasource/key/field" of the marker at `position`.
    static std::string NamesAt(const UIDRef& storyRef, int32 position)
    {
        InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
        InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, position));
        if (!marker) return "none";
        return marker->GetProjectName().GetUTF8String() + "/" + marker->GetUniqueIdentifier().GetUTF8String() + "/" +
               marker->GetFieldName().GetUTF8String();
    }

    static std::string FrameNames(const UIDRef& frame)
    {
        InterfacePtr<ITBPageItemData> tag(frame, IID_ITBPAGEITEMDATA);
        if (!tag) return "none";
        return tag->GetProjectName().GetUTF8String() + "/" + tag->GetUniqueIdentifier().GetUTF8String() + "/" +
               tag->GetFieldName().GetUTF8String();
    }

    // "old -> new (state/new state)", with cell IDs where there are some and "!" for a
    // failed script.
    static std::vector<std::string> Describe(const Links& links)
    {
        std::vector<std::string> texts;
        for (const TBCustomRelinkTagData* link : links) {
            const auto names = [](const PMString& source, const PMString& key, const PMString& field,
                                  const PMString& recordID, const PMString& fieldID) {
                std::string text = source.GetUTF8String() + "/" + key.GetUTF8String() + "/" + field.GetUTF8String();
                if (!recordID.IsEmpty() || !fieldID.IsEmpty())
                    text += "[" + recordID.GetUTF8String() + "," + fieldID.GetUTF8String() + "]";
                return text;
            };
            std::string text = names(link->GetProjectName(), link->GetKey(), link->GetFieldName(), link->GetRecordID(),
                                     link->GetFieldID());
            text += " -> " + names(link->GetNewProjectName(), link->GetNewKey(), link->GetNewFieldName(),
                                   link->GetNewRecordID(), link->GetNewFieldID());
            text += " (" + std::to_string(link->GetState()) + "/" + std::to_string(link->GetNewState()) + ")";
            if (link->HasScriptError()) text += " !";
            texts.push_back(text);
        }
        return texts;
    }

    UIDRef fFrame;
};
