// The customer's product pages: a story of paragraphs in named styles, a "fields" paragraph
// that names the table's columns, and a table of one article per row. Each code row finds
// or makes its record; the paragraphs, columns, sub-headings and the graphics around the
// story become its fields, and what was read is marked as those fields.

#include "TBTextPickups.h"

#include "ITBCommands.h"
#include "ITBField.h"
#include "ITBFieldDefinition.h"
#include "ITBFieldDefinitionList.h"
#include "ITBClassFactory.h"
#include "ITBGraphicUtils.h"
#include "ITBProject.h"
#include "ITBProjectManager.h"
#include "ITBProjectUtils.h"
#include "ITBRecord.h"
#include "ITBRecordList.h"
#include "TBAbortableCmdSequenceContext.h"
#include "TBRefCountedPtr.h"
#include "TBStringUtils.h"
#include "TBID.h"
#include "TBTextUtils.h"

#include "base/UnicodeClass.h"
#include "base/UnicodeUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "database/IDataBase.h"
#include "layout/IFrameList.h"
#include "layout/IGraphicFrameData.h"
#include "layout/IHierarchy.h"
#include "layout/LayoutIDs.h"
#include "objectmodel/Boss.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "tables/ITableModel.h"
#include "text/IStoryList.h"
#include "text/IStyleInfo.h"
#include "text/ITextModel.h"
#include "text/StyleUtils.h"
#include "user/CAlert.h"
#include "user/RangeProgressBar.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

// Styles are matched by these exact names; a paragraph in the first one supplies column names and
// never becomes a field itself.
const PMString kFieldsStyle("fields", PMString::kDontTranslateDuringCall);
const PMString kNestStyle("10 nest", PMString::kDontTranslateDuringCall);

// The style name later serves as a field name, so a position without a usable style yields "none"
// and not an empty string.
PMString ParagraphStyleAt(ITextModel* story, int32 index)
{
    const UID style = StyleUtils::GetParagraphStyle(story, index);
    InterfacePtr<IStyleInfo> info(UIDRef(story->GetUIDRef().GetDataBase(), style), IID_ISTYLEINFO);
    if (!style.IsValid() || !info || info->GetName().IsEmpty()) return PMString("none");
    return info->GetName();
}

// The run of one paragraph style from `index`; characters in a style whose name begins with
// "[" continue the run in hand.
bool PopNextParagraph(ITextModel* story, int32& index, int32 end, PMString& text, PMString& style)
{
    text.Clear();
    if (index >= end) return false;
    style = ParagraphStyleAt(story, index);
    // The style is compared and not the paragraph end, so neighbouring paragraphs of one style
    // come back as a single text with their returns inside. On return, index stands on the first
    // character of the next run.
    for (;;) {
        text.AppendW(story->GetChar(index));
        ++index;
        if (index >= end) break;
        const PMString next = ParagraphStyleAt(story, index);
        if (!(next == style) && !next.StartsWith(PMString("["))) break;
    }
    return true;
}

// The flag governs only the paragraph return; ignorable characters go in either case.
void RemoveIgnorable(PMString& text, bool keepWhiteSpace)
{
    std::erase_if(text.Units(), [keepWhiteSpace](char16_t c) {
        return UnicodeClass::IsIgnoredCharacter(c) || (!keepWhiteSpace && c == u'\r');
    });
}

// Anchors of tables and other control characters are no text either.
bool HasVisibleCharacter(const PMString& text)
{
    return std::any_of(text.Units().begin(), text.Units().end(), [](char16_t c) {
        return c >= 0x20 && !UnicodeClass::IsIgnoredCharacter(c) && !UnicodeUtils::IsWhiteSpace(c);
    });
}

// A run's text goes into every article's record, but its place in the story is marked for one
// record only; fMarked remembers that this has happened.
struct Run {
    PMString fText;
    PMString fStyle;
    RangeData fRange;
    bool fMarked = false;
};

