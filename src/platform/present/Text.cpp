// Text labels carry only scene values; the renderer draws them.
#include "platform/present/Text.h"
