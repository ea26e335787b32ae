#include "shell/shortcuts.h"

#include "canvas/printing.h"
#include "panels/panels.h"
#include "platform/platform.h"

namespace cb {

void ShortcutKeyDown(Form& form, int keyCode, int modifiers) {
    // Exactly Ctrl: Ctrl+Shift+P or Ctrl+Alt+P do nothing.
    if (keyCode == 'P' && modifiers == kCtrlMask) PrintPicture(form);
    if (keyCode == 'X' && modifiers == kCtrlMask) ShowExitDialog(form);
    if (keyCode == 'R' && modifiers == kCtrlMask) ShowInfoPanel(form);
}

}  // namespace cb
