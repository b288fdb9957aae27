/*
 * Parses XML from memory, evaluates XPath against it and applies XSLT stylesheets to it, for
 * callers of ITBXPathUtils. ParseDocument gives out a handle that the other calls take and
 * ReleaseDocument ends; nodes from EvaluateNodes share the document and may outlive the handle.
 * Document and stylesheet text both go through ParseXMLModuleBytes, which caps the size and
 * refuses document types. A stylesheet run is held by the libraries' own step counters and by a
 * byte count kept in swapped allocation functions, which stops the run by exhausting those same
 * counters.
 */
#include "TBXMLModule.h"

#include "TBXMLLibrary.h"

#include "ITBXPathUtils.h"
#include "TBXMLModuleID.h"
#include "TTBRefCountedObject.h"

#include "objectmodel/CPMUnknown.h"
#include "objectmodel/InterfaceFactory.h"
#include "objectmodel/ObjectModelIDs.h"
#include "objectmodel/Resources.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlmemory.h>
#include <libxml/xpath.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <malloc.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace {

// Returns the list head by reference so that it can be changed through the call. The
// function-local static starts as null, so it is ready whichever static initialiser asks first.
InterfaceFactory*& XMLModuleFactoryList()
{
    static InterfaceFactory* head = nullptr;
    return head;
}

// Works out to 67,108,864 bytes. It bounds the text of a document, the text of a stylesheet and
// the text a stylesheet produces.
constexpr int32 kMostXMLBytes = 64 * 1024 * 1024;

// Gives a reference to the one process-wide object, which SetXMLModuleLimits overwrites in place.
// The first value works out to 4 times 67,108,864, or 268,435,456 bytes.
TBXMLModuleLimits& Limits()
{
    // A document held in memory takes several times its text, so a run may hold four times
    // what an input may be; the output's text is held to the inputs' cap once it is written.
    static TBXMLModuleLimits limits{4 * static_cast<size_t>(kMostXMLBytes), 10'000'000, 100'000'000};
    return limits;
}

PMString XMLModuleText(std::string_view utf8)
{
    PMString text;
    text.SetUTF8String(utf8);
    text.SetTranslatable(kFalse);
    return text;
}

// Lives on the stack of ParseXMLModuleBytes and is reached from the parser's callback through the
// parser's _private pointer.
struct XMLParseState {
    bool fDocumentTypeSeen = false;
};

// A document type declaration is where entities and outside files come in: the parse stops.
void RefuseDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    // The parser passes itself as the callback's context, because its user data is left at the
    // default.
    auto* parser = static_cast<xmlParserCtxtPtr>(context);
    static_cast<XMLParseState*>(parser->_private)->fDocumentTypeSeen = true;
    xmlStopParser(parser);
}

