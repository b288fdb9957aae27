#pragma once
// The object model's description and request bracket for one start of the object model.

class ScriptInfoManager;
class IScript;

namespace ScriptDOMState {
// Made at the first question, with every module's describers.
ScriptInfoManager& Description();
// The application's script object, made at the first question (borrowed).
IScript* Application();
int& OpenRequests();
// Forgets the description and the bracket count.
void Reset();
// Lets the application object go; the object model must still stand.
void ReleaseApplication();
}  // namespace ScriptDOMState
