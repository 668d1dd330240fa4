#include "tabulix.h"
