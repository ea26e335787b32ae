// The keyboard filter as Windows runs it: a low-level keyboard hook (WH_KEYBOARD_LL) that
// every key of the session passes through before the system's own shortcuts (Alt+Tab, the
// Windows key, Alt+F4) or any window see it. The filter answers as it does on Linux; a
// non-zero answer swallows the key.
#pragma once

#include <memory>

#include "platform/keyboard_record.h"

namespace cb {

class KeyboardHook {
  public:
    // Installs the hook with the filter; throws PlatformError when the system refuses it. The
    // hook runs on a thread of its own that does nothing else, so that it answers at once
    // whatever the program's own thread is busy with: Windows passes a key on unfiltered when
    // a hook keeps it waiting (LowLevelHooksTimeout), and may then remove the hook for good.
    explicit KeyboardHook(KeyboardFilter filter);
    // The hook removed and its thread ended when this returns.
    ~KeyboardHook();
    KeyboardHook(const KeyboardHook&) = delete;
    KeyboardHook& operator=(const KeyboardHook&) = delete;

  private:
    struct Thread;
    std::unique_ptr<Thread> thread_;
};

}  // namespace cb
