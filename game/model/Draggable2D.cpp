#include "game/model/Draggable2D.h"

// Draggable2D is header-only; this unit keeps the class's home in the module.
