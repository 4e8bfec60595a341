/*
 * Shows SDL message boxes, or only logs them when the process-wide headless flag is set. That flag
 * and the default answer are set together and shared by all callers.
 */
#include "engine/platform/MessageBox.h"

#include "engine/base/Log.h"

#include <SDL.h>

namespace engine {

namespace {

bool gHeadless = false;
bool gDefaultAnswer = false;

}  // namespace

void setMessageBoxesHeadless(bool headless, bool answer) {
  gHeadless = headless;
  gDefaultAnswer = answer;
}

void showMessageBox(const std::string& title, const std::string& text) {
  if (gHeadless) {
    log("message box \"%s\": %s", title.c_str(), text.c_str());
    return;
  }
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) != 0) {
    logWarning("message box \"%s\" (not shown: %s): %s", title.c_str(), SDL_GetError(), text.c_str());
  }
}

bool showYesNoMessageBox(const std::string& title, const std::string& text, const std::string& yesLabel,
                         const std::string& noLabel) {
  if (gHeadless) {
    log("message box \"%s\": %s -> %s", title.c_str(), text.c_str(),
        (gDefaultAnswer ? yesLabel : noLabel).c_str());
    // Returns at once without calling SDL, so a run with nobody to press a button cannot block
    // here.
    return gDefaultAnswer;
  }
  const int kNo = 0, kYes = 1;
  SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, noLabel.c_str()},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, yesLabel.c_str()},
  };
  SDL_MessageBoxData box = {};
  box.flags = SDL_MESSAGEBOX_INFORMATION;
  box.title = title.c_str();
  box.message = text.c_str();
  box.numbuttons = 2;
  box.buttons = buttons;
  // Starts as no, and the final comparison accepts only kYes, so a box closed without choosing a
  // button does not count as yes.
  int pressed = kNo;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) {
    logWarning("message box \"%s\" (not shown: %s): %s", title.c_str(), SDL_GetError(), text.c_str());
    // The default answer applies here even when the run is not headless.
    return gDefaultAnswer;
  }
  return pressed == kYes;
}

}  // namespace engine
