// A game rule that includes its own folder, a library and the standard library: all allowed.
#pragma once
#include <vector>
#include <SDL.h>
#include "Quoted.h"
