#pragma once
// Moved to common/; this forwarding header goes once no file includes it.
#include "common/sound_manager.h"
