/*
 * Merges the effect and music recipes into one table, built on first use.
 */
#include "recipes.h"

namespace synth {

const RecipeBook& recipes() {
    static const RecipeBook book = [] {
        RecipeBook b;
        addEffectRecipes(b);
        addMusicRecipes(b);
        return b;
    }();
    return book;
}

}  // namespace synth
