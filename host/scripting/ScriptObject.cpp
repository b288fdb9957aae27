/*
 * Gives the database reference of the wrapped script, or the null reference when it holds none.
 */
#include "scripting/ScriptObject.h"

#include "objectmodel/Boss.h"

UIDRef ScriptObject::GetUIDRef() const
{
    return fScript ? ::GetUIDRef(fScript.get()) : UIDRef::gNull;
}
