#pragma once
// The makers behind the class factory, one per kind it makes. The core is built before the
// subsystems whose classes the factory hands out, so it names none of them: each subsystem
// enters the makers of its own classes here during static initialisation, the way its
// implementations are registered (REGISTER_CLASS_MAKER in a unit of its folder), and the
// factory calls them. A kind left without a maker is a build that lacks the subsystem; the
// factory throws for it instead of answering nil.
//
// Each maker does what the factory operation of the same name promises (ITBClassFactory):
// one new object, untouched, with the arguments passed on as they are.

#include "ITBXMLClassMapper.h"

#include "base/BaseTypes.h"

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
class ITBTabularData;
class ITBTextOptions;
class ITBTextTag;
class ITBXMLNode;
class ITBXMLParser;
class PMString;
class TBNumericOptions;

struct TBClassMakers {
    // Records, fields and tabular data.
    ITBRecord* (*fNewRecord)() = nullptr;
    ITBRecordBatch* (*fNewRecordBatch)(const std::vector<ITBFieldDefinition*>& columns) = nullptr;
    ITBField* (*fNewField)() = nullptr;
    ITBField* (*fNewComplexField)() = nullptr;
    ITBTabularData* (*fNewTabularData)() = nullptr;
    // Field definitions and their options.
    ITBFieldDefinition* (*fNewFieldDefinition)() = nullptr;
    TBNumericOptions* (*fNewNumericOptions)() = nullptr;
    ITBTextOptions* (*fNewTextOptions)() = nullptr;
    // The data source view.
    ITBDSVFieldView* (*fNewFieldView)() = nullptr;
    // Product templates.
    ITBProductGroupWrapper* (*fNewTopLevelGroupWrapper)(ITBProject* project) = nullptr;
    ITBProductGroupWrapper* (*fNewGroupWrapper)(int16 wrapperFlag) = nullptr;
    ITBProductGroupWrapper* (*fNewProductWrapper)(ITBProject* project, ITBRecord* record, int16 wrapperFlag) = nullptr;
    // XML persistence: the node and the four forms of the mapper.
    ITBXMLNode* (*fNewXMLNode)() = nullptr;
    ITBXMLClassMapper* (*fNewXMLClassMapperOfParent)(ITBXMLClassMapper* parent, const PMString& name) = nullptr;
    ITBXMLClassMapper* (*fNewXMLClassMapperOfParser)(ITBXMLParser* parser, const PMString& name,
                                                     ITBXMLClassMapper::eMode mode) = nullptr;
    ITBXMLClassMapper* (*fNewXMLClassMapperOfNode)(ITBXMLNode* node, ITBXMLClassMapper::eMode mode) = nullptr;
    ITBXMLClassMapper* (*fNewXMLClassMapper)() = nullptr;
    // Text styling.
    ITBTextTag* (*fNewTextTag)() = nullptr;
    // Field markers and tagged content.
    IInvalHandler* (*fNewPlaceCountInvalHandler)() = nullptr;
    // Table building.
    ITBHTMLTable* (*fNewHTMLTable)() = nullptr;
    ITBCellFormattingOptions* (*fNewCellFormattingOptions)() = nullptr;
    // Lua.
    ITBLUAProcessor* (*fNewLUAProcessor)() = nullptr;
    ITBLUAExecutionContext* (*fNewLUAExecutionContext)(ITBProject* project, int16 flag) = nullptr;
    // Reports.
    ITBLogFile* (*fNewLogFile)(const PMString& title) = nullptr;
};

// The model plug-in's one table, filled before the host can ask the plug-in for anything.
TBClassMakers& ClassMakers();

// In a unit of the subsystem that owns the class: enters the maker (a function, or a lambda
// without captures, of the member's type) as the table's `Member`.
#define REGISTER_CLASS_MAKER(Member, ...)                                \
    [[maybe_unused]] static const bool Member##_maker_registered_ = [] { \
        ClassMakers().Member = __VA_ARGS__;                              \
        return true;                                                     \
    }();
