// What the store tests share: file contents read and written whole (ScratchFolder.h) and the
// log's error lines since a mark (LogLines.h).
#pragma once
#include "platform/engine/Log.h"
#include "support/LogLines.h"
#include "support/ScratchFolder.h"
