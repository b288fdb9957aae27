#pragma once
// A template table anchored in a template frame's text, and the products it is filled with:
// the data source "Catalogue" of six products of two brands (Brand, Name, Price tagged; Picture),
// a table whose cells hold "<<Field>>" placeholders that become field specifiers, row options
// and sections set through the table utilities, and the table read back as rows of cell texts
// (field markers as "[" and "]", cells joined by "|").

#include "ProductTemplateFixture.h"

#include "ITBTableAttributeUtils.h"
#include "ITBTableUtils.h"
#include "TBProductStyle.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"

#include "tables/ITableModel.h"
#include "tables/ITableSpans.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

class TemplateTableFixture : public ProductTemplateFixture {
protected:
    explicit TemplateTableFixture(const char* folder) : ProductTemplateFixture(folder) {}

    void HostStarted() override
    {
        MakeProject({"Brand", "Name", "Price", "Picture"}, {{"TB-100", "Lumo", "Lamp", "49.90", "lamp.png"},
                                                            {"TB-200", "Lumo", "Desk", "99.00", "desk.png"},
                                                            {"TB-300", "Lumo", "Chair", "20.00", ""},
                                                            {"TB-400", "Oakes", "Shelf", "65.00", ""},
                                                            {"TB-500", "Oakes", "Stool", "15.00", ""},
                                                            {"TB-600", "Oakes", "Bench", "80.00", ""}});
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();
        for (const char* name : {"Brand", "Name", "Price"}) Definition(name)->GetTextOptionsPtr()->SetTagged(kTrue);
        fTagging = TBPreferences::fIsTagging;
        fTracking = TBPreferences::fIsTracking;
        TBPreferences::fIsTagging = kTrue;
        TBPreferences::fIsTracking = kTrue;
    }

