#include "platform/engine/log.h"
