/*
 * Creates the model's objects for callers that know only their interfaces. Most methods look up a
 * function pointer in the table returned by ClassMakers, check it through RegisteredMaker and call
 * it with their own arguments. The table has to be filled before the matching method is called, or
 * that method throws a TBError. Record rows, image caches and tabular components don't use the
 * table and are made directly from their classes. The factory has no state of its own and keeps no
 * pointer to what it returns.
 */
#include "TBClassFactory.h"

#include "TBClassMakers.h"
#include "TBError.h"
#include "TBID.h"
#include "TBRecordRow.h"
#include "TBTableComponent_Tabular.h"
#include "TBUIImageCache.h"

#include "objectmodel/InterfaceFactory.h"

namespace {

// A kind without a maker is a fault of the build (the subsystem that owns the class is not
// in it), never of the caller's data: an internal error naming the factory's line.
template <class Maker>
Maker RegisteredMaker(Maker maker, int32 line)
{
    // The line comes in as an argument because __LINE__ written here would be the same for every
    // kind; taken at the call, it tells which method lacked its maker.
    if (!maker) throw TBError(__FILE__, line);
    return maker;
}

}  // namespace

// The table is built on the first call, so code that runs during static initialisation in another
// source file can enter its makers whatever the order of initialisation. All callers get the same
// table by reference, and what they write to it is seen by every factory object.
TBClassMakers& ClassMakers()
{
    static TBClassMakers makers;
    return makers;
}

TBClassFactory::TBClassFactory(IPMUnknown* boss) : CPMUnknown<ITBClassFactory>(boss) {}

ITBRecord* TBClassFactory::NewRecord() const
{
    // RegisteredMaker only returns the checked pointer; the second pair of parentheses calls it. A
    // null maker therefore throws before any call is made, and the methods below follow the same
    // pattern.
    return RegisteredMaker(ClassMakers().fNewRecord, __LINE__)();
}

ITBRecordBatch* TBClassFactory::NewRecordBatch(const std::vector<ITBFieldDefinition*>& columns) const
{
    return RegisteredMaker(ClassMakers().fNewRecordBatch, __LINE__)(columns);
}

ITBField* TBClassFactory::NewField() const
{
    return RegisteredMaker(ClassMakers().fNewField, __LINE__)();
}

ITBField* TBClassFactory::NewComplexField() const
{
    return RegisteredMaker(ClassMakers().fNewComplexField, __LINE__)();
}

ITBFieldDefinition* TBClassFactory::NewFieldDefinition() const
{
    return RegisteredMaker(ClassMakers().fNewFieldDefinition, __LINE__)();
}

ITBDSVFieldView* TBClassFactory::NewFieldView() const
{
    return RegisteredMaker(ClassMakers().fNewFieldView, __LINE__)();
}

ITBProductGroupWrapper* TBClassFactory::NewTopLevelGroupWrapper(ITBProject* project) const
{
    return RegisteredMaker(ClassMakers().fNewTopLevelGroupWrapper, __LINE__)(project);
}

// Takes no project, unlike the top-level and product wrappers, and has a maker of its own, so
// registering one kind of wrapper does not provide the others.
ITBProductGroupWrapper* TBClassFactory::NewGroupWrapper(int16 wrapperFlag) const
{
    return RegisteredMaker(ClassMakers().fNewGroupWrapper, __LINE__)(wrapperFlag);
}

ITBProductGroupWrapper* TBClassFactory::NewProductWrapper(ITBProject* project, ITBRecord* record,
                                                          int16 wrapperFlag) const
{
    return RegisteredMaker(ClassMakers().fNewProductWrapper, __LINE__)(project, record, wrapperFlag);
}

ITBXMLNode* TBClassFactory::NewXMLNode() const
{
    return RegisteredMaker(ClassMakers().fNewXMLNode, __LINE__)();
}

ITBTextTag* TBClassFactory::NewTextTag() const
{
    return RegisteredMaker(ClassMakers().fNewTextTag, __LINE__)();
}

// The panel rows and the image cache are compiled into both plug-ins, below the core.
TBRecordRow* TBClassFactory::NewRecordRow(ITBRecord* record) const
{
    // Needs no registered maker, so it works even while the table is still empty. Each call
    // allocates a new row.
    return new TBRecordRow(record);
}

