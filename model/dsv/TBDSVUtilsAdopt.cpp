// Options taken over from elsewhere: each is fitted to the view before it replaces the
// view's own, so that nothing names a column or field the view does not have.

#include "TBDSVUtils.h"

#include "ITBClassFactory.h"
#include "ITBCommands.h"
#include "ITBDSVAdvancedFilterOptions.h"
#include "ITBDSVCache.h"
#include "ITBDSVFieldView.h"
#include "ITBDSVFieldViewList.h"
#include "ITBDSVFilter.h"
#include "ITBDSVFilterList.h"
#include "ITBDSVGroupOptions.h"
#include "ITBDSVSortOptions.h"
#include "ITBFieldDefinitionList.h"
#include "ITBProject.h"

#include "commands/CmdUtils.h"
#include "commands/ErrorUtils.h"
#include "commands/ICommand.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"

#include <set>
#include <string>

namespace {

// The same bounds as a panel column's.
constexpr int32 kMinimumColumnWidth = 40;
// Widths from elsewhere are pulled into this range: 10 becomes 40 and 5000 becomes 2000.
constexpr int32 kMaximumColumnWidth = 2000;

// The key by which duplicates are found: "Price" and "PRICE" give the same string and count as one
// field.
std::string UpperName(const PMString& name)
{
    PMString upper(name);
    upper.ToUpper();
    return upper.GetUTF8String();
}

// A failed adopt command leaves no error code behind, so the host's next commands run.
void ProcessOrReset(ITBCommands* commands, ICommand* command)
{
    if (commands->ProcessCommand(command) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

}  // namespace

// Works on a copy of the levels, so the source stays as it was. The view's options are either
// written directly or changed through a command that carries its own set of group options.
void TBDSVUtils::Adopt(ITBDSVGroupOptions* source, int16 byCommand)
{
    InterfacePtr<ITBDSVGroupOptions> options(this, IID_ITBDSVGROUPOPTIONS);
    InterfacePtr<ITBDSVFieldViewList> columns(this, IID_ITBDSVFIELDVIEWLIST);
    if (!source || !options || !columns) return;
    K2Vector<ITBDSVGroupOptions::GroupCriteria> levels = source->GetCriteriaList();
    std::set<std::string> kept;
    // Runs from the end so that an erase moves only levels already visited. Of two levels on one
    // field the later stays: Brand, Range, BRAND becomes Range, BRAND.
    for (int32 i = levels.Length() - 1; i >= 0; --i) {
        const PMString& field = levels[i].fField;
        if (!columns->GetByName(field) || !kept.insert(UpperName(field)).second) levels.erase(levels.begin() + i);
    }
    const bool16 hideSingleEmptyGroups = source->GetHideSingleEmptyGroups();
    if (!byCommand) {
        options->SetCriteriaList(levels);
        options->SetHideSingleEmptyGroups(hideSingleEmptyGroups);
        return;
    }
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands ? commands->QueryTBDSVSetGroupOptionsCmd(options, kFalse) : nullptr);
    InterfacePtr<ITBDSVGroupOptions> wanted(command, IID_ITBDSVGROUPOPTIONS);
    if (!wanted) return;
    // Starting from the view's present options keeps whatever the two setters below do not touch.
    wanted->Clone(options);
    wanted->SetCriteriaList(levels);
    wanted->SetHideSingleEmptyGroups(hideSingleEmptyGroups);
    ProcessOrReset(commands.get(), command.get());
}

// Unlike the group options, the source list itself is edited here. Afterwards it holds the view's
// columns and no others: with columns A, B, C and a source of C, A, X, the X goes and B is added
// hidden, giving C, A, B. An empty source is refused before any of this.
void TBDSVUtils::Adopt(ITBDSVFieldViewList* source, int16 byCommand)
{
    InterfacePtr<ITBDSVFieldViewList> columns(this, IID_ITBDSVFIELDVIEWLIST);
    Utils<ITBClassFactory> factory;
    if (!source || !columns || !factory || source->Length() == 0) return;
    std::set<std::string> kept;
    for (int32 i = source->Length() - 1; i >= 0; --i) {
        const PMString& name = source->GetByIndex(i)->GetName();
        // The name is a reference taken from the entry, so it must not be read once the entry has
        // been removed.
        if (!columns->GetByName(name) || !kept.insert(UpperName(name)).second) source->RemoveAt(i);
    }
    for (int32 i = 0; i < columns->Length(); ++i) {
        const ITBDSVFieldView* own = columns->GetByIndex(i);
        if (source->GetByName(own->GetName())) continue;
        ITBDSVFieldView* column = factory->NewFieldView();
        if (!column) continue;
        // A column the source does not mention keeps the view's own settings but comes in hidden,
        // so it can still be shown later and does not appear unasked.
        column->Clone(own);
        column->SetVisible(kFalse);
        source->Append(column);
    }
    bool anyVisible = false;
    for (int32 i = 0; i < source->Length(); ++i) {
        ITBDSVFieldView* column = source->GetByIndex(i);
        if (column->GetWidth() < kMinimumColumnWidth) column->SetWidth(kMinimumColumnWidth);
        if (column->GetWidth() > kMaximumColumnWidth) column->SetWidth(kMaximumColumnWidth);
        anyVisible = anyVisible || column->GetVisibleFlag();
    }
    // A panel needs at least one column to show. This also covers a source whose entries were all
    // dropped above, as every column was then added hidden.
    if (!anyVisible && source->Length() > 0) source->GetByIndex(0)->SetVisible(kTrue);
    if (!byCommand) {
        columns->Clone(source);
        return;
    }
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands ? commands->QueryTBDSVDirtyFieldViewListCmd(::GetUIDRef(this), source)
                                            : nullptr);
    if (command) ProcessOrReset(commands.get(), command.get());
}