// Parses `length` bytes with nothing fetched; nil with `error` set.
xmlDocPtr ParseXMLModuleBytes(const char* utf8, int32 length, const char* name, PMString& error)
{
    // Exactly 64 MiB is accepted. A length of zero also passes, and ends below as a parse that
    // gave no document.
    if (length < 0 || length > kMostXMLBytes) {
        error = XMLModuleText("the XML is larger than the module reads");
        return nullptr;
    }
    xmlParserCtxtPtr parser = xmlNewParserCtxt();
    if (!parser) {
        const std::string& missing = TBXMLLibrary::Missing();
        error = XMLModuleText(missing.empty() ? "out of memory" : missing);
        return nullptr;
    }
    // The state must be in place before the read starts, since the callback writes to it during
    // the parse, and it outlives the parser, which is freed before the function returns.
    XMLParseState state;
    parser->_private = &state;
    parser->sax->internalSubset = &RefuseDocumentType;
    xmlDocPtr document = xmlCtxtReadMemory(parser, utf8 ? utf8 : "", length, name, "UTF-8",
                                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // A parse that was stopped can still hand back a partial tree, so the document is dropped on
    // the flag as well as on text that is not well formed.
    if (document && (state.fDocumentTypeSeen || !parser->wellFormed)) {
        xmlFreeDoc(document);
        document = nullptr;
    }
    if (!document) {
        if (state.fDocumentTypeSeen) {
            error = XMLModuleText("document type declarations are not accepted");
        } else {
            const xmlError* last = xmlCtxtGetLastError(parser);
            std::string message = last && last->message ? last->message : "the text is not XML";
            while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
            if (last) message += " (line " + std::to_string(last->line) + ")";
            error = XMLModuleText(message);
        }
    }
    xmlFreeParserCtxt(parser);
    return document;
}

// The libraries' global state goes when the module is unloaded, as the run ends, so that
// nothing they allocated is left behind unreachable; where no call loaded them, nothing is done.
struct XMLLibrariesRelease {
    ~XMLLibrariesRelease()
    {
        // libxslt is built on libxml2, so its globals go first, while libxml2 is still in working
        // order.
        xsltCleanupGlobals();
        xmlCleanupParser();
    }
} gXMLLibrariesRelease;

struct SecurityPrefsRelease {
    void operator()(xsltSecurityPrefs* prefs) const
    {
        // The default is cleared before the preferences are freed, so libxslt is not left with a
        // pointer to released memory.
        xsltSetDefaultSecurityPrefs(nullptr);
        xsltFreeSecurityPrefs(prefs);
    }
};

// Stylesheets read and write no file, and reach no network.
xsltSecurityPrefsPtr XMLModuleSecurity()
{
    // Built on the first stylesheet run and shared by all later ones. The pointer returned stays
    // owned here, and callers must not free it.
    static const std::unique_ptr<xsltSecurityPrefs, SecurityPrefsRelease> prefs([] {
        xsltSecurityPrefsPtr made = xsltNewSecurityPrefs();
        for (const xsltSecurityOption option :
             {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY, XSLT_SECPREF_READ_NETWORK,
              XSLT_SECPREF_WRITE_NETWORK})
            xsltSetSecurityPrefs(made, option, xsltSecurityForbid);
        // xsl:import and xsl:include are checked against the default preferences.
        xsltSetDefaultSecurityPrefs(made);
        return made;
    }());
    return prefs.get();
}

// What one stylesheet run may still hold. libxml2 allocates through replaceable functions
// only; they are swapped for counting ones while the run lasts, and count on the running
// thread alone. A run past its bytes is not refused memory (libxml2 does not survive every
// failed allocation): it is made to stop at its next instruction or XPath step instead.
struct StylesheetBudget {
    // The net change since the run began. It is signed because the run may free blocks allocated
    // before it, which can take the count below zero.
    long long fHeld = 0;
    long long fMostHeld = 0;
    // Borrowed from ApplyStylesheet, and null when no context could be made.
    xsltTransformContextPtr fContext = nullptr;
    // Stays set once the limit is passed, even if memory is freed afterwards, so the run is still
    // reported as overspent.
    bool fOverspent = false;
};

// The swapped functions serve the whole process, but this pointer is set only on the thread doing
// the run. On other threads it is null, and their allocations pass through uncounted.
thread_local StylesheetBudget* gBudget = nullptr;

// A limit of zero would mean no limit, hence the floor of 1. A count of 0 becomes count 1 and
// limit 1; a count of 5000 becomes 5000 and 5000. Either way the next check finds the limit
// reached.
void StopRun(xsltTransformContextPtr context)
{
    if (!context) return;
    // Both checks count up to their limit and stop there: one step is all that is left.
    context->opLimit = std::max(context->opCount, 1UL);
    context->opCount = context->opLimit;
    if (xmlXPathContextPtr xpath = context->xpathCtxt) {
        xpath->opLimit = 1;
        xpath->opCount = 1;
    }
}

// Adds a block with sign 1 and removes it with -1. The usable size may exceed the size asked for,
// but it is the same at both ends, so the two cancel. With a limit of 268,435,456 and 268,435,400
// held, a block of 72 bytes brings 268,435,472 and stops the run; reaching the limit exactly does
// not.
void Held(void* block, long long sign)
{
    StylesheetBudget* budget = gBudget;
    if (!block || !budget) return;
    budget->fHeld += sign * static_cast<long long>(malloc_usable_size(block));
    if (budget->fHeld <= budget->fMostHeld || budget->fOverspent) return;
    budget->fOverspent = true;
    StopRun(budget->fContext);
}

void* CountedMalloc(size_t size)
{
    void* block = std::malloc(size);
    Held(block, 1);
    return block;
}

// The old size is read first, because the old pointer is no longer usable once the block has
// moved. Growing from 104 to 168 usable bytes adds 64. If the reallocation fails, the old block is
// still held and the count stays as it was.
void* CountedRealloc(void* block, size_t size)
{
    const long long before = block && gBudget ? static_cast<long long>(malloc_usable_size(block)) : 0;
    void* moved = std::realloc(block, size);
    if (moved && gBudget) {
        gBudget->fHeld -= before;
        Held(moved, 1);
    }
    return moved;
}

// Counted before the release, since the size can only be asked of a live block. Null passes
// through both calls harmlessly.
void CountedFree(void* block)
{
    Held(block, -1);
    std::free(block);
}

// Allocates through CountedMalloc so that the copy is counted like any other block. The text must
// not be null.
char* CountedStrdup(const char* text)
{
    const size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(CountedMalloc(size));
    if (copy) std::memcpy(copy, text, size);
    return copy;
}

// The counting functions for the length of a run, when libxml2 allocates with the C
// library's (anything else could not be counted block by block); the run's thread counts.
class CountedAllocations {
public:
    explicit CountedAllocations(StylesheetBudget& budget)
    {
        xmlGcMemGet(&fFree, &fMalloc, &fMallocAtomic, &fRealloc, &fStrdup);
        // Blocks made before the swap may be freed during the run, and the run's blocks after it,
        // so both sets of functions must share one heap. If they do not, nothing is swapped and
        // the step counters alone hold the run.
        fCounting = fFree == &std::free && fMalloc == &std::malloc && fMallocAtomic == &std::malloc &&
                    fRealloc == &std::realloc;
        if (!fCounting) return;
        xmlGcMemSetup(&CountedFree, &CountedMalloc, &CountedMalloc, &CountedRealloc, &CountedStrdup);
        gBudget = &budget;
    }
    ~CountedAllocations()
    {
        if (!fCounting) return;
        // The budget is a local of the caller, so the thread's pointer to it is cleared here,
        // before that local goes out of scope.
        gBudget = nullptr;
        xmlGcMemSetup(fFree, fMalloc, fMallocAtomic, fRealloc, fStrdup);
    }
    // A copy would put the saved functions back a second time, so copying is ruled out.
    CountedAllocations(const CountedAllocations&) = delete;
    CountedAllocations& operator=(const CountedAllocations&) = delete;

private:
    xmlFreeFunc fFree = nullptr;
    xmlMallocFunc fMalloc = nullptr;
    xmlMallocFunc fMallocAtomic = nullptr;
    xmlReallocFunc fRealloc = nullptr;
    xmlStrdupFunc fStrdup = nullptr;
    bool fCounting = false;
};

// The run's messages go where libxslt's go, until a limit stops it: the unwinding after
// that says the same once per open instruction.
void StylesheetMessage(void* context, const char* format, ...)
{
    // The context is the budget that ApplyStylesheet registers together with this handler.
    const auto* budget = static_cast<const StylesheetBudget*>(context);
    if (budget && budget->fOverspent) return;
    if (budget && budget->fContext && budget->fContext->opLimit != 0 &&
        budget->fContext->opCount >= budget->fContext->opLimit)
        return;
    // A longer message is cut to 1023 characters and its terminator.
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    TBXMLLibrary::GenericError(text);
}

// What ParseDocument hands out: the document, shared with the nodes taken from it, so that a
// node a caller keeps stays readable after the caller released the document.
struct ParsedDocument {
    std::shared_ptr<xmlDoc> fDocument;
};

// A null handle gives a null document, which callers report as "no document".
xmlDocPtr DocumentOf(void* document)
{
    auto* parsed = static_cast<ParsedDocument*>(document);
    return parsed ? parsed->fDocument.get() : nullptr;
}

// Takes over the string and frees it after copying. Null becomes an empty string.
std::string StringOf(xmlChar* text)
{
    std::string copy = text ? reinterpret_cast<const char*>(text) : "";
    TBXMLLibrary::Free(text);
    return copy;
}

// libxml2's own words for what was wrong with an expression, kept instead of printed.
void KeepXPathMessage(void* data, const xmlError* error)
{
    // Only the first message is kept; later ones in the same evaluation find the string filled and
    // are ignored. The text is copied because the error belongs to libxml2.
    auto* message = static_cast<std::string*>(data);
    if (!error || !error->message || !message->empty()) return;
    *message = error->message;
    while (!message->empty() && (message->back() == '\n' || message->back() == ' ')) message->pop_back();
}

// Evaluates `path` with `node` as its context (nil: the document); nil with `error` set
// when it cannot be evaluated. The caller frees the result.
xmlXPathObjectPtr EvaluateAt(xmlDocPtr document, xmlNodePtr node, const std::string& path, PMString& error)
{
    xmlXPathContextPtr context = xmlXPathNewContext(document);
    if (!context) {
        error = XMLModuleText("out of memory");
        return nullptr;
    }
    // Without a node, relative paths start at the document. A given node has to belong to the
    // document the context was made for.
    if (node) context->node = node;
    // The expression comes from a script: it is held to the steps a stylesheet may take.
    context->opLimit = Limits().fMostXPathSteps;
    std::string message;
    // The context holds the address of this local string, which therefore has to outlive it; the
    // context is freed before the function returns.
    context->userData = &message;
    // Some libxml2 releases declare the error parameter of this callback without const, and the
    // cast lets one function fit both forms.
    context->error = reinterpret_cast<xmlStructuredErrorFunc>(&KeepXPathMessage);
    xmlXPathObjectPtr value = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(path.c_str()), context);
    // Read before the context is freed. Reaching the limit exactly counts as spent, and a value
    // that came back anyway is discarded as possibly incomplete.
    const bool spent = context->opLimit != 0 && context->opCount >= context->opLimit;
    xmlXPathFreeContext(context);
    if (!value || spent) {
        if (value) xmlXPathFreeObject(value);
        error = XMLModuleText(spent ? "the XPath expression '" + path + "' took too many steps"
                                    : "the XPath expression '" + path + "' cannot be evaluated" +
                                          (message.empty() ? std::string() : ": " + message));
        return nullptr;
    }
    return value;
}

