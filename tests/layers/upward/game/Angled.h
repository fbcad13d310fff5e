// A game rule that reaches up into the interface in angle brackets: the layer check must refuse it.
#pragma once
#include <ui/Screen.h>
