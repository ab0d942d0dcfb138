// Recipes: one function per file of the manifest, keyed by its path under
// Media/mp3/. Each recipe seeds its own random source from its name, so the
// output does not depend on the order or thread it runs in.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "dsp.h"

namespace synth {

using Recipe = std::function<Sound()>;
using RecipeBook = std::map<std::string, Recipe>;

/// Every known recipe (effects and music).
const RecipeBook& recipes();

void addEffectRecipes(RecipeBook& book);
void addMusicRecipes(RecipeBook& book);

}  // namespace synth
