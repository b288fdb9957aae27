// The move dialog over a versioned document: what it shows for one version and one slot,
// several versions, several slots and too many header fields; what OK writes into the
// records, what it never writes, and a refused write told.

#include "VersionsDialogTestBase.h"

#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBRecord.h"
#include "TBRefCountedList.h"

// Runs the move dialog on chosen versions and slots, then reads the records back to see which
// fields were written. A slot is named by its header field values joined with "::::", so "1::::2"
// is Page 1, Position 2, and changing a value moves the record to another slot. The tests
// therefore look records up under the new slot name after OK. Versions and slots are passed when
// the dialog is shown, after its steps have been set up.
class TBUIVersionsMoveDialogTest : public VersionsDialogTestBase {
protected:
    // "key:Field=content" for each record of the slot.
    static std::string Records(const UIDRef& document, const char* version, const char* slot, const char* field)
    {
        TBRefCountedList<ITBRecord> records;
        Versions(document)->GetSlotRecords(VersionSlot(VersionsDialogText(version), VersionsDialogText(slot)),
                                           records);
        // Records are separated by a space, as in "DE-100=DE-100 FR-100=FR-100". A record lacking
        // the field shows "?", and a slot without records gives an empty text.
        std::string all;
        for (int32 i = 0; i < records.Length(); ++i) {
            ITBField* value = records.GetAt(i)->GetFieldByName(VersionsDialogText(field));
            all += std::string(all.empty() ? "" : " ") + records.GetAt(i)->GetUniqueIdentifier().GetUTF8String() +
                   "=" + (value ? value->GetContent().GetUTF8String() : "?");
        }
        return all;
    }
    static K2Vector<PMString> Texts(std::initializer_list<const char*> texts)
    {
        K2Vector<PMString> list;
        for (const char* text : texts) list.push_back(VersionsDialogText(text));
        return list;
    }
};

TEST_F(TBUIVersionsMoveDialogTest, OneVersionOneSlotShowsItsPartsAndOKMovesTheRecords)
{
    const UIDRef document = VersionedDocument();
    // Confirms the starting place, so that finding the record at Position 3 later proves a move.
    ASSERT_EQ(Records(document, "DE", "1::::2", "Position"), "DE-200=2");
    InDialog(508, [&](IPMUnknown* panel, IDialog* dialog) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        EXPECT_EQ(utils->GetText(WidgetID(0xa427e)).GetUTF8String(), "DE");
        EXPECT_EQ(Entries(utils, 0xa427e), "DE|FR");
        EXPECT_EQ(utils->GetText(WidgetID(0xa427f)).GetUTF8String(), "Page");
        EXPECT_EQ(utils->GetText(WidgetID(0xa4280)).GetUTF8String(), "1");
        // Both slots have Page 1, so it is offered once, while Position offers 1 and 2.
        EXPECT_EQ(Entries(utils, 0xa4280), "1") << "distinct";
        EXPECT_EQ(utils->GetText(WidgetID(0xa4281)).GetUTF8String(), "Position");
        EXPECT_EQ(Entries(utils, 0xa4282), "1|2");
        // The slot has two parts, Page and Position, so two rows are shown and the third is
        // hidden.
        EXPECT_FALSE(utils->IsWidgetVisible(WidgetID(0x146c09))) << "a third row";
        ASSERT_TRUE(Set(dialog, 0xa4282, "3"));
        EXPECT_TRUE(OK(dialog));
    });
    EXPECT_TRUE(Dialogs()->ShowVersionsMoveDialog(Texts({"DE"}), Texts({"1::::2"})));
    EXPECT_EQ(Records(document, "DE", "1::::3", "Position"), "DE-200=3") << "refreshed: the new slot";
    EXPECT_EQ(Records(document, "DE", "1::::3", "SKU"), "DE-200=DE-200") << "the key untouched";
    EXPECT_EQ(Records(document, "FR", "1::::2", "Position"), "FR-200=2") << "the other version stays";
    EXPECT_TRUE(Alerts().empty());
}

TEST_F(TBUIVersionsMoveDialogTest, SeveralVersionsShowTheMixedChooserAndKeepTheirVersions)
{
    const UIDRef document = VersionedDocument();
    InDialog(508, [&](IPMUnknown* panel, IDialog* dialog) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        EXPECT_EQ(utils->GetText(WidgetID(0xa427e)).GetUTF8String(), "0x53500kTBMixedKey") << "shown translated";
        EXPECT_FALSE(utils->IsWidgetEnabled(WidgetID(0xa427e)));
        // Only Position changes. With the version chooser disabled, both records go from 1::::1 to
        // 1::::5 and keep their own Version.
        ASSERT_TRUE(Set(dialog, 0xa4282, "5"));
        EXPECT_TRUE(OK(dialog));
    });
    EXPECT_TRUE(Dialogs()->ShowVersionsMoveDialog(Texts({"DE", "FR"}), Texts({"1::::1"})));
    EXPECT_EQ(Records(document, "DE", "1::::5", "Version"), "DE-100=DE");
    EXPECT_EQ(Records(document, "FR", "1::::5", "Version"), "FR-100=FR");
}