// Pairs a bare node pointer with a share in its document. The node belongs to the document's tree,
// so the share is what keeps the pointer valid.
class XMLNodeWrapper : public TTBRefCountedObject<ITBXPathUtils::INodeWrapper> {
public:
    XMLNodeWrapper(std::shared_ptr<xmlDoc> document, xmlNodePtr node) : fDocument(std::move(document)), fNode(node) {}

    PMString GetName() const override
    {
        // Text, comment and document nodes have no name to report and give an empty string.
        if (fNode->type != XML_ELEMENT_NODE && fNode->type != XML_ATTRIBUTE_NODE && fNode->type != XML_PI_NODE)
            return PMString();
        std::string name = fNode->name ? reinterpret_cast<const char*>(fNode->name) : "";
        // The prefix is joined as written in the document: prefix "xsl" and name "template" give
        // "xsl:template". A default namespace has no prefix, so the bare name is returned.
        if (fNode->type != XML_PI_NODE && fNode->ns && fNode->ns->prefix)
            name = reinterpret_cast<const char*>(fNode->ns->prefix) + (":" + name);
        return XMLModuleText(name);
    }

    // Gives the XPath string value, which for an element is the text of all its descendants
    // joined: an element holding "x" and a child holding "y" gives "xy".
    PMString GetContent() const override { return XMLModuleText(StringOf(xmlXPathCastNodeToString(fNode))); }

