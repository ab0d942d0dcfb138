#include "recipes.h"

namespace synth {
void addMusicRecipes(RecipeBook&) {}
}  // namespace synth