// The field of that name (made as a custom field when the record has none), filled.
ITBField* PopulateField(ITBProject* project, ITBRecord* record, const PMString& name, PMString content)
{
    PMString clean(name);
    RemoveIgnorable(clean, true);
    RemoveIgnorable(content, true);
    // Looked up with the cleaned name, the same one a new definition gets, so the second lookup
    // below can find the field just made.
    ITBField* field = record->GetFieldByNameIgnoringWhiteSpace(clean);
    if (!field) {
        Utils<ITBClassFactory> factory;
        InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
        InterfacePtr<ITBRecordList> records(project, IID_ITBRECORDLIST);
        if (!factory || !definitions || !records) return nullptr;
        TBRefCountedPtr<ITBFieldDefinition> definition(factory->NewFieldDefinition(), kTrue);
        if (!definition.get()) return nullptr;
        definition->SetName(clean);
        definition->SetType(ITBFieldDefinition::kAlpha);
        // The custom field is added through the project and its record list, so this record has to
        // be asked again for its own field afterwards.
        project->AddCustomField(definition.get(), definitions, records);
        field = record->GetFieldByNameIgnoringWhiteSpace(clean);
    }
    if (!field) return nullptr;
    field->SetContent(content, ITBField::kContentSourceRelatedFields, record);
    field->SetUpdatedByUser(kTrue);
    return field;
}

bool CellText(ITableModel* table, ITextModel* story, const GridAddress& cell, PMString& text, PMString& style,
              RangeData& range)
{
    int32 start = 0;
    int32 length = 0;
    if (!table->IsValidGridAddress(cell) || !TBTextUtils::GetTableCellStartLength(cell, table, start, length) ||
        length < 1)
        return false;
    style = ParagraphStyleAt(story, start);
    // The last character of the cell is its closing one and is left out: a cell at 200 with length
    // 6 gives five characters and the range 200 to 205. An empty cell, of length 1, still succeeds
    // with empty text.
    text = PMString(story->GetText(start, length - 1));
    range = RangeData(start, start + length - 1);
    return true;
}

// The graphics of the page item around the story's first frame: "Graphic 1", "Graphic 2"...
void PickUpGraphics(ITBProject* project, ITBRecord* record, ITextModel* story, const PMString& code)
{
    InterfacePtr<IFrameList> frames(story->QueryFrameList());
    if (!frames || frames->GetFrameCount() == 0) return;
    IDataBase* db = story->GetUIDRef().GetDataBase();
    InterfacePtr<IHierarchy> item(db, frames->GetNthFrameUID(0), IID_IHIERARCHY);
    InterfacePtr<IHierarchy> enclosing(item ? item->QueryParent() : nullptr);
    // Climbs from the story's first frame to the nearest ancestor that is a spline item; a frame
    // without one has no surrounding group, and no graphics are picked up.
    while (enclosing && ::GetClass(enclosing) != kSplineItemBoss)
        enclosing = InterfacePtr<IHierarchy>(enclosing->QueryParent());
    if (!enclosing) return;
    std::vector<UIDRef> graphics;
    std::vector<UIDRef> pending{::GetUIDRef(enclosing)};
    // Walks the tree level by level, with the list growing while it is read. That is why it goes
    // by index: an iterator would not survive the push_back.
    for (size_t i = 0; i < pending.size(); ++i) {
        InterfacePtr<IHierarchy> node(pending[i], IID_IHIERARCHY);
        for (int32 c = 0; node && c < node->GetChildCount(); ++c) {
            const UIDRef child(db, node->GetChildUID(c));
            InterfacePtr<IGraphicFrameData> graphic(child, IID_IGRAPHICFRAMEDATA);
            if (graphic && !graphic->IsTextFrame()) graphics.push_back(child);
            pending.push_back(child);
        }
    }
    int32 number = 0;
    Utils<ITBCommands> commands;
    Utils<ITBGraphicUtils> graphicUtils;
    if (!graphicUtils) return;
    for (const UIDRef& frame : graphics) {
        UIDRef content;
        PMString path;
        if (!graphicUtils->GetContentUIDRef(frame, content) || !graphicUtils->GetGraphicPath(frame, path) ||
            path.IsEmpty())
            continue;
        PMString name("Graphic ");
        // The number rises only for frames with a graphic path, so names have no gaps: of three
        // frames with an empty one in the middle, the outer two become "Graphic 1" and "Graphic
        // 2".
        name.AppendNumber(++number);
        const PMString fileName(std::filesystem::path(path.GetUTF8String()).filename().string());
        ITBField* field = PopulateField(project, record, name, fileName);
        if (!field || !commands) continue;
        InterfacePtr<ICommand> tag(
            commands->QueryTBSetPageItemDataCmd(frame, project->GetProjectName(), code, field->GetName(), 0));
        if (tag) commands->ProcessCommand(tag);
        // A tag command that failed must not leave its error standing for the commands that
        // follow.
        ErrorUtils::PMSetGlobalErrorCode(kSuccess);
    }
}

}  // namespace

