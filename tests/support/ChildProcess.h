#pragma once

#include <functional>
#include <string>

namespace testing_support {

// Runs `body` in a forked child and answers the text it returned (by convention empty when all
// went well, else what went wrong), or a note when the child died without answering. With
// `withoutReadRights` the child gives up root first (it becomes "nobody"), so files it does not
// own and may not read really are unreadable to it, whoever runs the tests.
std::string runInChild(const std::function<std::string()>& body, bool withoutReadRights = false);

}  // namespace testing_support