    const std::shared_ptr<xmlDoc>& GetDocument() const { return fDocument; }
    xmlNodePtr GetNode() const { return fNode; }

private:
    std::shared_ptr<xmlDoc> fDocument;
    xmlNodePtr fNode;
};

// Rounds down: 268,435,456 bytes gives "256 MiB", and 1,572,864 bytes gives "1 MiB".
std::string MiB(size_t bytes)
{
    return std::to_string(bytes / (1024 * 1024)) + " MiB";
}

class TBXMLModule : public CPMUnknown<ITBXPathUtils> {
public:
    explicit TBXMLModule(IPMUnknown* boss) : CPMUnknown<ITBXPathUtils>(boss) {}

    void* ParseDocument(const char* utf8, int32 length, PMString& error) override
    {
        xmlDocPtr document = ParseXMLModuleBytes(utf8, length, "content.xml", error);
        if (!document) return nullptr;
        // The caller owns the handle and ends it with ReleaseDocument. The tree itself goes
        // through xmlFreeDoc when its last share is dropped.
        return new ParsedDocument{std::shared_ptr<xmlDoc>(document, xmlFreeDoc)};
    }

    bool16 Evaluate(void* document, const PMString& expression, K2Vector<PMString>& results, PMString& error) override
    {
        // Cleared before any check, so a failed call leaves no results from an earlier one.
        results.clear();
        xmlDocPtr doc = DocumentOf(document);
        if (!doc) {
            error = XMLModuleText("no document");
            return kFalse;
        }
        xmlXPathContextPtr context = xmlXPathNewContext(doc);
        if (!context) {
            error = XMLModuleText("out of memory");
            return kFalse;
        }
        const std::string path = expression.GetUTF8String();
        xmlXPathObjectPtr value = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(path.c_str()), context);
        if (!value) {
            error = XMLModuleText("the XPath expression '" + path + "' cannot be evaluated");
            xmlXPathFreeContext(context);
            return kFalse;
        }
        const auto append = [&results](xmlChar* text) {
            results.push_back(XMLModuleText(text ? reinterpret_cast<const char*>(text) : ""));
            TBXMLLibrary::Free(text);
        };
        // A node set gives one string for each node, so a path that matches nothing succeeds with
        // no results. Other values give exactly one: count(//p) over three matches gives "3".
        if (value->type == XPATH_NODESET) {
            const int count = value->nodesetval ? value->nodesetval->nodeNr : 0;
            for (int i = 0; i < count; ++i) append(xmlXPathCastNodeToString(value->nodesetval->nodeTab[i]));
        } else {
            append(xmlXPathCastToString(value));
        }
        xmlXPathFreeObject(value);
        xmlXPathFreeContext(context);
        return kTrue;
    }

    // Drops the handle's share only; the tree remains while node wrappers still hold theirs. A
    // null handle does nothing.
    void ReleaseDocument(void* document) override { delete static_cast<ParsedDocument*>(document); }

    bool16 EvaluateNodes(void* document, const PMString& expression, INodeWrapper* context,
                         TBRefCountedList<INodeWrapper>& nodes, PMString& error) override
    {
        nodes.EmptyList();
        auto* parsed = static_cast<ParsedDocument*>(document);
        // A node of another document is evaluated in its own document.
        auto* at = dynamic_cast<XMLNodeWrapper*>(context);
        // The cast gives null both for a missing context and for a wrapper of another class. Only
        // the second is an error.
        if (context && !at) {
            error = XMLModuleText("the context node belongs to no document of this module");
            return kFalse;
        }
        // The context node's document takes precedence, so the handle may even be null when a
        // context node is given.
        const std::shared_ptr<xmlDoc> doc = at ? at->GetDocument() : parsed ? parsed->fDocument : nullptr;
        if (!doc) {
            error = XMLModuleText("no document");
            return kFalse;
        }
        xmlXPathObjectPtr value =
            EvaluateAt(doc.get(), at ? at->GetNode() : nullptr, expression.GetUTF8String(), error);
        if (!value) return kFalse;
        // An expression that gives a number, string or boolean succeeds with an empty list.
        if (value->type == XPATH_NODESET && value->nodesetval) {
            for (int i = 0; i < value->nodesetval->nodeNr; ++i) {
                xmlNodePtr node = value->nodesetval->nodeTab[i];
                // Namespace nodes are copies that go with the result.
                if (!node || node->type == XML_NAMESPACE_DECL) continue;
                nodes.Append(new XMLNodeWrapper(doc, node));
            }
        }
        xmlXPathFreeObject(value);
        return kTrue;
    }

    bool16 ApplyStylesheet(void* document, const char* utf8, int32 length, PMString& output, PMString& error) override
    {
        xmlDocPtr doc = DocumentOf(document);
        if (!doc) {
            error = XMLModuleText("no document");
            return kFalse;
        }
        // Has to come before the stylesheet is parsed, because imports and includes are resolved
        // during that parse under the default preferences set here.
        xsltSecurityPrefsPtr security = XMLModuleSecurity();
        xmlDocPtr styleDocument = ParseXMLModuleBytes(utf8, length, "style.xsl", error);
        if (!styleDocument) return kFalse;
        xsltStylesheetPtr style = xsltParseStylesheetDoc(styleDocument);
        if (!style) {
            // The failed parse did not take the document over, so it is freed here. After a
            // success the stylesheet owns it.
            xmlFreeDoc(styleDocument);
            error = XMLModuleText("the stylesheet is not XSLT");
            return kFalse;
        }
        xsltTransformContextPtr context = xsltNewTransformContext(style, doc);
        // Copied once, so a change of the limits during the run affects neither its checks nor the
        // figures in its error text.
        const TBXMLModuleLimits limits = Limits();
        StylesheetBudget budget;
        budget.fMostHeld = static_cast<long long>(limits.fMostBytes);
        budget.fContext = context;
        xmlDocPtr result = nullptr;
        if (context && xsltSetCtxtSecurityPrefs(security, context) == 0) {
            context->opLimit = limits.fMostInstructions;
            context->opCount = 0;
            if (context->xpathCtxt) {
                context->xpathCtxt->opLimit = limits.fMostXPathSteps;
                context->xpathCtxt->opCount = 0;
            }
            xsltSetTransformErrorFunc(context, &budget, &StylesheetMessage);
            // Counting lasts for this block alone. The normal functions are back before the result
            // is turned into text and released.
            CountedAllocations counted(budget);
            result = xsltApplyStylesheetUser(style, doc, nullptr, nullptr, nullptr, context);
        }
        // StopRun also pushes the counters to their limits, so a run stopped for its bytes is left
        // out here; otherwise it would look like one that ran out of steps.
        const bool stepsSpent = context && !budget.fOverspent &&
                                ((context->opLimit != 0 && context->opCount >= context->opLimit) ||
                                 (context->xpathCtxt && context->xpathCtxt->opLimit != 0 &&
                                  context->xpathCtxt->opCount >= context->xpathCtxt->opLimit));
        // A result document alone does not prove success: a run that was stopped, by xsl:message
        // with terminate for one, can leave a partial result behind with its state no longer OK.
        bool failed = !result || (context && context->state != XSLT_STATE_OK) || budget.fOverspent || stepsSpent;
        xmlChar* bytes = nullptr;
        int size = 0;
        if (result && !failed) xsltSaveResultToString(&bytes, &size, result, style);
        const bool tooLong = size < 0 || size > kMostXMLBytes;
        failed = failed || tooLong;
        // An empty result can leave no bytes at all, which counts as a success with empty output.
        if (bytes && !failed)
            output = XMLModuleText(std::string_view(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size)));
        else
            output.clear();
        TBXMLLibrary::Free(bytes);
        if (result) xmlFreeDoc(result);
        // The context refers to the stylesheet, so it is freed first.
        if (context) xsltFreeTransformContext(context);
        xsltFreeStylesheet(style);
        // The specific reasons are tested before the general one, because each of them also sets
        // the failed flag.
        if (budget.fOverspent)
            error = XMLModuleText("the stylesheet stopped: it built more than " + MiB(limits.fMostBytes));
        else if (stepsSpent)
            error =
                XMLModuleText("the stylesheet stopped: it took more than " + std::to_string(limits.fMostInstructions) +
                              " instructions or " + std::to_string(limits.fMostXPathSteps) + " XPath steps");
        else if (tooLong)
            error = XMLModuleText("the stylesheet's output is larger than " + MiB(kMostXMLBytes));
        else if (failed)
            error = XMLModuleText("the stylesheet could not be applied");
        return failed ? kFalse : kTrue;
    }
};

// Offers the implementation as the IID_ITBXPATHUTILS interface of kUtilsBoss.
const PlugInResources& XMLModuleResources()
{
    static const PlugInResources resources{kTBXMLModulePluginID,
                                           "Tabrova Zodi XML Module",
                                           {},
                                           {{kUtilsBoss, {{IID_ITBXPATHUTILS, kTBXMLModuleImpl}}}},
                                           {},
                                           {}};
    return resources;
}

}  // namespace

TZ_DEFINE_IMPLEMENTATION_(XMLModuleFactoryList, TBXMLModule, kTBXMLModuleImpl, nullptr)

TBXMLModuleLimits GetXMLModuleLimits()
{
    return Limits();
}

// Stylesheet runs and EvaluateNodes calls that start afterwards use the new values.
void SetXMLModuleLimits(const TBXMLModuleLimits& limits)
{
    Limits() = limits;
}

// The same object is returned at every call and is not the caller's to delete.
PlugIn* TBXMLModulePlugIn()
{
    static PlugIn plugIn(&XMLModuleResources, &XMLModuleFactoryList);
    return &plugIn;
}
