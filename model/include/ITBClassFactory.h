#pragma once
// The class factory, on the utility boss: creates the plug-ins' own objects for code that
// is not to name their concrete classes. Stateless.
//
// Every operation makes one new object and hands it out untouched: reference-counted
// objects come with a count of 0 and the caller takes the first reference; the option
// objects, log documents and Lua execution contexts are not counted and the caller deletes
// them. Pointer arguments are passed on as they are, without a reference. A failing
// allocation or constructor throws to the caller and leaves nothing behind; a kind whose
// subsystem is missing from the build throws a TBError (an internal error).

#include "ITBXMLClassMapper.h"
#include "TBID.h"

#include "base/BaseTypes.h"
#include "base/PMString.h"
#include "objectmodel/IPMUnknown.h"

#include <vector>

class IInvalHandler;
class ITBCellFormattingOptions;
class ITBDSVFieldView;
class ITBField;
class ITBFieldDefinition;
class ITBHTMLTable;
class ITBLogFile;
class ITBLUAExecutionContext;
class ITBLUAProcessor;
class ITBProductGroupWrapper;
class ITBProject;
class ITBRecord;
class ITBRecordBatch;
class ITBTableComponent;
class ITBTableController;
class ITBTabularData;
class ITBTextOptions;
class ITBTextTag;
class ITBXMLNode;
class ITBXMLParser;
class TBNumericOptions;
class TBRecordRow;
class TBUIImageCache;
class WideString;

class ITBClassFactory : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITBCLASSFACTORY;

    virtual ITBRecord* NewRecord() const = 0;
    // Records made from rows of texts, field c linked to columns[c]; the definitions stay
    // borrowed until the batch holds them. Not counted: the caller deletes the batch.
    virtual ITBRecordBatch* NewRecordBatch(const std::vector<ITBFieldDefinition*>& columns) const = 0;
    virtual ITBField* NewField() const = 0;
    // A field marked as complex.
    virtual ITBField* NewComplexField() const = 0;
    virtual ITBFieldDefinition* NewFieldDefinition() const = 0;
    virtual ITBDSVFieldView* NewFieldView() const = 0;
    // The root of a wrapper tree for `project`, with the wrapper flag 0.
    virtual ITBProductGroupWrapper* NewTopLevelGroupWrapper(ITBProject* project) const = 0;
    virtual ITBProductGroupWrapper* NewGroupWrapper(int16 wrapperFlag) const = 0;
    virtual ITBProductGroupWrapper* NewProductWrapper(ITBProject* project, ITBRecord* record,
                                                      int16 wrapperFlag) const = 0;
    virtual ITBXMLNode* NewXMLNode() const = 0;
    virtual ITBTextTag* NewTextTag() const = 0;
    virtual TBRecordRow* NewRecordRow(ITBRecord* record) const = 0;
    // Option objects: not counted, the caller deletes them.
    virtual TBNumericOptions* NewNumericOptions() const = 0;
    virtual ITBTextOptions* NewTextOptions() const = 0;
    // A mapper on the parent's child `name`, in the parent's mode.
    virtual ITBXMLClassMapper* NewXMLClassMapper(ITBXMLClassMapper* parent, const PMString& name) const = 0;
    // The root mapper of the parser's document.
    virtual ITBXMLClassMapper* NewXMLClassMapper(ITBXMLParser* parser, const PMString& name,
                                                 ITBXMLClassMapper::eMode mode) const = 0;
    virtual ITBXMLClassMapper* NewXMLClassMapper(ITBXMLNode* node, ITBXMLClassMapper::eMode mode) const = 0;
    // A mapper without a node.
    virtual ITBXMLClassMapper* NewXMLClassMapper() const = 0;
    // Not counted: the caller deletes it.
    virtual ITBLogFile* NewLogFile(const PMString& title) const = 0;
    virtual ITBHTMLTable* NewHTMLTable() const = 0;
    virtual ITBTabularData* NewTabularData() const = 0;
    virtual ITBCellFormattingOptions* NewCellFormattingOptions() const = 0;
    // A cache registered in the session's object registry for its lifetime.
    virtual TBUIImageCache* NewImageCache() const = 0;
    virtual ITBLUAProcessor* NewLUAProcessor() const = 0;
    // Not counted: the caller deletes it.
    virtual ITBLUAExecutionContext* NewLUAExecutionContext(ITBProject* project, int16 flag) const = 0;
    // The handler that keeps placed counts in the undo steps of one database; the host owns
    // it once it is attached (kTBPlaceCountInvalHandlerID).
    virtual IInvalHandler* NewPlaceCountInvalHandler() const = 0;
    // `table`'s rows replaced by one row per row of `field`'s table, built from
    // `definition`'s tabular settings and `content`: the component that draws them, with one
    // reference for the caller, or nil (the table untouched) when a piece is missing.
    virtual ITBTableComponent* QueryNewTabularComponent(ITBTableController* table, ITBProject* project,
                                                        ITBRecord* record, ITBField* field,
                                                        ITBFieldDefinition* definition, const WideString& content,
                                                        int16 flag) const = 0;
    // The same over `field`'s table made already: `data`, which the component takes a
    // reference on, so that what made it (a script) runs no second time.
    virtual ITBTableComponent* QueryNewTabularComponent(ITBTableController* table, ITBRecord* record, ITBField* field,
                                                        ITBTabularData* data) const = 0;
};