TBNumericOptions* TBClassFactory::NewNumericOptions() const
{
    return RegisteredMaker(ClassMakers().fNewNumericOptions, __LINE__)();
}

ITBTextOptions* TBClassFactory::NewTextOptions() const
{
    return RegisteredMaker(ClassMakers().fNewTextOptions, __LINE__)();
}

// The four overloads of this name lead to four separate makers. One may be registered while
// another still throws, so a new overload needs its own field in TBClassMakers and its own
// registration.
ITBXMLClassMapper* TBClassFactory::NewXMLClassMapper(ITBXMLClassMapper* parent, const PMString& name) const
{
    return RegisteredMaker(ClassMakers().fNewXMLClassMapperOfParent, __LINE__)(parent, name);
}

ITBXMLClassMapper* TBClassFactory::NewXMLClassMapper(ITBXMLParser* parser, const PMString& name,
                                                     ITBXMLClassMapper::eMode mode) const
{
    return RegisteredMaker(ClassMakers().fNewXMLClassMapperOfParser, __LINE__)(parser, name, mode);
}

ITBXMLClassMapper* TBClassFactory::NewXMLClassMapper(ITBXMLNode* node, ITBXMLClassMapper::eMode mode) const
{
    return RegisteredMaker(ClassMakers().fNewXMLClassMapperOfNode, __LINE__)(node, mode);
}

ITBXMLClassMapper* TBClassFactory::NewXMLClassMapper() const
{
    return RegisteredMaker(ClassMakers().fNewXMLClassMapper, __LINE__)();
}

ITBLogFile* TBClassFactory::NewLogFile(const PMString& title) const
{
    return RegisteredMaker(ClassMakers().fNewLogFile, __LINE__)(title);
}

ITBHTMLTable* TBClassFactory::NewHTMLTable() const
{
    return RegisteredMaker(ClassMakers().fNewHTMLTable, __LINE__)();
}

ITBTabularData* TBClassFactory::NewTabularData() const
{
    return RegisteredMaker(ClassMakers().fNewTabularData, __LINE__)();
}

ITBCellFormattingOptions* TBClassFactory::NewCellFormattingOptions() const
{
    return RegisteredMaker(ClassMakers().fNewCellFormattingOptions, __LINE__)();
}

// Every call makes a separate cache; nothing is shared between callers through the factory.
TBUIImageCache* TBClassFactory::NewImageCache() const
{
    return new TBUIImageCache(1);
}

ITBLUAProcessor* TBClassFactory::NewLUAProcessor() const
{
    return RegisteredMaker(ClassMakers().fNewLUAProcessor, __LINE__)();
}

ITBLUAExecutionContext* TBClassFactory::NewLUAExecutionContext(ITBProject* project, int16 flag) const
{
    return RegisteredMaker(ClassMakers().fNewLUAExecutionContext, __LINE__)(project, flag);
}

IInvalHandler* TBClassFactory::NewPlaceCountInvalHandler() const
{
    return RegisteredMaker(ClassMakers().fNewPlaceCountInvalHandler, __LINE__)();
}

// The tabular component's class does the creating here and decides what is returned, so no missing
// maker is reported from this method.
ITBTableComponent* TBClassFactory::QueryNewTabularComponent(ITBTableController* table, ITBProject* project,
                                                            ITBRecord* record, ITBField* field,
                                                            ITBFieldDefinition* definition, const WideString& content,
                                                            int16 flag) const
{
    return TBTableComponent_Tabular::QueryNewComponent(table, project, record, field, definition, content, flag);
}

// This overload starts from tabular data the caller already holds, and so takes no project,
// definition, content or flag.
ITBTableComponent* TBClassFactory::QueryNewTabularComponent(ITBTableController* table, ITBRecord* record,
                                                            ITBField* field, ITBTabularData* data) const
{
    return TBTableComponent_Tabular::QueryNewComponent(table, record, field, data);
}

REGISTER_IMPLEMENTATION(TBClassFactory, kTBClassFactoryImpl)
