// Level_s1_l01: the first level of stage 1 (level number 6, record 1).
#pragma once

#include "scenes/catalogue/level_classes.h"
