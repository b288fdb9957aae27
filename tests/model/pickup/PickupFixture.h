/*
 * Drives pickup tests from plain literals to plain strings. A test first calls Define to fill the
 * project opened in SetUp, then Build to make a document, and may call Build again for a fresh
 * one. SelectText hands over the suite through which a pickup is started. Afterwards Marked,
 * Content, Alerts and UndoSteps turn the story, the data, the messages shown and the history into
 * values that can be compared. Raw pointers given to tests stay backed by references the fixture
 * holds.
 */
#pragma once
// The pickup tests' fixture: a data source "Shop" whose fields are given per test (the
// first a key field), records made from rows of text, a one-page document of text frames,
// and the story shown with its markers as "<key.field>text</>".

#include "ModelHostTest.h"

#include "../project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecordList.h"
#include "ITBSelectionSuite.h"
#include "ITBTagBoundsAttrData.h"
#include "ITBTextOptions.h"
#include "ITBTextUtils.h"
#include "TBField.h"
#include "TBID.h"
#include "TBProject.h"
#include "TBRecord.h"
#include "TBTextUtils.h"

#include "commands/ErrorUtils.h"
#include "commands/ICommandHistory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "selection/ISelectionUtils.h"
#include "session/ISession.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"
#include "user/HeadlessUser.h"

#include <string>
#include <vector>

class PickupFixture : public ModelHostTest {
protected:
    PickupFixture() : ModelHostTest("pickup") {}

    void SetUp() override
    {
        // A fatal failure in the base set-up returns from that function alone, so the macro is
        // what stops this one as well.
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fHost->RunIdle();
        InterfacePtr<ITBProject> project(OpenTestProject(PMString("Shop")), IID_ITBPROJECT);
        // The concrete class is needed for AddRecord and FindRecord; a project of another class
        // gives null and ends the test at the assertion.
        fProject = dynamic_cast<TBProject*>(project.get());
        ASSERT_TRUE(fProject);
    }

    // Tests fill this by position, so the order of the members matters: {"Price", false, true} is
    // a numeric field that is no key.
    struct FieldSpec {
        const char* fName;
        bool fKey = false;
        bool fNumeric = false;
        const char* fCharacterStyle = "";
    };

