#include "TBDocCommandInterceptor.h"

#include "ITBPasteWarning.h"
#include "ITBRuleSetFacade.h"
#include "TBID.h"
#include "commands/CommandProcessor.h"
#include "commands/ICommand.h"
#include "database/DBUtils.h"
#include "database/IDataBase.h"
#include "objectmodel/Boss.h"
#include "objectmodel/IUIDData.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/InterfacePtr.h"
#include "objectmodel/Utils.h"
#include "session/IObserver.h"
#include "session/ISession.h"
#include "session/ISubject.h"
#include "tables/TablesIDs.h"
#include "text/TextIDs.h"

REGISTER_IMPLEMENTATION(TBDocCommandInterceptor, kTBCommandInterceptorImpl)

namespace {

// Host command classes the interceptor reacts to.
constexpr ClassID kPasteCmdClass{0x212};
constexpr ClassID kInsertRowsCmdClass{0xB618};
constexpr ClassID kInsertColumnsCmdClass{0xB619};
constexpr ClassID kSplitCellCmdClass{0xB628};
constexpr ClassID kMergeCellsCmdClass{0xB642};
constexpr ClassID kTableCmdB670Class{0xB670};
constexpr ClassID kTableToTextCmdClass{0xB6A5};
constexpr ClassID kStoryCopyCmdClass{0xBF57};

bool DeletesCells(ClassID cls)
{
    return cls == kDeleteRowsCmdBoss || cls == kDeleteColsCmdBoss || cls == kDeleteTableCmdBoss;
}

bool IsTableCommand(ClassID cls)
{
    return cls == kInsertRowsCmdClass || cls == kInsertColumnsCmdClass || cls == kSplitCellCmdClass ||
           cls == kMergeCellsCmdClass || cls == kTableCmdB670Class || cls == kTableToTextCmdClass || DeletesCells(cls);
}

// What the table model observer hears before the command changes the table; invalid for
// commands it need not hear of.
MessageID AnnouncementOf(ClassID cls)
{
    if (cls == kMergeCellsCmdClass) return kTBBeforeMergeCellsMessage;
    if (cls == kTableCmdB670Class) return kTBBeforeTableCommandMessage;
    if (cls == kTableToTextCmdClass) return kTBBeforeTableToTextMessage;
    // The host takes the cells' text out of the story without a text command, so no text
    // hook sees the placed fields go.
    if (DeletesCells(cls)) return kTBBeforeDeleteCellsMessage;
    return MessageID();
}

}  // namespace

TBDocCommandInterceptor::TBDocCommandInterceptor(IPMUnknown* boss) : CPMUnknown<ICommandInterceptor>(boss) {}

ICommandInterceptor::InterceptResult TBDocCommandInterceptor::InterceptProcessCommand(ICommand* command)
{
    if (!command) return kCmdNotHandled;
    const ClassID cls = ::GetClass(command);
    if (cls == kPasteCmdClass) QueuePasteWarning();
    if (IsTableCommand(cls)) PrepareTable(command, cls);
    if (cls == kStoryCopyCmdClass) CopyRuleSetData(command);
    return kCmdNotHandled;
}

ICommandInterceptor::InterceptResult TBDocCommandInterceptor::InterceptScheduleCommand(ICommand*)
{
    return kCmdNotHandled;
}

ICommandInterceptor::InterceptResult TBDocCommandInterceptor::InterceptExecuteDynamic(ICommand* command)
{
    return InterceptProcessCommand(command);
}

void TBDocCommandInterceptor::InstallSelf()
{
    if (GetExecutionContextSession()) CommandProcessor::Get().InstallInterceptor(this);
}

void TBDocCommandInterceptor::DeinstallSelf()
{
    CommandProcessor::Get().RemoveInterceptor(this);
}

ICommandInterceptor::InterceptResult TBDocCommandInterceptor::InterceptExecuteImmediate(ICommand* command)
{
    return InterceptProcessCommand(command);
}

ICommandInterceptor::InterceptResult TBDocCommandInterceptor::InterceptUndoDynamic(ICommand*)
{
    return kCmdNotHandled;
}

ICommandInterceptor::InterceptResult TBDocCommandInterceptor::InterceptRedoDynamic(ICommand*)
{
    return kCmdNotHandled;
}

ICommandInterceptor::InterceptResult TBDocCommandInterceptor::InterceptUndoImmediate(ICommand*)
{
    return kCmdNotHandled;
}

ICommandInterceptor::InterceptResult TBDocCommandInterceptor::InterceptRedoImmediate(ICommand*)
{
    return kCmdNotHandled;
}

void TBDocCommandInterceptor::QueuePasteWarning()
{
    Utils<ITBPasteWarning> warning;
    if (warning) warning->QueueAfterPaste();
}

void TBDocCommandInterceptor::PrepareTable(ICommand* command, ClassID commandClass)
{
    const UIDList& items = command->GetItemListReference();
    IDataBase* db = items.GetDataBase();
    if (items.Length() != 1 || !DBUtils::IsValidDataBase(db) || !db->IsValidUID(items[0])) return;
    InterfacePtr<ISubject> table(items.GetRef(0), IID_ISUBJECT);
    InterfacePtr<IObserver> observer(table, IID_ITBTABLEMODELOBSERVER);
    if (!table || !observer) return;
    if (!table->IsAttached(observer, IID_ITABLEMODEL, IID_ITBTABLEMODELOBSERVER)) observer->AutoAttach();
    const MessageID announcement = AnnouncementOf(commandClass);
    if (announcement.IsValid()) table->Change(announcement, IID_ITABLEMODEL, command);
}

void TBDocCommandInterceptor::CopyRuleSetData(ICommand* command)
{
    const UIDList& items = command->GetItemListReference();
    IDataBase* db = items.GetDataBase();
    if (items.IsEmpty() || !db || db->GetClass(items[0]) != kTextStoryBoss) return;
    InterfacePtr<IUIDData> sourceData(command, IID_IUIDDATA);
    if (!sourceData) return;
    const UIDRef target = items.GetRef(0);
    InterfacePtr<ITBRuleSetFacade> source(sourceData->Get(), IID_ITBRULESETFACADE);
    InterfacePtr<ITBRuleSetFacade> copy(target, IID_ITBRULESETFACADE);
    if (!source || !copy) return;
    if (!(source->GetAppliedRuleSet() == copy->GetAppliedRuleSet())) source->ScheduleCopyStoryData(target);
}
