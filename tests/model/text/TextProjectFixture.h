/*
 * Builds the two sides of a text test, a project of field definitions and records and a document
 * with a text story, and reads both back as plain values that a test can compare. MakeProject has
 * to run before Definition, Record, Placed or AddTextTag, which query their interfaces from
 * fProject, and MakeStory before Text, Dump, DB or FaceAt, which read fStory or fDocument. Neither
 * maker needs the other, and TearDown lets go of the interfaces both have stored.
 */
#pragma once
// A running host with an open data source made in memory (records keyed "SKU" plus the
// fields the test names) and a document whose first story holds the test's text.

#include "ModelHostTest.h"

#include "../project/TBTestProjects.h"
#include "ITBClassFactory.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"
#include "ITBRecordList.h"
#include "ITBTextTagCollection.h"
#include "TBField.h"
#include "TBRecord.h"
#include "TBTextTag.h"

#include "commands/CmdUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "testing/DocumentBuilder.h"
#include "testing/DocumentDumper.h"
#include "text/AttributeBossList.h"
#include "text/IAttributeStrand.h"
#include "text/ITextAttrString.h"
#include "text/ITextModel.h"
#include "text/TextIDs.h"

#include <string>
#include <vector>

class TextProjectFixture : public ModelHostTest {
protected:
    using Row = std::vector<std::string>;
    explicit TextProjectFixture(const char* folder) : ModelHostTest(folder) {}

    // The interfaces are dropped first, so the fixture holds none of them while the base class
    // tears down; fDocument is a plain reference and needs no release.
    void TearDown() override
    {
        fStory = InterfacePtr<ITextModel>();
        fProject = InterfacePtr<ITBProject>();
        ModelHostTest::TearDown();
    }

    // The data source "Catalogue": the key field "SKU", then `names`; one record per row,
    // its first value the SKU and the record's key.
    void MakeProject(const Row& names, const std::vector<Row>& rows)
    {
        fProject = InterfacePtr<ITBProject>(OpenTestProject(PMString("Catalogue")), IID_ITBPROJECT);
        // A failed ASSERT returns from this method only, so the calling test goes on unless it
        // checks HasFatalFailure().
        ASSERT_TRUE(fProject);
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        // The key comes first so that column i of a row belongs to definition i: names {"Name",
        // "Price"} and the row {"A1", "Pen"} give SKU "A1", Name "Pen" and an empty Price.
        Row all{"SKU"};
        all.insert(all.end(), names.begin(), names.end());
        for (const std::string& name : all) {
            ITBFieldDefinition* definition = Utils<ITBClassFactory>()->NewFieldDefinition();
            definition->SetName(PMString(name));
            definition->SetType(ITBFieldDefinition::kAlpha);
            definition->SetKeyField(name == "SKU" ? kTrue : kFalse);
            definitions->Append(definition);
        }
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        int32 index = 0;
        for (const Row& row : rows) {
            auto* record = new TBRecord(PMString(row.empty() ? "" : row[0]));
            record->SetIndex(index++);
            for (size_t i = 0; i < all.size(); ++i) {
                // A short row is filled up with empty values; values beyond the last field name
                // are left out.
                auto* field = new TBField(PMString(all[i]), PMString(i < row.size() ? row[i] : ""));
                field->SetFieldDefinition(definitions->GetByIndex(static_cast<uint32>(i)));
                record->AddField(field);
            }
            // Called after the loop, once the record has its fields.
            record->CreateRegularFieldsFormattedContent();
            records->Append(record);
        }
    }

    ITBFieldDefinition* Definition(const char* name) const
    {
        InterfacePtr<ITBFieldDefinitionList> definitions(fProject, IID_ITBFIELDDEFINITIONLIST);
        for (int32 i = 0; i < definitions->Length(); ++i)
            if (definitions->GetByIndex(static_cast<uint32>(i))->GetName() == PMString(name))
                return definitions->GetByIndex(static_cast<uint32>(i));
        return nullptr;
    }
    ITBRecord* Record(int32 index) const
    {
        InterfacePtr<ITBRecordList> records(fProject, IID_ITBRECORDLIST);
        return records->GetAt(index);
    }
    int32 Placed(int32 record, const char* field) const
    {
        // -1 tells a field the record lacks from one that is there but placed 0 times.
        ITBField* found = Record(record)->GetFieldByName(PMString(field));
        return found ? found->GetPlacedCount() : -1;
    }

    // A document of `pages` pages whose first page holds one frame with `text`.
    void MakeStory(const char* text, int32 pages = 1)
    {
        DocumentBuilder builder;
        // The frame is 540 wide and 720 high, on the page with index 0.
        builder.Pages(pages).TextFrame(0, PMRect(36, 36, 576, 756), text);
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fStory = InterfacePtr<ITextModel>(builder.GetStory(0), IID_ITEXTMODEL);
        ASSERT_TRUE(fStory);
    }
    IDataBase* DB() const { return fDocument.GetDataBase(); }
    std::string Text() const { return DocumentDumper::EscapeText(fStory->GetText(0, fStory->TotalLength())); }
    std::string Dump() const { return DocumentDumper::Dump(fDocument); }
    // The face override at `at` of the story, or "" when there is none.
    std::string FaceAt(int32 at) const
    {
        // Strand, override list and attribute may each be absent, and each absence ends in "".
        // Only local overrides are read, so a face set by a style does not show here.
        InterfacePtr<IAttributeStrand> runs(
            static_cast<IAttributeStrand*>(fStory->QueryStrand(kCharAttrStrandBoss, IID_IATTRIBUTESTRAND)));
        const auto list = runs ? runs->GetLocalOverrides(at) : nullptr;
        InterfacePtr<ITextAttrString> face(
            list ? static_cast<ITextAttrString*>(list->QueryByClassID(kTextAttrFontStyleBoss, IID_ITEXTATTRSTRING))
                 : nullptr);
        return face ? face->Get().GetUTF8String() : "";
    }

    // A text tag of the project: `name` applies `sheet`, or adds or removes its attributes.
    void AddTextTag(const char* name, const char* sheet, int32 affects, int32 action)
    {
        InterfacePtr<ITBTextTagCollection> tags(fProject, IID_ITBTEXTTAGCOLLECTION);
        auto* tag = new TBTextTag;
        // kDontTranslateDuringCall keeps the names from being looked up as translatable strings,
        // so they stay as the test wrote them.
        tag->SetTag(PMString(name, PMString::kDontTranslateDuringCall), affects, action);
        tag->SetStylesheetName(PMString(sheet, PMString::kDontTranslateDuringCall));
        tags->AppendTag(tag);
    }

    InterfacePtr<ITBProject> fProject;
    UIDRef fDocument;
    InterfacePtr<ITextModel> fStory;
};