// A filter is taken whole or not at all: unless it validates against the project's field
// definitions, the view keeps the one it has. A view without a project has no definitions to check
// against and so adopts nothing.
void TBDSVUtils::Adopt(ITBDSVFilter* source, int16 byCommand)
{
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    InterfacePtr<ITBDSVFilter> filter(this, IID_ITBDSVFILTER);
    if (!source || !definitions || !filter) return;
    if (source->Validate(definitions) != 0) return;
    if (!byCommand) {
        filter->Clone(source);
        return;
    }
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands ? commands->QueryTBDSVApplyFilterCmd(filter, source, kTrue) : nullptr);
    if (command && CmdUtils::ProcessCommand(command.get()) != kSuccess) ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

// Taken over as they come, with no check against the view's columns or definitions.
void TBDSVUtils::Adopt(ITBDSVAdvancedFilterOptions* source, int16 byCommand)
{
    InterfacePtr<ITBDSVAdvancedFilterOptions> options(this, IID_ITBDSVADVANCEDFILTEROPTIONS);
    if (!source || !options) return;
    if (!byCommand) {
        options->Clone(source);
        return;
    }
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands ? commands->QueryTBDSVSetAdvancedFilterOptionsCmd(options, source, kFalse)
                                            : nullptr);
    if (command) ProcessOrReset(commands.get(), command.get());
}

// The stored filters are always replaced directly; the flag asking for a command has no effect
// here.
void TBDSVUtils::Adopt(ITBDSVFilterList* source, int16)
{
    InterfacePtr<ITBDSVFilterList> filters(this, IID_ITBDSVFILTERLIST);
    if (source && filters) filters->Clone(source);
}

void TBDSVUtils::Adopt(ITBDSVSortOptions* source, int16 byCommand)
{
    InterfacePtr<ITBDSVSortOptions> options(this, IID_ITBDSVSORTOPTIONS);
    InterfacePtr<ITBDSVFieldViewList> columns(this, IID_ITBDSVFIELDVIEWLIST);
    InterfacePtr<ITBProject> project(QueryProject());
    InterfacePtr<ITBFieldDefinitionList> definitions(project, IID_ITBFIELDDEFINITIONLIST);
    if (!source || !options || !columns || !definitions) return;
    // Must come before the criteria are read, because the loop below judges them by position
    // alone. It is called on the source, so the caller's object may change.
    source->ConvertNameToIndex(definitions);
    K2Vector<ITBDSVSortOptions::SortCriteria> criteria = source->GetCriteriaList();
    std::set<int32> kept;
    // With five definitions, positions 2, 7, 2 leave one criterion: the last 2 is kept, 7 is out
    // of range and the first 2 is a repeat.
    for (int32 i = criteria.Length() - 1; i >= 0; --i) {
        const int32 position = criteria[i].fIndex;
        // A position is an index into the field definitions, whether a column shows it or not.
        if (position < 0 || position >= definitions->Length() || !kept.insert(position).second)
            criteria.erase(criteria.begin() + i);
    }
    if (!byCommand) {
        options->SetCriteriaList(criteria);
        return;
    }
    Utils<ITBCommands> commands;
    InterfacePtr<ICommand> command(commands ? commands->QueryTBDSVSetSortOptionsCmd(options, kFalse) : nullptr);
    InterfacePtr<ITBDSVSortOptions> wanted(command, IID_ITBDSVSORTOPTIONS);
    if (!wanted) return;
    wanted->Clone(options);
    wanted->SetCriteriaList(criteria);
    ProcessOrReset(commands.get(), command.get());
}
