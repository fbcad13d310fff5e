// A game rule that reaches up into the interface in quotes: the layer check must refuse it.
#pragma once
#include "ui/Screen.h"
