#include "TableSectionsDemo.h"

#include "ITBTableAttributeUtils.h"
#include "ITBTableUtils.h"
#include "TBTableColumnOptions.h"
#include "TableOptionsDemo.h"

#include "commands/CmdUtils.h"
#include "commands/ICommand.h"
#include "commands/ICommandHistory.h"
#include "commands/ICommandSequence.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/ISession.h"
#include "tables/ITableModel.h"
#include "tables/TableCommandUtils.h"
#include "testing/DocumentDumper.h"

#include <ostream>
#include <string>

bool ShowTableSections(const UIDRef& document, const UIDRef& table, std::ostream& out)
{
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    InterfacePtr<ICommandHistory> history(GetExecutionContextSession(), IID_ICOMMANDHISTORY);
    Utils<ITBTableAttributeUtils> attributes;
    Utils<ITBTableUtils> tables;
    if (!model || !history || !attributes || !tables) {
        out << "The placed sizes table could not be given sections.\n";
        return false;
    }
    const std::string before = DocumentDumper::Dump(document);
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    sequence->SetName(PMString("Sizes Table Sections", PMString::kDontTranslateDuringCall));
    InterfacePtr<ICommand> header(TableCommandUtils::CreateSetTableSectionsCmd(table, 1, model->GetFooterRows().count));
    bool done = header && CmdUtils::ProcessCommand(header) == kSuccess;
    done = done && tables->SetBodyRowCount(model, 5) == kSuccess;
    done = done && attributes->SetAlignOption(model, 1, TBTableColumnOptions::eColumnBlockAlign) == kSuccess;
    done = done && tables->ApplyBlockAlign(model) == kSuccess;
    CmdUtils::EndCommandSequence(sequence);
    out << "The sizes table with a header row and " << model->GetBodyRows().count
        << " body rows copied from its own, Price block-aligned:\n"
        << TableDump(document, table);
    history->Undo(document);
    const bool undone = DocumentDumper::Dump(document) == before;
    out << "Undone: the document's dump is as before: " << (undone ? "yes" : "NO") << "\n\n";
    return done && undone;
}
