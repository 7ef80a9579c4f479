// Uses what Pellmoor uses of the HD and HL headers: the export and calling-convention
// macros, HLboolean and a client-thread event callback.
#include <HD/hd.h>
#include <HL/hl.h>

void HLCALLBACK onEvent(HLenum, HLuint, HLenum, HLcache*, void*) {}

HLboolean touching(HLuint shape)
{
    HLboolean value = HL_FALSE;
    hlGetShapeBooleanv(shape, HL_PROXY_IS_TOUCHING, &value);
    hlAddEventCallback(HL_EVENT_TOUCH, HL_OBJECT_ANY, HL_CLIENT_THREAD, onEvent, nullptr);
    return value;
}
