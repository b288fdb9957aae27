#pragma once
// Garments to cross-tabulate: the data source "Catalogue" with Name, Size, Colour, Price and
// Category (all tagged), six shirts of sizes S, M, L in Red and Blue (records 0-5, Tops) and
// five one-size items of five more colours (records 6-10: Hats and Belts); a template frame
// 400 points wide whose story takes the tables, and tables built in it with cell texts whose
// "<<Field>>" placeholders become field specifiers.

#include "ProductTemplateFixture.h"

#include "ITBTableUtils.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"

#include "tables/ITableModel.h"
#include "tables/ITableModelList.h"
#include "tables/TableAnchorUtils.h"
#include "tables/TableCommandUtils.h"

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

class MatrixTableFixture : public ProductTemplateFixture {
protected:
    explicit MatrixTableFixture(const char* folder) : ProductTemplateFixture(folder) {}

    void HostStarted() override
    {
        MakeProject({"Name", "Size", "Colour", "Price", "Category"}, {{"A1", "Shirt", "S", "Red", "10", "Tops"},
                                                                      {"A2", "Shirt", "S", "Blue", "11", "Tops"},
                                                                      {"A3", "Shirt", "M", "Red", "12", "Tops"},
                                                                      {"A4", "Shirt", "M", "Blue", "13", "Tops"},
                                                                      {"A5", "Shirt", "L", "Red", "14", "Tops"},
                                                                      {"A6", "Shirt", "L", "Blue", "15", "Tops"},
                                                                      {"A7", "Cap", "One", "Green", "9", "Hats"},
                                                                      {"A8", "Scarf", "One", "Yellow", "8", "Hats"},
                                                                      {"A9", "Belt", "One", "Black", "7", "Belts"},
                                                                      {"A10", "Sock", "One", "White", "6", "Belts"},
                                                                      {"A11", "Tie", "One", "Pink", "5", "Belts"}});
        dynamic_cast<TBProject*>(fProject.get())->BuildIndex();
        for (const char* name : {"Name", "Size", "Colour", "Price", "Category"})
            Definition(name)->GetTextOptionsPtr()->SetTagged(kTrue);
        fTagging = TBPreferences::fIsTagging;
        fTracking = TBPreferences::fIsTracking;
        TBPreferences::fIsTagging = kTrue;
        TBPreferences::fIsTracking = kTrue;
    }

    // One frame 400 points wide (story 0), its text `text`.
    void BuildFrame(const char* text = "")
    {
        DocumentBuilder builder;
        builder.Pages(1);
        builder.TextFrame(0, PMRect(36, 36, 436, 736), text);
        fDocument = builder.Build();
        ASSERT_NE(fDocument, UIDRef::gNull);
        fFrames = {builder.GetFrame(0)};
        fStories = {builder.GetStory(0)};
        fStory = InterfacePtr<ITextModel>(fStories.front(), IID_ITEXTMODEL);
        History()->DiscardHistory(fDocument);
    }

    // A table anchored at the end of story 0: its rows of cell texts ("<<Field>>" a field
    // specifier), the first `header` rows header rows, the last `footer` footer rows; `label`
    // its script label when not empty.
    InterfacePtr<ITableModel> AddTable(const std::vector<std::vector<const char*>>& cells, int32 header = 0,
                                       int32 footer = 0, const std::string& label = std::string())
    {
        const int32 rows = static_cast<int32>(cells.size());
        const int32 columns = static_cast<int32>(cells.front().size());
        const UIDRef ref =
            TableAnchorUtils::CreateAnchoredTable(fStories[0], fStory->GetPrimaryStoryThreadSpan() - 1, rows, columns);
        EXPECT_NE(ref, UIDRef::gNull);
        InterfacePtr<ITableModel> table(ref, IID_ITABLEMODEL);
        if (header || footer) {
            InterfacePtr<ICommand> sections(TableCommandUtils::CreateSetTableSectionsCmd(ref, header, footer));
            EXPECT_EQ(CmdUtils::ProcessCommand(sections), kSuccess);
        }
        for (int32 r = 0; r < rows; ++r)
            for (int32 c = 0; c < columns; ++c) SetCell(table, GridAddress(r, c), cells[r][c]);
        if (!label.empty()) {
            EXPECT_EQ(Utils<ITBTableUtils>()->SetTableScriptLabel(
                          table, PMString(label.c_str(), PMString::kDontTranslateDuringCall), PMString("label")),
                      kSuccess);
        }
        MakeSpecifiers(fStories[0]);
        History()->DiscardHistory(fDocument);
        return table;
    }
    static void SetCell(ITableModel* table, const GridAddress& cell, const char* text)
    {
        int32 start = 0, length = 0;
        ASSERT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length));
        InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
        if (length > 1) {
            ASSERT_TRUE(TBTextUtils::DeleteText(story.get(), start, length - 1));
        }
        const PMString inserted(text, PMString::kDontTranslateDuringCall);
        if (inserted.empty()) return;
        ASSERT_TRUE(TBTextUtils::InsertText(story.get(), boost::make_shared<WideString>(WideString(inserted)), start));
    }
    // The cell's text, field markers left out.
    static std::string Cell(ITableModel* table, const GridAddress& cell)
    {
        int32 start = 0, length = 0;
        if (!TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length)) return "?";
        InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
        std::string out;
        const WideString text = story->GetText(start, length - 1);
        for (int32 i = 0; i < text.Length(); ++i) {
            InterfacePtr<ITBTagBoundsAttrData> marker(Utils<ITBTextMarkers>()->QueryMarkerDataAt(story, start + i));
            const char16_t c = text.Units()[static_cast<size_t>(i)];
            if (!marker && c != 0xFEFF) out += PMString(WideString(std::u16string(1, c))).GetUTF8String();
        }
        return out;
    }
    // Every anchor cell's text, rows by "|", cells by ",".
    static std::string Grid(ITableModel* table)
    {
        std::string out;
        for (int32 r = 0; r < table->GetTotalRows().count; ++r) {
            if (r) out += "|";
            for (int32 c = 0; c < table->GetTotalCols().count; ++c) {
                if (c) out += ",";
                if (table->IsValidGridAddress(GridAddress(r, c))) out += Cell(table, GridAddress(r, c));
            }
        }
        return out;
    }
    // The tables anchored in story 0, in story order.
    std::vector<InterfacePtr<ITableModel>> Tables() const
    {
        std::vector<InterfacePtr<ITableModel>> out;
        InterfacePtr<ITableModelList> list(fStories[0], IID_ITABLEMODELLIST);
        for (int32 i = 0; list && i < list->GetModelCount(); ++i) out.emplace_back(list->QueryNthModel(i));
        return out;
    }
};
