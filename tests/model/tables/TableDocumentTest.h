/*
 * SetUp builds the document and keeps the UIDRef of its story, from which NewTable makes each
 * table, so NewTable needs SetUp to have run. TableCellTexts then reaches a cell as a stretch of
 * the story's text: it asks for the start and length of that stretch and reads or edits the text
 * model directly. The length counts the closing character, so both helpers work on length - 1
 * characters.
 */
#pragma once
// For the table tests: a document with one empty text frame whose story new tables go into,
// and cell text read without the closing character and set in place of what the cell held.

#include "ModelHostTest.h"
#include "TBTableUtils.h"
#include "TBTextUtils.h"

#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "tables/ITableModel.h"
#include "tables/TableUtils.h"
#include "testing/DocumentBuilder.h"
#include "text/ITextModel.h"

#include <gtest/gtest.h>
#include <boost/make_shared.hpp>

#include <string>

namespace TableCellTexts {

// UTF-8; `attributeChar` stands for each U+FEFF when given.
inline std::string Get(ITableModel* table, const GridAddress& cell, const char* attributeChar = nullptr)
{
    int32 start = 0, length = 0;
    EXPECT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length));
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
    const WideString text = story->GetText(start, length - 1);
    if (!attributeChar) return PMString(text).GetUTF8String();
    std::string out;
    // This path expects ASCII beside the U+FEFF units, since each other unit is narrowed to one
    // byte.
    for (char16_t c : text.Units()) out += c == 0xFEFF ? attributeChar : std::string(1, static_cast<char>(c));
    return out;
}

// A failed ASSERT_ returns from Set alone; a caller that must stop too wraps the call in
// ASSERT_NO_FATAL_FAILURE.
inline void Set(ITableModel* table, const GridAddress& cell, const char* text)
{
    int32 start = 0, length = 0;
    ASSERT_TRUE(TBTableUtils::GetCellTextModelStartAndLength(table, cell, start, length));
    InterfacePtr<ITextModel> story(TBTableUtils::QueryTextModel(table));
    // The closing character stays, so start still marks the cell for the insertion; with "ab"
    // held, length is 3 and two characters go.
    ASSERT_TRUE(TBTextUtils::DeleteText(story.get(), start, length - 1));
    const PMString inserted(text, PMString::kDontTranslateDuringCall);
    ASSERT_TRUE(TBTextUtils::InsertText(story.get(), boost::make_shared<WideString>(WideString(inserted)), start));
}

}  // namespace TableCellTexts

class TableDocumentTest : public ModelHostTest {
protected:
    explicit TableDocumentTest(std::string prefix) : ModelHostTest(std::move(prefix)) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ModelHostTest::SetUp());
        fDocument = fBuilder.TextFrame(0, PMRect(36, 36, 576, 756), "").Build();
        InterfacePtr<ITextModel> story(fBuilder.GetStory(0), IID_ITEXTMODEL);
        fStoryRef = ::GetUIDRef(story.get());
    }

    InterfacePtr<ITableModel> NewTable(int32 rows, int32 cols)
    {
        return InterfacePtr<ITableModel>(TableUtils::CreateTable(fStoryRef, rows, cols), IID_ITABLEMODEL);
    }
    static PMString Str(const char* text) { return PMString(text, PMString::kDontTranslateDuringCall); }

    DocumentBuilder fBuilder;
    UIDRef fDocument;
    UIDRef fStoryRef;
};
