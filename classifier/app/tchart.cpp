#include "tchart.h"
