// A screen of the interface, for the layer check's own test.
#pragma once
#include "game/Down.h"