TEST_F(TBUIVersionsMoveDialogTest, OneVersionSeveralSlotsHidesTheRowsAndRewritesTheVersion)
{
    const UIDRef document = VersionedDocument();
    InDialog(508, [&](IPMUnknown* panel, IDialog* dialog) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        // The five row widgets have consecutive IDs. With two slots chosen there is no single set
        // of header values to show, so the whole range is hidden.
        for (uint32 row = 0x146c07; row <= 0x146c0b; ++row) EXPECT_FALSE(utils->IsWidgetVisible(WidgetID(row)));
        ASSERT_TRUE(Choose(dialog, 0xa427e, "FR"));
        EXPECT_TRUE(OK(dialog));
    });
    EXPECT_TRUE(Dialogs()->ShowVersionsMoveDialog(Texts({"DE"}), Texts({"1::::1", "1::::2"})));
    // The slot name stays the same and only Version is rewritten, so DE-100 joins FR-100 in FR's
    // slot.
    EXPECT_EQ(Records(document, "FR", "1::::1", "SKU"), "DE-100=DE-100 FR-100=FR-100");
    // Empty text means no record is left there: DE-200 went to FR as well.
    EXPECT_EQ(Records(document, "DE", "1::::2", "SKU"), "");
}

TEST_F(TBUIVersionsMoveDialogTest, SixHeaderFieldsAlertOnceAndShowFiveRows)
{
    const UIDRef document = VersionedDocument(
        true, "SKU,Version,A,B,C,D,E,F\nDE-1,DE,a,b,c,d,e,f\nFR-1,FR,a,b,c,d,e,f\n");
    InterfacePtr<ITBVersionData> versions(Versions(document));
    versions->SetVersioningMethod(ITBVersionData::kFieldBased);
    // Six header fields against five rows: SKU comes last and gets no row, but it still forms the
    // sixth part of the slot's name.
    versions->SetCommonFieldNames(Texts({"A", "B", "C", "D", "E", "SKU"}));
    // The slots have to be rebuilt from the new header fields before one can be addressed by its
    // six parts.
    versions->Process_RefreshInternalData();
    // Drops what the setup recorded, so the alert counted inside the dialog comes from opening it.
    HeadlessUser::Get().ClearRecord();
    InDialog(508, [&](IPMUnknown* panel, IDialog* dialog) {
        InterfacePtr<ITBUIUtils> utils(panel, IID_ITBUIUTILS);
        EXPECT_EQ(Alerts().size(), 1u);
        EXPECT_TRUE(utils->IsWidgetVisible(WidgetID(0x146c0b))) << "five rows";
        EXPECT_EQ(utils->GetText(WidgetID(0xa4287)).GetUTF8String(), "E");
        ASSERT_TRUE(Set(dialog, 0xa4280, "z"));
        EXPECT_TRUE(OK(dialog));
    });
    EXPECT_TRUE(Dialogs()->ShowVersionsMoveDialog(Texts({"DE"}), Texts({"a::::b::::c::::d::::e::::DE-1"})));
    // The count is still the one from opening, so OK added no alert.
    EXPECT_EQ(Alerts().size(), 1u) << "the version written, the fields too: nothing refused";
    // Field A went from "a" to "z". The part without a row, DE-1, is carried over unchanged, so
    // the record is found under the same ending.
    EXPECT_EQ(Records(document, "DE", "z::::b::::c::::d::::e::::DE-1", "A"), "DE-1=z");
}

TEST_F(TBUIVersionsMoveDialogTest, ARefusedWriteIsToldOnceWithTheFirstRecordAndField)
{
    const UIDRef document = VersionedDocument();
    InterfacePtr<ITBFieldDefinitionList> definitions(Versions(document)->GetDataSourceProject(),
                                                     IID_ITBFIELDDEFINITIONLIST);
    ASSERT_TRUE(definitions);
    // A computed field: the data source refuses to have it written.
    ITBFieldDefinition* version = definitions->GetByName(VersionsDialogText("Version"));
    // This makes the very field that the move has to write one that cannot be written.
    version->SetIsCustomField(kTrue);
    version->SetCustomFieldContent(VersionsDialogText("[SKU]"));
    HeadlessUser::Get().ClearRecord();
    InDialog(508, [&](IPMUnknown*, IDialog* dialog) {
        ASSERT_TRUE(Choose(dialog, 0xa427e, "FR"));
        EXPECT_TRUE(OK(dialog));
    });
    // The slots hold DE-100 and DE-200, so writing Version is refused twice. A single alert covers
    // both: it names DE-100, the first, and gives the total as 2 changes.
    EXPECT_TRUE(Dialogs()->ShowVersionsMoveDialog(Texts({"DE"}), Texts({"1::::1", "1::::2"})));
    // Exactly one alert is required before its text is read below.
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_NE(Alerts()[0].find("\"Version\" of the record \"DE-100\""), std::string::npos) << Alerts()[0];
    EXPECT_NE(Alerts()[0].find("2 changes"), std::string::npos) << Alerts()[0];
}
