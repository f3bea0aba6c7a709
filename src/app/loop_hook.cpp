/*
 * Holds one hook and its user pointer; notifying with none set does nothing.
 */
#include "app/loop_hook.h"

namespace {

LoopHook loopHook = nullptr;
void* loopHookUser = nullptr;

}  // namespace

void setLoopHook(LoopHook hook, void* user) {
    loopHook = hook;
    loopHookUser = user;
}

void notifyLoopHook(LoopEvent event) {
    if (loopHook) loopHook(loopHookUser, event);
}
