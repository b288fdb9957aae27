#include "TBClassFactory.h"

#include "TBComplexField.h"
#include "TBField.h"
#include "TBID.h"
#include "TBRecord.h"
#include "TBRecordBatch.h"
#include "TBTabularData.h"
#include "TBTextTag.h"
#include "TBXMLClassMapper.h"
#include "TBXMLNode.h"

// The core links none of these subsystems (the tables build on the core, and a link
// would close a cycle): their classes are reached by path.
#include "../dsv/TBDSVFieldView.h"
#include "../fields/TBFieldDefinition.h"
#include "../fields/TBNumericOptions.h"
#include "../fields/TBTextOptions.h"
#include "../lua/TBLUAExecutionContext.h"
#include "../lua/TBLUAProcessor.h"
#include "../pagination/TBGroupWrapper.h"
#include "../pagination/TBProductWrapper.h"
#include "../pagination/TBTopLevelGroupWrapper.h"
#include "../reports/TBLogFile.h"
#include "../tables/TBCellFormattingOptions.h"
#include "../tables/TBHTMLTable.h"
#include "TBRecordRow.h"
#include "TBUIImageCache.h"

#include "objectmodel/InterfaceFactory.h"

TBClassFactory::TBClassFactory(IPMUnknown* boss) : CPMUnknown<ITBClassFactory>(boss) {}

ITBRecord* TBClassFactory::NewRecord() const
{
    return new TBRecord;
}

ITBRecordBatch* TBClassFactory::NewRecordBatch(const std::vector<ITBFieldDefinition*>& columns) const
{
    return new TBRecordBatch(columns);
}

ITBField* TBClassFactory::NewField() const
{
    return new TBField;
}

ITBField* TBClassFactory::NewComplexField() const
{
    return new TBComplexField;
}

ITBFieldDefinition* TBClassFactory::NewFieldDefinition() const
{
    return new TBFieldDefinition;
}

ITBDSVFieldView* TBClassFactory::NewFieldView() const
{
    return new TBDSVFieldView;
}

ITBProductGroupWrapper* TBClassFactory::NewTopLevelGroupWrapper(ITBProject* project) const
{
    return new TBTopLevelGroupWrapper(kFalse, project);
}

ITBProductGroupWrapper* TBClassFactory::NewGroupWrapper(int16 wrapperFlag) const
{
    return new TBGroupWrapper(wrapperFlag);
}

ITBProductGroupWrapper* TBClassFactory::NewProductWrapper(ITBProject* project, ITBRecord* record,
                                                          int16 wrapperFlag) const
{
    return new TBProductWrapper(project, record, wrapperFlag);
}

ITBXMLNode* TBClassFactory::NewXMLNode() const
{
    return new TBXMLNode;
}

ITBTextTag* TBClassFactory::NewTextTag() const
{
    return new TBTextTag;
}

TBRecordRow* TBClassFactory::NewRecordRow(ITBRecord* record) const
{
    return new TBRecordRow(record);
}

TBNumericOptions* TBClassFactory::NewNumericOptions() const
{
    return new TBNumericOptions;
}

ITBTextOptions* TBClassFactory::NewTextOptions() const
{
    return new TBTextOptions;
}

ITBXMLClassMapper* TBClassFactory::NewXMLClassMapper(ITBXMLClassMapper* parent, const PMString& name) const
{
    return new TBXMLClassMapper(parent, name);
}

ITBXMLClassMapper* TBClassFactory::NewXMLClassMapper(ITBXMLParser* parser, const PMString& name,
                                                     ITBXMLClassMapper::eMode mode) const
{
    return new TBXMLClassMapper(parser, name, mode);
}

ITBXMLClassMapper* TBClassFactory::NewXMLClassMapper(ITBXMLNode* node, ITBXMLClassMapper::eMode mode) const
{
    return new TBXMLClassMapper(node, mode);
}

ITBXMLClassMapper* TBClassFactory::NewXMLClassMapper() const
{
    return new TBXMLClassMapper;
}

ITBLogFile* TBClassFactory::NewLogFile(const PMString& title) const
{
    return new TBLogFile(title);
}

ITBHTMLTable* TBClassFactory::NewHTMLTable() const
{
    return new TBHTMLTable;
}

ITBTabularData* TBClassFactory::NewTabularData() const
{
    return new TBTabularData;
}

ITBCellFormattingOptions* TBClassFactory::NewCellFormattingOptions() const
{
    return new TBCellFormattingOptions;
}

TBUIImageCache* TBClassFactory::NewImageCache() const
{
    return new TBUIImageCache(1);
}

ITBLUAProcessor* TBClassFactory::NewLUAProcessor() const
{
    return new TBLUAProcessor;
}

ITBLUAExecutionContext* TBClassFactory::NewLUAExecutionContext(ITBProject* project, int16 flag) const
{
    return new TBLUAExecutionContext(project, flag);
}

REGISTER_IMPLEMENTATION(TBClassFactory, kTBClassFactoryImpl)
