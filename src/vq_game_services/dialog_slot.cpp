/*
 * Keeps one process-wide slot that open() takes and answer() or clear() frees, so a second dialog
 * is refused until then.
 */
#include "vq_game_services/dialog_slot.h"

#include "engine/base/Log.h"
#include "vq_game_services/ui_dialog_observer.h"

namespace vq::game_services {

dialog_slot& dialog_slot::shared() {
  static dialog_slot slot;
  return slot;
}

bool dialog_slot::open(unsigned dialog, ui_dialog_observer* observer) {
  if (_open) return false;
  _open = true;
  _dialog = dialog;
  _observer = observer;
  return true;
}

void dialog_slot::answer(int answer) {
  if (!_open) {
    engine::log("yes/no dialog answer %d arrived with no dialog open", answer);
    return;
  }
  // Both values are copied out first, because clear() resets the members and the call below still
  // needs them.
  ui_dialog_observer* observer = _observer;
  const unsigned dialog = _dialog;
  clear();
  if (observer) observer->ui_on_yes_no_dialog(dialog, answer);
}

void dialog_slot::forget(const ui_dialog_observer* observer) {
  if (_observer == observer) _observer = nullptr;
}

void dialog_slot::clear() {
  _open = false;
  _dialog = 0;
  _observer = nullptr;
}

}  // namespace vq::game_services
