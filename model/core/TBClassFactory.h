/*
 * Declares how callers get new model objects from the utility boss, so that they need only the
 * interfaces and not the classes behind them. Every operation is const and the class adds no data
 * of its own, so no call depends on an earlier one. For most kinds the table in TBClassMakers.h
 * has a maker with the same parameters, which has to be registered before the operation is called.
 * The results go back as raw pointers.
 */
#pragma once
// ITBClassFactory on the utility boss. Stateless: each operation is one allocation, by the
// maker its subsystem registered (TBClassMakers.h).

#include "ITBClassFactory.h"
#include "objectmodel/CPMUnknown.h"

class TBClassFactory : public CPMUnknown<ITBClassFactory> {
public:
    explicit TBClassFactory(IPMUnknown* boss);

    ITBRecord* NewRecord() const override;
    ITBRecordBatch* NewRecordBatch(const std::vector<ITBFieldDefinition*>& columns) const override;
    ITBField* NewField() const override;
    ITBField* NewComplexField() const override;
    ITBFieldDefinition* NewFieldDefinition() const override;
    ITBDSVFieldView* NewFieldView() const override;
    ITBProductGroupWrapper* NewTopLevelGroupWrapper(ITBProject* project) const override;
    ITBProductGroupWrapper* NewGroupWrapper(int16 wrapperFlag) const override;
    ITBProductGroupWrapper* NewProductWrapper(ITBProject* project, ITBRecord* record, int16 wrapperFlag) const override;
    ITBXMLNode* NewXMLNode() const override;
    ITBTextTag* NewTextTag() const override;
    // The maker table has no entry for this kind, nor for the image cache or the two tabular
    // component forms below, so these four are not changed by registering a maker.
    TBRecordRow* NewRecordRow(ITBRecord* record) const override;
    TBNumericOptions* NewNumericOptions() const override;
    ITBTextOptions* NewTextOptions() const override;
    // The four overloads match four separate members of the maker table (of a parent, of a parser,
    // of a node, and plain), because function pointer members cannot share one name.
    ITBXMLClassMapper* NewXMLClassMapper(ITBXMLClassMapper* parent, const PMString& name) const override;
    ITBXMLClassMapper* NewXMLClassMapper(ITBXMLParser* parser, const PMString& name,
                                         ITBXMLClassMapper::eMode mode) const override;
    ITBXMLClassMapper* NewXMLClassMapper(ITBXMLNode* node, ITBXMLClassMapper::eMode mode) const override;
    ITBXMLClassMapper* NewXMLClassMapper() const override;
    ITBLogFile* NewLogFile(const PMString& title) const override;
    ITBHTMLTable* NewHTMLTable() const override;
    ITBTabularData* NewTabularData() const override;
    ITBCellFormattingOptions* NewCellFormattingOptions() const override;
    TBUIImageCache* NewImageCache() const override;
    ITBLUAProcessor* NewLUAProcessor() const override;
    ITBLUAExecutionContext* NewLUAExecutionContext(ITBProject* project, int16 flag) const override;
    IInvalHandler* NewPlaceCountInvalHandler() const override;
    ITBTableComponent* QueryNewTabularComponent(ITBTableController* table, ITBProject* project, ITBRecord* record,
                                                ITBField* field, ITBFieldDefinition* definition,
                                                const WideString& content, int16 flag) const override;
    ITBTableComponent* QueryNewTabularComponent(ITBTableController* table, ITBRecord* record, ITBField* field,
                                                ITBTabularData* data) const override;
};
