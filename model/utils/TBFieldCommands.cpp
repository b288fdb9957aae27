#include "TBFieldCommands.h"

#include "TBEmbeddedCommandParser.h"

#include <gumbo.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

struct TableCount {
    int rows = 0;
    int columns = 0;
    bool found = false;
};

bool IsElement(const GumboNode* node, GumboTag tag)
{
    return node->type == GUMBO_NODE_ELEMENT && node->v.element.tag == tag;
}

// Header cells count at any depth below the row, data cells only as its children.
int CountHeaderCells(const GumboNode* node)
{
    if (node->type != GUMBO_NODE_ELEMENT) return 0;
    int count = 0;
    const GumboVector& children = node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        count += (IsElement(child, GUMBO_TAG_TH) ? 1 : 0) + CountHeaderCells(child);
    }
    return count;
}

int CountCells(const GumboNode* row)
{
    int count = CountHeaderCells(row);
    const GumboVector& children = row->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i)
        if (IsElement(static_cast<const GumboNode*>(children.data[i]), GUMBO_TAG_TD)) ++count;
    return count;
}

// The rows of one top-level table, leaving out those of tables nested in it.
void CountRows(const GumboNode* node, int& rows, int& columns)
{
    if (node->type != GUMBO_NODE_ELEMENT) return;
    const GumboVector& children = node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (IsElement(child, GUMBO_TAG_TABLE)) continue;
        if (IsElement(child, GUMBO_TAG_TR)) {
            ++rows;
            columns = std::max(columns, CountCells(child));
            continue;
        }
        CountRows(child, rows, columns);
    }
}

void FindTopLevelTables(const GumboNode* node, TableCount& count)
{
    if (node->type != GUMBO_NODE_ELEMENT) return;
    if (IsElement(node, GUMBO_TAG_TABLE)) {
        int rows = 0;
        CountRows(node, rows, count.columns);
        count.rows = std::max(count.rows, rows);
        count.found = true;
        return;
    }
    const GumboVector& children = node->v.element.children;
    for (unsigned int i = 0; i < children.length; ++i)
        FindTopLevelTables(static_cast<const GumboNode*>(children.data[i]), count);
}

struct GumboOutputDeleter {
    void operator()(GumboOutput* output) const { gumbo_destroy_output(&kGumboDefaultOptions, output); }
};

}  // namespace

void TBFieldCommands::GetAvailableFunctionList(StringList& names, StringList& descriptions, StringList& parameters,
                                               StringList& examples, int16 kind)
{
    TBEmbeddedCommandParser::GetAvailableFunctionList(names, descriptions, parameters, examples, kind);
}

void TBFieldCommands::ProcessCommands(ITBProject* project, ITBRecord* record, const PMString& text,
                                      PMString& result)
{
    if (!record || !TBEmbeddedCommandParser::ContainsEmbeddedFunctions(text)) {
        result = text;
        return;
    }
    TBEmbeddedCommandParser parser(project);
    PMString ignored;
    parser.ParseAndExecuteRecordOnlyCommands(project, record, text, result, &ignored);
}

bool16 TBFieldCommands::ExecuteCommands(ITBProject* project, ITBRecord* record, const PMString& text,
                                        PMString& result, PMString* error)
{
    TBEmbeddedCommandParser parser;
    return parser.ParseAndExecuteRecordOnlyCommands(project, record, text, result, error);
}

bool16 TBFieldCommands::ParseAndExecuteRecordOnlyCommands(InDesign::TextRange& range, ITBProject* project,
                                                          ITBRecord* record, const PMString& fieldName,
                                                          const PMString& text, PMString& result, PMString* error,
                                                          PMString& row)
{
    TBEmbeddedCommandParser parser;
    parser.SetFieldName(fieldName);
    parser.SetTextRange(&range);
    const bool16 succeeded = parser.ParseAndExecuteRecordOnlyCommands(project, record, text, result, error);
    row = parser.GetRowIdentifier();
    return succeeded;
}

bool16 TBFieldCommands::ParseAndExecuteRecordOnlyCommands(IGraphicsPort* port, const PMRect& bounds,
                                                          ITBProject* project, ITBRecord* record,
                                                          const PMString& fieldName, const PMString& text,
                                                          PMString& result, PMString* error)
{
    TBEmbeddedCommandParser parser(project, fieldName, port, bounds);
    return parser.ParseAndExecuteRecordOnlyCommands(project, record, text, result, error);
}

bool16 TBFieldCommands::ParseForTABLE(const WideString& html, int& columns, int& rows)
{
    const std::string utf8 = PMString(html).GetUTF8String();
    std::unique_ptr<GumboOutput, GumboOutputDeleter> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, utf8.data(), utf8.size()));
    TableCount count;
    if (output) FindTopLevelTables(output->root, count);
    if (!count.found) {
        columns = 0;
        rows = 0;
        return kFalse;
    }
    columns = count.columns;
    rows = count.rows;
    return kTrue;
}
