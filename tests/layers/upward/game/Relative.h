// A game rule that reaches up into the interface by a relative path: the layer check must refuse it.
#pragma once
#include "../ui/Screen.h"
