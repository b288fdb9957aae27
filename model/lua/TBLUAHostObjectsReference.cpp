/*
 * Builds one HTML fragment from a snapshot of the host's object model. A local wrapper caches the
 * model, the objects are put in name order, and each becomes a heading with a table of properties,
 * methods and collections, in that order. Names and type texts come from the host, so they pass
 * through the escaping helper before they join the markup.
 */
#include "TBLUAHostObjectsReference.h"

#include "TBLUADOMWrapper.h"

#include "scripting/ScriptDOM.h"

#include <algorithm>

namespace {

// Works byte by byte in a single pass, so the ampersand of an entity just written is not escaped
// again: "a<b&c" gives "a&lt;b&amp;c". Bytes of multi-byte UTF-8 characters match no case and pass
// unchanged.
std::string Escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

}  // namespace

std::string TBLUAHostObjectsReference::Html()
{
    TBLUADOMWrapper wrapper;
    wrapper.CacheDOM();
    if (!wrapper.IsRegistered()) return {};
    // Only pointers are gathered and sorted; the objects stay in the wrapper, which must therefore
    // outlive this list.
    std::vector<const TBLUADOMWrapper::DOMObject*> objects(wrapper.GetObjects().begin(), wrapper.GetObjects().end());
    std::sort(objects.begin(), objects.end(), [](const auto* a, const auto* b) { return a->fName < b->fName; });
    std::string html = "<h2 id=\"HostObjectMembers\">Host objects and their members</h2>\n"
                       "<p>Every object of the host's object model, as the host describes it: its properties (set as "
                       "<code>object:name(value)</code>, or given to a collection's <code>add</code>), its methods and "
                       "its collections.</p>\n";
    for (const TBLUADOMWrapper::DOMObject* object : objects) {
        const ScriptInfo::ObjectScriptElement* type = object->fHostElement.get();
        // An object without a host element gets no section, since the member types below are asked
        // for in relation to it.
        if (!type) continue;
        html += "<h3 id=\"host-" + Escaped(object->fName) + "\">" + Escaped(object->fName) + "</h3>\n";
        html += "<table class=\"function_list\">\n";
        for (const TBLUADOMWrapper::DOMProperty* property : object->fProperties) {
            const ScriptInfo::PropertyScriptElement* element = property->fHostElement.get();
            // A property without an element keeps its row, with nothing after "property: ".
            const std::string takes = element ? wrapper.TakesText(element->GetStorageType(type, 1)) : std::string();
            html += "<tr><td class=\"name\">" + Escaped(property->fName) + "</td><td>property: " + Escaped(takes) +
                    (property->fReadOnly ? ", read only" : "") + "</td></tr>\n";
        }
        for (const TBLUADOMWrapper::DOMMethod* method : object->fMethods) {
            const ScriptInfo::MethodScriptElement* element = method->fHostElement.get();
            std::string parameters;
            // Joined raw and escaped once as a whole below, giving for example "name: type, other
            // (optional): type". Without an element the list is empty and the row says just
            // "method".
            for (const ScriptInfo::MethodParam& parameter :
                 element ? element->GetParameters(type) : std::vector<ScriptInfo::MethodParam>())
                parameters += (parameters.empty() ? "" : ", ") + parameter.fName.GetUTF8String() +
                              (parameter.fOptional ? " (optional)" : "") + ": " +
                              wrapper.TakesText(parameter.GetParamType(type));
            html += "<tr><td class=\"name\">" + Escaped(method->fName) + "()</td><td>method" +
                    (parameters.empty() ? std::string() : " of " + Escaped(parameters)) + "</td></tr>\n";
        }
        for (const TBLUADOMWrapper::DOMCollection* collection : object->fCollections)
            html += "<tr><td class=\"name\">" + Escaped(collection->fName) + "()</td><td>collection</td></tr>\n";
        html += "</table>\n";
    }
    return html;
}