    // A template frame "Items: " with a table of the rows' cell texts anchored at its end,
    // `header` and `footer` of the rows its sections; the history discarded.
    void BuildTable(const std::vector<std::vector<const char*>>& rows, int32 header = 0, int32 footer = 0)
    {
        BuildTemplate({"Items: "});
        InterfacePtr<ITextModel> story(fStories[0], IID_ITEXTMODEL);
        const int32 columns = static_cast<int32>(rows.front().size());
        fTable = TableAnchorUtils::CreateAnchoredTable(fStories[0], story->TotalLength() - 1,
                                                       static_cast<int32>(rows.size()), columns);
        ASSERT_NE(fTable, UIDRef::gNull);
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                ASSERT_NO_FATAL_FAILURE(
                    SetCellText(GridAddress(static_cast<int32>(r), static_cast<int32>(c)), rows[r][c]));
        if (header || footer) {
            InterfacePtr<ICommand> sections(TableCommandUtils::CreateSetTableSectionsCmd(fTable, header, footer));
            ASSERT_EQ(CmdUtils::ProcessCommand(sections), kSuccess);
        }
        ASSERT_NO_FATAL_FAILURE(MakeSpecifiers(fStories[0]));
        History()->DiscardHistory(fDocument);
    }
    void SetCellText(const GridAddress& cell, const char* text)
    {
        InterfacePtr<ITableModel> table(Table());
        int32 start = 0, length = 0;
        ASSERT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length));
        InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
        if (length > 1) {
            ASSERT_TRUE(TBTextUtils::DeleteText(story.get(), start, length - 1));
        }
        const PMString inserted(text, PMString::kDontTranslateDuringCall);
        if (inserted.IsEmpty()) return;
        ASSERT_TRUE(TBTextUtils::InsertText(story.get(), boost::make_shared<WideString>(WideString(inserted)), start));
    }
    // Row options of table row `row`.
    void RowOptions(int32 row, const char* group, TBTableRowOptions::eRowType type,
                    TBTableRowOptions::ePopulateWith with, bool16 single = kTrue)
    {
        InterfacePtr<ITableModel> table(Table());
        Utils<ITBTableAttributeUtils> options;
        ASSERT_EQ(options->SetGroupName(table, row, PMString(group)), kSuccess);
        ASSERT_EQ(options->SetRowType(table, row, type), kSuccess);
        ASSERT_EQ(options->SetPopulateWith(table, row, with), kSuccess);
        ASSERT_EQ(options->SetAllowSingleInstance(table, row, single), kSuccess);
        History()->DiscardHistory(fDocument);
    }

    InterfacePtr<ITableModel> Table() const { return InterfacePtr<ITableModel>(fTable, IID_ITABLEMODEL); }
    bool TableExists() const { return DB()->IsValidUID(fTable.GetUID()); }

    // The cell's text, field markers as "[" and "]", attribute characters left out.
    static std::string CellText(ITableModel* table, const GridAddress& cell)
    {
        int32 start = 0, length = 0;
        if (!TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length)) return "?";
        InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
        std::string out;
        const WideString text = story->GetText(start, length - 1);
        for (int32 i = 0; i < text.Length(); ++i) {
            InterfacePtr<ITBTagBoundsAttrData> marker(Utils<ITBTextMarkers>()->QueryMarkerDataAt(story, start + i));
            const char16_t c = text.Units()[static_cast<size_t>(i)];
            if (marker)
                out += marker->IsStartMarker() ? "[" : "]";
            else if (c != 0xFEFF)
                out += PMString(WideString(std::u16string(1, c))).GetUTF8String();
        }
        return out;
    }
    // Every table row as its anchor cells' texts joined by "|".
    std::vector<std::string> Rows() const
    {
        InterfacePtr<ITableModel> table(Table());
        std::vector<std::string> out;
        if (!table) return out;
        InterfacePtr<ITableSpans> spans(table, IID_ITABLESPANS);
        for (int32 r = 0; r < table->GetTotalRows().count; ++r) {
            std::string row;
            for (const GridAddress& cell : table->GetCellsInArea(GridArea(r, 0, r + 1, table->GetTotalCols().count))) {
                if (spans->GetCellArea(cell).GetTopLeft() != cell) continue;
                if (!row.empty()) row += "|";
                row += CellText(table, cell);
            }
            out.push_back(row);
        }
        return out;
    }

    // A top-level node (grouped by `groupName`) of one group per entry of `groups`, each of
    // the records of its indexes; the fixture keeps it.
    ITBProductGroupWrapper* Groups(const std::vector<std::vector<int32>>& groups, const char* groupName = "Brand")
    {
        ITBProductGroupWrapper* top = Utils<ITBClassFactory>()->NewTopLevelGroupWrapper(fProject.get());
        top->AddRef();
        fProducts.push_back(top);
        for (const std::vector<int32>& records : groups) {
            ITBProductGroupWrapper* group = Utils<ITBClassFactory>()->NewGroupWrapper(0);
            group->SetGroupName(PMString(groupName));
            for (const int32 index : records) {
                ITBProductGroupWrapper* record =
                    Utils<ITBClassFactory>()->NewProductWrapper(fProject.get(), Record(index), 0);
                record->SetIndexInParent(group->Length());
                group->Append(record);
            }
            group->SetIndexInParent(top->Length());
            top->Append(group);
        }
        return top;
    }

    // A template initialised over the template frame for `product` in `context`, its own
    // operations reachable.
    TBProductStyle* Style(ITBProductGroupWrapper* product, int32 context = 1, int32 mergeType = 0)
    {
        fStyle = NewStyle();
        fStyle->Initialise(Items({0}), product, context, 0xd, kFalse, mergeType);
        return static_cast<TBProductStyle*>(fStyle.get());
    }
    void TearDown() override
    {
        fStyle = InterfacePtr<ITBProductStyle>();
        ProductTemplateFixture::TearDown();
    }

    UIDRef fTable;
    InterfacePtr<ITBProductStyle> fStyle;
};
