// TBTableAttributeUtils: a table's own record filter, kept as an XML document under the
// table's label "TBDSVFilter", so that it travels with the table into copies and templates.

#include "TBTableAttributeUtils.h"

#include "ITBClassFactory.h"
#include "ITBDSVFilter.h"
#include "ITBDebugUtils.h"
#include "ITBXMLClassMapper.h"
#include "ITBXMLNode.h"
#include "ITBXMLParser.h"
#include "TBRefCountedPtr.h"
#include "TBTableUtils.h"
#include "TBXMLHelpers.h"

#include "objectmodel/InterfacePtr.h"
#include "objectmodel/ObjectModel.h"
#include "objectmodel/Utils.h"

#include <string>

namespace {

PMString FilterName(const char* text)
{
    return PMString(text, PMString::kDontTranslateDuringCall);
}

// A null answer tells the caller only that the table has no filter; the log says why.
ITBDSVFilter* NoFilter(const char* why)
{
    Utils<ITBDebugUtils> debug;
    if (debug && debug->IsLogging()) debug->SuperLog(ITBDebugUtils::kLogError, "%s", why);
    return nullptr;
}

}  // namespace

ErrorCode TBTableAttributeUtils::SetTableFilter(ITableModel* table, const ITBDSVFilter* filter)
{
    InterfacePtr<ITBXMLParser> parser = NewParser();
    Utils<ITBClassFactory> factory;
    if (!table || !parser || !factory) return kFailure;
    ITBXMLNode* root = parser->GetRootNode();
    ITBXMLNode* script = root ? root->GetUniqueChildNode(FilterName("tbscript"), kTrue) : nullptr;
    if (!script) return kFailure;
    if (filter && filter->IsFiltered()) {
        ITBXMLNode* node = script->GetUniqueChildNode(FilterName("filter"), kTrue);
        TBRefCountedPtr<ITBXMLClassMapper> mapper(factory->NewXMLClassMapper(node, ITBXMLClassMapper::eWrite), kTrue);
        if (!mapper) return kFailure;
        // Writing leaves the filter as it is.
        const_cast<ITBDSVFilter*>(filter)->ReadWriteXML(mapper.get());
    }
    const PMString text = XMLDocumentText(parser.get());
    if (text.IsEmpty()) return kFailure;
    return TBTableUtils::SetTableScriptLabel(table, text, kTableFilterScriptLabelKey);
}

ITBDSVFilter* TBTableAttributeUtils::QueryTableFilter(ITableModel* table)
{
    const PMString label = table ? TBTableUtils::GetTableScriptLabel(table, kTableFilterScriptLabelKey) : PMString();
    if (label.IsEmpty()) return nullptr;
    const std::string utf8 = label.GetUTF8String();
    if (utf8.empty()) return NoFilter("utf8.get() == nil");
    InterfacePtr<ITBXMLParser> parser = NewParser();
    if (!parser) return NoFilter("xmlParser == nil");
    if (!parser->ParseBuffer(reinterpret_cast<const uchar*>(utf8.data()), static_cast<int32>(utf8.size()))) {
        Utils<ITBDebugUtils> debug;
        if (debug && debug->IsLogging()) {
            PMString reason;
            parser->GetErrorString(reason);
            debug->SuperLog(ITBDebugUtils::kLogError, "Unable to parse table XML - error \"%s\" for XML \"%s\"\r\n",
                            reason.GetUTF8String().c_str(), utf8.c_str());
        }
        return nullptr;
    }
    ITBXMLNode* root = parser->GetRootNode();
    if (!root) return NoFilter("rootNode == nil");
    ITBXMLNode* script = root->GetUniqueChildNode(FilterName("tbscript"), kFalse);
    if (!script) return NoFilter("tbscriptNode == nil");
    ITBXMLNode* node = script->GetUniqueChildNode(FilterName("filter"), kFalse);
    if (!node) return NoFilter("dsvFilterNode == nil");
    InterfacePtr<ITBDSVFilter> filter(static_cast<ITBDSVFilter*>(CreateObject(kTBTablePopulationDataBoss, IID_ITBDSVFILTER)));
    Utils<ITBClassFactory> factory;
    if (!filter || !factory) return NoFilter("tbTableFilter == nil");
    TBRefCountedPtr<ITBXMLClassMapper> mapper(factory->NewXMLClassMapper(node, ITBXMLClassMapper::eRead), kTrue);
    if (!mapper) return NoFilter("tbTableFilter == nil");
    filter->ReadWriteXML(mapper.get());
    return filter.forget();
}
