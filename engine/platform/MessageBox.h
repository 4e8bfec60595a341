#pragma once

#include <string>

namespace engine {

// Native message boxes of the platform. They block until the player closes them. Headless (and
// when no dialog can be shown) they only write a log line.

void showMessageBox(const std::string& title, const std::string& text);

// A question with two buttons; true when the player chose `yesLabel`. Headless, or when the box
// cannot be shown, the answer is the default set by setMessageBoxesHeadless().
bool showYesNoMessageBox(const std::string& title, const std::string& text,
                         const std::string& yesLabel = "Yes", const std::string& noLabel = "No");

// Headless runs show no boxes; `answer` is what yes/no questions then return. The headless backend
// turns this on while it lives.
void setMessageBoxesHeadless(bool headless, bool answer);

}  // namespace engine
