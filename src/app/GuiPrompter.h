#pragma once

// The message-box prompter lives with the widgets, so the updater program can use it too.
#include "widgets/GuiPrompter.h"
