// The list box's message handling, shared with the combo box's list.
#pragma once

#include "platform/user/internal.h"

namespace platform::user {

// Answers an LB_ message for a list box window.
LRESULT ListBoxMessage(Window* w, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace platform::user
