// The level titles of each stage map, in the four languages the game speaks
// besides English: ten a stage (eleven on stage 4, the boss's last), in stand
// order, picked by the language code.
#pragma once

#include <vector>

/// Stage 1 to 5's titles for `languageCode`; a code without texts of its own reads English.
const std::vector<const char*>& stageTitles(int stage, int languageCode);
