#pragma once
// The object model a JavaScript run sees beyond `app.scriptArgs`: `print`, `app.open`,
// `app.documents` and the objects they give, each with `getProperty(code)` and
// `setProperty(code, value)` for the properties plug-ins add through their script
// providers. The object types, their properties and their collections are those of the
// object model's description (IScriptDOMUtils), which Lua scripts see too.

#include "base/IDFile.h"

struct duk_hthread;
typedef struct duk_hthread duk_context;

namespace JavaScriptObjects {
// Adds them to the heap's global object and `app` (which must exist). Relative paths given
// to `app.open` are taken from `scriptFolder`.
void Install(duk_context* ctx, const IDFile& scriptFolder);
}  // namespace JavaScriptObjects
