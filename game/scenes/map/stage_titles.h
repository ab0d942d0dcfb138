// The words of the stage maps in the four languages the game speaks besides
// English: the level titles, ten a stage (eleven on stage 4, the boss's last)
// in stand order, and the panel's and the foot line's few words, picked by
// the language code.
#pragma once

#include <vector>

/// Stage 1 to 5's titles for `languageCode`; a code without texts of its own reads English.
const std::vector<const char*>& stageTitles(int stage, int languageCode);

/// What stands before the panel's best score ("Score: "), in the language of `languageCode`.
const char* scorePrefix(int languageCode);
/// The map's foot line as a printf pattern of the total score, the achievements earned and the
/// achievements there are ("Total score: %d    Achievements: %d of %d"), in that language.
const char* recordsLinePattern(int languageCode);