namespace TBTextPickups {

// Removes ignorable characters in place and returns how many characters are left.
int32 CleanContent(PMString& text)
{
    std::erase_if(text.Units(), [](char16_t c) { return UnicodeClass::IsIgnoredCharacter(c); });
    return text.CharCount();
}

// Works in two passes. The first reads the story's main text into runs and column names; the
// second goes down the table, where a row is either a sub-heading that replaces a run or an
// article that receives all runs, its own cells and the graphics. Without a "Code" column no
// article row is taken.
void DoBrightwickPickup_SingleTable(ITableModel* table, const GridArea& area, ITBProject* project)
{
    if (!table || !project) return;
    InterfacePtr<ITextModel> story(TBTextUtils::QueryTextModelForTableModel(table));
    InterfacePtr<IFrameList> frames(story ? story->QueryFrameList() : nullptr);
    if (!frames) return;

    std::vector<Run> runs;
    std::vector<PMString> columns;
    // The last character of the main text thread is left out. Table cells are threads of their own
    // and are read in the second pass.
    const int32 end = story->GetPrimaryStoryThreadSpan() - 1;
    PMString text;
    PMString style;
    for (int32 index = 0; index < end;) {
        const int32 runStart = index;
        // A run of one character is at most a lone return or an anchor, and makes no field.
        if (!PopNextParagraph(story, index, end, text, style) || index - runStart < 2) continue;
        if (style == kFieldsStyle) {
            // A later "fields" paragraph replaces the columns of an earlier one. "Code", tab,
            // "Name", tab, "Price" gives three columns, matched to cells by position.
            columns.clear();
            for (PMString& item : TBStringUtils::GetItems(text, PMString("\t"))) {
                item.StripWhiteSpace();
                std::erase(item.Units(), u'\r');
                columns.push_back(item);
            }
            continue;
        }
        int32 removed = 0;
        while (!text.IsEmpty() && (text[text.CharCount() - 1] == u'\r' || text[text.CharCount() - 1] == u' ')) {
            text.Truncate(1);
            // Counts what was cut from the end so the range can be shortened to match: a run from
            // 10 to 17 reading "Chair", a space and a return loses two and is marked from 10 to
            // 15.
            ++removed;
        }
        if (text.IsEmpty() || !HasVisibleCharacter(text)) continue;
        runs.push_back({text, style, RangeData(runStart, index - removed)});
    }

    const auto codeColumn = std::find(columns.begin(), columns.end(), PMString("Code"));
    PMString masterCode;
    // Counts only rows that ended up with a record. While it is still 1 the master code follows
    // the current row, so the first row to get a record supplies it: codes A and B give A order 1
    // and B order 2, both with master code A.
    int32 order = 1;
    for (int32 row = area.Top(); row < area.Bottom(); ++row) {
        std::vector<PMString> cells;
        PMString lastText;
        PMString rowStyle;
        bool restEmpty = true;
        for (int32 col = area.Left(); col < area.Right(); ++col) {
            PMString cellText;
            PMString cellStyle;
            RangeData range;
            if (!CellText(table, story, GridAddress(row, col), cellText, cellStyle, range)) continue;
            cells.push_back(cellText);
            rowStyle = cellStyle;
            if (!cellText.IsEmpty()) lastText = cellText;
            PMString trimmed(cellText);
            trimmed.StripWhiteSpace();
            // The first column is left out of this test, so a row with text only there counts as
            // having an empty rest.
            if (col > area.Left() && !trimmed.IsEmpty()) restEmpty = false;
        }
        // A sub-heading row: its text takes the place of the "10 nest" run, so the articles below
        // it carry this heading until the next one comes.
        if (rowStyle == kNestStyle && restEmpty) {
            auto nest = std::find_if(runs.begin(), runs.end(), [](const Run& r) { return r.fStyle == kNestStyle; });
            if (nest == runs.end()) nest = runs.insert(runs.end(), Run{PMString(), kNestStyle, RangeData()});
            PMString cellText;
            PMString cellStyle;
            RangeData range;
            nest->fText = lastText;
            nest->fRange = CellText(table, story, GridAddress(row, area.Left()), cellText, cellStyle, range) ? range
                                                                                                            : RangeData();
            // The new heading has its own place in the table and still has to be marked, for the
            // next article's record.
            nest->fMarked = false;
            continue;
        }
        if (codeColumn == columns.end()) continue;
        const size_t codeAt = static_cast<size_t>(codeColumn - columns.begin());
        if (codeAt >= cells.size()) continue;
        PMString code(cells[codeAt]);
        code.StripWhiteSpace();
        // The code is the record's key, so characters nobody can see must not make it differ from
        // the stored one.
        CleanContent(code);
        if (order == 1) masterCode = code;
        ITBRecord* record = project->FindRecord(code);
        if (!record) {
            record = project->AddNewEmptyRecord(code);
            if (record) {
                InterfacePtr<ITBRecordList> list(project, IID_ITBRECORDLIST);
                // Identifiers and index are rebuilt straight after an addition, so that the
                // lookups for later rows work on a project that includes the new record.
                project->BuildUniqueIdentifiers(list);
                project->BuildIndex();
            }
        }
        if (!record) continue;
        // From the last run backwards, for two reasons: marking text must not shift the runs still
        // to come, and where two runs share a style the earlier one is written last, so its text
        // is what the field keeps.
        for (auto it = runs.rbegin(); it != runs.rend(); ++it) {
            PopulateField(project, record, it->fStyle, it->fText);
            // Later articles get the same content but no further markers. A run without a range,
            // such as a heading whose cell could not be read, is filled in but not marked.
            if (it->fMarked || it->fRange.Length() <= 0) continue;
            TBTextUtils::DoKeyFinderMarkupField(project, story, it->fRange, code, it->fStyle);
            it->fMarked = true;
        }
        PopulateField(project, record, PMString("master code"), masterCode);
        PopulateField(project, record, PMString("order"), PMString::AsNumber(order));
        ++order;
        // Columns beyond the cells, and cells beyond the columns, are ignored.
        for (size_t i = 0; i < columns.size() && i < cells.size(); ++i) {
            if (columns[i].IsEmpty() || columns[i] == PMString("Code")) continue;
            if (!PopulateField(project, record, columns[i], cells[i])) continue;
            int32 start = 0;
            int32 length = 0;
            const GridAddress cell(row, table->GetTotalCols().start + static_cast<int32>(i));
            // The cell is located again here, because markers set for the runs or for earlier
            // cells may have moved its text since it was read.
            if (TBTextUtils::GetTableCellStartLength(cell, table, start, length) && length > 0)
                TBTextUtils::DoKeyFinderMarkupField(project, story, RangeData(start, start + length - 1), code,
                                                    columns[i]);
        }
        PickUpGraphics(project, record, story, code);
    }
}

void DoBrightwickPickup(const UIDRef& document, ITBProject* project)
{
    // One command sequence spans all stories, so the pickup is handled as a single step.
    TBAbortableCmdSequenceContext sequence(kSuccess);
    InterfacePtr<IStoryList> stories(document, IID_ISTORYLIST);
    if (!stories || !project) return;
    const int32 count = stories->GetUserAccessibleStoryCount();
    RangeProgressBar progress(PMString("Processing...", PMString::kDontTranslateDuringCall), 0, count);
    for (int32 i = 0; i < count; ++i) {
        InterfacePtr<ITextModel> story(stories->GetNthUserAccessibleStoryUID(i), IID_ITEXTMODEL);
        UIDList tables(document.GetDataBase());
        // A story that cannot be read ends the walk, but what was picked up before is still
        // formatted and saved below.
        if (!story || !TBTextUtils::GetStoryTables(story, tables)) break;
        for (int32 t = 0; t < tables.Length(); ++t) {
            InterfacePtr<ITableModel> table(tables.GetRef(t), IID_ITABLEMODEL);
            if (!table) break;
            // Only body rows are taken, so header and footer rows never become articles. The
            // area's far edges are exclusive: body rows starting at 1 with a count of 4 give top 1
            // and bottom 5.
            const RowRange rows = table->GetBodyRows();
            const ColRange cols = table->GetTotalCols();
            DoBrightwickPickup_SingleTable(
                table, GridArea(rows.start, cols.start, rows.start + rows.count, cols.start + cols.count), project);
        }
        progress.SetPosition(i);
    }
    project->RecreateFormattedContent(0);
    PMString message;
    // Zero means saved; for other results the message filled in by Save is shown as it is. The
    // change is announced either way, since the project in memory has changed.
    if (project->Save(0xFFFF, message, 0) != 0) {
        message.SetTranslatable(kFalse);
        CAlert::ErrorAlert(message);
    }
    InterfacePtr<ITBProjectUtils> utils(project, IID_ITBPROJECTUTILS);
    InterfacePtr<ITBProjectManager> manager(QuerySessionPreferences<ITBProjectManager>());
    if (!utils || !manager) return;
    manager->ProjectChange(project, ClassID(0x535A7));
    utils->RedrawDSVs(32);
}

}  // namespace TBTextPickups
