#include "uikit/ui.h"