    // The fields, then one record per row (the key field's text is the record's key).
    void Define(const std::vector<FieldSpec>& fields, const std::vector<std::vector<const char*>>& rows)
    {
        // Definitions come before records, because AddRow links every field to its definition by
        // index.
        InterfacePtr<ITBFieldDefinitionList> list(fProject, IID_ITBFIELDDEFINITIONLIST);
        std::vector<ITBFieldDefinition*> definitions;
        for (const FieldSpec& spec : fields) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(spec.fName));
            definition->SetKeyField(spec.fKey ? kTrue : kFalse);
            if (spec.fNumeric) definition->SetType(ITBFieldDefinition::kNumeric);
            if (*spec.fCharacterStyle)
                definition->GetTextOptionsPtr()->SetCharacterStyle(PMString(spec.fCharacterStyle));
            list->Append(definition);
            definitions.push_back(definition);
        }
        for (const auto& row : rows) AddRow(definitions, row);
    }

    // Column i of the row belongs to definition i. The row needs at least one text, since row[0]
    // is read unchecked; missing later columns become empty fields.
    void AddRow(const std::vector<ITBFieldDefinition*>& definitions, const std::vector<const char*>& row)
    {
        auto* record = new TBRecord(PMString(row[0]));
        for (size_t i = 0; i < definitions.size(); ++i) {
            auto* field = new TBField(definitions[i]->GetName(), PMString(i < row.size() ? row[i] : ""));
            field->SetFieldDefinition(definitions[i]);
            record->AddField(field);
        }
        // Runs once all fields are in, because several key fields combine: with Code and Size as
        // keys, the row "A1", "S", "1" is found as "A1||S".
        record->BuildUniqueIdentifier();
        fProject->AddRecord(record);
        record->CreateRegularFieldsFormattedContent();
    }

    // A document of one text frame per text.
    void Build(const std::vector<std::u16string>& texts)
    {
        DocumentBuilder builder;
        builder.Pages(1);
        for (size_t i = 0; i < texts.size(); ++i)
            builder.TextFrame(0, PMRect(36, 36 + 200 * static_cast<int32>(i), 500, 220 + 200 * static_cast<int32>(i)),
                              WideString(texts[i]));
        fDocument = builder.Build();
        ASSERT_TRUE(fDocument.GetDataBase());
        fStories.clear();
        // Index i here is text i of the latest Build; stories of an earlier document are dropped
        // from the list.
        for (size_t i = 0; i < texts.size(); ++i) fStories.push_back(builder.GetStory(static_cast<int32>(i)));
    }

    // The pointer is borrowed from fHeld, which the next call replaces, so keep it no longer than
    // that.
    ITextModel* Story(size_t i = 0)
    {
        fHeld = InterfacePtr<ITextModel>(fStories[i], IID_ITEXTMODEL);
        return fHeld.get();
    }

    // The primary text with "<key.field>" for a start marker, "</>" for an end marker, "^t"
    // and "^p" for tabs and returns.
    std::string Marked(size_t i = 0) { return Marked(Story(i), 0, Story(i)->GetPrimaryStoryThreadSpan() - 1); }
    // Covers start up to but not including end. A marker takes one position in the story: a tagged
    // "A1" at 0 has its start marker at 0, text at 1 and 2 and end marker at 3.
    static std::string Marked(ITextModel* story, int32 start, int32 end)
    {
        std::string out;
        const WideString text = story->GetText(start, end - start);
        for (int32 i = start; i < end; ++i) {
            InterfacePtr<ITBTagBoundsAttrData> marker(TBTextUtils::QueryBoundsData(story, i));
            if (marker && marker->IsStartMarker()) {
                out += "<" + marker->GetUniqueIdentifier().GetUTF8String() + "." +
                       marker->GetFieldName().GetUTF8String() + ">";
                continue;
            }
            if (marker && marker->IsEndMarker()) {
                out += "</>";
                continue;
            }
            // The text was fetched from start on, while i counts from the story's beginning: with
            // start 5, position 7 is text[2].
            const char16_t c = text[i - start];
            if (c == u'\t') out += "^t";
            else if (c == u'\r') out += "^p";
            else out += PMString(std::u16string(1, c)).GetUTF8String();
        }
        return out;
    }

    ITBSelectionSuite* SelectText(size_t story, int32 start, int32 length)
    {
        // EXPECT rather than ASSERT, as a fatal assertion cannot be used in a function returning a
        // value; callers check the suite for null.
        EXPECT_TRUE(Utils<ISelectionUtils>()->SelectText(fStories[story], start, length));
        fSuite = InterfacePtr<ITBSelectionSuite>(Utils<ISelectionUtils>()->QueryActiveSuite<ITBSelectionSuite>());
        return fSuite.get();
    }

    static std::vector<std::string> Alerts()
    {
        std::vector<std::string> texts;
        for (const UserEvent& event : HeadlessUser::Get().GetRecord(UserEventKind::kAlert))
            texts.push_back(event.fText.GetUTF8String());
        return texts;
    }

    int32 UndoSteps() const
    {
        return InterfacePtr<ICommandHistory>(GetExecutionContextSession(), IID_ICOMMANDHISTORY)->CountUndoSteps(fDocument);
    }
    void Undo() const
    {
        InterfacePtr<ICommandHistory>(GetExecutionContextSession(), IID_ICOMMANDHISTORY)->Undo(fDocument);
    }

    ITBRecord* Record(const char* key) const { return fProject->FindRecord(PMString(key)); }
    std::string Content(const char* key, const char* field) const
    {
        ITBRecord* record = Record(key);
        ITBField* found = record ? record->GetFieldByName(PMString(field)) : nullptr;
        return found ? found->GetContent().GetUTF8String() : "<none>";
    }

    void TearDown() override
    {
        // Both references are let go before the base class tears down; as members they would
        // otherwise live until the fixture's destructor, after the host's teardown.
        fSuite = InterfacePtr<ITBSelectionSuite>();
        fHeld = InterfacePtr<ITextModel>();
        ModelHostTest::TearDown();
    }

    TBProject* fProject = nullptr;  // borrowed from the workspace
    UIDRef fDocument;
    std::vector<UIDRef> fStories;
    InterfacePtr<ITBSelectionSuite> fSuite;
    InterfacePtr<ITextModel> fHeld;
};
