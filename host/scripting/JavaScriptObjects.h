#pragma once
// The object model a JavaScript run sees beyond `app.scriptArgs`: `print`, and `app` as the
// application of the object model's description (IScriptDOMUtils), which Lua scripts see
// too: every object type with its properties (read, and set where they may be), methods
// and collections (arrays of the items, with add, count, item, itemByName, itemByID,
// firstItem and lastItem), and each enumeration as a global object of its values
// (SaveOptions.NO). Values convert by the types the description declares: a record is an
// object of property names, a list an array. Objects also offer `getProperty(code)` and
// `setProperty(code, value)` for the properties plug-ins add through their script
// providers.

struct duk_hthread;
typedef struct duk_hthread duk_context;

namespace JavaScriptObjects {
// Adds them to the heap's global object and `app` (which must exist).
void Install(duk_context* ctx);
}  // namespace JavaScriptObjects
