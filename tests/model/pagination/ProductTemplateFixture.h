/*
 * Builds a small document of text frames whose placeholders become empty field specifiers, and
 * runs product templates over them. HostStarted makes the project and switches tagging and
 * tracking on; a test then calls BuildTemplate, which fills fFrames and fStories, and wraps
 * records with Product or Group before Run populates the chosen frames. Drawn turns a story back
 * into a short string in which the markers are visible. The wrappers and the two global preference
 * flags are shared state that TearDown gives back, so a derived fixture with its own HostStarted
 * has to save the flags too.
 */
#pragma once
// A product template in a document and the products to populate it with: the data source
// "Catalogue" (TB-100 Lamp, TB-200 Desk, TB-300 Chair; Name, Price, Colours and Notes
// tagged), frames whose text holds "<<Field>>" placeholders that become field specifiers,
// pagination attributes through the pagination module's stand-in, and a run of the product
// template over chosen items.

#include "../PaginationModuleDouble.h"
#include "../text/TextProjectFixture.h"

#include "ITBClassFactory.h"
#include "ITBPaginationPageItemAttributes.h"
#include "ITBProductGroupWrapper.h"
#include "ITBProductGroupWrapperFactory.h"
#include "ITBProductStyle.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextMarkers.h"
#include "ITBTextOptions.h"
#include "TBPreferences.h"
#include "TBProject.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandHistory.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/IMultiColumnTextFrame.h"
#include "layout/PageItemCommandUtils.h"
#include "objectmodel/ObjectModel.h"
#include "session/ISession.h"
#include "text/ITextModelCmds.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ProductTemplateFixture : public TextProjectFixture {
protected:
    explicit ProductTemplateFixture(const char* folder) : TextProjectFixture(folder) {}
    // A fixture that returns an empty list here starts the host without the pagination module.
    std::vector<PlugIn*> ExtraPlugIns() const override { return {PaginationModuleDouble::GetPlugIn()}; }

    void HostStarted() override
    {
        // Each row begins with the record's key, so it has one value more than there are field
        // names: TB-100 is the key, Lamp the Name.
        MakeProject({"Name", "Price", "Colours", "Notes"}, {{"TB-100", "Lamp", "49.90", "red, green,blue", ""},
                                                            {"TB-200", "Desk", "99.00", "", ""},
                                                            {"TB-300", "Chair", "20.00", "", "oak"}});
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();
        for (const char* name : {"Name", "Price", "Colours", "Notes"})
            Definition(name)->GetTextOptionsPtr()->SetTagged(kTrue);
        // The flags are saved before they are switched on. They are static and would otherwise
        // carry over into later tests.
        fTagging = TBPreferences::fIsTagging;
        fTracking = TBPreferences::fIsTracking;
        TBPreferences::fIsTagging = kTrue;
        TBPreferences::fIsTracking = kTrue;
    }
    void TearDown() override
    {
        // The references are dropped while the host is still up, since the base TearDown comes
        // last.
        for (ITBProductGroupWrapper* product : fProducts) product->Release();
        fProducts.clear();
        TBPreferences::fIsTagging = fTagging;
        TBPreferences::fIsTracking = fTracking;
        TextProjectFixture::TearDown();
    }

    // A document with one text frame per text (page 0, stacked), each "<<Field>>" in them a
    // field specifier; `threadLast` threads one more frame after the last.
    void BuildTemplate(const std::vector<const char*>& texts, bool threadLast = false)
    {
        DocumentBuilder builder;
        builder.Pages(1);
        float top = 36;
        for (const char* text : texts) {
            // Frames are 300 wide and 80 high and start 90 apart, so their tops are 36, 126, 216
            // and so on, with a gap of 10.
            builder.TextFrame(0, PMRect(36, top, 336, top + 80), text);
            top += 90;
        }
        if (threadLast) builder.ThreadedFrame(0, PMRect(360, 36, 560, 116));
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        // The lists are emptied so that a second call does not leave frames of the earlier
        // document at the low indexes.
        fFrames.clear();
        fStories.clear();
        for (size_t i = 0; i < texts.size(); ++i) {
            fFrames.push_back(builder.GetFrame(static_cast<int32>(i)));
            fStories.push_back(builder.GetStory(static_cast<int32>(i)));
        }
        // The threaded frame has the index after the last text and shares that text's story, so
        // fFrames is then one longer than fStories.
        if (threadLast) fFrames.push_back(builder.GetFrame(static_cast<int32>(texts.size())));
        // At least one text is required, as front of an empty vector is undefined.
        fStory = InterfacePtr<ITextModel>(fStories.front(), IID_ITEXTMODEL);
        for (const UIDRef& story : fStories) ASSERT_NO_FATAL_FAILURE(MakeSpecifiers(story));
        // Building the template leaves no undo steps, so a test that undoes meets its own work
        // alone.
        History()->DiscardHistory(fDocument);
    }

    // Each "<<Field>>" of the story, from the end, becomes a specifier of that field.
    static void MakeSpecifiers(const UIDRef& storyRef)
    {
        InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
        InterfacePtr<ITextModelCmds> commands(story, IID_ITEXTMODELCMDS);
        std::u16string text = story->GetText(0, story->TotalLength()).Units();
        // Working from the end keeps the offsets of earlier placeholders valid. With "a<<X>>b",
        // close is 4 and open is 1: five characters go, the start marker is put at 1 and the end
        // marker at 2, and the story reads "a[]b".
        for (size_t close = text.rfind(u">>"); close != std::u16string::npos && close > 0;
             close = text.rfind(u">>", close - 1)) {
            const size_t open = text.rfind(u"<<", close);
            // A closing pair with no opening pair before it ends the loop and stays as text.
            if (open == std::u16string::npos) break;
            const PMString field(WideString(text.substr(open + 2, close - open - 2)));
            InterfacePtr<ICommand> remove(
                commands->DeleteCmd(static_cast<int32>(open), static_cast<int32>(close + 2 - open)));
            ASSERT_EQ(CmdUtils::ProcessCommand(remove), kSuccess);
            Utils<ITBTextMarkers> markers;
            ASSERT_TRUE(markers->InsertFieldMarker(story, static_cast<int32>(open),
                                                   ITBTagBoundsAttrData::eSpecifierStart, field));
            // The end marker goes one further on, because the start marker just inserted takes up
            // one position.
            ASSERT_TRUE(markers->InsertFieldMarker(story, static_cast<int32>(open) + 1,
                                                   ITBTagBoundsAttrData::eSpecifierEnd, field));
            if (open == 0) break;
            // The story has changed length, so its text is fetched again and the search resumes
            // just before the new start marker.
            text = story->GetText(0, story->TotalLength()).Units();
            close = open + 1;
        }
    }

    // The story's text, field markers as "[" and "]", the final paragraph mark left out.
    static std::string Drawn(const UIDRef& storyRef)
    {
        InterfacePtr<ITextModel> story(storyRef, IID_ITEXTMODEL);
        std::string out;
        const WideString text = story->GetText(0, story->TotalLength() - 1);
        for (int32 i = 0; i < text.Length(); ++i) {
            InterfacePtr<ITBTagBoundsAttrData> marker(Utils<ITBTextMarkers>()->QueryMarkerDataAt(story, i));
            const char16_t c = text.Units()[static_cast<size_t>(i)];
            // Markers are tested first, because they are characters of the story too and would
            // otherwise be drawn as text. A return within the story becomes "|".
            if (marker)
                out += marker->IsStartMarker() ? "[" : "]";
            else if (c == 13)
                out += "|";
            else
                out += PMString(WideString(std::u16string(1, c))).GetUTF8String();
        }
        return out;
    }
    std::string Drawn(int32 story) const { return Drawn(fStories[static_cast<size_t>(story)]); }

    // The wrapper of record `index`, or a group of the records named (kept by the fixture).
    ITBProductGroupWrapper* Product(int32 index)
    {
        ITBProductGroupWrapper* record = Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(index), 0);
        // The fixture holds this reference until TearDown, so a test must not release the wrapper
        // it gets.
        record->AddRef();
        fProducts.push_back(record);
        return record;
    }
    ITBProductGroupWrapper* Group(const std::vector<int32>& records, const char* groupName = "Brand")
    {
        ITBProductGroupWrapper* top = Utils<ITBClassFactory>()->NewTopLevelGroupWrapper(fProject.get());
        top->AddRef();
        fProducts.push_back(top);
        top->SetGroupName(PMString(groupName));
        for (const int32 index : records) {
            ITBProductGroupWrapper* record =
                Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(index), 0);
            // The length before the append is the record's index, so the first record gets 0.
            record->SetIndexInParent(top->Length());
            top->Append(record);
        }
        return top;
    }

    static PaginationModuleDouble* Attributes(const UIDRef& item) { return PaginationModuleDouble::Of(item); }
    static void SetKeyed(const UIDRef& item, const char* key, const char* value)
    {
        CmdUtils::SequenceContext sequence;
        Attributes(item)->SetAttribute(PMString(key, PMString::kDontTranslateDuringCall),
                                       PMString(value, PMString::kDontTranslateDuringCall));
    }
    static void SetPositionCode(const UIDRef& item, const char* code)
    {
        SetKeyed(item, "0x92100kTBPaginationPositionAttributeStringKey", code);
    }

    // A new product template over `items`.
    static InterfacePtr<ITBProductStyle> NewStyle()
    {
        // CreateObject hands over one reference, and the smart pointer takes it without adding
        // another.
        return InterfacePtr<ITBProductStyle>(
            static_cast<ITBProductStyle*>(::CreateObject(kTBProductStyleBoss, IID_ITBPRODUCTSTYLE)));
    }
    // Runs a template over `items` for `product`: its result, `error` its text.
    ErrorCode Run(const UIDList& items, ITBProductGroupWrapper* product, int32 context, int32 flags,
                  std::string* error = nullptr, UIDList* populated = nullptr, bool16 growAndFlow = kFalse)
    {
        // A new style for each call, so nothing is carried over from an earlier run.
        InterfacePtr<ITBProductStyle> style(NewStyle());
        style->Initialise(items, product, context, flags, growAndFlow, 0);
        PMString text;
        const ErrorCode result = style->PopulateAndApplyPaginationRules(&text);
        if (error) *error = text.GetUTF8String();
        // The list is read back from the style after the run, not copied from the items passed in.
        if (populated) *populated = style->GetUIDList();
        return result;
    }
    UIDList Items(const std::vector<int32>& frames) const
    {
        UIDList list(DB());
        // The numbers index fFrames, and the list keeps the order in which they are given.
        for (const int32 i : frames) list.Append(fFrames[static_cast<size_t>(i)].GetUID());
        return list;
    }
    // The group of the frames, made by the host's group command.
    UIDRef GroupFrames(const std::vector<int32>& frames)
    {
        InterfacePtr<ICommand> group(PageItemCommandUtils::CreateGroupCmd(Items(frames)));
        EXPECT_EQ(CmdUtils::ProcessCommand(group), kSuccess);
        History()->DiscardHistory(fDocument);
        // Once processed, the command's item list holds the new group first.
        return group->GetItemList()->GetRef(0);
    }
    static std::vector<UID> UIDs(const UIDList& list)
    {
        // A plain vector can be compared in one expectation.
        std::vector<UID> out;
        for (int32 i = 0; i < list.Length(); ++i) out.push_back(list[i]);
        return out;
    }
    bool Exists(const UIDRef& item) const { return DB()->IsValidUID(item.GetUID()); }

    static InterfacePtr<ICommandHistory> History()
    {
        return InterfacePtr<ICommandHistory>(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    }

    std::vector<UIDRef> fFrames;
    std::vector<UIDRef> fStories;
    std::vector<ITBProductGroupWrapper*> fProducts;  // one reference each
    bool16 fTagging = kFalse;
    bool16 fTracking = kFalse;
};
